// Sizing, option-text decoding, dispatch and the height retry of the linear symbol record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "linear/encode/bar_symbol.h"
#include "linear/encode/symbol_helpers.h"
#include "tests/support/sized_symbol.h"

namespace {

// Points per millimetre, 72 / 25.4 rounded. The point values in the tables follow from it: 0.33 mm
// × 2.83463 = 0.9354279 pt, and 0.955 mm × 2.83463 = 2.7070716 pt, so changing a digit here shifts
// expectations throughout.
constexpr double kMm = 2.83463;

// A plain call with a wide element of 2.5 narrow ones.
struct Sizing : qmtest::Looks {
  Sizing() { width_ratios[0] = 2.5; }
};

// Each call hands back a separately owned symbol, which lets a test hold two encodings side by
// side and compare them.
std::unique_ptr<qm::BarSymbol> Sized(int type, const Sizing& p = Sizing()) { return qmtest::Sized(type, p); }

TEST(SizeSymbol, ModuleWidthBarHeightAndQuietZonePerType) {
  // The member r goes into el_size_ratio. Columns ending in _pt are points, those ending in
  // _modules are multiples of the module width, and the last is a fraction of the symbol's width.
  struct Row {
    int type;
    double r;
    double module_pt, bar_height_pt, quiet_zone_modules, text_height_modules, min_height_ratio;
  };
  // Bar heights are nominal millimetres times the magnification, except for types 20 to 25, which
  // count modules: type 20 expects 33 modules of 0.25 mm, or 23.39 pt.
  const Row rows[] = {
      {0, 1.0, 0.9354279, 75.3161191, 7, 8.33, 0.15},
      {0, 2.0, 1.8708558, 150.6322382, 7, 8.33, 0.15},
      {1, 1.0, 0.33 * kMm, 21.97 * kMm, 7, 8.33, 0.15},
      {2, 1.0, 0.33 * kMm, 11.0 * kMm, 29.31, 9.62, 0.15},
      {3, 1.0, 0.33 * kMm, 26.57 * kMm, 7, 8.33, 0.15},
      {4, 1.5, 1.5 * 0.33 * kMm, 1.5 * 21.97 * kMm, 7, 8.33, 0.15},
      {5, 1.0, 0.33 * kMm, 26.57 * kMm, 7, 8.33, 0.15},
      {6, 1.0, 2.7070716, 31.8 * kMm, 10, 5, 0.15},
      {7, 1.0, 2.7070716, 31.8 * kMm, 10, 5, 0.15},
      {8, 1.0, 2.7070716, 31.8 * kMm, 10, 5, 0.15},
      {9, 1.0, 2.7070716, 31.8 * kMm, 10, 5, 0.15},
      {10, 1.0, 2.7070716, 31.8 * kMm, 10, 5, 0.15},
      {11, 1.0, 2.7070716, 31.8 * kMm, 10, 5, 0.15},
      {12, 1.0, 1.0 * kMm, 31.8 * kMm, 5, 6, 0},
      {13, 1.0, 0.955 * kMm, 31.8 * kMm, 10, 5, 0.15},
      {14, 1.0, 0.955 * kMm, 31.8 * kMm, 10, 5, 0},
      {15, 2.0, 2 * 0.955 * kMm, 9.1 * kMm, 10, 5, 0},  // Code 11's height ignores the magnification
      {16, 1.0, 0.955 * kMm, 31.8 * kMm, 10, 5, 0},
      {17, 1.0, 0.955 * kMm, 31.8 * kMm, 10, 5, 0},
      {18, 2.0, 2 * 0.955 * kMm, 2 * 31.8 * kMm, 10, 5, 0},
      {19, 1.0, 0.6 * kMm, 3.6 * kMm, 4.25, 5, 0},
      {20, 1.0, 0.25 * kMm, 33 * 0.25 * kMm, 10, 6, 0},
      {21, 1.0, 0.25 * kMm, 10 * 0.25 * kMm, 10, 6, 0},
      {22, 1.0, 0.25 * kMm, 33 * 0.25 * kMm, 10, 6, 0},
      {23, 1.0, 0.25 * kMm, 13 * 0.25 * kMm, 10, 6, 0},
      {24, 1.0, 0.25 * kMm, 13 * 0.25 * kMm, 10, 6, 0},
      {25, 1.0, 0.25 * kMm, 69 * 0.25 * kMm, 10, 6, 0},
  };
  for (const Row& row : rows) {
    // Built anew for every row, so a magnification from one row cannot leak into the next.
    Sizing p;
    p.el_size_ratio = row.r;
    auto s = Sized(row.type, p);
    SCOPED_TRACE("type " + std::to_string(row.type));
    EXPECT_NEAR(s->module_width, row.module_pt, 1e-5);
    EXPECT_NEAR(s->bar_height, row.bar_height_pt, 1e-4);
    EXPECT_FLOAT_EQ(s->quiet_zone_modules, row.quiet_zone_modules);
    // The quiet zone must scale with the module: type 0 gives 7 × 0.9354279 = 6.548 pt, and twice
    // that at magnification 2.
    EXPECT_NEAR(s->quiet_zone, row.module_pt * row.quiet_zone_modules, 1e-4);
    EXPECT_FLOAT_EQ(s->text_height_modules, row.text_height_modules);
    EXPECT_FLOAT_EQ(s->min_height_ratio, row.min_height_ratio);
  }
}

// The user height is in millimetres: 15 × 2.83463 = 42.51945 pt, with or without a magnification
// of 1.7. The nominal height, used when the value is 0, does scale: 1.7 × 75.3161191 = 128.04 pt.
TEST(SizeSymbol, UserBarHeightIsNotScaledAndNeedsNonZeroValue) {
  Sizing p;
  p.fuse_trunc_height = 1;
  p.el_trunc_height = 15;
  EXPECT_NEAR(Sized(qm::Jan13, p)->bar_height, 42.51945, 1e-4);
  p.el_size_ratio = 1.7;
  EXPECT_NEAR(Sized(qm::Jan13, p)->bar_height, 42.51945, 1e-4);
  p.el_trunc_height = 0;  // no height given: the nominal one stays
  EXPECT_NEAR(Sized(qm::Jan13, p)->bar_height, 1.7 * 75.3161191, 1e-3);
}

TEST(SizeSymbol, CharacterGapHasTheTypesLowerBound) {
  struct Row {
    int type;
    double char_gap_ratio;
    double expected_gap_pt;
  };
  // Rows with a ratio of 0 expose the bound itself. Types 20 and 24 are bounded by 0.955 mm even
  // though their own module is 0.25 mm, while types 0, 16 and 17 have no bound and get no gap.
  const Row rows[] = {
      {6, 0.5, 0.955 * kMm},      // at least one module
      {6, 3.0, 3 * 0.955 * kMm},  // above the bound the ratio counts
      {12, 0, 0.955 * kMm},       // the default module, not ITF logistics' own 1 mm module
      {13, 0, 0.955 * kMm},
      {14, 0, 0.955 * kMm},
      {15, 0, 0.955 * kMm},
      {19, 0, 0.6 * kMm},
      {20, 0, 0.955 * kMm},
      {24, 0, 0.955 * kMm},
      {0, 0, 0},
      {16, 0, 0},
      {17, 0, 0},
  };
  for (const Row& row : rows) {
    Sizing p;
    p.char_gap_ratio = row.char_gap_ratio;
    EXPECT_NEAR(Sized(row.type, p)->char_gap, row.expected_gap_pt, 1e-5) << "type " << row.type;
  }
}

TEST(SizeSymbol, WideElementsOfItfLogisticsAndCode11) {
  Sizing p;
  // Three different ratios, so a width computed from the wrong index cannot pass by coincidence.
  p.width_ratios[0] = 2.5;
  p.width_ratios[1] = 3.5;
  p.width_ratios[2] = 4.0;
  auto itf = Sized(qm::ItfLogistics, p);
  EXPECT_NEAR(itf->element_width[0], 2.5 * kMm, 1e-5);
  auto code11 = Sized(qm::Code11, p);
  EXPECT_NEAR(code11->element_width[1], 3.5 * 0.955 * kMm, 1e-5);
  // The third ratio is set to 4.0 but must leave no width behind for Code 11.
  EXPECT_EQ(code11->element_width[2], 0);
}

// The returned length counts bytes, not characters, and excludes the separator. In the Shift-JIS
// row the first part is 0x83, 0x5C, 't' and '9', hence 4.
TEST(SymbolHelpers, PartsSplitAtTabOrBackslashTButNotInsideShiftJisPairs) {
  struct Row {
    std::string text;
    int first_length;
    const char* rest;  // null: no further part
  };
  const Row rows[] = {
      {"123\t456", 3, "456"},
      {"123\\t456", 3, "456"},
      {"\x83\\t9\t8", 4, "8"},  // 0x83 0x5C is one character; the tab after it splits
      {"12\x83", 3, nullptr},       // a lead byte at the end
      {"1234", 4, nullptr},
      {"", 0, nullptr},
  };
  for (const Row& row : rows) {
    const char* next = nullptr;
    EXPECT_EQ(qm::FirstPartLength(row.text.c_str(), &next), row.first_length) << row.text;
    if (row.rest == nullptr) {
      EXPECT_EQ(next, nullptr) << row.text;
    } else {
      ASSERT_NE(next, nullptr) << row.text;
      EXPECT_STREQ(next, row.rest);
    }
  }
}

TEST(SymbolHelpers, DigitsAndGs1CheckDigit) {
  // Room for the limit of 7 digits plus the terminator.
  char out[8];
  // Nine digits lie within the 14 bytes, but collection stops at the limit of 7. Other characters
  // are skipped rather than ending the run.
  EXPECT_EQ(qm::CollectDigits("ab1-2 3x456789", 14, 7, out), 7);
  EXPECT_STREQ(out, "1234567");
  // The second argument limits the bytes read, so the digits after the colon stay out.
  EXPECT_EQ(qm::CollectDigits("12:34", 2, 7, out), 2);
  EXPECT_EQ(qm::CollectDigits(nullptr, 5, 7, out), 0);
  EXPECT_STREQ(out, "");
  struct Row {
    const char* digits;
    int check;
  };
  // GS1 sample numbers: GTIN-13, GTIN-8, GTIN-12 and an SSCC.
  const Row rows[] = {{"490123456789", 4}, {"4901234", 7}, {"03600029145", 2}, {"34901234123456789", 7}, {"", 0}};
  // Weights 3 and 1 alternate from the right, whatever the length. For 4901234 the sum is 12 + 3 +
  // 6 + 1 + 0 + 9 + 12 = 43, and 7 brings it to 50. An empty string sums to 0 and must give 0, not
  // 10.
  for (const Row& row : rows) {
    EXPECT_EQ(qm::Gs1Mod10CheckDigit(row.digits, static_cast<int>(std::strlen(row.digits))), row.check)
        << row.digits;
  }
}

TEST(DecodeOptionText, EscapesAndShiftJisPairs) {
  struct Row {
    std::string in, out;
  };
  const Row rows[] = {
      {"A\\tB\\x", "A\tB\\x"},
      {"1\\r2\\n3", "1\r2\n3"},
      {"\\\\t", "\\\t"},                        // the second backslash starts the escape
      {"\x83\x5Ctx", "\x83\x5Ctx"},             // 0x5C after a lead byte is a trail byte, not an escape
      {"\x95\x5C\\r", "\x95\x5C\r"},
      {"AB\x81", "AB"},                         // a lead byte without its partner ends the text
      {"", ""},
  };
  for (const Row& row : rows) {
    char out[256];
    EXPECT_EQ(qm::DecodeOptionText(row.in.c_str(), out, sizeof out), static_cast<int>(row.out.size()));
    // Reading the buffer back as a C string also checks that the terminator sits right after the
    // decoded bytes.
    EXPECT_EQ(std::string(out), row.out) << row.in;
  }
  char out[256];
  // Null input still has to write a terminator, so callers can read the buffer without checking
  // the result.
  EXPECT_EQ(qm::DecodeOptionText(nullptr, out, sizeof out), 0);
  EXPECT_EQ(out[0], '\0');
}

TEST(DecodeOptionText, KeepsAtMost255BytesAndNeverSplitsAPair) {
  std::string long_text(300, 'a');
  char out[256];
  // The 256-byte buffer keeps one byte for the terminator.
  EXPECT_EQ(qm::DecodeOptionText(long_text.c_str(), out, sizeof out), 255);
  // The lead byte alone would still fit as byte 255, but both bytes are dropped and the length is
  // 254.
  std::string pairs = std::string(254, 'a') + "\x82\xA0";  // the pair would be bytes 255 and 256
  EXPECT_EQ(qm::DecodeOptionText(pairs.c_str(), out, sizeof out), 254);
}

TEST(EncodeSymbol, TypeOutsideTheTableEncodesNothing) {
  // The values -1 and 26 sit directly beside the valid range of 0 to 25.
  for (int type : {-1, 26, 1000, -32768}) {
    auto s = Sized(type);
    // Taken before encoding, to show that the height retry does not touch the symbol either.
    const float height = s->bar_height;
    qm::EncodeSymbol("4901234567894", "A", type, 0, *s);
    EXPECT_EQ(s->bar_count, 0) << type;
    EXPECT_EQ(s->glyph_count, 0) << type;
    EXPECT_EQ(s->line_count, 0) << type;
    EXPECT_EQ(s->bar_height, height) << type;
  }
}

TEST(EncodeSymbol, DecodedOptionTextReachesTheLayout) {
  auto plain = Sized(qm::Jan13);
  qm::EncodeSymbol("4901234567894", nullptr, qm::Jan13, 0, *plain);
  // Empty option text must lay out exactly like null: no extra glyphs and no space reserved above
  // the bars.
  auto empty = Sized(qm::Jan13);
  qm::EncodeSymbol("4901234567894", "", qm::Jan13, 0, *empty);
  EXPECT_EQ(empty->glyph_count, plain->glyph_count);
  EXPECT_EQ(empty->bars[0].y, plain->bars[0].y);

  // Backslash-r reaches the layout as a line break: two one-letter lines above the bars.
  auto s = Sized(qm::Jan13);
  qm::EncodeSymbol("4901234567894", "A\\rB", qm::Jan13, 0, *s);
  // Stops the test before the two indexes below could go past the glyphs drawn. The option letters
  // follow the symbol's own characters, so they start at plain->glyph_count.
  ASSERT_EQ(s->glyph_count, plain->glyph_count + 2);
  const qm::TextGlyph& a = s->glyphs[plain->glyph_count];
  const qm::TextGlyph& b = s->glyphs[plain->glyph_count + 1];
  EXPECT_EQ(a.ch[0], 'A');
  EXPECT_EQ(b.ch[0], 'B');
  // y grows downwards, so the second line has the larger value.
  EXPECT_GT(b.y, a.y);
  EXPECT_GT(s->bars[0].y, plain->bars[0].y);  // the symbol moved down to make room
}

TEST(EncodeSymbol, LowSymbolIsEncodedAgainAtTheMinimumHeight) {
  const char* digits = "1234567890123456789012345678901234567890";
  auto s = Sized(qm::Matrix2of5);
  qm::EncodeSymbol(digits, nullptr, qm::Matrix2of5, 0, *s);
  ASSERT_GT(s->bar_count, 0) << "Matrix 2 of 5 drew nothing";
  // After encoding, cursor_x holds the width that the minimum is measured against.
  const float minimum = 0.15f * s->cursor_x;
  // Confirms that the digits are long enough to trigger the retry: 31.8 mm is 90.14 pt, so the
  // symbol must be wider than about 601 pt.
  ASSERT_GT(minimum, 31.8 * kMm);
  EXPECT_FLOAT_EQ(s->bar_height, minimum);
  // The bars were drawn in the second encoding, at the raised height.
  EXPECT_FLOAT_EQ(s->bars[0].y + s->bars[0].height, minimum);

  // A height given by the user wins over the minimum: 20 mm, or 56.69 pt, stays as it is for the
  // same digits.
  Sizing p;
  p.fuse_trunc_height = 1;
  p.el_trunc_height = 20;
  auto fixed = Sized(qm::Matrix2of5, p);
  qm::EncodeSymbol(digits, nullptr, qm::Matrix2of5, 0, *fixed);
  EXPECT_NEAR(fixed->bar_height, 20 * kMm, 1e-4);
  EXPECT_NEAR(fixed->bars[0].height, 20 * kMm, 1e-4);
}

// A raised symbol is the one its encoder draws when the raised height is set before it runs:
// every bar, every character, bit for bit, whatever the family does with the height.
TEST(EncodeSymbol, RaisedSymbolIsTheOneEncodedAtTheRaisedHeight) {
  struct Case {
    int type;
    const char* text;
  };
  const char* digits = "12345678901234567890123456789012345678901";
  const Case cases[] = {
      {qm::Industrial2of5, digits}, {qm::Iata2of5Fixed17, "1234567890123456"}, {qm::Iata2of5, digits},
      {qm::Matrix2of5, digits},     {qm::Itf, digits},                          {qm::Weighted2of5, digits},
      {qm::Nw7, "A1234567890123456789012345678901234567890B"},
  };
  for (const Case& c : cases) {
    for (double position : {0.0, 1.7}) {
      Sizing p;
      p.ocrtext_position = position;
      p.ocrtext_height = 0.3;
      p.char_gap_ratio = 1.3;
      auto raised = Sized(c.type, p);
      qm::EncodeSymbol(c.text, nullptr, c.type, 0, *raised);
      ASSERT_GT(raised->bar_count, 0) << c.type;
      ASSERT_GT(raised->glyph_count, 0) << c.type;
      // Without this the comparison would prove nothing, since a symbol left at its nominal height
      // matches a direct encoding trivially.
      ASSERT_GT(raised->bar_height, Sized(c.type, p)->bar_height) << c.type << ": not raised";

      auto direct = Sized(c.type, p);
      // Calls the family's encoder directly with the final height already in place, bypassing the
      // retry in EncodeSymbol.
      direct->bar_height = raised->bar_height;
      if (c.type == qm::Nw7) {
        qm::EncodeNw7(c.text, *direct);
      } else {
        qm::EncodeTwoOfFive(c.text, c.type, *direct);
      }
      // Equal counts must hold before memcmp and the glyph loop, which use the raised symbol's
      // counts to read both records.
      ASSERT_EQ(direct->bar_count, raised->bar_count) << c.type;
      ASSERT_EQ(direct->glyph_count, raised->glyph_count) << c.type;
      EXPECT_EQ(direct->cursor_x, raised->cursor_x) << c.type;
      // A bytewise comparison tolerates no rounding difference. It also relies on BarRect having
      // no padding whose content could differ between equal bars.
      EXPECT_EQ(std::memcmp(direct->bars, raised->bars, sizeof(qm::BarRect) * raised->bar_count), 0) << c.type;
      for (int i = 0; i < raised->glyph_count; ++i) {
        const qm::TextGlyph &a = direct->glyphs[i], &b = raised->glyphs[i];
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.ch[0] == b.ch[0])
            << c.type << ": glyph " << i;
      }
    }
  }
}

