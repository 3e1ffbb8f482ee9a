// Random texts with random parameters, run under the sanitizers: every result is well formed and
// every symbol of a byte-preserving mode reads back as its part of the text.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "qr/encode/qr_matrix.h"
#include "tests/qr/encode/qr_encode_support.h"
#include "tests/support/qr_table_fixture.h"

namespace {

class QrRobustTest : public qmtest::QrTableFixture {};

std::string RandomRawText(std::mt19937& rng) {
  std::uniform_int_distribution<int> kind(0, 5), byte(1, 255);
  const size_t length = std::uniform_int_distribution<size_t>(0, 1)(rng) ? rng() % 64 : rng() % 8193;
  std::string s;
  while (s.size() < length) {
    switch (kind(rng)) {
      case 0: s += char('0' + rng() % 10); break;
      case 1: s += char('A' + rng() % 26); break;
      case 2: s += "\\n\\t\\r\\x\\"[rng() % 9]; break;
      case 3: s += qmtest::RandomKanji(rng, 1); break;
      case 4: s += char(byte(rng)); break;
      default: s += char('a' + rng() % 26); break;
    }
  }
  return s;
}

TEST_F(QrRobustTest, RandomTextsAndParameters) {
  std::mt19937 rng(8192);
  const char levels[] = "LMQH?";
  const char modes[] = "*NABKM?";
  int decoded_sets = 0;
  for (int iteration = 0; iteration < 150; ++iteration) {
    const std::string text = RandomRawText(rng);
    const char level = levels[rng() % 5];
    const char mode = modes[rng() % 7];
    const int versions[] = {0, 0, 1, 5, 10, 27, 40, 41, -3, 1000};
    const int version = versions[rng() % 10];
    const int divisions[] = {0, 0, 1, 2, 3, 16, 17, -1, 100000};
    const int division = divisions[rng() % 9];
    const int mask = int(rng() % 10) - 1;
    qmtest::QrSetResult r(text, level, mode, version, division, mask);
    ASSERT_EQ(r.set == nullptr, r.count == 0);
    ASSERT_LE(r.count, 16);
    int symbols = 0;
    for (int i = 0; i < r.count; ++i) {
      const int size = r[i].size;
      if (size == 0) continue;
      ++symbols;
      ASSERT_TRUE(size >= 21 && size <= 177 && (size - 17) % 4 == 0) << size;
      if (version >= 1 && version <= 40) {
        EXPECT_EQ(qmtest::QrVersionOf(r[i]), version);
      }
      EXPECT_EQ(r[i].text_line_count, 0);
      EXPECT_EQ(r[i].option_line_count, 0);
    }
    // Byte and mixed modes keep every byte: the symbols must join into the unescaped text.
    if ((mode == 'B' || mode == 'M') && symbols > 0 && symbols <= 4 && decoded_sets < 20) {
      ++decoded_sets;
      int length = 0;
      auto unescaped = qm::UnescapeQrText(text.c_str(), &length);
      std::string joined;
      for (int i = 0; i < r.count; ++i) {
        if (r[i].size == 0) continue;
        qmtest::Decoded d = qmtest::DecodeQr(r[i]);
        ASSERT_TRUE(d.ok) << "iteration " << iteration << " symbol " << i;
        joined += d.bytes;
      }
      EXPECT_EQ(joined, std::string(unescaped.get(), size_t(length))) << iteration;
    }
  }
  EXPECT_GT(decoded_sets, 5);
}

}  // namespace
