#include <gtest/gtest.h>

#include <zint.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "linear/encode/bar_symbol.h"
#include "tests/support/bar_raster.h"
#include "tests/support/decode.h"
#include "tests/support/sized_symbol.h"

namespace {

// A zero-filled record sized with the defaults of a DataBar type.
std::unique_ptr<qm::BarSymbol> SizedDataBar(int type, int segment_width = 0, double size_ratio = 1.0,
                                             int fuse_ocr_text = 1) {
  qmtest::Looks looks;
  looks.el_size_ratio = size_ratio;
  looks.el_trunc_height = 0.0;
  looks.fuse_ocr_text = fuse_ocr_text;
  looks.fuse_check_digit = 0;
  looks.segment_width = segment_width;
  return qmtest::Sized(type, looks);
}

std::unique_ptr<qm::BarSymbol> Encoded(const char* text, int type, int segment_width = 0) {
  auto symbol = SizedDataBar(type, segment_width);
  qm::EncodeSymbol(text, nullptr, type, 0, *symbol);
  return symbol;
}

// The module rows of a symbol, top to bottom, one string of '0'/'1' per distinct bar top.
struct ModuleRow {
  float y, height;
  std::string modules;
};

std::vector<ModuleRow> OurRows(const qm::BarSymbol& symbol) {
  const float x = symbol.module_width;
  const int width = static_cast<int>(std::lround(symbol.cursor_x / x));
  std::map<long, ModuleRow> rows;
  for (int i = 0; i < symbol.bar_count; ++i) {
    const qm::BarRect& b = symbol.bars[i];
    ModuleRow& row = rows[std::lround(b.y / x * 1000)];
    if (row.modules.empty()) row = ModuleRow{b.y, b.height, std::string(width, '0')};
    const long from = std::lround(b.x / x), to = std::lround((b.x + b.width) / x);
    for (long m = from; m < to && m < width; ++m) row.modules[m] = '1';
  }
  std::vector<ModuleRow> out;
  for (auto& [key, row] : rows) out.push_back(row);
  return out;
}

std::string TrimLight(std::string s) {
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

std::vector<std::string> OurModuleRows(const qm::BarSymbol& symbol) {
  std::vector<std::string> out;
  for (const ModuleRow& row : OurRows(symbol)) out.push_back(TrimLight(row.modules));
  return out;
}

// zint's module rows for the same data (rows without any dark module left out).
std::vector<std::string> ZintModuleRows(int symbology, const std::string& data, int option_2 = 0) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = symbology;
  z->option_2 = option_2;
  const bool gs1 = symbology == BARCODE_DBAR_EXP || symbology == BARCODE_DBAR_EXPSTK;
  z->input_mode = gs1 ? GS1_MODE : DATA_MODE;
  std::vector<std::string> rows;
  if (ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) <
      ZINT_ERROR) {
    for (int r = 0; r < z->rows; ++r) {
      std::string row;
      for (int m = 0; m < z->width; ++m) row += ((z->encoded_data[r][m >> 3] >> (m & 7)) & 1) ? '1' : '0';
      row = TrimLight(row);
      if (!row.empty()) rows.push_back(row);
    }
  }
  ZBarcode_Delete(z);
  return rows;
}

// Our bracketed AI text in zint's GS1 input form: "(nn)" marks become "[nn]", "[F1]" goes.
std::string ZintGs1Text(const std::string& text) {
  std::string s = std::regex_replace(text, std::regex(R"(\[F1\])"), "");
  return std::regex_replace(s, std::regex(R"(\((\d{2,4})\))"), "[$1]");
}

std::string GlyphText(const qm::BarSymbol& symbol) {
  std::string text;
  for (int i = 0; i < symbol.glyph_count; ++i) text += symbol.glyphs[i].ch[0];
  return text;
}

qmtest::Decoded DecodeWithZxing(const qm::BarSymbol& symbol, const char* formats) {
  return qmtest::DecodeZxing(qmtest::RasterizeBars(symbol, 3, 12), formats);
}

// GTINs across the character groups of both pairs, with valid check digits.
const char* const kGtins[] = {
    "04912345123459", "14512345678903", "00000000000000", "09999999999994", "94512345678909",
    "00012345678905", "19999999999991", "01234567890128", "50031153472203",
    // Right finder of pattern 3, with the moved separator module of Stacked Omnidirectional.
    "40278281743895", "00376546553219",
};

