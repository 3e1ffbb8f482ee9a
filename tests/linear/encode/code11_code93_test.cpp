// Code 11 and Code 93.
#include <gtest/gtest.h>

#include <string>

#include "tests/linear/encode/character_code_support.h"

namespace {

using charcode_test::DefaultParams;
using charcode_test::Encode;
using charcode_test::GlyphText;

TEST(Code11, CheckCharacter) {
  const struct {
    const char* text;
    const char* printed;
  } cases[] = {
      {"123", "*1236*"},     // 1x4 + 2x3 + 3x2 = 16, 11 - 5 = 6
      {"1-2", "*1-26*"},     // '-' counts 10: 1x4 + 10x3 + 2x2 = 38, 11 - 5 = 6
      {"6", "*6-*"},         // 6x2 = 12, 11 - 1 = 10: '-'
      {"0", "*00*"},         // a sum of 0 keeps check 0
      {"12A 3", "*1236*"},   // characters outside the set are dropped
      {"0123456789-0123456789", "*0123456789-0123456789-*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (int check : {1, 0}) {  // the check character is always added
      auto s = Encode(qm::Code11, c.text, charcode_test::WithCheck(DefaultParams(qm::Code11), check));
      EXPECT_EQ(GlyphText(*s), c.printed);
    }
  }
  EXPECT_EQ(Encode(qm::Code11, "ABC")->bar_count, 0);
}

TEST(Code11, ElementsFollowTheCodeTable) {
  // Start/stop 00110; '1' 10001; check '9' (1x2 = 2) is 20000 with the wider width; '-' 00200.
  EXPECT_EQ(charcode_test::ElementString(*Encode(qm::Code11, "1")),
            "00110" "0" "10001" "0" "20000" "0" "00110");
  EXPECT_EQ(charcode_test::ElementString(*Encode(qm::Code11, "-0")),  // check: 10x3 + 0 = 30 -> 3
            "00110" "0" "00200" "0" "00002" "0" "11000" "0" "00110");
}

TEST(Code11, ElementsMatchZint) {
  for (const char* text : {"0123456789", "123-45", "9-8-7", "60"}) {
    SCOPED_TRACE(text);
    auto s = Encode(qm::Code11, text);
    std::string printed = GlyphText(*s);  // data and check, between the '*'s
    const std::string with_check = printed.substr(1, printed.size() - 2);
    // zint without check characters of its own, given ours as data.
    EXPECT_EQ(charcode_test::NarrowWide(charcode_test::ElementString(*s)),
              charcode_test::ZintElements(BARCODE_CODE11, with_check, 2));
  }
}

TEST(Code11, CharactersAreOfEqualWidth) {
  // With the default wide ratios 2.24 and 3.5, characters with two wide elements are 7.48
  // modules, those with one (0, 9, -) 7.5.
  auto s = Encode(qm::Code11, "0123456789-");
  const float x = s->module_width;
  EXPECT_NEAR(x, 0.955 * 2.83463, 1e-4);
  for (int i = 0; i < s->glyph_count; ++i) {
    const char ch = s->glyphs[i].ch[0];
    const float modules = (ch == '0' || ch == '9' || ch == '-') ? 7.5f : 7.48f;
    EXPECT_NEAR(s->glyphs[i].width, modules * x, 1e-3) << ch;
  }
}

TEST(Code93, ReadersCheckBothCheckCharacters) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"CODE93", "CODE93"},
      {"TEST 93", "TEST 93"},
      {"AB-1.2 $/+%", "AB-1.2 $/+%"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXY"},  // C weights start again after 20
      {"0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ", "0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ"},
      {"ab\x02" "CD\x03", "CD"},           // lower case and the start/stop codes are dropped
      {"\x11" "A", "\x01"},                 // shift ($) + A: full-ASCII control character 1
      {"\x14" "A" "\x14" "B", "ab"},        // shift (+): lower case
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = Encode(qm::Code93, c.text);
    const auto image = charcode_test::Raster(*s);
    const auto zxing = qmtest::DecodeZxing(image, "Code93");
    EXPECT_TRUE(zxing.ok);
    EXPECT_EQ(zxing.text, c.decoded);
    const auto zbar = qmtest::DecodeZbar(image);
    EXPECT_TRUE(zbar.ok);
    EXPECT_EQ(zbar.text, c.decoded);
  }
}

TEST(Code93, ModulesMatchZint) {
  const struct {
    const char* ours;
    const char* zint_data;  // the same symbol as zint takes it
  } cases[] = {
      {"CODE93", "CODE93"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
      {"0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ", "0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ"},
      {"-. $/+%", "-. $/+%"},
      {"\x11" "A" "X" "\x14" "B", "\x01" "Xb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ours);
    EXPECT_EQ(charcode_test::ModuleString(*Encode(qm::Code93, c.ours)),
              charcode_test::ZintModules(BARCODE_CODE93, c.zint_data));
  }
}

TEST(Code93, GlyphsForPrintableCharactersOnly) {
  // ($) A: C = (10x1 + 43x2) mod 47 = 2, K = (2x1 + 10x2 + 43x3) mod 47 = 10 ('A').
  auto s = Encode(qm::Code93, "\x11" "A");
  EXPECT_EQ(GlyphText(*s), "A2A");
  const float x = s->module_width;
  EXPECT_NEAR(s->glyphs[0].x, 18 * x, 1e-3);  // after the start and the shift character
  EXPECT_NEAR(s->glyphs[0].width, 9 * x, 1e-3);
  EXPECT_NEAR(s->cursor_x, (9 + 4 * 9 + 10) * x, 1e-3);
  EXPECT_EQ(GlyphText(*Encode(qm::Code93, "A B")), "AB" "NB");  // no glyph for the space
  EXPECT_EQ(Encode(qm::Code93, "abc")->bar_count, 0);
}

}  // namespace
