#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "linear/encode/bar_symbol.h"
#include "linear/encode/code128.h"
#include "tests/support/bar_raster.h"
#include "tests/support/decode.h"
#include "tests/support/sized_symbol.h"

namespace {

// A zero-filled record sized with the default parameters of types 17 and 18.
std::unique_ptr<qm::BarSymbol> SizedCode128(int type, int fuse_ocr_text = 1) {
  qmtest::Looks looks;
  looks.fuse_ocr_text = fuse_ocr_text;
  looks.width_ratios[0] = 2.0;
  looks.width_ratios[1] = 3.0;
  looks.width_ratios[2] = 4.0;
  return qmtest::Sized(type, looks);
}

// Symbol values of a data text, start to check symbol.
std::vector<int> SymbolValues(const char* text, int type) {
  std::vector<int> values;
  for (char c : qm::Code128SymbolString(text, type)) values.push_back(qm::Code128SymbolValue(c));
  return values;
}

// The values without the check symbol.
std::vector<int> DataValues(const char* text, int type) {
  std::vector<int> values = SymbolValues(text, type);
  values.pop_back();
  return values;
}

constexpr int kStartA = 103, kStartB = 104, kStartC = 105;
constexpr int kCodeA = 101, kCodeB = 100, kCodeC = 99, kShift = 98, kFnc1 = 102, kFnc2 = 97,
              kFnc4A = 101, kFnc4B = 100;
constexpr int kCode128 = qm::Code128, kGs1 = qm::Gs1_128;

struct SymbolCase {
  const char* text;
  int type;
  std::vector<int> values;  // start and data symbols, without the check
};

TEST(Code128, ChoosesCodeSetsAndReadsTheManualForm) {
  const SymbolCase cases[] = {
      // Automatic Code 128: set C only for an even leading digit run or four digits in a row.
      {"12345", kCode128, {kStartB, 17, kCodeC, 23, 45}},
      {"1234", kCode128, {kStartC, 12, 34}},
      {"9596979899", kCode128, {kStartC, 95, 96, 97, 98, 99}},
      {"AB12", kCode128, {kStartB, 33, 34, 17, 18}},
      {"123", kCode128, {kStartB, 17, 18, 19}},
      {"ab1234c5", kCode128, {kStartB, 65, 66, kCodeC, 12, 34, kCodeB, 67, 21}},
      {"ab12345", kCode128, {kStartB, 65, 66, kCodeC, 12, 34, kCodeB, 21}},
      {"", kCode128, {kStartB}},
      {"12\tAB", kCode128, {kStartC, 12}},
      {"12\\tAB", kCode128, {kStartC, 12}},
      {"A\x83\x41", kCode128, {kStartB, 33}},  // a Shift-JIS pair is not data
      // Automatic GS1-128: FNC1 second, parentheses and spaces removed.
      {"(01)04912345678904", kGs1, {kStartC, kFnc1, 1, 4, 91, 23, 45, 67, 89, 4}},
      {"(30)200", kGs1, {kStartB, kFnc1, 19, kCodeC, 2, 0}},
      {"(17) 081001", kGs1, {kStartC, kFnc1, 17, 8, 10, 1}},
      {"", kGs1, {kStartC, kFnc1}},
      // A variable-length element string followed by another AI is ended by FNC1.
      {"(10)ABC(21)12", kGs1, {kStartC, kFnc1, 10, kCodeB, 33, 34, 35, kFnc1, kCodeC, 21, 12}},
      {"(17)081001(10)AB", kGs1, {kStartC, kFnc1, 17, 8, 10, 1, 10, kCodeB, 33, 34}},
      // Manual form: markers, no automatic FNC1 even for GS1-128.
      {"[CC][F1]0012345678", kGs1, {kStartC, kFnc1, 0, 12, 34, 56, 78}},
      {"[CB]12", kGs1, {kStartB, 17, 18}},
      {"[CC][F2]12", kCode128, {kStartC, 12}},
      {"[CA][F2]A", kCode128, {kStartA, kFnc2, 33}},
      {"[CA][F4]A", kCode128, {kStartA, kFnc4A, 33}},
      {"[CB][F4]a", kCode128, {kStartB, kFnc4B, 65}},
      {"[CC][F4][F3]12", kCode128, {kStartC, 12}},
      {"[CC]1a234", kCode128, {kStartC, 23}},  // no pair: dropped
      {"[CB]ab[CC]1234[CB]c[CB]d", kCode128, {kStartB, 65, 66, kCodeC, 12, 34, kCodeB, 67, 68}},
      {"[CC]12[CA]A[CB]b[CA][CC]", kCode128, {kStartC, 12, kCodeA, 33, kCodeB, 66, kCodeA, kCodeC}},
      {"[CB][XY]", kCode128, {kStartB, 59, 56, 57, 61}},
      // Escapes in sets A and B; control characters only in set A.
      {"[CA]\\n", kCode128, {kStartA, 64 + 10}},
      {"[CB]A\\nB", kCode128, {kStartB, 33, 34}},
      {"[CA]\\a\\b\\f\\r\\v", kCode128, {kStartA, 64 + 7, 64 + 8, 64 + 12, 64 + 13, 64 + 11}},
      {"[CB]\\\"\\'\\?\\[\\\\\\]", kCode128, {kStartB, 2, 7, 31, 59, 60, 61}},
      {"[CB]\\[CA]", kCode128, {kStartB, 59, 35, 33, 61}},
      {"[CB]\\x41\\x7\\x7e", kCode128, {kStartB, 33, 94}},
      {"[CA]\\x7\\x1F\\x410", kCode128, {kStartA, 64 + 7, 64 + 31, 33, 16}},
      {"[CB]\\q\\x", kCode128, {kStartB, 60, 81, 60, 88}},
      {"[CC]\\12", kCode128, {kStartC, 12}},
      // SHIFT: one character in the other of sets A and B, written just before that character.
      {"[CA][CS]aB", kCode128, {kStartA, kShift, 65, 34}},
      {"[CB][CS]\\nb", kCode128, {kStartB, kShift, 64 + 10, 66}},
      {"[CA][CS][F1]a", kCode128, {kStartA, kFnc1, kShift, 65}},
      {"[CC][CS]12", kCode128, {kStartC, 12}},
      {"[CA][CS][CB]a", kCode128, {kStartA, kCodeB, 65}},
      // Characters a set cannot hold must not turn into others: set A has no lower case.
      {"[CA]a", kCode128, {kStartA, kShift, 65}},
      {"[CB][CS]a", kCode128, {kStartB, 65}},
      {"[CA][CS]\\n", kCode128, {kStartA, 64 + 10}},
  };
  for (const SymbolCase& c : cases) {
    EXPECT_EQ(DataValues(c.text, c.type), c.values) << c.text;
  }
}

TEST(Code128, CheckSymbolIsTheWeightedSumModulo103) {
  // 105 + 1 x 12 + 2 x 34 = 185 = 103 + 82.
  EXPECT_EQ(SymbolValues("1234", kCode128), (std::vector<int>{kStartC, 12, 34, 82}));
  // 104 + 1 x 33 + 2 x 86 = 309 = 3 x 103.
  EXPECT_EQ(SymbolValues("Av", kCode128), (std::vector<int>{kStartB, 33, 86, 0}));
}

TEST(Code128, DrawsElevenModulesPerSymbolAndAThirteenModuleStop) {
  auto symbol = SizedCode128(kCode128);
  qm::EncodeCode128("1234", kCode128, *symbol);
  const float x = symbol->module_width;
  // START C, 12, 34, check, stop: 4 x 11 + 13 modules; three bars per symbol, four in the stop.
  EXPECT_NEAR(symbol->cursor_x, 57 * x, 1e-3);
  ASSERT_EQ(symbol->bar_count, 4 * 3 + 4);
  // START C is 2 1 1 2 3 2.
  EXPECT_NEAR(symbol->bars[0].width, 2 * x, 1e-4);
  EXPECT_NEAR(symbol->bars[1].x, 3 * x, 1e-4);
  EXPECT_NEAR(symbol->bars[2].width, 3 * x, 1e-4);
  for (int i = 0; i < symbol->bar_count; ++i) {
    EXPECT_EQ(symbol->bars[i].y, 0);
    EXPECT_EQ(symbol->bars[i].height, symbol->bar_height);
  }
}

struct ReadCase {
  const char* text;
  int type;
  std::string expected;  // GS1: the element strings, FNC1 separators as GS (0x1D)
};

// Data as the GS1 wizards and users write it, rendered from the record and read by zxing-cpp and
// zbar. For GS1-128 zxing must also report the GS1 symbology identifier.
TEST(Code128, IndependentReadersDecodeTheSymbols) {
  const ReadCase cases[] = {
      {"(01)04912345678904", kGs1, "0104912345678904"},
      {"(01)14512345678903(17)081001(10)LOT42(21)1234", kGs1,
       "011451234567890317081001" "10LOT42\x1D" "211234"},
      {"(00)049012341234567896", kGs1, "00049012341234567896"},
      {"[CC][F1]00049012341234567896\\t(00) 0 4901234 123456789 6", kGs1, "00049012341234567896"},
      {"[CB][F1]0[CC]1145123456789031708100130200[F1]1012345678901234\\t(01)14512345678903(17)"
       "081001(30)200(10)12345678901234",
       kGs1, "01145123456789031708100130200\x1D" "1012345678901234"},
      {"[CC][F1]0114512345678903170810013020[F1]10[CB]AB[CC]123456[F1][CB]2[CC]112345\\t(01)"
       "14512345678903(17)081001(30)20(10)AB123456(21)12345",
       kGs1, "0114512345678903170810013020\x1D" "10AB123456\x1D" "2112345"},
      {"4912345678904", kCode128, "4912345678904"},
      {"(01)19999999999999(10)9899", kGs1, "0119999999999999109899"},
      {"x9699979899", kCode128, "x9699979899"},
      {"Hello World 2026", kCode128, "Hello World 2026"},
      {"abc1234def56789xyz", kCode128, "abc1234def56789xyz"},
      {"A1B22C333D4444E55555", kCode128, "A1B22C333D4444E55555"},
      {"lower case, UPPER CASE ~{|}", kCode128, "lower case, UPPER CASE ~{|}"},
      {"[CA]LINE1\\nLINE2\\r\\x01\\x1F", kCode128, "LINE1\nLINE2\r\x01\x1F"},
      {"[CA]AB[CS]cD[CS]eF", kCode128, "ABcDeF"},
      {"[CA]mixed Case", kCode128, "mixed Case"},
      {"[CB]a\\\\b\\]\\[CA]", kCode128, "a\\b][CA]"},
      {"[CB]123[CC]4567[CA]\\v?", kCode128, "1234567\v?"},
  };
  // Every symbol value once: printable ASCII in set B, the control characters in set A, the
  // pairs 00..99 in set C.
  std::string ascii, controls = "[CA]", controls_read, pairs = "[CC]";
  for (int c = 32; c < 127; ++c) ascii += static_cast<char>(c);
  for (int c = 0; c < 32; ++c) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", c);
    controls += escape;
    controls_read += static_cast<char>(c);
  }
  for (int v = 0; v < 100; ++v) pairs += std::to_string(v / 10) + std::to_string(v % 10);
  std::vector<ReadCase> all(std::begin(cases), std::end(cases));
  all.push_back({ascii.c_str(), kCode128, ascii});
  all.push_back({controls.c_str(), kCode128, controls_read});
  all.push_back({pairs.c_str(), kCode128, pairs.substr(4)});
  for (const ReadCase& c : all) {
    auto symbol = SizedCode128(c.type);
    qm::EncodeSymbol(c.text, nullptr, c.type, 0, *symbol);
    ASSERT_GT(symbol->bar_count, 0) << c.text;
    const qmtest::GreyImage image = qmtest::RasterizeBars(*symbol, 2);
    const qmtest::Decoded zx = qmtest::DecodeZxing(image, "Code128");
    ASSERT_TRUE(zx.ok) << c.text;
    EXPECT_EQ(zx.bytes, c.expected) << c.text;
    EXPECT_EQ(zx.symbology_id, c.type == kGs1 ? "]C1" : "]C0") << c.text;
    const qmtest::Decoded zb = qmtest::DecodeZbar(image);
    ASSERT_TRUE(zb.ok) << c.text;
    EXPECT_EQ(zb.bytes, c.expected) << c.text;
  }
}

