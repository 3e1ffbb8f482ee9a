// Every linear type encodes arbitrary data texts and parameter blocks without a fault (run under
// the sanitizers) and keeps its lists within the record's capacities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "linear/encode/bar_symbol.h"
#include "tests/support/sized_symbol.h"

namespace {

// Divisible by six, so the n % 3 choice of option text and the n % 2 flag meet in every
// combination equally often: 20 of the 120 cases draw an option text and pass flag 0.
constexpr int kCasesPerType = 120;

// Data texts of 0 to 255 bytes of the kinds the encoders meet: digits, digits with the separators
// and markers of the data-text conventions, printable ASCII, Shift-JIS pairs and arbitrary bytes.
std::string RandomText(std::mt19937& rng) {
  static const char* const kPieces[] = {"\t", "\\t", ":", ":2", ":6,1.5", ",", "[CA]", "[CB]", "[CC]",
                                        "[CS]", "[F1]", "[F4]", "(01)", "\\", "-", " ", "\x82\xA0",
                                        "\x83\x5C", "A", "$", "/", "+", "."};
  const int length = std::uniform_int_distribution<int>(0, 255)(rng);
  const int kind = std::uniform_int_distribution<int>(0, 3)(rng);
  std::string text;
  while (static_cast<int>(text.size()) < length) {
    const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
    // Kind 0 is digits throughout and the other kinds are about half digits. Kind 1 fills the rest
    // with pieces; kinds 2 and 3 take single bytes for the top 20 rolls.
    if (kind == 0 || roll < 50) {
      text += static_cast<char>('0' + roll % 10);
    } else if (kind == 1 || roll < 80) {
      // Rolls of 50 and up reach this line, and even the 30 values from 50 to 79 cover all 23
      // pieces: roll 50 gives index 4, the piece ":6,1.5".
      text += kPieces[roll % (sizeof kPieces / sizeof kPieces[0])];
    } else if (kind == 2) {
      text += static_cast<char>(std::uniform_int_distribution<int>(0x20, 0x7E)(rng));
    } else {
      // Starts at 1 because the text is passed on as a C string, which a zero byte would cut
      // short.
      text += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
    }
  }
  // The last piece can overrun the length, and cutting it may leave half a marker or a lone lead
  // byte: with length 5, "1234" plus "[CA]" becomes "1234[".
  text.resize(length);
  return text;
}

using Params = qmtest::Looks;

// Parameter blocks as the dialog and the preferences file can leave them: defaults, zeros (an
// empty number box) and values well outside the usual ranges.
Params RandomParams(std::mt19937& rng) {
  auto real = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto maybe_zero = [&](double v) { return pick(0, 5) == 0 ? 0.0 : v; };
  Params p{};
  p.el_size_ratio = pick(0, 7) == 0 ? real(-1, 0) : maybe_zero(real(0.1, 4));
  p.el_trunc_height = maybe_zero(real(-5, 60));
  p.fuse_ocr_text = pick(-1, 2);
  p.fuse_check_digit = pick(-1, 2);
  p.fuse_trunc_height = pick(0, 1);
  for (double& r : p.width_ratios) r = maybe_zero(real(0, 6));
  p.char_gap_ratio = maybe_zero(real(-1, 6));
  p.segment_width = pick(-3, 24);
  p.ocrtext_position = maybe_zero(real(-10, 10));
  p.ocrtext_height = maybe_zero(real(-10, 10));
  p.ocrtext_align = pick(-2, 3);
  p.ocrtext_tracking = maybe_zero(real(-100, 100));
  const bool own_zones = pick(0, 1) == 1;
  for (double& q : p.quiet_zones) q = own_zones ? real(-5, 60) : 0;
  return p;
}

TEST(LinearRobustness, EveryTypeEncodesArbitraryInputWithinCapacity) {
  // The fixed seed repeats the cases from run to run with the same standard library. All types
  // draw from one generator, so an extra draw shifts every later case.
  std::mt19937 rng(20261218);
  auto symbol = std::make_unique<qm::BarSymbol>();
  for (int type = 0; type < qm::kSymbologyCount; ++type) {
    for (int n = 0; n < kCasesPerType; ++n) {
      const std::string text = RandomText(rng);
      const std::string option = n % 3 == 0 ? RandomText(rng) : std::string();
      const Params p = RandomParams(rng);
      *symbol = qm::BarSymbol{};
      qmtest::SizeWith(type, p, *symbol);
      qm::EncodeSymbol(text.c_str(), option.empty() ? nullptr : option.c_str(), type, n % 2, *symbol);
      // The lower bounds matter as well, since a negative count would pass the capacity check.
      ASSERT_GE(symbol->bar_count, 0) << "type " << type << " case " << n;
      ASSERT_LE(symbol->bar_count, qm::kMaxBars) << "type " << type << " case " << n;
      ASSERT_GE(symbol->glyph_count, 0) << "type " << type << " case " << n;
      ASSERT_LE(symbol->glyph_count, qm::kMaxGlyphs) << "type " << type << " case " << n;
      ASSERT_GE(symbol->line_count, 0) << "type " << type << " case " << n;
      ASSERT_LE(symbol->line_count, qm::kMaxTextLines) << "type " << type << " case " << n;
    }
  }
}

TEST(LinearRobustness, NullAndEmptyTextsEncodeWithoutFault) {
  auto symbol = std::make_unique<qm::BarSymbol>();
  qmtest::Looks looks;
  looks.width_ratios[0] = 2.5;
  looks.width_ratios[1] = 3;
  looks.width_ratios[2] = 4;
  looks.char_gap_ratio = 1.0;
  // Runs one step past the table at both ends. The record is not cleared between calls, so each
  // sizing and encoding starts from what the previous one left.
  for (int type = -1; type <= qm::kSymbologyCount; ++type) {
    for (const char* text : {static_cast<const char*>(nullptr), ""}) {
      qmtest::SizeWith(type, looks, *symbol);
      qm::EncodeSymbol(text, text, type, 0, *symbol);
      EXPECT_LE(symbol->bar_count, qm::kMaxBars) << type;
      EXPECT_LE(symbol->glyph_count, qm::kMaxGlyphs) << type;
    }
  }
}

}  // namespace

