// Option-text layout: lines above the bars for most types, and the book-code layouts of type 2
// chosen by the suffix codes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "linear/layout/option_text.h"
#include "tests/linear/layout/layout_support.h"

namespace {

using qm::BarSymbol;
using qmtest::Encoded;

constexpr float kTol = 1e-3f;

// The expected positions below are worked by hand from the layout rules, in modules X at size 1:
// X = 0.33 mm x 2.83463 pt/mm = 0.9354279 pt for both JAN-13 and the book code. Half-width
// characters of the second font are 0.5 em wide.

TEST(OptionText, LinesAboveTheBarsEnlargeTheSymbolUpwards) {
  const auto plain = Encoded(qm::Jan13, "490123456789");
  const auto text = Encoded(qm::Jan13, "490123456789", "AB\\rCDE");
  // Lines 8.33 X = 7.792114 pt high and 3 X apart, characters 0.75 of that = 5.844086 pt wide.
  // Two lines above the bars: a 6 X margin + 2 x 8.33 X + one 3 X gap - the 7 X quiet zone
  // = 18.66 X = 17.455085 pt more.
  const double D = 17.455085;
  EXPECT_NEAR(text->bar_height, plain->bar_height + D, kTol);
  ASSERT_EQ(text->bar_count, plain->bar_count);
  for (int i = 0; i < plain->bar_count; ++i) EXPECT_NEAR(text->bars[i].y, plain->bars[i].y + D, kTol);
  for (int i = 0; i < plain->glyph_count; ++i) EXPECT_NEAR(text->glyphs[i].y, plain->glyphs[i].y + D, kTol);

  // Five option glyphs after the data's own, each line centred over the 99 X = 92.607 pt symbol:
  // (92.607 - 2 x 5.844086) / 2 = 40.459595 and (92.607 - 3 x 5.844086) / 2 = 37.537552.
  ASSERT_EQ(text->glyph_count, plain->glyph_count + 5);
  const qm::TextGlyph* g = text->glyphs + plain->glyph_count;
  EXPECT_NEAR(g[0].x, 40.459595, kTol);
  EXPECT_NEAR(g[2].x, 37.537552, kTol);
  EXPECT_NEAR(g[1].x - g[0].x, 5.844086, kTol);
  // The first line's top lies 3 X = 2.806284 pt below the top of the box, which is the 7 X =
  // 6.547995 pt quiet zone above the bar area; the next line 8.33 X + 3 X = 10.598398 pt lower.
  EXPECT_NEAR(g[0].y, 2.806284 - 6.547995, kTol);
  EXPECT_NEAR(g[2].y - g[0].y, 10.598398, kTol);
  EXPECT_EQ(g[0].ch[0], 'A');
  EXPECT_EQ(g[4].ch[0], 'E');
  EXPECT_EQ(text->line_count, 0);
}

// The book code's bars are 11 mm = 31.18093 pt high and it is 99 X = 92.607 pt wide; its option
// lines are 9.62 X = 8.998816 pt high.
constexpr double kBookBarHeight = 31.18093;
constexpr double kBookLineHeight = 8.998816;

TEST(OptionText, BookCodeSuffixCodesSetAlignmentAndPlacement) {
  const auto plain = Encoded(qm::JanPublication, "9784123456787");
  struct Case {
    const char* option;
    const char* line;
    double start_y;
    double width;  // the line in the second font: 0.5 em a character, the em 9.62 X / 0.75 = 11.998422 pt
  };
  // One line in line mode (sixth byte not "-"): block height 9.62 X + 2 X = 10.869672 pt.
  const Case cases[] = {
      {"A:2", "A", 20.311258, 5.999211},     // A = 2: block at the bottom, 31.18093 - 10.869672
      {"AB:12", "AB", 20.311258, 11.998422},  // P = 1, A = 2
      {"AB:10", "AB", 1.870856, 11.998422},   // A = 0: at the top, below the 2 X offset
      {"AB", "AB", 10.155629, 11.998422},     // no suffix: centred, (31.18093 - 10.869672) / 2
      {"AB:9", "AB", 10.155629, 11.998422},   // a code out of range keeps the default, the suffix is cut
  };
  for (const Case& c : cases) {
    const auto s = Encoded(qm::JanPublication, "9784123456787", c.option);
    ASSERT_EQ(s->line_count, 1) << c.option;
    EXPECT_STREQ(s->lines[0].text, c.line) << c.option;
    EXPECT_NEAR(s->lines[0].y, c.start_y, kTol) << c.option;
    EXPECT_NEAR(s->lines[0].line_height, kBookLineHeight, kTol);
    EXPECT_NEAR(s->lines[0].width, c.width, kTol) << c.option;
    // Binding on the left: the block lies left of the bars, which move right by its width + 25.2 X
    // (23.572783 pt).
    EXPECT_NEAR(s->lines[0].x, 0, kTol);
    EXPECT_NEAR(s->cursor_x, 92.607362 + c.width + 23.572783, 2 * kTol) << c.option;
    EXPECT_NEAR(s->bars[0].x, plain->bars[0].x + c.width + 23.572783, 2 * kTol) << c.option;
  }
}

// "ISBN" widens the line gap to 15 X: lines 9.62 X + 15 X = 24.62 X = 23.030235 pt apart.
constexpr double kIsbnLinePitch = 23.030235;

TEST(OptionText, BookCodeIsbn10StartsWithTwoGlyphRows) {
  const auto plain = Encoded(qm::JanPublication, "9784123456787");
  const char* option = "ISBN4-12345\\rC0011\\rPRICE1\\rPRICE2";
  const auto s = Encoded(qm::JanPublication, "9784123456787", option);
  const int own = plain->glyph_count;
  ASSERT_EQ(s->glyph_count, own + 11 + 5);
  const qm::TextGlyph* first = s->glyphs + own;
  const qm::TextGlyph* second = s->glyphs + own + 11;
  EXPECT_NEAR(second->y - first->y, kIsbnLinePitch, kTol);
  // Lines 3 and 4 are text lines, the third half a gap (7.5 X) lower than the regular pitch:
  // 2 x 24.62 X + 7.5 X = 56.74 X = 53.076179 pt below the first.
  ASSERT_EQ(s->line_count, 2);
  EXPECT_NEAR(s->lines[0].y - first->y, 53.076179, kTol);
  EXPECT_NEAR(s->lines[1].y - s->lines[0].y, kIsbnLinePitch, kTol);
  EXPECT_STREQ(s->lines[0].text, "PRICE1");
  EXPECT_STREQ(s->lines[1].text, "PRICE2");
}

TEST(OptionText, BookCodeIsbn13IsAllLinesBelowATopOffset) {
  const auto plain = Encoded(qm::JanPublication, "9784123456787");
  const auto s = Encoded(qm::JanPublication, "9784123456787", "ISBN978-4-12\\rC0011:0");
  EXPECT_EQ(s->glyph_count, plain->glyph_count);
  ASSERT_EQ(s->line_count, 2);
  EXPECT_STREQ(s->lines[0].text, "ISBN978-4-12");
  EXPECT_STREQ(s->lines[1].text, "C0011");
  EXPECT_NEAR(s->lines[0].y, 1.870856, kTol);  // A = 0: the block starts 2 X below the top
  EXPECT_NEAR(s->lines[1].y - s->lines[0].y, kIsbnLinePitch, kTol);
  // Each line's width is measured in the second font at the line's size: 12 characters of 0.5 em,
  // 6 x 11.998422 pt.
  EXPECT_NEAR(s->lines[0].width, 71.990531, kTol);
}

TEST(OptionText, FifthLineInLineModeGoesOnTheFourth) {
  const auto s = Encoded(qm::JanPublication, "9784123456787", "L1\\rL2\\rL3\\rL4\\rL5");
  ASSERT_EQ(s->line_count, 4);
  EXPECT_STREQ(s->lines[0].text, "L1");
  EXPECT_STREQ(s->lines[3].text, "L4L5");
}

TEST(OptionText, BookCodeBlockBelowTheSymbol) {
  const auto s = Encoded(qm::JanPublication, "9784123456787", "ISBN978-4\\rC0011:21");
  // Below the bars: 30 X, then two lines of 24.62 X less the 29.31 X quiet zone, 19.93 X; in all
  // 31.18093 pt + 49.93 X = 77.886845 pt.
  EXPECT_NEAR(s->bar_height, 77.886845, 2 * kTol);
  ASSERT_EQ(s->line_count, 2);
  // All lines (ISBN-13 text) with the 2 X offset is for blocks beside; below they start 30 X
  // (28.062837 pt) under the bars.
  EXPECT_NEAR(s->lines[0].y, kBookBarHeight + 28.062837, kTol);
  EXPECT_NEAR(s->lines[1].y - s->lines[0].y, kIsbnLinePitch, kTol);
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
