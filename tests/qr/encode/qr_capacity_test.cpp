// How much one symbol holds and how small a symbol gets, with libqrencode as the oracle: the
// standard's capacity of every mode and level fits one symbol exactly, and mixed Japanese and
// ASCII texts never take a larger version than the plain runs of one class, than one byte
// segment, or than libqrencode; zxing-cpp reads every symbol back to the same bytes.
#include <qrencode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "qr/encode/qr_matrix.h"
#include "qr/encode/qr_steps.h"
#include "tests/qr/encode/qr_encode_support.h"
#include "tests/support/qr_table_fixture.h"

namespace {

using qmtest::DecodeQr;
using qmtest::QrSetResult;
using qmtest::QrVersionOf;

class QrSizeOracleTest : public qmtest::QrTableFixture {};

QRecLevel QrencodeLevel(char level) {
  switch (level) {
    case 'L': return QR_ECLEVEL_L;
    case 'Q': return QR_ECLEVEL_Q;
    case 'H': return QR_ECLEVEL_H;
    default: return QR_ECLEVEL_M;
  }
}

QRencodeMode QrencodeMode(char mode) {
  switch (mode) {
    case 'N': return QR_MODE_NUM;
    case 'A': return QR_MODE_AN;
    case 'K': return QR_MODE_KANJI;
    default: return QR_MODE_8;
  }
}

// libqrencode's version for one segment of the mode, at least `version`; 0 when none holds it.
int QrencodeSegmentVersion(const std::string& text, char mode, char level, int version) {
  QRinput* input = QRinput_new2(version, QrencodeLevel(level));
  int result = 0;
  if (QRinput_append(input, QrencodeMode(mode), int(text.size()),
                     reinterpret_cast<const unsigned char*>(text.data())) == 0) {
    if (QRcode* code = QRcode_encodeInput(input)) {
      result = code->version;
      QRcode_free(code);
    }
  }
  QRinput_free(input);
  return result;
}

// libqrencode's own segmentation of a Shift-JIS text (Kanji hint, case kept).
int QrencodeTextVersion(const std::string& text, char level) {
  QRcode* code = QRcode_encodeString(text.c_str(), 0, QrencodeLevel(level), QR_MODE_KANJI, 1);
  const int version = code ? code->version : 0;
  QRcode_free(code);
  return version;
}

// n characters of the mode: digits, alphanumeric characters, bytes, Kanji (two bytes each).
std::string CharsOf(char mode, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    switch (mode) {
      case 'N': s += char('0' + i % 10); break;
      case 'A': s += "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:"[i % 45]; break;
      case 'B': s += char("abcXYZ{}~\x01\xa1\xdf"[i % 12]); break;
      default: s += i % 2 ? "\x93\xfa" : "\x88\x9f"; break;
    }
  }
  return s;
}

TEST_F(QrSizeOracleTest, StandardMaximumFitsOneSymbolAndOneMoreCharacterDoesNot) {
  for (char mode : {'N', 'A', 'B', 'K'}) {
    for (char level : {'L', 'M', 'Q', 'H'}) {
      for (int v : {1, 9, 10, 26, 27, 40}) {
        SCOPED_TRACE(std::string(1, mode) + level + std::to_string(v));
        const int n = qm::QrMaxChars(level, mode, v);
        const std::string text = CharsOf(mode, n), more = CharsOf(mode, n + 1);
        // The oracle: n characters take version v, one more a larger one (or none past 40).
        ASSERT_EQ(QrencodeSegmentVersion(text, mode, level, v), v);
        const int larger = QrencodeSegmentVersion(more, mode, level, v);
        EXPECT_TRUE(larger == 0 || larger > v) << larger;
        // The fit stops after the n characters, and version v holds them in one symbol.
        EXPECT_EQ(qm::FitQrText(level, more.data(), int(more.size()), mode, v, false), int(text.size()));
        QrSetResult fixed(text, level, mode, v, 1);
        ASSERT_EQ(fixed.count, 1);
        ASSERT_EQ(QrVersionOf(fixed[0]), v);
        const qmtest::Decoded d = DecodeQr(fixed[0]);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.bytes, text);
        QrSetResult automatic(text, level, mode, 0, 0);
        EXPECT_EQ(QrVersionOf(automatic[0]), v);
        // One more: no symbol of version v holds it, so a set of one at v is not made.
        QrSetResult over(more, level, mode, v, 1);
        EXPECT_EQ(over.count, 0);
        QrSetResult over_automatic(more, level, mode, 0, 1);
        if (v < qm::kQrMaxVersion) {
          ASSERT_EQ(over_automatic.count, 1);
          EXPECT_GT(QrVersionOf(over_automatic[0]), v);
        } else {
          EXPECT_EQ(over_automatic.count, 0);
        }
      }
    }
  }
}

