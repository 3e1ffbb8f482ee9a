// Industrial, IATA, Matrix and weighted 2 of 5 and Interleaved 2 of 5.
#include <gtest/gtest.h>

#include <string>

#include "tests/linear/encode/character_code_support.h"

namespace {

using charcode_test::DefaultParams;
using charcode_test::Encode;
using charcode_test::GlyphText;
using charcode_test::WithCheck;

// Encodes the 2 of 5 family and compares three views of each symbol with known answers: the digits
// it carries, the pattern of wide and narrow elements, and the places of its printed characters.
// Input goes through Encode with a type's default parameters, and GlyphText or ElementString then
// turns the result into a string to compare. Expected values are worked by hand or come from Zint,
// and for Interleaved 2 of 5 the rendered symbol must also be read back by ZXing and ZBar.
struct DigitsCase {
  int type;
  const char* text;
  int check;
  const char* digits;  // what the symbol carries, as printed
};

TEST(TwoOfFive, DataDigitsAndCheckDigit) {
  // The check digit weights digits 3, 1, 3, ... from the right: "123" gives 3x3 + 2 + 1x3 = 14, so
  // 6 completes it to 20. ITF encodes digits in pairs, so the '0' in front depends on the total
  // including the check digit: "1234" plus 8 is five digits and gets one, "12345" plus 7 is
  // already even.
  const DigitsCase cases[] = {
      {qm::Itf, "1234", 1, "012348"},                   // even: '0' in front, then the check digit
      {qm::Itf, "123", 0, "0123"},                      // odd without check: '0' in front
      {qm::Itf, "12345", 1, "123457"},
      {qm::Itf, "12-34", 0, "1234"},                    // non-digits dropped
      {qm::Industrial2of5, "123", 1, "1236"},
      {qm::Industrial2of5, "123", 0, "123"},
      {qm::Iata2of5, "A1B2C3", 1, "1236"},
      {qm::Matrix2of5, "1234567", 1, "12345670"},
      {qm::Weighted2of5, "4901234", 1, "49012347"},
      {qm::Iata2of5Fixed17, "12345678901234567890", 1, "12345678901234560"},  // first 16 + check
      {qm::Iata2of5Fixed17, "12345678901234567890", 0, "12345678901234567"},  // first 17
      {qm::Iata2of5Fixed17, "123", 1, "00000000000001236"},
      {qm::Iata2of5Fixed17, "123", 0, "00000000000000123"},
  };
  for (const DigitsCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(c.type));
    auto s = Encode(c.type, c.text, WithCheck(DefaultParams(c.type), c.check));
    EXPECT_EQ(GlyphText(*s), c.digits);
  }
}

TEST(TwoOfFive, TextWithoutDigitsDrawsNothing) {
  // Walks the numeric type values, so a type constant added between these two ends is tested here
  // as well.
  for (int type = qm::Industrial2of5; type <= qm::Weighted2of5; ++type) {
    for (int check : {0, 1}) {
      auto s = Encode(type, "ABC", WithCheck(DefaultParams(type), check));
      EXPECT_EQ(s->bar_count, 0) << type;
      EXPECT_EQ(s->glyph_count, 0) << type;
    }
  }
}

// Hand-worked from the code tables: bar, space, bar, ... with '0' narrow and '1' wide; '|' marks
// character boundaries (the gap between characters is one narrow space, nothing for ITF).
struct ElementsCase {
  int type;
  const char* text;
  const char* elements;
};

// Drops the '|' marks, which only keep the table readable; ElementString yields an unbroken run of
// '0' and '1'.
std::string Strip(const char* marked) {
  std::string s;
  for (const char* p = marked; *p; ++p) {
    if (*p != '|') s += *p;
  }
  return s;
}

TEST(TwoOfFive, ElementsFollowTheCodeTables) {
  // In ITF the first digit of a pair sets the bars and the second the spaces: "12" takes bars
  // 10001 and spaces 01001, interleaved to 1001000011.
  const ElementsCase cases[] = {
      {qm::Industrial2of5, "1", "10100|0|100000001|0|10001"},
      {qm::Industrial2of5, "70", "10100|0|000000101|0|000010100|0|10001"},
      {qm::Iata2of5, "1", "000|0|100000001|0|100"},
      {qm::Iata2of5, "9", "000|0|001000100|0|100"},
      {qm::Matrix2of5, "1", "10000|0|10001|0|10000"},
      {qm::Matrix2of5, "90", "10000|0|01010|0|00110|0|10000"},
      {qm::Weighted2of5, "0", "101|0|11000|0|011"},
      {qm::Weighted2of5, "59", "101|0|01010|0|10100|0|011"},
      {qm::Itf, "12", "0000|1001000011|100"},
      {qm::Itf, "9073", "0000|0010011100|0101001010|100"},
  };
  for (double gap_ratio : {1.0, 0.0}) {  // the gap is never narrower than one module
    for (const ElementsCase& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(c.type) + " gap " + std::to_string(gap_ratio));
      charcode_test::Params p = WithCheck(DefaultParams(c.type), 0);
      // ITF has no gap between characters, so its ratio stays at the default.
      if (c.type != qm::Itf) p.char_gap_ratio = gap_ratio;
      auto s = Encode(c.type, c.text, p);
      EXPECT_EQ(charcode_test::ElementString(*s), Strip(c.elements));
    }
  }
}

