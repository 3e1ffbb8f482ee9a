// JAN/EAN and UPC family: read back by zxing-cpp and zbar, check digits, frames, UPC-E
// zero suppression, the publication rows and the add-on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "linear/encode/bar_symbol.h"
#include "tests/support/bar_raster.h"
#include "tests/support/decode.h"
#include "tests/support/sized_symbol.h"

namespace {

// Encodes JAN and UPC texts through Encode and judges the resulting symbol in two ways. The reader
// tests rasterise the bars and compare what zxing-cpp and zbar decode with the number the symbol
// should carry. The geometry tests compare bar, glyph and frame coordinates, mostly as multiples
// of the symbol's own module_width, often against a plainer symbol encoded alongside. Tests share
// only constant data, so they can run in any order. kMm is points per millimetre, about 72 / 25.4.
constexpr double kMm = 2.83463;

using Options = qmtest::Looks;

// Tests that pass no options rely on the defaults computing the check digit: Jan8 "4901234" is
// expected to come out as 49012347.
std::unique_ptr<qm::BarSymbol> Encode(int type, const std::string& text, const Options& o = Options()) {
  return qmtest::SizedAndEncoded(type, o, text.c_str());
}

// Joins the first byte of each glyph in array order, not by position, so expected strings also fix
// the order in which glyphs are stored.
std::string GlyphText(const qm::BarSymbol& s) {
  std::string text;
  for (int i = 0; i < s.glyph_count; ++i) text += s.glyphs[i].ch[0];
  return text;
}

// The same symbol with only the bars whose top lies in [y0, y1).
std::unique_ptr<qm::BarSymbol> BarsBetween(const qm::BarSymbol& s, double y0, double y1) {
  // Copying the whole symbol keeps module_width and the other measures the rasteriser may need;
  // only the bar list is then rebuilt, in its original order.
  auto part = std::make_unique<qm::BarSymbol>(s);
  part->bar_count = 0;
  for (int i = 0; i < s.bar_count; ++i) {
    // The range is half open, so two calls that meet at the same y neither share a bar nor lose
    // one.
    if (s.bars[i].y >= y0 && s.bars[i].y < y1) part->bars[part->bar_count++] = s.bars[i];
  }
  return part;
}

// UPC-E to UPC-A by the zero-suppression table of the standard ("0" + six digits + check).
std::string ExpandUpcE(const std::string& e) {
  // A read of another length gives "", which shows up as a failed comparison; substr would throw
  // on a text that is too short.
  if (e.size() != 8) return "";
  const std::string ns = e.substr(0, 1), d = e.substr(1, 6), check = e.substr(7, 1);
  std::string body;
  // The last of the six digits says where the zeros go. For "04252614" the six are 425261, the
  // last is 1, so the body is 42 + 1 + 0000 + 526 and the result 042100005264. The check digit is
  // carried over unchanged because it belongs to the UPC-A number.
  switch (d[5]) {
    case '0': case '1': case '2': body = d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3); break;
    case '3': body = d.substr(0, 3) + "00000" + d.substr(3, 2); break;
    case '4': body = d.substr(0, 4) + "00000" + d[4]; break;
    default: body = d.substr(0, 5) + "0000" + d[5]; break;
  }
  return ns + body + check;
}

struct ReadCase {
  int type;
  const char* text;
  // 1 has the check digit computed, 0 takes it from the text. For UPC-E this also changes the
  // input form: with 1 the text is the UPC-A number, with 0 the six digits and their check digit.
  int fuse_check_digit;
  const char* zxing_format;
  const char* expected;  // what the symbol carries, check digit included
  bool zbar;             // zbar reads this form too
};