struct TextCase {
  const char* text;
  int type;
  const char* glyphs;  // characters with a glyph, in order
  int cells;           // cells of the centred line, spaces included
};

TEST(Code128, PrintsTheTextPartAndTheCode128CheckCharacter) {
  const TextCase cases[] = {
      {"A", kCode128, "AB", 2},                      // check 34 is "B"
      {"A B", kCode128, "ABA", 4},                   // a space takes a cell, no glyph
      {"Av", kCode128, "Av", 3},                     // check 0 is a space
      {"AA", kCode128, "AA", 2},                     // check 100 has no printable byte
      {"~", kCode128, "~", 1},                       // check 95 would be DEL
      {"12\tAB", kCode128, "AB.", 3},                // check 14 is "."
      {"(01)04912345678904", kGs1, "(01)04912345678904", 18},
      {"[CC][F1]00049012341234567896\\t(00) 0 4901234 123456789 6", kGs1,
       "(00)049012341234567896", 26},
      {"[CC][F1]0012\\t\x82\xa0(00)12", kGs1, "(00)12", 6},
  };
  for (const TextCase& c : cases) {
    auto symbol = SizedCode128(c.type);
    qm::EncodeCode128(c.text, c.type, *symbol);
    std::string shown;
    for (int i = 0; i < symbol->glyph_count; ++i) shown += symbol->glyphs[i].ch[0];
    EXPECT_EQ(shown, c.glyphs) << c.text;
    ASSERT_GT(symbol->glyph_count, 0);
    const float x = symbol->module_width;
    const float first = (symbol->cursor_x - 5 * x * c.cells) / 2;
    const qm::TextGlyph& g0 = symbol->glyphs[0];
    EXPECT_NEAR(g0.x, first, 1e-3) << c.text;
    for (int i = 0; i < symbol->glyph_count; ++i) {
      const float cell = (symbol->glyphs[i].x - first) / (5 * x);
      EXPECT_NEAR(cell, std::round(cell), 1e-3) << c.text;
      EXPECT_LT(cell, c.cells - 0.5f) << c.text;
    }
    EXPECT_NEAR(g0.width, 5 * x, 1e-4);
    EXPECT_NEAR(g0.y, symbol->bar_height + 2 * x, 1e-3);
    EXPECT_NEAR(g0.height, symbol->text_height_modules * x, 1e-4);
  }
  auto silent = SizedCode128(kCode128, 0);
  qm::EncodeCode128("ABC", kCode128, *silent);
  EXPECT_EQ(silent->glyph_count, 0);
  EXPECT_GT(silent->bar_count, 0);
}