namespace {

// Fieldwise, up to the counts: what a reader of the record can see.
void ExpectSameSymbol(const qm::BarSymbol& a, const qm::BarSymbol& b, const std::string& what) {
  // Compares the raw bytes of every member ahead of glyphs, padding included, so both records must
  // agree there even in bytes that no field owns.
  ASSERT_EQ(std::memcmp(&a, &b, offsetof(qm::BarSymbol, glyphs)), 0) << what << ": geometry or frame";
  ASSERT_EQ(a.glyph_count, b.glyph_count) << what;
  ASSERT_EQ(a.bar_count, b.bar_count) << what;
  ASSERT_EQ(a.line_count, b.line_count) << what;
  ASSERT_EQ(a.overflowed, b.overflowed) << what;
  for (int i = 0; i < a.glyph_count; ++i) {
    const qm::TextGlyph &g = a.glyphs[i], &h = b.glyphs[i];
    // The second byte counts too: an encoder that leaves ch[1] unwritten for a one-byte character
    // fails here, garbage against zero.
    ASSERT_TRUE(g.x == h.x && g.y == h.y && g.width == h.width && g.height == h.height && g.ch[0] == h.ch[0] &&
                g.ch[1] == h.ch[1])
        << what << ": glyph " << i;
  }
  // A negative count becomes 0 first; converted straight to size_t it would be a huge length.
  ASSERT_EQ(std::memcmp(a.bars, b.bars, sizeof(qm::BarRect) * size_t(std::max<int>(0, a.bar_count))), 0) << what;
  // Taken whole, past line_count too: the caller fills only glyphs and bars with garbage, so
  // unused lines must match those of the zero-filled record.
  ASSERT_EQ(std::memcmp(a.lines, b.lines, sizeof a.lines), 0) << what << ": option-text lines";
}

}  // namespace

// NewBarSymbol leaves the glyph and bar entries as malloc gives them: a record whose entries hold
// garbage encodes exactly like a zero-filled one, whatever the type, text and parameters.
TEST(LinearRobustness, FreshRecordWithGarbageEntriesEncodesLikeAZeroFilledOne) {
  std::mt19937 rng(20261219);
  auto zeroed = std::make_unique<qm::BarSymbol>();
  for (int type = -1; type <= qm::kSymbologyCount; ++type) {
    for (int n = 0; n < 40; ++n) {
      const std::string text = RandomText(rng);
      const std::string option = n % 2 == 0 ? RandomText(rng) : std::string();
      const Params p = RandomParams(rng);
      std::unique_ptr<qm::BarSymbol, qm::BarSymbolFree> fresh(qm::NewBarSymbol());
      ASSERT_TRUE(fresh);
      // The fill changes with the case but is never zero: 0xA5 to 0xCC here and 0x5A to 0x81 for
      // the bars, so an entry field left unwritten differs from the zeroed record.
      std::memset(fresh->glyphs, 0xA5 + n, sizeof fresh->glyphs);
      std::memset(fresh->bars, 0x5A + n, sizeof fresh->bars);
      *zeroed = qm::BarSymbol{};
      for (qm::BarSymbol* s : {zeroed.get(), fresh.get()}) {
        qm::SizeSymbol(type, *s, p.el_size_ratio, p.el_trunc_height, p.fuse_ocr_text, p.fuse_check_digit,
                       p.fuse_trunc_height, p.width_ratios, p.char_gap_ratio, p.segment_width, p.ocrtext_position,
                       p.ocrtext_height, p.ocrtext_align, p.ocrtext_tracking, p.quiet_zones);
        qm::EncodeSymbol(text.c_str(), option.empty() ? nullptr : option.c_str(), type, n % 2, *s);
      }
      ExpectSameSymbol(*zeroed, *fresh, "type " + std::to_string(type) + " case " + std::to_string(n));
    }
  }
}