TEST(DataBar, ReadersDecodeOmnidirectionalAndTruncated) {
  for (int type : {qm::DataBarOmni, qm::DataBarTruncated}) {
    for (const char* gtin : kGtins) {
      const std::string text = std::string("(01)") + gtin;
      auto symbol = Encoded(text.c_str(), type);
      ASSERT_GT(symbol->bar_count, 0) << text;
      const qmtest::Decoded zxing = DecodeWithZxing(*symbol, "DataBar");
      EXPECT_TRUE(zxing.ok) << type << " " << text;
      EXPECT_NE(zxing.text.find(gtin), std::string::npos) << zxing.text;
      const qmtest::Decoded zbar = qmtest::DecodeZbar(qmtest::RasterizeBars(*symbol, 3, 12));
      EXPECT_TRUE(zbar.ok) << type << " " << text;
      EXPECT_NE(zbar.text.find(gtin), std::string::npos) << zbar.text;
    }
  }
}

// Bracketed data texts of type 22 with the element string a reader returns (FNC1 as GS).
struct ExpandedCase {
  const char* text;
  const char* element_string;
};

const ExpandedCase kExpandedCases[] = {
    // Compressed methods: weight in kilograms, in pounds, weight with date.
    {"(01)94512345678909(3103)000100", "01945123456789093103000100"},
    {"(01)94512345678909(3103)032767", "01945123456789093103032767"},
    {"(01)94512345678909(3202)009999", "01945123456789093202009999"},
    {"(01)94512345678909(3203)022767", "01945123456789093203022767"},
    {"(01)94512345678909(3100)000100(11)081001", "0194512345678909310000010011081001"},
    {"(01)94512345678909(3205)099999(17)251231", "0194512345678909320509999917251231"},
    // 3203 above 22767 no longer fits the compressed field: general method.
    {"(01)94512345678909(3203)032767", "01945123456789093203032767"},
    // Prices: no compressed method, GTIN method with general-purpose data.
    {"(01)94512345678909(3920)3500", "019451234567890939203500"},
    {"(01)94512345678909(3932)9783500", "019451234567890939329783500"},
    // GTIN alone and GTIN with other AIs, FNC1 after variable-length fields.
    {"(01)04912345123459", "0104912345123459"},
    {"(01)04912345123459(10)LOT42[F1](17)251231", "010491234512345910LOT42\x1d" "17251231"},
    {"(01)04912345123459(21)12345678901234567", "01049123451234592112345678901234567"},
    // A wrong GTIN check digit is kept as typed (general method, no recomputation).
    {"(01)04912345123450(10)A", "010491234512345010A"},
    // General-purpose numeric, alphanumeric and ISO 646 encodation.
    {"(10)1", "101"},
    {"(10)123", "10123"},
    {"(10)ABC123", "10ABC123"},
    {"(21)A1B2C3D4E5F6", "21A1B2C3D4E5F6"},
    {"(21)abcDEF-12.3/xyz", "21abcDEF-12.3/xyz"},
    {"(91)abcdefghijklmnopqrstuvwxyz", "91abcdefghijklmnopqrstuvwxyz"},
    {"(90)A!\"%&'()*+,-./:;<=>?_ z", "90A!\"%&'()*+,-./:;<=>?_ z"},
    {"(10)12345[F1](21)ABC", "1012345\x1d" "21ABC"},
    // Digits in ISO 646 mode stay there when an ISO 646 character follows closely.
    {"(90)a12345B:", "90a12345B:"},
    {"(01)04912345123459(240)+S99002I9N:589", "0104912345123459240+S99002I9N:589"},
    {"(90)a1234BBBBBB:", "90a1234BBBBBB:"},
    // Numeric data ending three bits before a character boundary.
    {"(01)04912345123459(240)89", "010491234512345924089"},
    // The FNC1 the text left out after a variable-length field is supplied.
    {"(400)PO123(11)081001", "400PO123\x1d" "11081001"},
    {"(8020)ABCDEFGHIJ1234567890", "8020ABCDEFGHIJ1234567890"},
};