TEST(Code128, TooManySymbolsGiveNothingToDraw) {
  // Every lower-case letter in set A costs a SHIFT: over 1236 bars, so the symbol is not drawn
  // cut off.
  const std::string text = "[CA]" + std::string(251, 'a');
  auto symbol = SizedCode128(kCode128);
  qm::EncodeSymbol(text.c_str(), nullptr, kCode128, 0, *symbol);
  EXPECT_EQ(symbol->bar_count, 0);
  EXPECT_EQ(symbol->glyph_count, 0);
}

TEST(Code128, RandomTextsStayInsideTheRecord) {
  std::mt19937 rng(128);
  const char alphabet[] = "[]CABSF1234\\xtnr09 ()aZ\t\x7f\x81\xe0\x01";
  for (int round = 0; round < 1500; ++round) {
    std::string text(rng() % 256, ' ');
    for (char& ch : text) {
      ch = rng() % 3 == 0 ? static_cast<char>(1 + rng() % 255)
                          : alphabet[rng() % (sizeof alphabet - 1)];
    }
    if (rng() % 2 == 0 && text.size() >= 4) text.replace(0, 4, "[CA]");
    for (int type : {kCode128, kGs1}) {
      auto symbol = SizedCode128(type);
      qm::EncodeSymbol(text.c_str(), nullptr, type, 0, *symbol);
      ASSERT_LE(symbol->bar_count, qm::kMaxBars);
      ASSERT_LE(symbol->glyph_count, qm::kMaxGlyphs);
      for (int i = 0; i < symbol->bar_count; ++i) {
        ASSERT_GE(symbol->bars[i].x, 0);
        ASSERT_LE(symbol->bars[i].x + symbol->bars[i].width, symbol->cursor_x + 1e-3);
      }
    }
  }
}

}  // namespace
