// ITF logistics symbols: ITF-14, ITF-16 and ITF-6 in their bearer box, with the ITF-6 add-on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/linear/encode/character_code_support.h"

namespace {

using charcode_test::DefaultParams;
using charcode_test::Encode;
using charcode_test::GlyphText;
using charcode_test::WithCheck;

TEST(ItfLogistics, NumbersAreCutOrPaddedAndGetTheirCheckDigit) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"1490123456789", "14901234567891"},    // 13 digits: ITF-14
      {"14901234567890", "14901234567891"},   // a wrong check digit is replaced
      {"14901234567891", "14901234567891"},
      {"123", "001236"},                      // up to 6 digits: ITF-6
      {"123456", "123457"},                   // the 6th digit is taken for a check digit
      {"1234567", "00000012345670"},          // 7 to 14 digits: ITF-14
      {"123456789012345", "1234567890123452"},    // 15 or more: ITF-16
      {"12345678901234567", "1234567890123452"},
      {"1-490123-456789", "14901234567891"},   // non-digits dropped
  };
  for (const auto& c : cases) {
    for (int check : {1, 0}) {  // the check digit is always computed
      SCOPED_TRACE(std::string(c.text) + " check " + std::to_string(check));
      auto s = Encode(qm::ItfLogistics, c.text, WithCheck(DefaultParams(qm::ItfLogistics), check));
      EXPECT_EQ(GlyphText(*s), c.decoded);
      const auto image = charcode_test::Raster(*s);
      const auto zbar = qmtest::DecodeZbar(image);
      EXPECT_EQ(zbar.text, c.decoded);
      const auto zxing = qmtest::DecodeZxing(image, "ITF");
      EXPECT_EQ(zxing.text, c.decoded);
    }
  }
}

TEST(ItfLogistics, BearerBoxClosesAroundTheBars) {
  auto s = Encode(qm::ItfLogistics, "1490123456789");
  const float x = s->module_width;
  EXPECT_NEAR(x, 2.83463, 1e-4);  // one millimetre
  const float sized_height = 31.8f * 2.83463f;
  // 11 modules inside the box either side; start 4, seven pairs of 16 and the stop 4.5 modules.
  EXPECT_NEAR(s->bars[0].x, 11 * x, 1e-3);
  EXPECT_NEAR(s->cursor_x, (11 + 4 + 7 * 16 + 4.5 + 11) * x, 1e-2);
  EXPECT_EQ(s->frame_kind, 1);
  EXPECT_NEAR(s->frame.line_width, 5 * x, 1e-3);
  EXPECT_NEAR(s->frame.top, -2.5 * x, 1e-3);
  EXPECT_NEAR(s->frame.left, -2.5 * x, 1e-3);
  EXPECT_NEAR(s->frame.right, s->cursor_x + 2.5 * x, 1e-3);
  EXPECT_NEAR(s->frame.bottom, sized_height + 2.5 * x, 1e-2);
  EXPECT_NEAR(s->bars[0].height, sized_height, 1e-2);
  // Room for the digits below the box: 6 modules of text and 8 more exceed the 10-module quiet zone.
  EXPECT_NEAR(s->quiet_zone, 10 * x, 1e-3);
  EXPECT_NEAR(s->bar_height, sized_height + 4 * x, 1e-2);
  EXPECT_EQ(s->addon_frame.line_width, 0);
}

TEST(ItfLogistics, DigitsArePrintedInGroupsCentredUnderTheBox) {
  const struct {
    const char* text;
    std::set<int> group_starts;  // digits (from 1) after a blank cell
  } cases[] = {
      {"123", {6}},
      {"1490123456789", {4, 9, 14}},
      {"123456789012345", {6, 11, 16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = Encode(qm::ItfLogistics, c.text);
    const float x = s->module_width, cell = 4.5f * x;
    const int n = s->glyph_count;
    const int cells = n + static_cast<int>(c.group_starts.size());
    EXPECT_NEAR(s->glyphs[0].x, (s->cursor_x - cells * cell) / 2, 1e-2);
    for (int i = 1; i < n; ++i) {
      const float step = c.group_starts.count(i + 1) ? 2 * cell : cell;
      EXPECT_NEAR(s->glyphs[i].x - s->glyphs[i - 1].x, step, 1e-2) << "digit " << i + 1;
    }
    EXPECT_NEAR(s->glyphs[n - 1].x + cell, s->cursor_x - s->glyphs[0].x, 1e-2);  // centred
    EXPECT_NEAR(s->glyphs[0].width, cell, 1e-3);
    EXPECT_NEAR(s->glyphs[0].y, s->frame.bottom - 2.5 * x + 6 * x, 1e-2);
  }
}

TEST(ItfLogistics, AddOnStandsInItsOwnBoxThreeQuietZonesRight) {
  auto main_only = Encode(qm::ItfLogistics, "1490123456789");
  for (const char* text : {"1490123456789\t12345", "1490123456789\\t12345"}) {
    SCOPED_TRACE(text);
    auto s = Encode(qm::ItfLogistics, text);
    const float x = s->module_width;
    const float d = 3 * 10 * x + main_only->cursor_x;
    const float addon_width = (11 + 4 + 3 * 16 + 4.5f + 11) * x;
    EXPECT_NEAR(s->cursor_x, d + addon_width, 1e-2);
    EXPECT_NEAR(s->addon_frame.left, d - 2.5 * x, 1e-2);
    EXPECT_NEAR(s->addon_frame.right, d + addon_width + 2.5 * x, 1e-2);
    EXPECT_NEAR(s->addon_frame.top, main_only->frame.top, 1e-3);
    EXPECT_NEAR(s->addon_frame.bottom, main_only->frame.bottom, 1e-3);
    EXPECT_NEAR(s->addon_frame.line_width, 5 * x, 1e-3);
    // The main symbol is untouched, the add-on bars end where the main bars end.
    EXPECT_NEAR(s->frame.right, main_only->frame.right, 1e-3);
    EXPECT_NEAR(s->bar_height, main_only->bar_height, 1e-3);
    EXPECT_NEAR(s->bars[s->bar_count - 1].height, s->bars[0].height, 1e-3);
    EXPECT_EQ(GlyphText(*s), "14901234567891123457");

    // Both symbols read back on one raster.
    std::set<std::string> read;
    for (const auto& r : qmtest::DecodeZxingAll(charcode_test::Raster(*s), "ITF")) read.insert(r.text);
    EXPECT_EQ(read, (std::set<std::string>{"14901234567891", "123457"}));
  }
}

TEST(ItfLogistics, EmptyPartsDrawNothingOfTheirOwn) {
  auto main_only = Encode(qm::ItfLogistics, "1490123456789");
  auto empty_addon = Encode(qm::ItfLogistics, "1490123456789\t-");
  EXPECT_EQ(empty_addon->bar_count, main_only->bar_count);
  EXPECT_NEAR(empty_addon->cursor_x, main_only->cursor_x, 1e-3);
  EXPECT_EQ(empty_addon->addon_frame.line_width, 0);
  auto empty_main = Encode(qm::ItfLogistics, "\t12345");
  EXPECT_EQ(empty_main->bar_count, 0);
  EXPECT_EQ(empty_main->glyph_count, 0);
}

}  // namespace
