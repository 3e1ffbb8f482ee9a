// Whole symbols and sets, read back by zxing-cpp: every version at every level, every mode,
// forced masks, structured-append sets, and the division cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>
#include <string>

#include "host/os/alerts.h"
#include "qr/encode/qr_matrix.h"
#include "qr/encode/qr_steps.h"
#include "tests/qr/encode/qr_encode_support.h"
#include "tests/qr/encode/reference_penalty.h"
#include "tests/support/qr_table_fixture.h"

namespace {

using qmtest::DecodeQr;
using qmtest::QrSetResult;
using qmtest::QrVersionOf;

class QrSymbolTest : public qmtest::QrTableFixture {};

std::string LevelName(char level) { return std::string(1, level); }

TEST_F(QrSymbolTest, EveryVersionAtEveryLevelDecodesWithTheChosenVersionAndLevel) {
  std::mt19937 rng(18004);
  const std::string pools[3] = {
      qmtest::RandomText(rng, qmtest::kDigits, 8000),
      qmtest::RandomText(rng, qmtest::kAlnumUpper, 8000),
      qmtest::RandomText(rng, "abcdefghijklmnopqrstuvwxyz{|}~!\"#&'()<=>?@[]^_`\x01\x7f\xa1\xdf", 8000)};
  const char modes[3] = {'N', 'A', 'B'};
  for (int v = 1; v <= qm::kQrMaxVersion; ++v) {
    for (char level : {'L', 'M', 'Q', 'H'}) {
      const int which = (v + level) % 3;
      const std::string& pool = pools[which];
      // The longest text the estimate puts into this version: automatic choice must land on it.
      int n = qm::FitQrText(level, pool.data(), int(pool.size()), modes[which], v, false);
      std::string text = pool.substr(0, size_t(n));
      QrSetResult r(text, level, '*', 0, 0);
      ASSERT_EQ(r.count, 1) << v << level;
      ASSERT_EQ(QrVersionOf(r[0]), v) << level << " mode " << modes[which];
      qmtest::Decoded d = DecodeQr(r[0]);
      ASSERT_TRUE(d.ok) << "version " << v << level << " mode " << modes[which];
      EXPECT_EQ(d.bytes, text) << v << level;
      EXPECT_EQ(d.ec_level, LevelName(level)) << v << level;
      EXPECT_EQ(d.sequence_size, -1);
    }
  }
}

TEST_F(QrSymbolTest, EveryForcedMaskDecodesAndCarriesItsNumber) {
  const std::string text = "MASK 0123456";
  for (int mask = 1; mask <= 8; ++mask) {
    for (int version : {1, 7}) {  // 7: with version information
      QrSetResult r(text, 'Q', '*', version, 0, mask);
      ASSERT_EQ(r.count, 1);
      ASSERT_EQ(QrVersionOf(r[0]), version);
      // First format copy: characters 0 to 14 at (0,8) ... (5,8), (7,8), (8,8), (8,7), (8,5) ... (8,0).
      static constexpr int kCopy1[15][2] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {7, 8}, {8, 8},
                                            {8, 7}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0}};
      std::string format;
      for (const auto& p : kCopy1) format.push_back(r[0].cells[p[0]][p[1]] ? '1' : '0');
      EXPECT_EQ(format, qm::QrFormatString(qm::QrLevelIndex('Q'), mask - 1)) << mask;
      qmtest::Decoded d = DecodeQr(r[0]);
      ASSERT_TRUE(d.ok) << "mask " << mask << " version " << version;
      EXPECT_EQ(d.bytes, text);
    }
  }
}