// Real-world data: the GS1 and JAN sample numbers, ISBN and Japanese book and magazine codes.
const ReadCase kReadCases[] = {
    {qm::Jan13, "4901234567894", 1, "EAN-13", "4901234567894", true},
    {qm::Jan13, "490123456789", 1, "EAN-13", "4901234567894", true},
    {qm::Jan13, "5901234123457", 0, "EAN-13", "5901234123457", true},
    {qm::Jan13, "4006381333931", 1, "EAN-13", "4006381333931", true},
    {qm::Jan13, "978-4-06-154397-3", 0, "EAN-13", "9784061543973", true},
    {qm::Jan13, "4912345678904", 1, "EAN-13", "4912345678904", true},
    {qm::Jan13, "4901234567894:2", 1, "EAN-13", "4901234567894", true},
    {qm::Jan13, "4501234123450:6,1.5", 1, "EAN-13", "4501234123450", true},
    {qm::Jan8, "4901234", 1, "EAN-8", "49012347", true},
    {qm::Jan8, "96385074", 0, "EAN-8", "96385074", true},
    {qm::Jan8, "5512345:3", 1, "EAN-8", "55123457", true},
    {qm::UpcA, "03600029145", 1, "UPC-A", "036000291452", true},
    {qm::UpcA, "012345678905", 0, "UPC-A", "012345678905", true},
    {qm::UpcA, "0 42100 00526 4", 1, "UPC-A", "042100005264", true},
    {qm::UpcE, "01234500006", 1, "UPC-E", "012345000065", true},   // P5 of 5..9 ends the six digits
    {qm::UpcE, "01230000004", 1, "UPC-E", "012300000048", true},   // M5 zero: last digit 4
    {qm::UpcE, "01230000045", 1, "UPC-E", "012300000451", true},   // M4 M5 zero: last digit 3
    {qm::UpcE, "04210000526", 1, "UPC-E", "042100005264", true},   // manufacturer ending 100
    {qm::UpcE, "01230000000", 1, "UPC-E", "012300000000", true},   // product number all zero
    {qm::UpcE, "01200000000", 1, "UPC-E", "012000000003", true},
    {qm::UpcE, "11234500006", 1, "UPC-E", "112345000062", false},  // number system 1
    {qm::UpcE, "4252614", 0, "UPC-E", "042100005264", true},       // six digits and their check digit
    {qm::JanPublication, "4910203110634", 1, "EAN-13", "4910203110634", true},
};

TEST(JanUpcReaders, ReadBackWhatTheSymbolCarries) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " text " + c.text);
    Options o;
    o.fuse_check_digit = c.fuse_check_digit;
    auto s = Encode(c.type, c.text, o);
    // A failed ASSERT leaves the whole test body, so the rows after an undrawn symbol are not run.
    ASSERT_GT(s->bar_count, 0);
    const qmtest::GreyImage image = qmtest::RasterizeBars(*s);
    const qmtest::Decoded z = qmtest::DecodeZxing(image);
    ASSERT_TRUE(z.ok);
    EXPECT_EQ(z.format, c.zxing_format);
    // UPC-E is compared in its expanded form because different bodies can stand for one number:
    // 123043 and 123044 both expand to 1230000004 after the number system.
    const std::string zx = c.type == qm::UpcE ? ExpandUpcE(z.text) : z.text;
    EXPECT_EQ(zx, c.expected);
    if (c.zbar) {
      const qmtest::Decoded b = qmtest::DecodeZbar(image);
      ASSERT_TRUE(b.ok);
      std::string zb = b.text;
      if (c.type == qm::UpcE) zb = ExpandUpcE(zb);
      if (c.type == qm::UpcA && zb.size() == 13) zb = zb.substr(1);  // zbar may report UPC-A as EAN-13
      EXPECT_EQ(zb, c.expected);
    }
  }
}

