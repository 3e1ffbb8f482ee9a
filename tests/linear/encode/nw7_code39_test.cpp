// NW-7 (Codabar) and Code 39.
#include <gtest/gtest.h>

#include <string>

#include "tests/linear/encode/character_code_support.h"

namespace {

using charcode_test::DefaultParams;
using charcode_test::Encode;
using charcode_test::GlyphText;
using charcode_test::WithCheck;

struct ReadCase {
  const char* text;
  int check;
  const char* printed;  // the glyphs: every character drawn
  const char* decoded;  // as the readers report it (Codabar start/stop in capitals)
};

void ExpectReadersDecode(const qm::BarSymbol& s, const std::string& formats, const std::string& decoded) {
  const auto image = charcode_test::Raster(s);
  const auto zxing = qmtest::DecodeZxing(image, formats);
  EXPECT_TRUE(zxing.ok);
  EXPECT_EQ(zxing.text, decoded);
  const auto zbar = qmtest::DecodeZbar(image);
  EXPECT_TRUE(zbar.ok);
  EXPECT_EQ(zbar.text, decoded);
}

TEST(Nw7, StartStopCheckAndDataReadBack) {
  const ReadCase cases[] = {
      {"123", 0, "a123a", "A123A"},                      // default start and stop a
      {"b123n", 0, "b123n", "B123B"},                    // given start b, stop n (= b)
      {"a123a", 1, "a123-a", "A123-A"},                  // (16+1+2+3+16) mod 16 = 6, check value 10
      {"t40156e", 0, "t40156e", "A40156D"},              // t = a, e = d
      {"c12-34$56:78/90.+d", 0, "c12-34$56:78/90.+d", "C12-34$56:78/90.+D"},
      {"a12\\34a", 0, "a12\\34a", "A12$34A"},             // the yen sign is '$'
      {"d0123456789d", 1, "d0123456789/d", "D0123456789/D"},  // 83 mod 16 = 3, value 13
      {"a0005a", 1, "a0005$a", "A0005$A"},               // value 11: '$', not the yen sign
      {"a0a", 1, "a00a", "A00A"},                        // 32 mod 16 = 0
      {"A123D", 0, "A123D", "A123D"},                    // the start/stop characters as readers report them
      {"C0B", 1, "C0/B", "C0/B"},                        // 18 + 0 + 17 = 35 mod 16 = 3, value 13
      {"1a2b3", 0, "a123a", "A123A"},                    // start/stop letters inside the data are dropped
      {"12#3", 0, "a123a", "A123A"},                     // characters outside the set are dropped
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " check " + std::to_string(c.check));
    auto s = Encode(qm::Nw7, c.text, WithCheck(DefaultParams(qm::Nw7), c.check));
    EXPECT_EQ(GlyphText(*s), c.printed);
    ExpectReadersDecode(*s, "Codabar", c.decoded);
  }
}

TEST(Nw7, TextWithoutDataDrawsNothing) {
  for (const char* text : {"", "ab", "a", "###"}) {
    for (int check : {0, 1}) {
      auto s = Encode(qm::Nw7, text, WithCheck(DefaultParams(qm::Nw7), check));
      EXPECT_EQ(s->bar_count, 0) << text;
    }
  }
}

TEST(Nw7, ElementsAndGap) {
  // '1' is bars 0010, spaces 001: narrow except the third bar and the last space; start/stop a is
  // bars 0100, spaces 011. Characters are three modules apart by default.
  charcode_test::Params p = WithCheck(DefaultParams(qm::Nw7), 0);
  p.char_gap_ratio = 1.0;
  auto s = Encode(qm::Nw7, "1", p);
  EXPECT_EQ(charcode_test::ElementString(*s), "0011010" "0" "0000110" "0" "0011010");
  auto spaced = Encode(qm::Nw7, "1", WithCheck(DefaultParams(qm::Nw7), 0));
  EXPECT_NEAR(spaced->glyphs[1].x - (spaced->glyphs[0].x + spaced->glyphs[0].width), 3 * spaced->module_width, 1e-3);
}

TEST(Code39, DataAndCheckCharacterReadBack) {
  const ReadCase cases[] = {
      {"ABC", 1, "*ABCX*", "ABCX"},               // (10 + 11 + 12) mod 43 = 33
      {"*ABC*", 1, "*ABCX*", "ABCX"},             // '*' in the data is dropped
      {"ABC", 0, "*ABC*", "ABC"},
      {"CODE 39", 1, "*CODE 39R*", "CODE 39R"},   // 113 mod 43 = 27
      {"PART-NO. 12/3+4%$", 0, "*PART-NO. 12/3+4%$*", "PART-NO. 12/3+4%$"},
      {"abc123", 1, "*1236*", "1236"},            // lower case is outside the set
      {"4901234567894", 1, "*4901234567894J*", "4901234567894J"},  // 62 mod 43 = 19
      {"ABC:2", 0, "*ABC*", "ABC"},               // the frame option is not data
      {"AB:CD", 0, "*AB*", "AB"},                 // the data ends at the first ':'
      {"\x82\x41" "12", 0, "*12*", "12"},         // a Shift-JIS pair's trail byte 'A' is not data
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " check " + std::to_string(c.check));
    auto s = Encode(qm::Code39, c.text, WithCheck(DefaultParams(qm::Code39), c.check));
    EXPECT_EQ(GlyphText(*s), c.printed);
    ExpectReadersDecode(*s, "Code39", c.decoded);
  }
}