TEST_F(QrSymbolTest, AutomaticMaskIsTheFirstWithTheLowestScore) {
  for (const char* text : {"AUTOMATIC MASK", "https://example.com/moirette?lt=1", "0000000000000000"}) {
    // The scorer holds a line in one, two or three 64-bit words: sizes up to 64, 128 and 177,
    // each at and just past its bound (versions 11 and 12: 61 and 65; 27 and 28: 125 and 129).
    for (int version : {1, 2, 7, 11, 12, 27, 28, 40}) {
      int best = -1;
      int best_score = 0;
      for (int m = 0; m < 8; ++m) {
        QrSetResult forced(text, 'L', '*', version, 0, m + 1);
        // Scored by the plain reference: the encoder's own scorer is what the choice depends on.
        const int score =
            qmtest::ReferencePenalty(qmtest::PenaltyMatrix(&forced[0].cells[0][0], qm::kQrMaxSize, forced[0].size));
        if (best < 0 || score < best_score) {
          best = m;
          best_score = score;
        }
      }
      QrSetResult automatic(text, 'L', '*', version, 0, 0);
      QrSetResult expected(text, 'L', '*', version, 0, best + 1);
      ASSERT_EQ(automatic[0].size, expected[0].size);
      // The symbol's own modules: a record holds cells for the largest version.
      bool same = true;
      for (int x = 0; x < automatic[0].size; ++x)
        same &= std::memcmp(automatic[0].cells[x], expected[0].cells[x], size_t(automatic[0].size)) == 0;
      EXPECT_TRUE(same) << text << " version " << version << " best mask " << best;
    }
  }
}

TEST_F(QrSymbolTest, KanjiAndMixedTextsDecodeToTheirBytes) {
  std::mt19937 rng(932);
  struct Case {
    std::string text;
    char mode;
  };
  const Case cases[] = {
      {"\x93\xfa\x96\x7b\x8c\xea", '*'},                    // 日本語: detected as Kanji
      {"\x83\x5c\x83\x74\x83\x67", '*'},                    // ソフト: trail bytes 0x5C kept whole
      {"QR\x83\x52\x81\x5b\x83\x68 2026\x94\x4e", '*'},     // mixed Kanji and ASCII
      {"ABC\xed\x40\xfc\xfc" "def\x88\x9f", '*'},           // pairs without a Kanji value ride in bytes
      {"\xeb\xbf\xeb\xc0", 'M'},                            // last Kanji value, then outside the range
      {qmtest::RandomKanji(rng, 300), 'K'},
      {qmtest::RandomKanji(rng, 40) + "mixed" + qmtest::RandomKanji(rng, 40) + "text", 'M'},
      {qmtest::RandomKanji(rng, 100) + "bytes", 'B'},
  };
  for (const Case& c : cases) {
    for (char level : {'L', 'H'}) {
      QrSetResult r(c.text, level, c.mode, 0, 0);
      ASSERT_EQ(r.count, 1);
      ASSERT_GT(r[0].size, 0);
      qmtest::Decoded d = DecodeQr(r[0]);
      ASSERT_TRUE(d.ok) << c.text;
      EXPECT_EQ(d.bytes, c.text);
    }
  }
}

TEST_F(QrSymbolTest, KanjiAndMixedTextsFillVersionsAtEveryCountWidth) {
  std::mt19937 rng(2026);
  std::string mixed;
  while (mixed.size() < 8000) mixed += qmtest::RandomKanji(rng, 1 + rng() % 30) + std::string(1 + rng() % 20, 'm');
  const std::string kanji = qmtest::RandomKanji(rng, 4000);
  for (int v : {9, 10, 26, 27, 40}) {
    for (const std::string* pool : {&kanji, static_cast<const std::string*>(&mixed)}) {
      const char mode = pool == &kanji ? 'K' : 'M';
      int n = qm::FitQrText('M', pool->data(), int(pool->size()), mode, v, false);
      const std::string text = pool->substr(0, size_t(n));
      QrSetResult r(text, 'M', mode, v, 0);
      ASSERT_EQ(r.count, 1) << mode << v;
      ASSERT_EQ(QrVersionOf(r[0]), v);
      qmtest::Decoded d = DecodeQr(r[0]);
      ASSERT_TRUE(d.ok) << mode << " version " << v;
      EXPECT_EQ(d.bytes, text) << mode << v;
    }
  }
}

