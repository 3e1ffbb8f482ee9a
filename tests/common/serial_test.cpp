// The serial counter: the last run of digits, widened to two digits, at most nine digits counted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/serial.h"

namespace {

std::string Incremented(const char* start, int step, int times = 1) {
  char text[64] = {};
  std::strcpy(text, start);
  for (int i = 0; i < times; ++i) qm::IncrementSerial(text, step);
  return text;
}

TEST(IncrementSerial, CountsInTheLastRunOfDigits) {
  struct Case {
    const char* start;
    int step;
    int times;
    const char* expected;
  };
  const Case cases[] = {
      {"LOT-7", 1, 1, "LOT-701"},             // a single digit is widened by two zeros: 700 + 1
      {"ABC", 1, 1, "ABC01"},                 // no digit at all: counter 00
      {"99", 1, 1, "00"},                     // the carry out of the field is dropped
      {"A0098", 1, 1, "A0099"},
      {"A0098", 1, 2, "A0100"},
      {"X12345678901", 1, 1, "X12345678902"},  // only the last nine digits count
      {"X10999999999", 1, 1, "X10000000000"},  // the carry out of nine digits is dropped
      {"201234000001", 10, 1, "201234000011"},
      {"A12B34C", 5, 1, "A12B39C"},           // the bytes after the run stay
      {"N5X", 1, 1, "N5X01"},                 // the last run has one digit: zeros appended at the end
      {"0005", 1000, 1, "1005"},
      {"", 1, 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Incremented(c.start, c.step, c.times), c.expected) << c.start;
}

TEST(IncrementSerial, NeedsAtMostTwoMoreBytes) {
  // A full 255-byte text without digits grows by exactly the two appended zeros.
  char text[258];
  std::memset(text, 'A', 255);
  text[255] = 0;
  text[256] = text[257] = '#';
  qm::IncrementSerial(text, 1);
  EXPECT_EQ(std::strlen(text), 257u);
  EXPECT_EQ(std::string(text + 253), "AA01");
}

TEST(IncrementSerial, HugeStepsDoNotOverflow) {
  EXPECT_EQ(Incremented("999999999", 2147483647), "147483646");
}

}  // namespace
