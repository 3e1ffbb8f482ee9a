// IncrementSerial with a fuzzed text and step.
#include <algorithm>
#include <cstring>

#include "common/serial.h"
#include "fuzz/fuzz_entries.h"

namespace qmfuzz {

int IncrementSerialEntry(const uint8_t* data, size_t size) {
  Input in{data, size};
  const int32_t step = in.Int32();
  const std::string text = in.Text(255);
  // As the batches hold it: a 255-byte text, room for the two digits the counter may append, NUL.
  char buffer[255 + 2 + 1];
  std::memset(buffer, 0x7F, sizeof buffer);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  qm::IncrementSerial(buffer, step);
  const void* nul = std::memchr(buffer, 0, sizeof buffer);
  Require(nul != nullptr, "the text lost its NUL");
  const size_t length = size_t(static_cast<const char*>(nul) - buffer);
  Require(length == text.size() || (length == text.size() + 2 && length >= 2),
          "the text changed length by other than the appended counter");
  // Only the counter changes: every byte before the last run of digits stays.
  size_t last_digit = length;
  while (last_digit > 0 && !(buffer[last_digit - 1] >= '0' && buffer[last_digit - 1] <= '9')) --last_digit;
  size_t run = last_digit;
  while (run > 0 && buffer[run - 1] >= '0' && buffer[run - 1] <= '9') --run;
  if (step >= 0) Require(std::memcmp(buffer, text.data(), std::min(run, text.size())) == 0, "a byte outside the counter changed");
  return 0;
}

}  // namespace qmfuzz