TEST(EncodeSymbol, FramedSymbolIsNotRaised) {
  // Wide frame margins make the box far wider than 1/0.15 of its height.
  Sizing p;
  const double margins[4] = {1, 300, 300, 12.33};
  std::memcpy(p.quiet_zones, margins, sizeof margins);
  auto s = Sized(qm::Jan13, p);
  // Must be read before encoding, because the frame enlarges bar_height.
  const float nominal = s->bar_height;
  qm::EncodeSymbol("4901234567894:1", nullptr, qm::Jan13, 0, *s);
  ASSERT_EQ(s->frame_kind, 1);
  // Shows that the minimum ratio would have applied here, so the height below is kept because of
  // the frame and not because the symbol is narrow.
  ASSERT_LT(s->bar_height, 0.15f * s->cursor_x);
  // Only the frame's own growth of 2 modules (bottom margin 12.33 less the text band of 10.33).
  EXPECT_NEAR(s->bar_height, nominal + 2 * s->module_width, 1e-3);
}

TEST(EncodeSymbol, SymbolPastTheCapacityIsNotDrawn) {
  // That makes 255 × 5 = 1275 bars for the digits alone.
  const std::string digits(255, '7');  // five bars a digit: more than the record holds
  auto s = Sized(qm::Industrial2of5);
  // The short text is a control: it shows that this type does draw, so the zero counts below come
  // from the length.
  qm::EncodeSymbol("1234", nullptr, qm::Industrial2of5, 0, *s);
  ASSERT_GT(s->bar_count, 0) << "Industrial 2 of 5 drew nothing for four digits";
  s = Sized(qm::Industrial2of5);
  qm::EncodeSymbol(digits.c_str(), nullptr, qm::Industrial2of5, 0, *s);
  // An oversized symbol is dropped whole, characters included, rather than cut off at the limit.
  EXPECT_EQ(s->bar_count, 0);
  EXPECT_EQ(s->glyph_count, 0);
}

}  // namespace