// zxing returns the element string with GS separators (or the bracketed form); compare digits
// and letters only after dropping parentheses and separators.
std::string Normalised(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '(' && c != ')' && c != '\x1d' && c != ' ') out += c;
  return out;
}

TEST(DataBar, ReaderDecodesExpandedInOneRow) {
  for (const ExpandedCase& c : kExpandedCases) {
    // zxing-cpp 1.4 does not find this five-character symbol, which is module for module the
    // one zint draws and which zbar reads (see the zint and zbar tests).
    if (std::strcmp(c.text, "(01)04912345123459") == 0) continue;
    auto symbol = Encoded(c.text, qm::DataBarExpanded);
    ASSERT_GT(symbol->bar_count, 0) << c.text;
    const qmtest::Decoded zxing = DecodeWithZxing(*symbol, "DataBarExpanded");
    EXPECT_TRUE(zxing.ok) << c.text;
    EXPECT_EQ(Normalised(zxing.text), Normalised(c.element_string)) << c.text << " read " << zxing.text;
  }
}

TEST(DataBar, ZbarDecodesExpandedInOneRow) {
  for (const ExpandedCase& c : kExpandedCases) {
    auto symbol = Encoded(c.text, qm::DataBarExpanded);
    const qmtest::Decoded zbar = qmtest::DecodeZbar(qmtest::RasterizeBars(*symbol, 3, 12));
    ASSERT_TRUE(zbar.ok) << c.text;
    EXPECT_EQ(Normalised(zbar.text), Normalised(c.element_string)) << c.text << " read " << zbar.text;
  }
}

TEST(DataBar, ExpandedElementWidthsMatchZintInOneRowAndStacked) {
  for (const ExpandedCase& c : kExpandedCases) {
    // zint gives the price AIs a compressed method and refuses a wrong check digit.
    if (std::strstr(c.text, "(392") || std::strstr(c.text, "(393") || std::strstr(c.text, "3450(")) continue;
    // Above 22767 the 3203 weight leaves the compressed field, where zint picks another method.
    if (std::strstr(c.text, "(3203)032767")) continue;
    for (int segments : {0, 1, 2, 3, 4}) {
      auto symbol = Encoded(c.text, qm::DataBarExpanded, segments);
      const std::vector<std::string> zint =
          ZintModuleRows(segments ? BARCODE_DBAR_EXPSTK : BARCODE_DBAR_EXP, ZintGs1Text(c.text), segments);
      EXPECT_EQ(OurModuleRows(*symbol), zint) << c.text << " segments " << segments;
    }
  }
}

TEST(DataBar, LimitedStackedAndStackedOmniMatchZint) {
  for (const char* gtin : kGtins) {
    const std::string text = std::string("(01)") + gtin;
    const std::string item(gtin, 13);
    if (gtin[0] <= '1') {
      auto limited = Encoded(text.c_str(), qm::DataBarLimited);
      EXPECT_EQ(OurModuleRows(*limited), ZintModuleRows(BARCODE_DBAR_LTD, item)) << text;
    }
    auto stacked = Encoded(text.c_str(), qm::DataBarStacked);
    EXPECT_EQ(OurModuleRows(*stacked), ZintModuleRows(BARCODE_DBAR_STK, item)) << text;
    auto omni = Encoded(text.c_str(), qm::DataBarStackedOmni);
    EXPECT_EQ(OurModuleRows(*omni), ZintModuleRows(BARCODE_DBAR_OMNSTK, item)) << text;
  }
}

TEST(DataBar, OmniAndTruncatedAgreeWithZint) {
  for (const char* gtin : kGtins) {
    auto symbol = Encoded(gtin, qm::DataBarTruncated);
    EXPECT_EQ(OurModuleRows(*symbol), ZintModuleRows(BARCODE_DBAR_OMN, std::string(gtin, 13))) << gtin;
  }
}