TEST_F(QrSizeOracleTest, SetsHaveNoMoreSymbolsThanNeeded) {
  struct Case {
    std::string text;
    char level, mode;
    int version, division;
    int symbols;  // 0: nothing made
  };
  const Case cases[] = {
      {std::string(41, '7'), 'L', 'N', 1, 0, 1},
      {std::string(42, '7'), 'L', 'N', 1, 0, 2},
      {std::string(17, '7'), 'H', 'N', 1, 0, 1},
      {std::string(5596, '7'), 'M', 'N', 0, 0, 1},
      {std::string(5596, '7'), 'M', 'N', 0, 1, 1},
      {std::string(5597, '7'), 'M', 'N', 0, 0, 2},
      {std::string(5597, '7'), 'M', 'N', 0, 1, 0},
      // 1-L with the set header: 152 - 20 - 14 = 118 bits, 35 digits a symbol; 70 in two.
      {std::string(70, '7'), 'L', 'N', 1, 0, 2},
      {std::string(71, '7'), 'L', 'N', 1, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.text.size()) + c.level + c.mode + std::to_string(c.version) + "/" +
                 std::to_string(c.division));
    QrSetResult r(c.text, c.level, c.mode, c.version, c.division);
    ASSERT_EQ(r.count, c.symbols);
    std::string joined;
    for (int i = 0; i < r.count; ++i) {
      const qmtest::Decoded d = DecodeQr(r[i]);
      ASSERT_TRUE(d.ok) << i;
      joined += d.bytes;
    }
    if (c.symbols > 0) {
      EXPECT_EQ(joined, c.text);
    }
  }
}

// ---- Mixed texts ----

// Count-field widths of Kanji and byte segments by class of versions (1-9, 10-26, 27-40).
int RunCountBits(bool kanji, int version) {
  const int cls = version <= 9 ? 0 : version <= 26 ? 1 : 2;
  static constexpr int kKanji[3] = {8, 10, 12}, kByte[3] = {8, 16, 16};
  return kanji ? kKanji[cls] : kByte[cls];
}

bool IsKanjiPair(const std::string& t, size_t i) {
  const uint8_t lead = uint8_t(t[i]), trail = i + 1 < t.size() ? uint8_t(t[i + 1]) : 0;
  const bool lead_ok = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA) || (lead == 0xEB && trail <= 0xBF);
  return lead_ok && trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
}

bool IsLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The version of mixed mode as the runs of one class in text order give it: a Kanji segment per
// Kanji run, a byte segment per run of other bytes.
int RunsVersion(const std::string& t, char level) {
  struct Run {
    bool kanji;
    int chars;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < t.size();) {
    const bool pair = IsLead(uint8_t(t[i])) && i + 1 < t.size();
    const bool kanji = pair && IsKanjiPair(t, i);
    const int chars = kanji ? 1 : pair ? 2 : 1;  // Kanji characters or bytes
    if (runs.empty() || runs.back().kanji != kanji) runs.push_back({kanji, 0});
    runs.back().chars += chars;
    i += pair ? 2 : 1;
  }
  for (int v = 1; v <= 40; ++v) {
    int bits = 0;
    for (const Run& r : runs) bits += 4 + RunCountBits(r.kanji, v) + r.chars * (r.kanji ? 13 : 8);
    if (bits <= qm::QrCapacityBits(v, qm::QrLevelIndex(level))) return v;
  }
  return 0;
}