TEST(Code39, ElementsOfStartAndCharacters) {
  charcode_test::Params p = WithCheck(DefaultParams(qm::Code39), 0);
  p.char_gap_ratio = 1.0;
  auto s = Encode(qm::Code39, "A", p);
  EXPECT_EQ(charcode_test::ElementString(*s), "010010100" "0" "100001001" "0" "010010100");
}

TEST(Code39, FrameOption) {
  const struct {
    const char* text;
    const char* data;  // the same symbol without frame
    int kind;
    double line_mm;
  } cases[] = {
      {"ABC:1", "ABC", 1, 3.0},     {"ABC:2", "ABC", 1, 4.0},       {"ABC:3", "ABC", 2, 3.0},
      {"ABC: 4", "ABC", 2, 4.0},    {"ABC:5,1.5", "ABC", 1, 1.5},   {"ABC:6", "ABC", 2, 3.0},
      {"ABC:6,2.25", "ABC", 2, 2.25}, {"ABC:7", "ABC", 0, 0},       {"ABC:x", "ABC", 0, 0},
      {"A:B:2", "A", 1, 4.0},  // the last ':' holds the option, the first ends the data
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto plain = Encode(qm::Code39, c.data);
    auto s = Encode(qm::Code39, c.text);
    EXPECT_EQ(s->frame_kind, c.kind);
    if (c.kind == 0) {
      EXPECT_NEAR(s->cursor_x, plain->cursor_x, 1e-3);
      continue;
    }
    const float x = s->module_width, line = static_cast<float>(c.line_mm * 2.83463);
    const float h = plain->bar_height;
    EXPECT_NEAR(s->frame.line_width, line, 1e-3);
    // Default margins: 18 modules left and right, none above and below.
    EXPECT_NEAR(s->cursor_x, plain->cursor_x + 36 * x, 1e-2);
    EXPECT_NEAR(s->bars[0].x, plain->bars[0].x + 18 * x, 1e-3);
    EXPECT_NEAR(s->bars[0].y, 0, 1e-3);
    EXPECT_NEAR(s->frame.left, -line / 2, 1e-3);
    EXPECT_NEAR(s->frame.top, -line / 2, 1e-3);
    EXPECT_NEAR(s->frame.right, s->cursor_x + line / 2, 1e-2);
    EXPECT_NEAR(s->frame.bottom, line / 2 + h, 1e-2);
    EXPECT_NEAR(s->glyphs[0].y, plain->glyphs[0].y + line, 1e-2);
    EXPECT_NEAR(s->bar_height, h + plain->quiet_zone, 1e-2);
    EXPECT_NEAR(s->quiet_zone, line, 1e-3);
  }
}

TEST(Code39, FrameMarginsFromQuietZones) {
  charcode_test::Params p = DefaultParams(qm::Code39);
  const double margins[4] = {2, 5, 6, 3};  // top, left, right, bottom
  std::copy(margins, margins + 4, p.quiet_zones);
  auto plain = Encode(qm::Code39, "ABC", p);
  auto s = Encode(qm::Code39, "ABC:1", p);
  const float x = s->module_width, line = 3.0f * 2.83463f, h = plain->bar_height;
  EXPECT_NEAR(s->cursor_x, plain->cursor_x + 11 * x, 1e-2);
  EXPECT_NEAR(s->bars[0].x, plain->bars[0].x + 5 * x, 1e-3);
  EXPECT_NEAR(s->bars[0].y, 2 * x, 1e-3);
  EXPECT_NEAR(s->frame.bottom, line / 2 + 5 * x + h, 1e-2);
  EXPECT_NEAR(s->glyphs[0].y, plain->glyphs[0].y + line + 5 * x, 1e-2);
  EXPECT_NEAR(s->bar_height, h + 5 * x + plain->quiet_zone, 1e-2);
  ExpectReadersDecode(*s, "Code39", "ABCX");
}

TEST(Code39, SymbolBeyondCapacityIsNotDrawn) {
  const std::string long_text(255, 'A');  // 257 characters: more than 1236 bars and 256 glyphs
  auto s = Encode(qm::Code39, long_text.c_str());
  EXPECT_EQ(s->bar_count, 0);
  EXPECT_EQ(s->glyph_count, 0);
  const std::string fitting(200, 'A');
  auto f = Encode(qm::Code39, fitting.c_str());
  EXPECT_EQ(f->bar_count, 203 * 5);
  EXPECT_EQ(f->glyph_count, 203);
}

}  // namespace
