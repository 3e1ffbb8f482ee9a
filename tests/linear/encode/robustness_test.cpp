// Every linear type encodes arbitrary data texts and parameter blocks without a fault (run under
// the sanitizers) and keeps its lists within the record's capacities.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "linear/encode/bar_symbol.h"
#include "tests/support/sized_symbol.h"

namespace {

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
    if (kind == 0 || roll < 50) {
      text += static_cast<char>('0' + roll % 10);
    } else if (kind == 1 || roll < 80) {
      text += kPieces[roll % (sizeof kPieces / sizeof kPieces[0])];
    } else if (kind == 2) {
      text += static_cast<char>(std::uniform_int_distribution<int>(0x20, 0x7E)(rng));
    } else {
      text += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
    }
  }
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
