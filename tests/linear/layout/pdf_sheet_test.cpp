// A sheet of every symbology written by the host's PDF writer, checked by outside tools: ghostscript's
// ink coverage (black only), poppler's font list, text and pixels (the same as the PNG renderer's).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "tests/support/pagehost_run.h"
#include "tests/linear/layout/layout_support.h"

namespace {

namespace fs = std::filesystem;

struct Sample {
  int type;
  const char* data;
};
constexpr Sample kSamples[] = {
    {qm::Jan13, "490123456789"}, {qm::Jan8, "4901234"}, {qm::JanPublication, "978410101001\t192019500500"},
    {qm::UpcA, "01234567890"}, {qm::UpcE, "01234500006"}, {qm::AddOn5, "12345"},
    {qm::Industrial2of5, "1234567890"}, {qm::Iata2of5Fixed17, "1234567890123456"}, {qm::Iata2of5, "1234567890"},
    {qm::Matrix2of5, "1234567890"}, {qm::Itf, "1234567890123"}, {qm::Weighted2of5, "1234567890"},
    {qm::ItfLogistics, "1490123456789"}, {qm::Nw7, "A1234567890B"}, {qm::Code39, "CODE39-12345"},
    {qm::Code11, "0123456789-"}, {qm::Code93, "CODE93 TEST 12"}, {qm::Code128, "Quillmark-1234567890"},
    {qm::Gs1_128, "(01)04912345123459(17)250101(10)ABC123"}, {qm::JapanPostCustomer, "26300233-2-1"},
    {qm::DataBarOmni, "(01)04912345123459"}, {qm::DataBarLimited, "(01)04912345123459"},
    {qm::DataBarExpanded, "(01)04912345123459(3103)001750"}, {qm::DataBarTruncated, "(01)04912345123459"},
    {qm::DataBarStacked, "(01)04912345123459"}, {qm::DataBarStackedOmni, "(01)04912345123459"},
};
static_assert(std::size(kSamples) == qm::kSymbologyCount);

// Every type in a grid of two columns on one tall page.
class PdfSheetTest : public qmtest::DocumentTest {
 protected:
  fs::path dir = fs::temp_directory_path() / ("qm_pdf_sheet_" + std::to_string(::getpid()));
  void SetUp() override {
    qm::CreateDefaultSettings();
    doc_ = pm::NewDocument("sheet", 600, 1400);
    layer_ = doc_->GetActiveLayer();
    fs::create_directories(dir);
    int i = 0;
    for (const Sample& s : kSamples) {
      const UIDRef group = qm::DrawSymbol(UIDRef::gNull, 150 + 300 * (i % 2), 50 + 105 * (i / 2), s.data, nullptr,
                                          s.type, 0, qmtest::DefaultParams(s.type));
      EXPECT_FALSE(group.IsNull()) << s.type;
      ++i;
    }
  }
  void TearDown() override {
    fs::remove_all(dir);
    qmtest::DocumentTest::TearDown();
  }
  std::string Write(const char* name, double dpi = 72) {
    const std::string path = (dir / name).string();
    pm::RenderOptions options;
    options.dpi = dpi;
    options.antialias = false;
    std::string error;
    EXPECT_TRUE(pm::WriteDocument(doc_, path, options, &error)) << error;
    return path;
  }
};

TEST_F(PdfSheetTest, InkIsBlackOnly) {
  for (const char* name : {"sheet.pdf", "sheet.eps"}) {
    SCOPED_TRACE(name);
    const std::string path = Write(name);
    // One line per page: C M Y K coverage.
    std::istringstream in(qmtest::ShellOutput("gs -q -dNOPAUSE -dBATCH -dEPSCrop -sDEVICE=inkcov -o - " + path + " 2>&1"));
    double c = -1, m = -1, y = -1, k = -1;
    in >> c >> m >> y >> k;
    EXPECT_EQ(c, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(y, 0);
    EXPECT_GT(k, 0.01);
  }
}

TEST_F(PdfSheetTest, PassesQpdfAndEmbedsEverySubsetFontWithItsUnicodeMap) {
  const std::string path = Write("sheet.pdf");
  const std::string check = qmtest::ShellOutput("qpdf --check " + path + " 2>&1; echo status $?");
  EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
  EXPECT_NE(check.find("status 0"), std::string::npos) << check;
  EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;

  std::istringstream fonts(qmtest::ShellOutput("pdffonts " + path + " 2>&1"));
  std::string line;
  std::getline(fonts, line);
  std::getline(fonts, line);  // the header and its rule
  int count = 0;
  bool ocrb_as_cff = false;
  while (std::getline(fonts, line)) {
    ++count;
    std::istringstream row(line);
    std::vector<std::string> cells;
    for (std::string cell; row >> cell;) cells.push_back(cell);
    ASSERT_GE(cells.size(), 6u) << line;
    const size_t n = cells.size();  // ... emb sub uni object ID
    EXPECT_EQ(cells[n - 5], "yes") << line;
    EXPECT_EQ(cells[n - 4], "yes") << line;
    EXPECT_EQ(cells[n - 3], "yes") << line;
    EXPECT_EQ(cells[0].substr(6, 1), "+") << line;
    if (line.find("OCRB") != std::string::npos && line.find("Type 0C") != std::string::npos) ocrb_as_cff = true;
  }
  EXPECT_GE(count, 1);
  EXPECT_TRUE(ocrb_as_cff);
  // MediaBox and TrimBox both the page.
  const std::string boxes = qmtest::ShellOutput("pdfinfo -box " + path + " 2>&1");
  for (const char* box : {"MediaBox:", "TrimBox:"}) {
    const size_t at = boxes.find(box);
    ASSERT_NE(at, std::string::npos) << boxes;
    std::istringstream row(boxes.substr(at + std::strlen(box)));
    double x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    row >> x0 >> y0 >> x1 >> y1;
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(x1, 600);
    EXPECT_EQ(y1, 1400);
  }
}

TEST_F(PdfSheetTest, HumanReadableLinesAreText) {
  const std::string text = qmtest::ShellOutput("pdftotext " + Write("sheet.pdf") + " - 2>&1");
  for (const char* line : {"4 901234 567894", "9784101010014", "(01)04912345123459(3103)001750"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// poppler at 300 dpi without anti-aliasing and the PNG renderer agree on all but 0.5 % of the pixels.
TEST_F(PdfSheetTest, PopplerPixelsMatchThePngRenderer) {
  const std::string pdf = Write("sheet.pdf"), png = Write("sheet.png", 300);
  const std::string pgm = qmtest::ShellOutput("pdftoppm -gray -r 300 -aa no -aaVector no " + pdf + " 2>/dev/null");
  std::istringstream in(pgm);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  ASSERT_EQ(magic, "P5");
  std::string pixels(size_t(w) * h, '\0');
  in.read(pixels.data(), std::streamsize(pixels.size()));

  cairo_surface_t* ours = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(ours), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(ours), w);
  ASSERT_EQ(cairo_image_surface_get_height(ours), h);
  const unsigned char* data = cairo_image_surface_get_data(ours);
  const int stride = cairo_image_surface_get_stride(ours);
  long differing = 0, dark = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool a = data[size_t(y) * stride + 4 * x + 1] < 128;
      const bool b = uint8_t(pixels[size_t(y) * w + x]) < 128;
      differing += a != b;
      dark += a;
    }
  cairo_surface_destroy(ours);
  EXPECT_GT(dark, long(w) * h / 50);  // the sheet is drawn at all
  EXPECT_LE(double(differing), 0.005 * double(w) * h) << differing << " of " << long(w) * h;
}

}  // namespace
