// The page raster helper on a hand-made fixture: an EAN-13 drawn from the module patterns of
// ISO/IEC 15420 as rectangles in the page model, rendered and read back by both oracles.
#include <gtest/gtest.h>

#include <string>

#include "host/sdk/host.h"
#include "tests/support/page_raster.h"

namespace {

// Left-hand digits with odd parity (set A); set B is set C reversed; set C is set A inverted.
constexpr const char* kSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                   "0110001", "0101111", "0111011", "0110111", "0001011"};
// Parity of the six left-hand digits by the leading digit: A odd, B even.
constexpr const char* kParity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                     "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

std::string Invert(std::string s) {
  for (char& c : s) c = c == '1' ? '0' : '1';
  return s;
}

std::string Ean13Modules(const std::string& digits) {
  std::string m = "101";
  const char* parity = kParity[digits[0] - '0'];
  for (int i = 1; i <= 6; ++i) {
    const std::string a = kSetA[digits[size_t(i)] - '0'];
    const std::string c = Invert(a);
    m += parity[i - 1] == 'A' ? a : std::string(c.rbegin(), c.rend());
  }
  m += "01010";
  for (int i = 7; i <= 12; ++i) m += Invert(kSetA[digits[size_t(i)] - '0']);
  return m + "101";
}

// One rectangle per run of dark modules, grouped.
UIDRef DrawModules(IDocument* doc, const std::string& modules, PMReal x0, PMReal y0, PMReal module, PMReal height) {
  const UIDRef layer = doc->GetActiveLayer();
  UIDList bars(doc->GetDataBase());
  for (size_t i = 0; i < modules.size();) {
    if (modules[i] != '1') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < modules.size() && modules[j] == '1') ++j;
    const UIDRef bar = pm::NewRectangle(layer, PMRect(x0 + i * module, y0, x0 + j * module, y0 + height));
    pm::ApplyPaint(bar, 0, doc->GetNoneSwatch(), doc->GetBlackSwatch());
    bars.Append(bar);
    i = j;
  }
  return pm::Group(bars);
}

TEST(PageRaster, HandMadeEan13DecodesWithBothReaders) {
  IDocument* doc = pm::NewDocument("ean", 200, 120);
  const std::string modules = Ean13Modules("4901234567894");
  ASSERT_EQ(modules.size(), 95u);
  const UIDRef symbol = DrawModules(doc, modules, 30, 20, 1.0, 60);
  ASSERT_FALSE(symbol.IsNull());

  // 3 pixels per module; 11 modules of quiet zone on each side.
  const qmtest::Decoded zx = qmtest::DecodeItem(symbol, 3, 11, qmtest::Reader::kZxing);
  ASSERT_TRUE(zx.ok);
  EXPECT_EQ(zx.text, "4901234567894");
  EXPECT_EQ(zx.format, "EAN-13");
  EXPECT_EQ(zx.symbology_id, "]E0");
  const qmtest::Decoded zb = qmtest::DecodeItem(symbol, 3, 11, qmtest::Reader::kZbar);
  ASSERT_TRUE(zb.ok);
  EXPECT_EQ(zb.text, "4901234567894");

  // The whole page reads the same; a module pattern with one bar moved does not.
  EXPECT_EQ(qmtest::DecodePage(doc, 0, 3).text, "4901234567894");
  std::string broken = modules;
  broken[4] = broken[4] == '1' ? '0' : '1';  // one module of the first left-hand digit
  IDocument* other = pm::NewDocument("broken", 200, 120);
  const UIDRef bad = DrawModules(other, broken, 30, 20, 1.0, 60);
  const qmtest::Decoded wrong = qmtest::DecodeItem(bad, 3, 11);
  EXPECT_TRUE(!wrong.ok || wrong.text != "4901234567894");
  pm::CloseAllDocuments();
}

TEST(PageRaster, RasterIsBinaryAndScaledByPixelsPerPoint) {
  IDocument* doc = pm::NewDocument("raster", 50, 20);
  const UIDRef r = pm::NewRectangle(doc->GetActiveLayer(), PMRect(10.3, 5, 20.7, 15));
  pm::ApplyPaint(r, 0, doc->GetNoneSwatch(), doc->GetBlackSwatch());
  const qmtest::GreyImage page = qmtest::RasterizePage(doc, 0, 4);
  ASSERT_EQ(page.width, 200);
  ASSERT_EQ(page.height, 80);
  for (uint8_t v : page.pixels) ASSERT_TRUE(v == 0 || v == 255);  // no anti-aliasing
  EXPECT_EQ(page.at(42, 40), 0);
  EXPECT_EQ(page.at(40, 40), 255);
  pm::CloseAllDocuments();
}

}  // namespace