TEST_F(QrSymbolTest, ForcedKanjiDropsSingleBytesAndPairsWithoutKanjiValue) {
  QrSetResult r("A\x93\xfa" "1\xf0\x40\x96\x7b", 'M', 'K', 0, 0);
  ASSERT_EQ(r.count, 1);
  qmtest::Decoded d = DecodeQr(r[0]);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.bytes, "\x93\xfa\x96\x7b");
}

TEST_F(QrSymbolTest, EscapesAndModeFiltersShapeTheEncodedText) {
  struct Case {
    const char* text;
    char mode;
    const char* decoded;  // nullptr: no symbol
  };
  const Case cases[] = {
      {"0123456789", '*', "0123456789"},
      {"abc", 'A', "ABC"},
      {"abc", '*', "abc"},
      {"line\\nbreak\\ttab\\rcr\\x", '*', "line\nbreak\ttab\rcr\\x"},
      {"\x95\x5c\\n", '*', "\x95\x5c\n"},  // 表 then an escape: 0x5C is a trail byte
      {"12ab-34", 'N', "1234"},
      {"letters", 'N', nullptr},
      {"", '*', nullptr},
      {"\x83\x41\x83\x42" "B", 'A', "B"},  // アイ: trail bytes 0x41, 0x42 are not letters
  };
  for (const Case& c : cases) {
    QrSetResult r(c.text, 'M', c.mode, 0, 0);
    ASSERT_EQ(r.count, 1) << c.text;
    if (!c.decoded) {
      EXPECT_EQ(r[0].size, 0) << c.text;
      continue;
    }
    qmtest::Decoded d = DecodeQr(r[0]);
    ASSERT_TRUE(d.ok) << c.text;
    EXPECT_EQ(d.bytes, c.decoded);
  }
  QrSetResult digits("0123456789", 'M', '*', 0, 0);
  EXPECT_EQ(digits[0].size, 21);
}

TEST_F(QrSymbolTest, FixedVersionOverflowProducesNoSymbol) {
  // 1-H holds 72 data bits: 17 digits take 4 + 10 + 5 x 10 + 7 = 71 of them, 18 take 74.
  const std::string digits = "012345678901234567";
  qm::QrMatrix m{};
  EXPECT_EQ(qm::EncodeQrSymbol(digits.data(), 17, 'H', 'N', 1, 0, &m, 1, 1, 0), 0);
  ASSERT_EQ(m.size, 21);
  qmtest::Decoded d = DecodeQr(m);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.bytes, digits.substr(0, 17));
  EXPECT_EQ(qm::EncodeQrSymbol(digits.data(), 18, 'H', 'N', 1, 0, &m, 1, 1, 0), -1);
  EXPECT_EQ(m.size, 0);
  // Twenty digits fit version 1 at level L (81 of 152 bits).
  QrSetResult twenty("01234567890123456789", 'L', 'N', 1, 1);
  ASSERT_EQ(twenty.count, 1);
  EXPECT_EQ(twenty[0].size, 21);
  EXPECT_EQ(qm::EncodeQrSymbol("ABCDEFGHIJKLMNOPQR", 18, 'H', 'B', 1, 0, &m, 1, 1, 0), -1);
  EXPECT_EQ(m.size, 0);
  EXPECT_EQ(qm::EncodeQrSymbol("0123", 4, 'H', 'N', 41, 0, &m, 1, 1, 0), -1);
  EXPECT_EQ(m.size, 0);
}

TEST_F(QrSymbolTest, AutomaticDivisionMakesADecodableStructuredAppendSet) {
  std::mt19937 rng(16);
  for (char mode : {'B', 'M'}) {
    std::string text = mode == 'B' ? qmtest::RandomText(rng, "The quick brown fox. ", 6000)
                                   : qmtest::RandomKanji(rng, 1000) + "ascii" + qmtest::RandomKanji(rng, 1500);
    QrSetResult r(text, 'H', '*', 0, 0);
    ASSERT_GE(r.count, 2);
    int parity = 0;
    for (unsigned char c : text) parity ^= c;
    std::string joined;
    for (int i = 0; i < r.count; ++i) {
      ASSERT_GT(r[i].size, 0);
      if (i + 1 < r.count) {
        EXPECT_EQ(QrVersionOf(r[i]), 40);
      }
      qmtest::Decoded d = DecodeQr(r[i]);
      ASSERT_TRUE(d.ok) << "symbol " << i;
      EXPECT_EQ(d.sequence_index, i);
      EXPECT_EQ(d.sequence_size, r.count);
      EXPECT_EQ(d.sequence_id, std::to_string(parity));
      joined += d.bytes;
    }
    EXPECT_EQ(joined, text);
  }
}