TEST(DataBar, ItemNumberWithOrWithoutAiGivesTheSameBars) {
  auto with_ai = Encoded("(01)04912345123459", qm::DataBarOmni);
  auto without = Encoded("04912345123459", qm::DataBarOmni);
  ASSERT_GT(with_ai->bar_count, 0);
  EXPECT_EQ(OurModuleRows(*with_ai), OurModuleRows(*without));
  EXPECT_EQ(GlyphText(*with_ai), "(01)04912345123459");
  EXPECT_EQ(GlyphText(*without), "04912345123459");
  // Non-digits are dropped; only the first 13 digits count.
  auto noisy = Encoded("0491-2345-1234-5 9999", qm::DataBarOmni);
  EXPECT_EQ(OurModuleRows(*noisy), OurModuleRows(*without));
  // An empty text is the value 0.
  auto empty = Encoded("", qm::DataBarOmni);
  EXPECT_EQ(OurModuleRows(*empty), ZintModuleRows(BARCODE_DBAR_OMN, "0"));
}

TEST(DataBar, LimitedDrawsNothingForAnItemNumberItCannotHold) {
  // 2991234512345 is above 1999999999999: drawing the largest value instead would scan as
  // another item.
  EXPECT_EQ(Encoded("(01)29912345123458", qm::DataBarLimited)->bar_count, 0);
  EXPECT_EQ(Encoded("(01)29912345123458", qm::DataBarLimited)->glyph_count, 0);
  auto largest = Encoded("(01)19999999999991", qm::DataBarLimited);
  EXPECT_GT(largest->bar_count, 0);
  EXPECT_EQ(OurModuleRows(*largest), ZintModuleRows(BARCODE_DBAR_LTD, "1999999999999"));
}

TEST(DataBar, StackedRowHeightsFollowTheModule) {
  struct Case {
    int type;
    std::vector<float> heights_in_modules;
  };
  const Case cases[] = {
      {qm::DataBarStacked, {5, 1, 7}},
      {qm::DataBarStackedOmni, {33, 1, 1, 1, 33}},
      {qm::DataBarOmni, {33}},
      {qm::DataBarTruncated, {13}},
      {qm::DataBarLimited, {10}},
  };
  for (const Case& c : cases) {
    auto symbol = Encoded("(01)04912345123459", c.type);
    const float x = symbol->module_width;
    EXPECT_NEAR(x, 0.25f * qm::POINTS_PER_MM, 1e-5f);
    const std::vector<ModuleRow> rows = OurRows(*symbol);
    ASSERT_EQ(rows.size(), c.heights_in_modules.size()) << c.type;
    float y = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      EXPECT_NEAR(rows[r].y / x, y, 1e-3f) << c.type << " row " << r;
      EXPECT_NEAR(rows[r].height / x, c.heights_in_modules[r], 1e-3f) << c.type << " row " << r;
      y += c.heights_in_modules[r];
    }
    const float widths_in_modules[] = {96, 74, 0, 96, 50, 50};  // types 20 to 25
    EXPECT_NEAR(symbol->cursor_x / x, widths_in_modules[c.type - qm::DataBarOmni], 1e-3f) << c.type;
  }
}

TEST(DataBar, ExpandedRowsAreThreeModulesApart) {
  const char* text = "(01)04912345123459(10)LOT42[F1](17)251231";
  auto one_row = Encoded(text, qm::DataBarExpanded, 0);
  EXPECT_EQ(OurRows(*one_row).size(), 1u);
  const float x = one_row->module_width;
  EXPECT_NEAR(one_row->bar_height / x, 33, 1e-3f);

  auto stacked = Encoded(text, qm::DataBarExpanded, 2);
  const std::vector<ModuleRow> rows = OurRows(*stacked);
  // Three bar rows 33 X high with a band of three 1 X separator rows between each two.
  ASSERT_EQ(rows.size(), 3u + 2u * 3u);
  const float pitch = 36 * x;
  for (int r = 0; r < 3; ++r) {
    const ModuleRow& bars = rows[4 * r];
    EXPECT_NEAR(bars.y, r * pitch, 1e-3f);
    EXPECT_NEAR(bars.height, 33 * x, 1e-3f);
    if (r == 2) continue;
    for (int s = 1; s <= 3; ++s) {
      EXPECT_NEAR(rows[4 * r + s].y, r * pitch + (32 + s) * x, 1e-3f);
      EXPECT_NEAR(rows[4 * r + s].height, x, 1e-3f);
    }
  }
  EXPECT_NEAR(stacked->bar_height, 3 * pitch - 3 * x, 1e-3f);
  // Two pairs per row: 2 + 2 x 49 + 2 modules.
  EXPECT_NEAR(stacked->cursor_x / x, 102, 1e-3f);
}