TEST(JanUpcReaders, MagazineCodeCarriesItsAddOn) {
  struct Row {
    const char* text;
    // This governs both parts. With 1 the main digits 491020311063 have the weighted sum 56, so 4
    // replaces the typed 7. With 0 the add-on needs its parity selector as a sixth digit.
    int fuse_check_digit;
    const char* main;
    const char* addon;
  };
  const Row rows[] = {
      {"4910203110637\t12345", 1, "4910203110634", "12345"},  // computed check digit replaces the 7
      {"4912345678904\\t04800", 1, "4912345678904", "04800"},
      {"4910001123454\t12", 1, "4910001123454", "12000"},     // a short add-on is filled with zeros
      {"4912345123459\t123451", 0, "4912345123459", "12345"}, // parity selector given as 6th digit
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    Options o;
    o.fuse_check_digit = r.fuse_check_digit;
    auto s = Encode(qm::JanPublication, r.text, o);
    const qmtest::GreyImage image = qmtest::RasterizeBars(*s);
    const qmtest::Decoded z = qmtest::DecodeZxing(image, "EAN-13");
    ASSERT_TRUE(z.ok);
    // zxing puts a space between the main number and the add-on, while zbar runs them together,
    // hence the two expected strings.
    EXPECT_EQ(z.text, std::string(r.main) + " " + r.addon);
    const qmtest::Decoded b = qmtest::DecodeZbar(image);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.text, std::string(r.main) + r.addon);
  }
}

TEST(JanUpcReaders, BookCodeRowsReadOneByOne) {
  struct Row {
    const char* text;
    const char* first;
    const char* second;
  };
  const Row rows[] = {
      {"9784101010014\t1920193006001", "9784101010014", "1920193006001"},
      {"ISBN978-4-06-154397-3\\tC1920195005002", "9784061543973", "1920195005002"},
      {"978488135401\t192079600600", "9784881354018", "1920796006002"},  // check digits computed
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    auto s = Encode(qm::JanPublication, r.text);
    ASSERT_GT(s->bar_count, 0);
    // The first bar belongs to the upper row, so its bottom edge parts the rows: upper bars start
    // above it, lower bars start below it. The assertion before this keeps bars[0] valid.
    const double split = s->bars[0].y + s->bars[0].height;
    for (int row = 0; row < 2; ++row) {
      // Each row is rasterised without the other, so a reader cannot answer with the wrong row.
      // 1e9 simply means no lower limit.
      auto part = row == 0 ? BarsBetween(*s, 0, split) : BarsBetween(*s, split, 1e9);
      const qmtest::GreyImage image = qmtest::RasterizeBars(*part);
      const std::string expected = row == 0 ? r.first : r.second;
      const qmtest::Decoded z = qmtest::DecodeZxing(image, "EAN-13");
      ASSERT_TRUE(z.ok) << "row " << row;
      EXPECT_EQ(z.text, expected);
      const qmtest::Decoded b = qmtest::DecodeZbar(image);
      ASSERT_TRUE(b.ok) << "row " << row;
      EXPECT_EQ(b.text, expected);
    }
  }
}

// Missing digits are filled with zeros on the right before the check digit is worked out: "49"
// becomes 490000000000, whose weighted sum is 4 + 3 x 9 = 31, giving 9. With the option at 1 a
// typed 13th digit is replaced; with 0 it is printed as it stands.
TEST(Jan13, CheckDigitGivenOrComputed) {
  struct Row {
    const char* text;
    int fuse_check_digit;
    const char* printed;
  };
  const Row rows[] = {
      {"4901234567894", 0, "4901234567894"},
      {"4901234567894", 1, "4901234567894"},
      {"4901234567890", 1, "4901234567894"},
      {"490123456789", 1, "4901234567894"},
      {"490123456789", 0, "4901234567890"},  // a missing check digit reads as 0
      {"49", 1, "4900000000009"},
      {"", 0, "0000000000000"},
  };
  for (const Row& r : rows) {
    Options o;
    o.fuse_check_digit = r.fuse_check_digit;
    auto s = Encode(qm::Jan13, r.text, o);
    EXPECT_EQ(GlyphText(*s), r.printed) << r.text << " check " << r.fuse_check_digit;
  }
}