TEST_F(QrSymbolTest, DivisionCases) {
  // Five portions at version 2-L with header: 4 are too few, 5 or more give 5 symbols and empty slots.
  const std::string probe(200, 'x');
  const int per_symbol = qm::FitQrText('L', probe.data(), 200, 'B', 2, true);
  ASSERT_EQ(per_symbol, (272 - 24 - 8) / 8);
  const std::string five = std::string(size_t(per_symbol) * 4, 'x') + "tail";
  {
    QrSetResult r(five, 'L', 'B', 2, 4);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.set, nullptr);
  }
  {
    QrSetResult r(five, 'L', 'B', 2, 7);
    ASSERT_EQ(r.count, 7);
    std::string joined;
    for (int i = 0; i < 5; ++i) {
      qmtest::Decoded d = DecodeQr(r[i]);
      ASSERT_TRUE(d.ok);
      EXPECT_EQ(QrVersionOf(r[i]), 2);
      EXPECT_EQ(d.sequence_index, i);
      EXPECT_EQ(d.sequence_size, 5);
      joined += d.bytes;
    }
    EXPECT_EQ(joined, five);
    EXPECT_EQ(r[5].size, 0);
    EXPECT_EQ(r[6].size, 0);
  }
  {
    // A text that fits one symbol: four records, the first without header.
    QrSetResult r("SHORT", 'L', '*', 2, 4);
    ASSERT_EQ(r.count, 4);
    qmtest::Decoded d = DecodeQr(r[0]);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.bytes, "SHORT");
    EXPECT_EQ(d.sequence_size, -1);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(r[i].size, 0);
  }
  {
    // Automatic version with a requested count: the smallest version whose set has at most D.
    const std::string text = std::string(300, 'q');
    QrSetResult r(text, 'M', 'B', 0, 3);
    ASSERT_EQ(r.count, 3);
    std::string joined;
    for (int i = 0; i < 3; ++i) {
      qmtest::Decoded d = DecodeQr(r[i]);
      ASSERT_TRUE(d.ok);
      EXPECT_EQ(d.sequence_size, 3);
      joined += d.bytes;
    }
    EXPECT_EQ(joined, text);
    const int v = QrVersionOf(r[0]);
    EXPECT_GT(qm::FitQrText('M', text.data(), 300, 'B', v, true) * 3, 300 - 1);
    // One version less needs more than three portions.
    int at = 0, portions = 0;
    while (at < 300) {
      at += qm::FitQrText('M', text.data() + at, 300 - at, 'B', v - 1, true);
      ++portions;
    }
    EXPECT_GT(portions, 3);
  }
}

TEST_F(QrSymbolTest, TextNeedingMoreThanSixteenSymbolsProducesNothing) {
  // 5-H holds (368 - 24 - 8) / 8 = 42 bytes with header: 16 portions take 672 bytes.
  const std::string sixteen(672, '#');
  {
    QrSetResult r(sixteen, 'H', 'B', 5, 0);
    ASSERT_EQ(r.count, 16);
    EXPECT_EQ(r[15].size, 37);
    qmtest::Decoded d = DecodeQr(r[15]);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.sequence_index, 15);
    EXPECT_EQ(d.sequence_size, 16);
  }
  for (int division : {0, 16, 40}) {
    QrSetResult r(sixteen + "#", 'H', 'B', 5, division);
    EXPECT_EQ(r.count, 0) << division;
    EXPECT_EQ(r.set, nullptr);
  }
}