// Japanese and ASCII pieces: hiragana, katakana, Kanji, full-width forms, digits, capitals, small
// letters, URL punctuation, half-width katakana.
std::string RandomMixture(std::mt19937& rng, int pieces) {
  std::string s;
  for (int p = 0; p < pieces; ++p) {
    const int n = 1 + int(rng() % 12);
    switch (rng() % 9) {
      case 0: for (int i = 0; i < n; ++i) s += {char(0x82), char(0x9F + rng() % 83)}; break;
      case 1: for (int i = 0; i < n; ++i) s += {char(0x83), char(0x40 + rng() % 0x3F)}; break;
      case 2: s += qmtest::RandomKanji(rng, size_t(n)); break;
      case 3: for (int i = 0; i < n; ++i) s += {char(0x82), char(0x4F + rng() % 10)}; break;
      case 4: s += qmtest::RandomText(rng, qmtest::kDigits, size_t(n) * 2); break;
      case 5: s += qmtest::RandomText(rng, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", size_t(n)); break;
      case 6: s += qmtest::RandomText(rng, "abcdefghijklmnopqrstuvwxyz", size_t(n)); break;
      case 7: s += qmtest::RandomText(rng, ":/.-?=&_ ", size_t(1 + n % 3)); break;
      default: for (int i = 0; i < n; ++i) s += char(0xA6 + rng() % 58); break;
    }
  }
  return s;
}

std::string TwentyChapters() {
  std::string s;
  for (int i = 1; i <= 20; ++i) s += "\x91\xe6" + std::to_string(i) + "\x8f\xcd\n";  // 第N章 and a line break
  return s;
}

TEST_F(QrSizeOracleTest, MixedTextsTakeNoLargerVersionThanRunsBytesOrLibqrencode) {
  std::mt19937 rng(2026);
  std::vector<std::string> texts = {TwentyChapters(), "\x93\xfa\x96\x7b" "2026", "ID:12345678901234567890\x96\xbc"};
  while (texts.size() < 300) texts.push_back(RandomMixture(rng, 1 + int(rng() % 40)));
  const char levels[] = "LMQH";
  int smaller_than_runs = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    const char level = levels[i % 4];
    SCOPED_TRACE("text " + std::to_string(i) + " level " + level);
    QrSetResult r(text, level, 'M', 0, 0);
    ASSERT_EQ(r.count, 1);
    ASSERT_GT(r[0].size, 0);
    const int ours = QrVersionOf(r[0]);
    const int runs = RunsVersion(text, level);
    EXPECT_LE(ours, runs);
    EXPECT_LE(ours, QrencodeTextVersion(text, level));
    EXPECT_LE(ours, QrencodeSegmentVersion(text, 'B', level, 1));
    smaller_than_runs += ours < runs;
    const qmtest::Decoded d = DecodeQr(r[0]);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.bytes, text);
    // Where the runs already give the smallest version they are kept as they are.
    std::vector<uint8_t> bytes(text.begin(), text.end());
    int chosen = 0;
    const qm::QrBitStream stream = qm::BuildSmallestQrBits(bytes, 'M', qm::QrLevelIndex(level), 0, 1, 1, 0, &chosen);
    EXPECT_EQ(chosen, ours);
    if (runs == ours) {
      const qm::QrBitStream part = qm::BuildQrBits(bytes, 'M', 1, 1, 0);
      EXPECT_EQ(stream.items.size(), part.items.size());
      EXPECT_EQ(qm::QrStreamBits(stream), qm::QrStreamBits(part));
    }
  }
  // The chapters: the runs give 11-L in 80 segments, one byte segment 6-L.
  QrSetResult chapters(TwentyChapters(), 'L', 'M', 0, 0);
  EXPECT_EQ(RunsVersion(TwentyChapters(), 'L'), 11);
  EXPECT_LE(QrVersionOf(chapters[0]), 6);
  EXPECT_GT(smaller_than_runs, 100);  // a good share of the mixtures gets smaller
}