// Options 1, 2 and 5 give frame kind 1, options 3, 4 and 6 kind 2. The line is 3 mm for 1 and 3
// and 4 mm for 2 and 4, while 5 and 6 take a width after the comma, with 3 mm expected for a bare
// ":5". Other suffixes give no frame and must leave the digits alone.
TEST(Jan13, FrameOptions) {
  struct Row {
    const char* suffix;
    int frame_kind;
    double line_mm;
  };
  const Row rows[] = {
      {":1", 1, 3.0}, {":2", 1, 4.0}, {":3", 2, 3.0}, {":4", 2, 4.0}, {":5", 1, 3.0},
      {":6,1.5", 2, 1.5}, {": 5,2.25", 1, 2.25}, {":7", 0, 0}, {":0", 0, 0}, {":x2", 0, 0},
      {"", 0, 0},
  };
  auto plain = Encode(qm::Jan13, "4901234567894");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.suffix);
    auto s = Encode(qm::Jan13, std::string("4901234567894") + r.suffix);
    EXPECT_EQ(s->frame_kind, r.frame_kind);
    EXPECT_EQ(GlyphText(*s), "4901234567894");
    if (r.frame_kind == 0) {
      // Exact equality is meant here: a suffix that selects no frame must not shift the layout at
      // all.
      EXPECT_EQ(s->cursor_x, plain->cursor_x);
      EXPECT_EQ(s->bar_height, plain->bar_height);
      continue;
    }
    const double x = s->module_width, line = r.line_mm * kMm;
    EXPECT_NEAR(s->frame.line_width, line, 1e-4);
    EXPECT_NEAR(s->quiet_zone, line, 1e-4);
    // Default margins: 14.14 modules left and right, 1 above, text height + 4 below.
    EXPECT_NEAR(s->cursor_x, plain->cursor_x + 24.28 * x, 1e-3);
    // The frame is given by the middle of its line. At half a line width outside 0 and cursor_x,
    // the line's inner edge just touches the symbol's area.
    EXPECT_NEAR(s->frame.left, -line / 2, 1e-4);
    EXPECT_NEAR(s->frame.top, -line / 2, 1e-4);
    EXPECT_NEAR(s->frame.right, s->cursor_x + line / 2, 1e-3);
    EXPECT_NEAR(s->bar_height, plain->bar_height + 2 * x, 1e-3);
    EXPECT_NEAR(s->frame.bottom, line / 2 + s->bar_height, 1e-3);
    // Bars and digits move right by 10.14 modules, 4 less than the left margin. Together with
    // 14.14 on the right that makes the 24.28 modules of extra width.
    EXPECT_NEAR(s->bars[0].x, plain->bars[0].x + 10.14 * x, 1e-3);
    EXPECT_NEAR(s->bars[0].y, plain->bars[0].y, 1e-4);
    EXPECT_NEAR(s->glyphs[0].x, plain->glyphs[0].x + 10.14 * x, 1e-3);
  }
}

TEST(Jan8, ComputedCheckDigitAndEightGlyphs) {
  // The weighted sum is 4x3 + 9 + 0x3 + 1 + 2x3 + 3 + 4x3 = 43, so the check digit is 7.
  auto s = Encode(qm::Jan8, "4901234");
  EXPECT_EQ(GlyphText(*s), "49012347");
  for (int i = 0; i < s->glyph_count; ++i) EXPECT_GE(s->glyphs[i].x, 0) << "no leading digit glyph";
}