TEST(TwoOfFive, ElementsMatchZint) {
  const struct {
    int type, zint_type;
  } types[] = {{qm::Industrial2of5, BARCODE_C25IND},
               {qm::Iata2of5, BARCODE_C25IATA},
               {qm::Matrix2of5, BARCODE_C25STANDARD},
               {qm::Itf, BARCODE_C25INTER}};
  const char* texts[] = {"0123456789", "4901234567894", "98765", "31415926535897932384"};
  for (const auto& t : types) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(text) + " type " + std::to_string(t.type));
      auto s = Encode(t.type, text);
      // Zint is given the digits already completed by the encoder, so this compares element
      // patterns only; check digit arithmetic and padding are covered by the table of digits
      // above.
      const std::string digits = GlyphText(*s);  // check digit included
      EXPECT_EQ(charcode_test::ElementString(*s), charcode_test::ZintElements(t.zint_type, digits));
    }
  }
}

TEST(TwoOfFive, ReadersDecodeInterleaved) {
  const struct {
    const char* text;
    int check;
    const char* decoded;
  } cases[] = {
      {"1234", 1, "012348"},
      {"4901234567894", 0, "04901234567894"},
      {"123456789", 1, "1234567895"},
      {"0036000291452", 1, "00360002914522"},
      {"31415926535897932384", 0, "31415926535897932384"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = Encode(qm::Itf, c.text, WithCheck(DefaultParams(qm::Itf), c.check));
    const auto image = charcode_test::Raster(*s);
    const auto zxing = qmtest::DecodeZxing(image, "ITF");
    EXPECT_TRUE(zxing.ok);
    EXPECT_EQ(zxing.text, c.decoded);
    const auto zbar = qmtest::DecodeZbar(image);
    EXPECT_TRUE(zbar.ok);
    EXPECT_EQ(zbar.text, c.decoded);
  }
}

TEST(TwoOfFive, GlyphsSitUnderTheirCharacters) {
  // Industrial: one glyph per digit, as wide as the digit, after the gap.
  auto s = Encode(qm::Industrial2of5, "12", WithCheck(DefaultParams(qm::Industrial2of5), 0));
  // An Industrial symbol starts with a wide bar, so element 0 gives the wide width. The start
  // 10100 is then 2 wide + 3 narrow, and a digit's nine elements are 2 wide + 7 narrow.
  const float x = s->module_width, w = s->element_width[0];
  ASSERT_EQ(s->glyph_count, 2);
  const float start = 2 * w + 3 * x, digit = 2 * w + 7 * x;
  EXPECT_NEAR(s->glyphs[0].x, start + x, 1e-3);
  EXPECT_NEAR(s->glyphs[0].width, digit, 1e-3);
  EXPECT_NEAR(s->glyphs[1].x, start + x + digit + x, 1e-3);
  EXPECT_NEAR(s->glyphs[0].y, s->bar_height + 2 * x, 1e-3);
  EXPECT_NEAR(s->glyphs[0].height, 5 * x, 1e-3);

  // ITF: a pair's two glyphs share its width.
  auto itf = Encode(qm::Itf, "12", WithCheck(DefaultParams(qm::Itf), 0));
  ASSERT_EQ(itf->glyph_count, 2);
  // A pair has ten elements, two wide bars and two wide spaces among them, after a start of four
  // narrow ones. x and w still come from the Industrial symbol, so both types must share default
  // module and wide widths.
  const float pair = 4 * w + 6 * x;
  EXPECT_NEAR(itf->glyphs[0].x, 4 * x, 1e-3);
  EXPECT_NEAR(itf->glyphs[1].x, 4 * x + pair / 2, 1e-3);
  EXPECT_NEAR(itf->glyphs[1].width, pair / 2, 1e-3);

  charcode_test::Params no_text = DefaultParams(qm::Itf);
  no_text.fuse_ocr_text = 0;
  EXPECT_EQ(Encode(qm::Itf, "12", no_text)->glyph_count, 0);
}

TEST(TwoOfFive, SymbolBeyondCapacityIsNotDrawn) {
  // 255 Industrial digits need more than 1236 bars: nothing is drawn rather than a cut-off symbol.
  const std::string long_text(255, '7');
  // With the check digit this would take 3 + 256 x 5 + 3 = 1286 bars; the 240 digits below need
  // 1211 and fit.
  auto s = Encode(qm::Industrial2of5, long_text.c_str());
  EXPECT_EQ(s->bar_count, 0);
  EXPECT_EQ(s->glyph_count, 0);
  const std::string fitting(240, '7');
  EXPECT_EQ(Encode(qm::Industrial2of5, fitting.c_str())->bar_count, 3 + 241 * 5 + 3);
}

}  // namespace