// Every segmentation of short texts, tried one by one: the plan takes the fewest bits.
TEST(QrSegmentPlan, TakesTheFewestBitsOfAllSegmentations) {
  std::mt19937 rng(18004);
  const std::string pieces[] = {"1", "7", "A", "Z", " ", ":", "a", "#", "\x93\xfa", "\x82\xa0", "\xb1", "\xf0\x40"};
  for (int t = 0; t < 200; ++t) {
    std::vector<std::string> chars;
    for (int n = 1 + int(rng() % 6); n > 0; --n) chars.push_back(pieces[rng() % std::size(pieces)]);
    std::string text;
    for (const std::string& c : chars) text += c;
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    for (int v : {1, 10, 27}) {
      // Independent count: each character's mode, adjacent equal modes one segment.
      auto holds = [](char mode, const std::string& c) {
        const auto b = uint8_t(c[0]);
        if (mode == 'B') return true;
        if (mode == 'K') return c.size() == 2 && IsKanjiPair(c, 0);
        if (c.size() != 1) return false;
        if (mode == 'N') return b >= '0' && b <= '9';
        return std::strchr("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:", b) != nullptr && b != 0;
      };
      auto count_bits = [v](char mode) {
        const int cls = v <= 9 ? 0 : v <= 26 ? 1 : 2;
        static constexpr int kWidths[4][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}};
        return kWidths[std::string("NABK").find(mode)][cls];
      };
      auto data_bits = [](char mode, int chars, int byte_count) {
        if (mode == 'N') return 10 * (chars / 3) + (chars % 3 == 2 ? 7 : chars % 3 == 1 ? 4 : 0);
        if (mode == 'A') return 11 * (chars / 2) + 6 * (chars % 2);
        return mode == 'B' ? 8 * byte_count : 13 * chars;
      };
      int best = 1 << 30;
      std::vector<char> modes(chars.size());
      std::function<void(size_t)> walk = [&](size_t i) {
        if (i == chars.size()) {
          int bits = 0;
          for (size_t s = 0; s < chars.size();) {
            size_t e = s;
            int byte_count = 0;
            while (e < chars.size() && modes[e] == modes[s]) byte_count += int(chars[e++].size());
            bits += 4 + count_bits(modes[s]) + data_bits(modes[s], int(e - s), byte_count);
            s = e;
          }
          best = std::min(best, bits);
          return;
        }
        for (char mode : {'N', 'A', 'B', 'K'})
          if (holds(mode, chars[i])) {
            modes[i] = mode;
            walk(i + 1);
          }
      };
      walk(0);
      qm::QrBitStream planned = qm::BuildQrSegmentBits(bytes, qm::PlanQrSegments(bytes, v), 1, 1, 0);
      qm::WidenQrCountFields(&planned, v);
      EXPECT_EQ(qm::QrStreamBits(planned), best) << text << " at " << v;
      EXPECT_EQ(qm::FitQrSegments(bytes.data(), int(bytes.size()), v, best), int(bytes.size()));
      EXPECT_LT(qm::FitQrSegments(bytes.data(), int(bytes.size()), v, best - 1), int(bytes.size()));
      EXPECT_EQ(qm::QrSegmentsBits(bytes.data(), int(bytes.size()), v), best) << text << " at " << v;
    }
  }
}

}  // namespace
