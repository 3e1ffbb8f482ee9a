// Option-text layout: lines above the bars for most types, and the book-code layouts of type 2
// chosen by the suffix codes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/text_items.h"
#include "linear/layout/option_text.h"
#include "linear/layout/symbol_text.h"
#include "tests/linear/layout/layout_support.h"

namespace {

using qm::BarSymbol;
using qmtest::Encoded;

constexpr float kTol = 1e-3f;

TEST(OptionText, LinesAboveTheBarsEnlargeTheSymbolUpwards) {
  const auto plain = Encoded(qm::Jan13, "490123456789");
  const auto text = Encoded(qm::Jan13, "490123456789", "AB\\rCDE");
  const double X = plain->module_width, q = plain->quiet_zone;
  const double lh = plain->text_height_modules * X, lg = 3 * X, cw = 0.75 * lh;
  const double D = 6 * X + (2 * (lh + lg) - lg) - q;
  ASSERT_GT(D, 0);
  EXPECT_NEAR(text->bar_height, plain->bar_height + D, kTol);
  ASSERT_EQ(text->bar_count, plain->bar_count);
  for (int i = 0; i < plain->bar_count; ++i) EXPECT_NEAR(text->bars[i].y, plain->bars[i].y + D, kTol);
  for (int i = 0; i < plain->glyph_count; ++i) EXPECT_NEAR(text->glyphs[i].y, plain->glyphs[i].y + D, kTol);

  // Five option glyphs after the data's own, each line centred over the symbol.
  ASSERT_EQ(text->glyph_count, plain->glyph_count + 5);
  const qm::TextGlyph* g = text->glyphs + plain->glyph_count;
  EXPECT_NEAR(g[0].x, (plain->cursor_x - 2 * cw) / 2, kTol);
  EXPECT_NEAR(g[2].x, (plain->cursor_x - 3 * cw) / 2, kTol);
  EXPECT_NEAR(g[1].x - g[0].x, cw, kTol);
  // The first line's top lies 3 X below the top of the box (which is q above the bar area).
  EXPECT_NEAR(g[0].y - (-q), 3 * X, kTol);
  EXPECT_NEAR(g[2].y - g[0].y, lh + lg, kTol);
  EXPECT_EQ(g[0].ch[0], 'A');
  EXPECT_EQ(g[4].ch[0], 'E');
  EXPECT_EQ(text->line_count, 0);
}

TEST(OptionText, BookCodeSuffixCodesSetAlignmentAndPlacement) {
  const auto plain = Encoded(qm::JanPublication, "9784123456787");
  const double X = plain->module_width;
  const double lh = plain->text_height_modules * X, e = 2 * X;
  struct Case {
    const char* option;
    const char* line;
    double start_y;
  };
  // One line in line mode (sixth byte not "-"): block height lh + 2 X.
  const double T = lh + e;
  const Case cases[] = {
      {"A:2", "A", plain->bar_height - T},         // A = 2: block at the bottom
      {"AB:12", "AB", plain->bar_height - T},      // P = 1, A = 2
      {"AB:10", "AB", e},                          // A = 0: at the top, below the 2 X offset
      {"AB", "AB", (plain->bar_height - T) / 2},   // no suffix: centred
      {"AB:9", "AB", (plain->bar_height - T) / 2}, // a code out of range keeps the default, the suffix is cut
  };
  for (const Case& c : cases) {
    const auto s = Encoded(qm::JanPublication, "9784123456787", c.option);
    ASSERT_EQ(s->line_count, 1) << c.option;
    EXPECT_STREQ(s->lines[0].text, c.line) << c.option;
    EXPECT_NEAR(s->lines[0].y, c.start_y, kTol) << c.option;
    EXPECT_NEAR(s->lines[0].line_height, lh, kTol);
    // Binding on the left: the block lies left of the bars, which move right by M + 25.2 X.
    const double M = s->lines[0].font_size;
    EXPECT_GT(M, 0);
    EXPECT_NEAR(s->lines[0].x, 0, kTol);
    EXPECT_NEAR(s->cursor_x, plain->cursor_x + M + 25.2 * X, 2 * kTol) << c.option;
    EXPECT_NEAR(s->bars[0].x, plain->bars[0].x + M + 25.2 * X, 2 * kTol) << c.option;
  }
}

TEST(OptionText, BookCodeIsbn10StartsWithTwoGlyphRows) {
  const auto plain = Encoded(qm::JanPublication, "9784123456787");
  const char* option = "ISBN4-12345\\rC0011\\rPRICE1\\rPRICE2";
  const auto s = Encoded(qm::JanPublication, "9784123456787", option);
  const double X = plain->module_width;
  const double lh = plain->text_height_modules * X, lg = 15 * X;  // "ISBN" widens the line gap
  const int own = plain->glyph_count;
  ASSERT_EQ(s->glyph_count, own + 11 + 5);
  const qm::TextGlyph* first = s->glyphs + own;
  const qm::TextGlyph* second = s->glyphs + own + 11;
  EXPECT_NEAR(second->y - first->y, lh + lg, kTol);
  // Lines 3 and 4 are text lines, the third lg / 2 lower than the regular pitch.
  ASSERT_EQ(s->line_count, 2);
  EXPECT_NEAR(s->lines[0].y - first->y, 2 * (lh + lg) + lg / 2, kTol);
  EXPECT_NEAR(s->lines[1].y - s->lines[0].y, lh + lg, kTol);
  EXPECT_STREQ(s->lines[0].text, "PRICE1");
  EXPECT_STREQ(s->lines[1].text, "PRICE2");
}

TEST(OptionText, BookCodeIsbn13IsAllLinesBelowATopOffset) {
  const auto plain = Encoded(qm::JanPublication, "9784123456787");
  const auto s = Encoded(qm::JanPublication, "9784123456787", "ISBN978-4-12\\rC0011:0");
  const double X = plain->module_width;
  const double lh = plain->text_height_modules * X, lg = 15 * X;
  EXPECT_EQ(s->glyph_count, plain->glyph_count);
  ASSERT_EQ(s->line_count, 2);
  EXPECT_STREQ(s->lines[0].text, "ISBN978-4-12");
  EXPECT_STREQ(s->lines[1].text, "C0011");
  EXPECT_NEAR(s->lines[0].y, 2 * X, kTol);  // A = 0: the block starts 2 X below the top
  EXPECT_NEAR(s->lines[1].y - s->lines[0].y, lh + lg, kTol);
  // Each line's width is measured in the second font at the line's size.
  const double measured = qm::MeasureText(qm::SymbolFontB(), "ISBN978-4-12") * X * plain->text_height_modules / 0.75;
  EXPECT_NEAR(s->lines[0].font_size, measured, kTol);
}

TEST(OptionText, FifthLineInLineModeGoesOnTheFourth) {
  const auto s = Encoded(qm::JanPublication, "9784123456787", "L1\\rL2\\rL3\\rL4\\rL5");
  ASSERT_EQ(s->line_count, 4);
  EXPECT_STREQ(s->lines[0].text, "L1");
  EXPECT_STREQ(s->lines[3].text, "L4L5");
}

TEST(OptionText, BookCodeBlockBelowTheSymbol) {
  const auto plain = Encoded(qm::JanPublication, "9784123456787");
  const auto s = Encoded(qm::JanPublication, "9784123456787", "ISBN978-4\\rC0011:21");
  const double X = plain->module_width, q = plain->quiet_zone;
  const double lh = plain->text_height_modules * X, lg = 15 * X;
  const double T = 2 * (lh + lg) - q;
  EXPECT_NEAR(s->bar_height, plain->bar_height + 30 * X + T, 2 * kTol);
  ASSERT_EQ(s->line_count, 2);
  // All lines (ISBN-13 text) with the 2 X offset is for blocks beside; below they start 30 X under the bars.
  EXPECT_NEAR(s->lines[0].y, plain->bar_height + 30 * X, kTol);
  EXPECT_NEAR(s->lines[1].y - s->lines[0].y, lh + lg, kTol);
  EXPECT_STREQ(s->lines[1].text, "C0011");
  EXPECT_NEAR(s->lines[0].x, 0, kTol);
}

// A hand-made type 2 record with a narrow quiet zone, as the fixed-cell layout sees it.
BarSymbol NarrowBookSymbol() {
  BarSymbol s{};
  s.module_width = 1;
  s.text_height_modules = 10;
  s.quiet_zone_modules = 10;
  s.quiet_zone = 10;
  s.cursor_x = 100;
  s.bar_height = 50;
  s.bar_count = 1;
  s.bars[0] = qm::BarRect{5, 0, 2, 50};
  s.glyph_count = 1;
  s.glyphs[0] = qm::TextGlyph{10, 55, 7, 10, {'4', 0}};
  return s;
}

TEST(OptionText, FixedCellsSkipDoubleByteAndKatakanaBytes) {
  // A, a double-byte character (two empty cells), B, a half-width katakana (one), C; then a new line.
  const char text[] = "A\x82\xA0" "B\xB1" "C\rD";
  BarSymbol right = NarrowBookSymbol();
  qm::LayoutOptionText(text, qm::JanPublication, 1, right);
  ASSERT_EQ(right.glyph_count, 1 + 4);
  const double start = 100 + 11;
  const double pitch = 7.6;
  EXPECT_NEAR(right.glyphs[1].x, start, kTol);
  EXPECT_NEAR(right.glyphs[2].x, start + 3 * pitch, kTol);
  EXPECT_EQ(right.glyphs[2].ch[0], 'B');
  EXPECT_NEAR(right.glyphs[3].x, start + 5 * pitch, kTol);
  EXPECT_NEAR(right.glyphs[4].x, start, kTol);
  EXPECT_NEAR(right.glyphs[4].y - right.glyphs[1].y, 14, kTol);
  EXPECT_NEAR(right.glyphs[1].width, pitch, kTol);
  EXPECT_NEAR(right.cursor_x, start + 6 * pitch, kTol);
  EXPECT_NEAR(right.bars[0].x, 5, kTol);
  // Trail bytes in the ASCII range (0x5C, 0x60) belong to their pair: two empty cells each, no glyph.
  BarSymbol low_trail = NarrowBookSymbol();
  qm::LayoutOptionText("\x83\x5C" "\x82\x60" "B", qm::JanPublication, 1, low_trail);
  ASSERT_EQ(low_trail.glyph_count, 1 + 1);
  EXPECT_EQ(low_trail.glyphs[1].ch[0], 'B');
  EXPECT_NEAR(low_trail.glyphs[1].x, start + 4 * pitch, kTol);

  // Binding on the right: cells from 0, the symbol moves right behind them.
  BarSymbol left = NarrowBookSymbol();
  qm::LayoutOptionText(text, qm::JanPublication, 0, left);
  const double s = 6 * pitch + 7;
  EXPECT_NEAR(left.glyphs[1].x, 0, kTol);
  EXPECT_NEAR(left.cursor_x, 100 + s, kTol);
  EXPECT_NEAR(left.bars[0].x, 5 + s, kTol);
  EXPECT_NEAR(left.glyphs[0].x, 10 + s, kTol);  // the data's own characters move along
  EXPECT_NEAR(left.glyphs[1].x, 0, kTol);
}

TEST(OptionText, SuffixOnlyLeavesTheFixedCellSymbolAlone) {
  BarSymbol s = NarrowBookSymbol();
  qm::LayoutOptionText(":1", qm::JanPublication, 1, s);
  EXPECT_EQ(s.glyph_count, 1);
  EXPECT_FLOAT_EQ(s.cursor_x, 100);
}

TEST(OptionText, GlyphsAndLinesStopAtCapacity) {
  std::string text(255, 'W');
  const auto s = Encoded(qm::Code128, "ABC", text.c_str());
  EXPECT_LE(s->glyph_count, qm::kMaxGlyphs);
  EXPECT_GT(s->bar_count, 0);
  std::string long_line = "ISBN978" + std::string(200, 'X');
  const auto b = Encoded(qm::JanPublication, "9784123456787", long_line.c_str());
  ASSERT_EQ(b->line_count, 1);
  EXPECT_EQ(std::strlen(b->lines[0].text), size_t(qm::kTextLineBytes - 1));
}

}  // namespace