TEST(DataBar, HumanReadableLineLeavesOutFnc1AndIsCentred) {
  auto symbol = Encoded("(01)04912345123459(10)LOT42[F1](17)251231", qm::DataBarExpanded, 2);
  const std::string expected = "(01)04912345123459(10)LOT42(17)251231";
  ASSERT_EQ(GlyphText(*symbol), expected);
  const float x = symbol->module_width;
  const float cell = 4.5f * x;
  const float left = (symbol->cursor_x - cell * expected.size()) / 2;
  for (int i = 0; i < symbol->glyph_count; ++i) {
    const qm::TextGlyph& g = symbol->glyphs[i];
    EXPECT_NEAR(g.x, left + i * cell, 1e-3f);
    EXPECT_NEAR(g.width, cell, 1e-4f);
    // Below the whole stack, two modules down, six modules high.
    EXPECT_NEAR(g.y, symbol->bar_height + 2 * x, 1e-3f);
    EXPECT_NEAR(g.height, 6 * x, 1e-4f);
  }
  auto quiet = SizedDataBar(qm::DataBarOmni, 0, 1.0, 0);
  qm::EncodeSymbol("(01)04912345123459", nullptr, qm::DataBarOmni, 0, *quiet);
  EXPECT_EQ(quiet->glyph_count, 0);
}

TEST(DataBar, ExpandedDrawsNothingForWhatItCannotCarry) {
  // No data, a character outside the symbology's set, and more data than 21 characters hold.
  EXPECT_EQ(Encoded("", qm::DataBarExpanded)->bar_count, 0);
  EXPECT_EQ(Encoded("[F1]", qm::DataBarExpanded)->bar_count, 0);
  EXPECT_EQ(Encoded("(10)AB#C", qm::DataBarExpanded)->bar_count, 0);
  EXPECT_EQ(Encoded("(10)AB\x82\xA0", qm::DataBarExpanded)->bar_count, 0);
  EXPECT_EQ(Encoded("(91)abcdefghijklmnopqrstuvwxyzabcdefghijklmnop", qm::DataBarExpanded)->bar_count, 0);
  EXPECT_GT(Encoded("(91)abcdefghijklmnopqrstuvwxyz", qm::DataBarExpanded)->bar_count, 0);
  // A value shorter or longer than its AI's predefined length would be read with the next
  // AI's digits in it.
  EXPECT_EQ(Encoded("(01)0491234512345(10)A", qm::DataBarExpanded)->bar_count, 0);
  EXPECT_EQ(Encoded("(01)0491234512345", qm::DataBarExpanded)->bar_count, 0);
  EXPECT_EQ(Encoded("(17)2512[F1](10)A", qm::DataBarExpanded)->bar_count, 0);
  EXPECT_EQ(Encoded("(10)A(3103)0001000", qm::DataBarExpanded)->bar_count, 0);
}

TEST(DataBar, RandomTextsStayWithinTheRecord) {
  std::mt19937 rng(20261218);
  std::uniform_int_distribution<int> length(0, 255), byte(1, 255), pick(0, 3);
  const char kAiAlphabet[] = "0123456789()[F1]ABCabc-./";
  for (int round = 0; round < 150; ++round) {
    std::string text;
    const int n = length(rng);
    const bool ai_like = round % 2 == 0;
    for (int i = 0; i < n; ++i)
      text += ai_like ? kAiAlphabet[byte(rng) % (sizeof kAiAlphabet - 1)] : static_cast<char>(byte(rng));
    for (int type = qm::DataBarOmni; type <= qm::DataBarStackedOmni; ++type) {
      auto symbol = Encoded(text.c_str(), type, pick(rng));
      ASSERT_LE(symbol->bar_count, qm::kMaxBars);
      ASSERT_LE(symbol->glyph_count, qm::kMaxGlyphs);
      for (int i = 0; i < symbol->bar_count; ++i) {
        const qm::BarRect& b = symbol->bars[i];
        ASSERT_GE(b.x, 0);
        ASSERT_LE(b.x + b.width, symbol->cursor_x + 1e-3f);
        ASSERT_GT(b.width, 0);
      }
    }
  }
}

}  // namespace