TEST_F(QrSymbolTest, DamagedOrMissingSectionsProduceNoSymbol) {
  using qmtest::QrTableDamage;
  for (const char* prefix : {"QRA_S", "QRB_S", "QRC_S"}) {
    for (QrTableDamage damage : {QrTableDamage::kMissing, QrTableDamage::kRenamed, QrTableDamage::kShort}) {
      InstallTable(qmtest::DamagedQrTable(prefix, damage));
      for (const char* text : {"DAMAGED TABLE", "0123456789012345678901234567890123456789"}) {
        QrSetResult r(text, 'M', '*', 0, 0);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r[0].size, 0) << prefix << " damage " << int(damage) << " " << text;
      }
    }
  }
  RemoveTable();
  QrSetResult r("NO TABLE", 'M', '*', 0, 0);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(r[0].size, 0);
  // The undamaged file still gives the symbol.
  InstallTable(qmtest::GeneratedQrTable());
  QrSetResult whole("DAMAGED TABLE", 'M', '*', 0, 0);
  ASSERT_EQ(whole[0].size, 21);
  EXPECT_TRUE(DecodeQr(whole[0]).ok);
}

// The compressed bytes of a section in a table file image: [offset, offset + length).
std::pair<size_t, size_t> SectionBytes(const std::vector<uint8_t>& file, const std::string& name) {
  const std::string index(file.begin(), file.begin() + 8192);
  const size_t at = index.find(":" + name + "\r\n");
  if (at == std::string::npos || at < 17) return {0, 0};
  const size_t line = at - 17;
  return {std::stoul(index.substr(line, 8), nullptr, 16), std::stoul(index.substr(line + 9, 8), nullptr, 16)};
}

TEST_F(QrSymbolTest, FlippedBitsInASymbolsSectionsGiveTheGoodSymbolOrNone) {
  const std::string text = "HELLO WORLD 123 test";
  QrSetResult good(text, 'M', '*', 0, 0);
  ASSERT_EQ(good[0].size, 25);  // version 2: sections QRA_S02M, QRB_S02 and QRC_S16
  ASSERT_EQ(DecodeQr(good[0]).text, text);
  pm::TakeAlerts();
  const std::vector<uint8_t> table = qmtest::GeneratedQrTable();
  const std::string names[] = {"QRA_S02M", "QRB_S02", "QRC_S16"};
  std::mt19937 rng(200);
  int refused = 0, same = 0;
  for (int flip = 0; flip < 200; ++flip) {
    const std::string& name = names[flip % 3];
    const auto [offset, length] = SectionBytes(table, name);
    ASSERT_GT(length, 0u) << name;
    std::vector<uint8_t> damaged = table;
    const size_t at = offset + rng() % length;
    damaged[at] ^= uint8_t(1u << (rng() % 8));
    InstallTable(damaged);
    QrSetResult r(text, 'M', '*', 0, 0);
    ASSERT_EQ(r.count, 1);
    const std::vector<std::string> alerts = pm::TakeAlerts();
    if (r[0].size == 0) {
      ++refused;
      // The refusal names the section and the file.
      ASSERT_EQ(alerts.size(), 1u) << "flip " << flip << " at " << at;
      EXPECT_NE(alerts[0].find("MOIR_QR.DAT: section " + name + " "), std::string::npos) << alerts[0];
      continue;
    }
    ++same;
    EXPECT_TRUE(alerts.empty()) << alerts[0];
    ASSERT_EQ(r[0].size, good[0].size) << "flip " << flip << " in " << name << " at " << at;
    for (int x = 0; x < good[0].size; ++x)
      ASSERT_EQ(std::memcmp(r[0].cells[x], good[0].cells[x], size_t(good[0].size)), 0)
          << "flip " << flip << " in " << name << " at " << at << ": another symbol";
  }
  EXPECT_EQ(refused + same, 200);
  EXPECT_GT(refused, 150);  // nearly every flip changes what the encoder would use
}

}  // namespace