TEST(JanUpcGeometry, BarHeightsAndGlyphBoxes) {
  struct Row {
    int type;
    const char* text;
    // Equal values mean that all bars have one height, as in the publication row; elsewhere the
    // longer bars reach about 5 modules further down.
    double long_modules, normal_modules;  // bar height = H minus this many modules
  };
  const Row rows[] = {
      {qm::Jan13, "4901234567894", 6.25, 11.25}, {qm::UpcA, "03600029145", 6.25, 11.25},
      {qm::Jan8, "4901234", 6.39, 11.33},        {qm::UpcE, "01234500006", 6.39, 11.33},
      {qm::JanPublication, "4901234567894", 0, 0},
  };
  Options o;
  o.ocrtext_position = 1;
  o.ocrtext_height = 2;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    auto s = Encode(r.type, r.text, o);
    const double x = s->module_width, h = s->bar_height, t = s->text_height_modules;
    // These are float because std::min and std::max need both arguments to have the same type as
    // the bar height.
    float lowest = 1e9f, highest = 0;
    for (int i = 0; i < s->bar_count; ++i) {
      EXPECT_NEAR(s->bars[i].y, x, 1e-5);
      EXPECT_NEAR(s->bars[i].width, x, 1e-5);
      lowest = std::min(lowest, s->bars[i].height);
      highest = std::max(highest, s->bars[i].height);
    }
    EXPECT_NEAR(highest, h - r.long_modules * x, 1e-3);
    EXPECT_NEAR(lowest, h - r.normal_modules * x, 1e-3);
    // Glyph 1 is used because glyph 0 of a UPC symbol is the small outside digit, whose box is not
    // 7 modules wide.
    const qm::TextGlyph& g = s->glyphs[1];
    // Publication bars run from x to h + x, so their digits start two modules below them. In the
    // other types the digits start t modules above h, within the symbol's height.
    const double top = r.type == qm::JanPublication ? h + (1 + 2) * x : h - (t + 1 - 1) * x;
    EXPECT_NEAR(g.y, top, 1e-3);
    EXPECT_NEAR(g.width, 7 * x, 1e-4);
    // The 2 is the ocrtext_height set above, added to the symbol's own text height.
    EXPECT_NEAR(g.height, (t + 2) * x, 1e-4);
  }
}

TEST(Upc, SmallDigitsOutsideTheBars) {
  struct Row {
    int type;
    const char* text;
    const char* printed;
  };
  const Row rows[] = {
      {qm::UpcA, "03600029145", "036000291452"},
      {qm::UpcE, "01234500006", "01234565"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    auto s = Encode(r.type, r.text);
    const double x = s->module_width, t = 0.67 * s->text_height_modules;
    ASSERT_EQ(GlyphText(*s), r.printed);
    const qm::TextGlyph& left = s->glyphs[0];
    const qm::TextGlyph& right = s->glyphs[s->glyph_count - 1];
    const qm::BarRect& last_bar = s->bars[s->bar_count - 1];
    // The left digit ends 2 modules before the first bar, the right one starts 2 after the last.
    EXPECT_NEAR(left.x - s->bars[0].x, -6.69 * x, 1e-4);
    EXPECT_NEAR(right.x - (last_bar.x + last_bar.width), 2 * x, 1e-4);
    for (const qm::TextGlyph* g : {&left, &right}) {
      EXPECT_NEAR(g->width, 4.69 * x, 1e-4);
      EXPECT_NEAR(g->height, t * x, 1e-4);
      EXPECT_NEAR(g->y, s->bar_height - (t + 1) * x, 1e-3);
    }
  }
}

TEST(UpcE, NumberWithoutAUpcEFormIsNotDrawn) {
  // P1..P5 all zero but M5 not: no zero-suppression rule fits; the first six digits would scan
  // as another product. Likewise a product number with digits left in P1..P4, and number system 2.
  for (const char* text : {"01234500000", "01234512345", "01234510006", "21234500006", "91230000004"}) {
    auto s = Encode(qm::UpcE, text);
    // Bars and digits must both be absent, so that no printed number is left without its bars. The
    // last text differs from the drawable 01230000004 only in its first digit.
    EXPECT_EQ(s->bar_count, 0) << text;
    EXPECT_EQ(s->glyph_count, 0) << text;
  }
}

TEST(JanPublication, BookCodeSecondRowLies29ModulesBelow) {
  for (const char* text : {"9784101010014\t1920193006001", "9784101010014\\t1920193006001"}) {
    SCOPED_TRACE(text);
    auto one = Encode(qm::JanPublication, "9784101010014");
    auto s = Encode(qm::JanPublication, text);
    const double x = s->module_width;
    // The second row's bars are stored right after the first row's, so the bar count of the
    // one-row symbol is the index of the second row's first bar.
    const int per_row = one->bar_count;
    ASSERT_GT(s->bar_count, per_row);
    // c is the offset added to every y of the second row. As a row's bars already start at
    // bars[0].y, the clear space between the rows is 29 modules plus that y.
    const double c = one->bars[0].y + one->bars[0].height + 29 * x;
    EXPECT_NEAR(s->bars[per_row].y, one->bars[0].y + c, 1e-3);
    EXPECT_NEAR(s->bars[per_row].x, one->bars[0].x, 1e-5);
    EXPECT_NEAR(s->bar_height, one->bar_height + c, 1e-3);
    ASSERT_EQ(s->glyph_count, 26);
    EXPECT_EQ(GlyphText(*s), "97841010100141920193006001");
    EXPECT_NEAR(s->glyphs[13].y, one->glyphs[0].y + c, 1e-3);
    // The 13 digits of a row are spread over the symbol's width.
    EXPECT_NEAR(s->glyphs[0].x, 3.5 * x, 1e-4);
    // Digits advance by 7 + 5/12 modules, so twelve steps make 89 and the last digit stands at
    // 92.5 modules.
    EXPECT_NEAR(s->glyphs[12].x, 3.5 * x + 12 * (7 + 5.0 / 12) * x, 1e-3);
  }
}

TEST(JanPublication, MagazineAddOnStandsRightAndEndsWithTheBars) {
  auto s = Encode(qm::JanPublication, "4910203110634\t12");
  auto main_only = Encode(qm::JanPublication, "4910203110634");
  const double x = s->module_width;
  EXPECT_NEAR(s->bar_height, 15 * kMm, 1e-3);  // raised to the magazine code's 15 mm
  EXPECT_EQ(GlyphText(*s), "491020311063412000");
  const double bottom = s->bars[0].y + s->bars[0].height;
  // Bars beyond the main symbol's count are the add-on's. They must stand at least 7 modules to
  // its right and share its bottom edge.
  for (int i = main_only->bar_count; i < s->bar_count; ++i) {
    EXPECT_GE(s->bars[i].x, main_only->cursor_x + 7 * x - 1e-3);
    EXPECT_NEAR(s->bars[i].y + s->bars[i].height, bottom, 1e-3);
    EXPECT_GT(s->bars[i].y, s->bars[0].y);  // lowered below its digits
  }
  // 4 modules of start pattern, five digits of 7, four delineators of 2.
  EXPECT_NEAR(s->cursor_x, main_only->cursor_x + 7 * x + 47 * x, 1e-3);
}

TEST(AddOn5, ChecksumSelectsTheParity) {
  // 12345: (1*3 + 2*9 + 3*3 + 4*9 + 5*3) mod 10 = 1, sets B A B A A. After the start pattern 1011
  // the first digit in set B is 0110011, its first dark module 5 modules in (set A: 0011001, 6).
  auto computed = Encode(qm::AddOn5, "12345");
  const double x = computed->module_width, t = computed->text_height_modules;
  ASSERT_GT(computed->bar_count, 3);
  // Each dark module is a bar of its own: the start pattern 1011 fills bars 0 to 2 at modules 0, 2
  // and 3, so bar 3 is the first dark module of the first digit.
  EXPECT_NEAR(computed->bars[3].x, 5 * x, 1e-4);
  Options given;
  given.fuse_check_digit = 0;
  for (const char* text : {"123451", "12345"}) {
    auto selected = Encode(qm::AddOn5, text, given);  // 6th digit selects the sets, missing reads as 0
    ASSERT_EQ(selected->bar_count > 3, true);
    bool same = selected->bar_count == computed->bar_count;
    // Stops at the first difference, and compares only when the counts agree, which keeps both
    // indexes in range.
    for (int i = 0; same && i < computed->bar_count; ++i) same = selected->bars[i].x == computed->bars[i].x;
    // "123451" must reproduce the computed bars since the checksum is 1. "12345" selects the sets
    // for 0, so its bars must differ.
    EXPECT_EQ(same, std::string(text) == "123451") << text;
  }
  EXPECT_EQ(GlyphText(*computed), "12345");
  // The digits stand above the bars: glyph top one module down, the bars start below the text.
  EXPECT_NEAR(computed->glyphs[0].y, x, 1e-4);
  EXPECT_NEAR(computed->bars[0].y, x + (t + 1) * x, 1e-3);
}

}  // namespace
