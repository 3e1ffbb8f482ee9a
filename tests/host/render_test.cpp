#include <cairo.h>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/sdk/host.h"
#include "host/sdk/render.h"
#include "tests/support/pagehost_run.h"

namespace {

namespace fs = std::filesystem;

// A page of 100 x 50 points: a black filled rectangle, a stroked one, a text frame in OCR-B and a
// text frame converted to outlines.
struct RenderFixture : ::testing::Test {
  IDocument* doc = pm::NewDocument("render", 100, 50);
  UIDRef layer = doc->GetActiveLayer();
  fs::path dir = fs::temp_directory_path() / ("qm_render_" + std::to_string(::getpid()));
  UIDRef filled, text, outlined;

  RenderFixture() {
    fs::create_directories(dir);
    filled = pm::NewRectangle(layer, PMRect(10, 10, 30, 20));
    pm::ApplyPaint(filled, 0, doc->GetNoneSwatch(), doc->GetBlackSwatch());
    const UIDRef stroked = pm::NewRectangle(layer, PMRect(40, 10, 60, 20));
    pm::ApplyPaint(stroked, 2, doc->GetBlackSwatch(), doc->GetNoneSwatch());
    text = Text("QM123", 10, 40);
    outlined = Text("OUT", 60, 40);
    pm::CreateOutlines(outlined);
  }
  ~RenderFixture() override {
    fs::remove_all(dir);
    pm::CloseAllDocuments();
  }
  UIDRef Text(const char* s, PMReal x, PMReal baseline) {
    const UIDRef f = pm::NewTextFrame(layer, PMPoint(x, baseline - 9), PMPoint(x + 30, baseline + 3));
    pm::InsertText(f, 0, WideString::FromUTF8(s));
    auto attrs = boost::make_shared<AttributeBossList>();
    attrs->ApplyText(kTextAttrFontFamilyBoss, "OCR B");
    attrs->ApplyText(kTextAttrFontStyleBoss, "Regular");
    attrs->ApplyReal(kTextAttrPointSizeBoss, 10);
    pm::ApplyTextAttributes(f, attrs);
    return f;
  }
  std::string Write(const char* name) {
    const std::string path = (dir / name).string();
    std::string error;
    pm::RenderOptions options;
    options.dpi = 144;
    options.antialias = false;
    EXPECT_TRUE(pm::WriteDocument(doc, path, options, &error)) << error;
    return path;
  }
};

int Dark(const std::vector<uint8_t>& px, int width, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += px[size_t(y) * width + x] < 128;
  return n;
}

TEST_F(RenderFixture, PngHasDarkPixelsExactlyWhereTheRectangleIs) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(Write("page.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  EXPECT_EQ(w, 200);  // 100 points at 144 dpi
  EXPECT_EQ(h, 100);
  std::vector<uint8_t> grey(size_t(w) * h);
  const unsigned char* data = cairo_image_surface_get_data(png);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      grey[size_t(y) * w + x] = data[size_t(y) * cairo_image_surface_get_stride(png) + 4 * x + 1];
  cairo_surface_destroy(png);
  EXPECT_EQ(Dark(grey, w, 20, 20, 60, 40), 40 * 20);  // the filled rectangle, 2 px per point
  EXPECT_EQ(Dark(grey, w, 0, 0, 76, 19), 0);         // nothing above it
  EXPECT_EQ(Dark(grey, w, 18, 20, 20, 40), 0);        // nor left of it
  EXPECT_GT(Dark(grey, w, 20, 60, 80, 84), 50);       // the text frame's characters
  EXPECT_GT(Dark(grey, w, 120, 60, 170, 84), 50);     // the outlined characters
}

// A PNG is grey (colour type 0), one bit a pixel without anti-aliasing (every pixel black or white)
// and eight with it (the text's edges), and carries its resolution in pixels per metre.
TEST_F(RenderFixture, PngIsGreyWithItsResolution) {
  struct Case {
    bool antialias;
    const char* kind;  // as file(1) describes the image
  } cases[] = {{false, "1-bit grayscale"}, {true, "8-bit grayscale"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string path = (dir / "res.png").string();
    pm::RenderOptions options;
    options.dpi = 600;
    options.antialias = c.antialias;
    std::string error;
    ASSERT_TRUE(pm::WriteDocument(doc, path, options, &error)) << error;
    EXPECT_NE(qmtest::ShellOutput("file -b " + path).find("PNG image data, 834 x 417, " + std::string(c.kind)), std::string::npos)
        << qmtest::ShellOutput("file -b " + path);
    // pHYs: 600 dpi is 23622 pixels per metre (600 / 0.0254), unit 1.
    const std::string phys = qmtest::ShellOutput(
        "python3 -c \"import sys,struct; d=open(sys.argv[1],'rb').read(); i=d.find(b'pHYs');"
        " print(*struct.unpack('>IIB', d[i+4:i+13]))\" " + path);
    EXPECT_EQ(phys, "23622 23622 1\n");
  }
}

TEST_F(RenderFixture, RasterOfOneItemCoversItsBoundsPlusTheMargin) {
  const pm::GreyRaster r = [&] {
    pm::RenderOptions o;
    o.item = filled;
    o.margin = 5;
    o.antialias = false;
    return pm::RenderGrey(doc, o, 2);
  }();
  ASSERT_EQ(r.width, 60);
  ASSERT_EQ(r.height, 40);
  EXPECT_EQ(Dark(r.pixels, r.width, 10, 10, 50, 30), 40 * 20);
  EXPECT_EQ(Dark(r.pixels, r.width, 0, 0, 60, 10), 0);
}

TEST_F(RenderFixture, AntialiasedRasterLeavesNoSeamBetweenTouchingRectangles) {
  // Two black rectangles that meet at a fractional pixel edge, as neighbouring QR modules do.
  UIDList pair(doc->GetDataBase());
  for (PMReal left : {70.3, 71.55}) {
    const UIDRef r = pm::NewRectangle(layer, PMRect(left, 30.3, left + 1.25, 31.55));
    pm::ApplyPaint(r, 0, doc->GetNoneSwatch(), doc->GetBlackSwatch());
    pair.Append(r);
  }
  pm::RenderOptions o;
  o.item = pm::Group(pair);
  o.antialias = true;
  const pm::GreyRaster r = pm::RenderGrey(doc, o, 3);
  const int y = r.height / 2;
  for (int x = 1; x + 1 < r.width; ++x) EXPECT_EQ(r.pixels[size_t(y) * r.width + x], 0) << x;
}

TEST_F(RenderFixture, SvgParsesAndHoldsTheItems) {
  const std::string path = Write("page.svg");
  const std::string counts = qmtest::ShellOutput(
      "python3 -c \"import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); n='{http://www.w3.org/2000/svg}';"
      " print(r.get('width'), r.get('height'), len(r.findall('.//'+n+'rect')), len(r.findall('.//'+n+'path')),"
      " ' '.join(t.text for t in r.iter(n+'text')))\" " + path);
  // The outlines of "OUT" are three paths; the text frame is one <text>.
  EXPECT_EQ(counts, "100pt 50pt 2 3 QM123\n");
  const std::string svg = pm::SvgDocument(doc, pm::RenderOptions());
  EXPECT_NE(svg.find("<rect x=\"10\" y=\"10\" width=\"20\" height=\"10\" fill=\"#000000\" fill-rule=\"evenodd\" stroke=\"none\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#000000\" stroke-width=\"2\""), std::string::npos);
  EXPECT_NE(svg.find("font-family=\"" + pm::SvgFontFamilies(GetFontMgr()->QueryFont("OCRBBU")) + "\" font-size=\"10\""),
            std::string::npos)
      << svg;
  EXPECT_EQ(pm::SvgFontFamilies(GetFontMgr()->QueryFont("OCRBBU")).rfind("'OCR B', ", 0), 0u);
}

TEST_F(RenderFixture, SvgWritesOneGroupPerGroup) {
  UIDList two(doc->GetDataBase());
  two.Append(pm::NewRectangle(layer, PMRect(0, 0, 1, 1)));
  two.Append(pm::NewRectangle(layer, PMRect(2, 0, 3, 1)));
  UIDList outer(doc->GetDataBase());
  outer.Append(pm::Group(two));
  outer.Append(pm::NewRectangle(layer, PMRect(4, 0, 5, 1)));
  pm::Group(outer);
  pm::RenderOptions options;
  const std::string svg = pm::SvgDocument(doc, options);
  // Two groups make two <g>; the text frames of the fixture make none.
  size_t groups = 0;
  for (size_t at = svg.find("<g"); at != std::string::npos; at = svg.find("<g", at + 1)) ++groups;
  EXPECT_EQ(groups, 2u);
}

TEST_F(RenderFixture, PdfHoldsTheTextAsTextAndTheShapesWherePlaced) {
  const std::string path = Write("page.pdf");
  const std::string text = qmtest::ShellOutput("pdftotext -layout " + path + " - 2>/dev/null");
  EXPECT_NE(text.find("QM123"), std::string::npos) << text;
  EXPECT_EQ(text.find("OUT"), std::string::npos) << "outlines are shapes, not text";
  const std::string fonts = qmtest::ShellOutput("pdffonts " + path + " 2>/dev/null");
  EXPECT_NE(fonts.find(" yes "), std::string::npos) << fonts;  // embedded

  // Rendered back at 144 dpi, the filled rectangle is where it was placed.
  const std::string pgm = qmtest::ShellOutput("pdftoppm -gray -r 144 -aa no -aaVector no " + path + " 2>/dev/null");
  std::istringstream in(pgm);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  ASSERT_EQ(magic, "P5");
  ASSERT_EQ(w, 200);
  ASSERT_EQ(h, 100);
  std::vector<uint8_t> px(size_t(w) * h);
  in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
  EXPECT_GE(Dark(px, w, 21, 21, 59, 39), 38 * 18);
  EXPECT_EQ(Dark(px, w, 0, 0, 200, 18), 0);
}

// A page whose content runs to megabytes goes out in several content streams, which together still
// show every shape and the text set after them.
TEST_F(RenderFixture, LongContentIsSplitIntoStreamsThatShowEverything) {
  constexpr int kColumns = 200, kRows = 200;  // 40,000 rectangles, some 1.3 MB of content
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const PMReal x = 0.4987 * c, y = 0.1493 * r;
      pm::ApplyPaint(pm::NewRectangle(layer, PMRect(x, y, x + 0.1231, y + 0.0517)), 0, doc->GetNoneSwatch(),
                     doc->GetBlackSwatch());
    }
  CmdUtils::EndCommandSequence(sequence);
  Text("LAST", 60, 48);
  const std::string path = Write("long.pdf");
  EXPECT_NE(qmtest::ShellOutput("qpdf --check " + path + " 2>&1").find("No syntax or stream encoding errors"), std::string::npos);
  // qpdf lists a page's content streams one to a line, indented under "content:".
  const std::string pages = qmtest::ShellOutput("qpdf --show-pages " + path + " 2>/dev/null");
  std::istringstream lines(pages.substr(std::min(pages.size(), pages.find("content:"))));
  std::string line;
  int streams = 0;
  while (std::getline(lines, line)) streams += line.rfind("    ", 0) == 0 && line.ends_with(" 0 R");
  EXPECT_GE(streams, 2) << pages;
  const std::string text = qmtest::ShellOutput("pdftotext " + path + " - 2>/dev/null");
  EXPECT_NE(text.find("QM123"), std::string::npos) << text;
  EXPECT_NE(text.find("LAST"), std::string::npos) << text;
}

TEST_F(RenderFixture, OneItemIsWrittenOnAPageOfItsBounds) {
  pm::RenderOptions options;
  options.item = filled;
  options.margin = 1;
  const std::string path = (dir / "item.pdf").string();
  std::string error;
  ASSERT_TRUE(pm::WriteDocument(doc, path, options, &error)) << error;
  EXPECT_NE(qmtest::ShellOutput("pdfinfo " + path + " 2>/dev/null").find("22 x 12 pts"), std::string::npos);
  EXPECT_EQ(qmtest::ShellOutput("pdftotext " + path + " - 2>/dev/null").find("QM123"), std::string::npos);
}

TEST_F(RenderFixture, EpsIsOnePageWithABoundingBox) {
  std::ifstream in(Write("page.eps"));
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
  EXPECT_NE(all.find("%%BoundingBox:"), std::string::npos);
  EXPECT_NE(all.find("%%Pages: 1"), std::string::npos);
}

// A row of 0.5 mm modules from a fractional start, as QR modules lie on a page: in every vector
// format each module's right edge is exactly the next one's left edge, read as written (decimal
// numbers, summed in thousandths so that the check itself rounds nothing).
TEST_F(RenderFixture, NeighbouringRectanglesMeetExactlyInEveryVectorFormat) {
  constexpr int kModules = 40;
  const PMReal module = 0.5 * 72 / 25.4, x0 = 3.0 + 1.0 / 3, y0 = 1.0 + 2.0 / 7;
  UIDList row(doc->GetDataBase());
  for (int i = 0; i < kModules; ++i) {
    const UIDRef r = pm::NewRectangle(layer, PMRect(x0 + i * module, y0, x0 + (i + 1) * module, y0 + module));
    pm::ApplyPaint(r, 0, doc->GetNoneSwatch(), doc->GetBlackSwatch());
  }
  auto thousandths = [](const std::string& number) {
    const size_t dot = number.find('.');
    long long whole = std::stoll(number.substr(0, dot)) * 1000;
    if (dot != std::string::npos) {
      std::string frac = number.substr(dot + 1);
      frac.resize(3, '0');
      whole += std::stoll(frac);
    }
    return whole;
  };
  // Left and right edges of the rectangles of the row, in the order written.
  auto check = [&](const char* format, const std::vector<std::pair<long long, long long>>& edges) {
    SCOPED_TRACE(format);
    ASSERT_GE(edges.size(), size_t(kModules));
    const std::vector<std::pair<long long, long long>> last(edges.end() - kModules, edges.end());
    for (int i = 0; i + 1 < kModules; ++i) EXPECT_EQ(last[size_t(i)].second, last[size_t(i) + 1].first) << i;
  };
  {  // PDF: "x y w h re f", the right edge x + w
    const std::string content = qmtest::ShellOutput("qpdf --qdf --object-streams=disable " + Write("row.pdf") + " - 2>/dev/null");
    std::istringstream lines(content);
    std::vector<std::pair<long long, long long>> edges;
    for (std::string line; std::getline(lines, line);) {
      if (!line.ends_with(" re f")) continue;
      std::istringstream f(line);
      std::string x, y, w;
      f >> x >> y >> w;
      edges.emplace_back(thousandths(x), thousandths(x) + thousandths(w));
    }
    check("pdf", edges);
  }
  {  // EPS: "x0 y0 m x1 y1 l ... h", the corners as points
    std::ifstream in(Write("row.eps"));
    std::vector<std::pair<long long, long long>> edges;
    for (std::string line; std::getline(in, line);) {
      std::istringstream f(line);
      std::string x0s, y0s, m, x1s;
      if (!(f >> x0s >> y0s >> m >> x1s) || m != "m" || !line.ends_with(" h")) continue;
      edges.emplace_back(thousandths(x0s), thousandths(x1s));
    }
    check("eps", edges);
  }
  {  // SVG: <rect x= width=>
    const std::string svg = pm::SvgDocument(doc, pm::RenderOptions());
    std::vector<std::pair<long long, long long>> edges;
    for (size_t at = svg.find("<rect x=\""); at != std::string::npos; at = svg.find("<rect x=\"", at + 1)) {
      const std::string x = svg.substr(at + 9, svg.find('"', at + 9) - at - 9);
      const size_t w_at = svg.find("width=\"", at) + 7;
      const std::string w = svg.substr(w_at, svg.find('"', w_at) - w_at);
      edges.emplace_back(thousandths(x), thousandths(x) + thousandths(w));
    }
    check("svg", edges);
  }
}

// An EPS to place: its boxes are the page (whole points rounded out, and exact), every font is
// defined once under its face's PostScript name (a second subset of a face under the name and a
// number), and ghostscript draws the page where the PDF has it.
TEST_F(RenderFixture, EpsBoxesAreThePageAndFontsGoByTheirPostScriptNames) {
  IDocument* page = pm::NewDocument("eps", 141.732, 99.213);  // 50 x 35 mm
  const UIDRef bar = pm::NewRectangle(page->GetActiveLayer(), PMRect(20.5, 10.25, 30.75, 60.5));
  pm::ApplyPaint(bar, 0, page->GetNoneSwatch(), page->GetBlackSwatch());
  auto text = [&](const char* s, const char* family, PMReal baseline) {
    const UIDRef f = pm::NewTextFrame(page->GetActiveLayer(), PMPoint(40, baseline - 9), PMPoint(140, baseline + 3));
    pm::InsertText(f, 0, WideString::FromUTF8(s));
    auto attrs = boost::make_shared<AttributeBossList>();
    attrs->ApplyText(kTextAttrFontFamilyBoss, family);
    attrs->ApplyText(kTextAttrFontStyleBoss, "Regular");
    attrs->ApplyReal(kTextAttrPointSizeBoss, 8);
    pm::ApplyTextAttributes(f, attrs);
  };
  text("4901234", "OCR B", 40);
  text("ケース入数 12", "IPAGothic", 60);
  text("JAN 4901234567894", "IPAGothic", 80);
  const std::string eps = (dir / "placed.eps").string(), pdf = (dir / "placed.pdf").string();
  std::string error;
  ASSERT_TRUE(pm::WriteDocument(page, eps, pm::RenderOptions(), &error)) << error;
  ASSERT_TRUE(pm::WriteDocument(page, pdf, pm::RenderOptions(), &error)) << error;
  std::ifstream in(eps);
  std::vector<std::string> resources, defined;
  std::string line, all;
  while (std::getline(in, line)) {
    all += line + "\n";
    if (line.rfind("%%BeginResource: font ", 0) == 0) resources.push_back(line.substr(22));
    if (line.rfind("/FontName /", 0) == 0) defined.push_back(line.substr(11, line.size() - 15));
  }
  EXPECT_NE(all.find("\n%%BoundingBox: 0 0 142 100\n%%HiResBoundingBox: 0 0 141.732 99.213\n"), std::string::npos);
  EXPECT_NE(all.find("\n%%PageBoundingBox: 0 0 142 100\n"), std::string::npos);
  EXPECT_EQ(all.find("f-0-"), std::string::npos);
  EXPECT_EQ(resources, defined);
  std::vector<std::string> sorted = resources;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << all.substr(0, 600);
  ASSERT_FALSE(resources.empty());
  EXPECT_EQ(resources[0], "OCRB-Regular");
  for (size_t i = 1; i < resources.size(); ++i) EXPECT_EQ(resources[i].rfind("IPAGothic", 0), 0u) << resources[i];
  // ghostscript: the EPS at its box and the PDF draw the same dark pixels (the bar at 2 px a point).
  auto render = [&](const std::string& options, const std::string& path) {
    const std::string pgm = qmtest::ShellOutput("gs -q -dNOPAUSE -dBATCH -dSAFER " + options +
                                  " -sDEVICE=pgmraw -r144 -sOutputFile=- " + path + " 2>/dev/null");
    std::istringstream s(pgm);
    std::string magic;
    int w = 0, h = 0, max = 0;
    s >> magic >> std::ws;
    while (s.peek() == '#') s.ignore(1 << 20, '\n');  // ghostscript's comment
    s >> w >> h >> max;
    s.get();
    std::vector<uint8_t> px(size_t(std::max(0, w * h)));
    s.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
    EXPECT_EQ(w, 283) << path;  // ghostscript crops the EPS to its exact box, as the PDF's page
    EXPECT_EQ(h, 198) << path;
    return px;
  };
  const std::vector<uint8_t> from_eps = render("-dEPSCrop", eps), from_pdf = render("", pdf);
  ASSERT_EQ(from_eps.size(), 283u * 198u);
  ASSERT_EQ(from_eps.size(), from_pdf.size());
  EXPECT_EQ(Dark(from_eps, 283, 41, 21, 61, 121), 20 * 100);
  EXPECT_EQ(Dark(from_eps, 283, 41, 21, 61, 121), Dark(from_pdf, 283, 41, 21, 61, 121));
  int differing = 0;
  for (size_t i = 0; i < from_eps.size(); ++i) differing += (from_eps[i] < 128) != (from_pdf[i] < 128);
  EXPECT_LT(differing, 400);  // the glyphs' edges: the EPS has OCR B as a Type 1 font
}

TEST_F(RenderFixture, UnknownFormatIsRefused) {
  std::string error;
  EXPECT_FALSE(pm::WriteDocument(doc, (dir / "page.tiff").string(), pm::RenderOptions(), &error));
  EXPECT_NE(error.find("unknown output format"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "page.tiff"));
}

TEST(TextLayout, OutlinesLieWhereTheTextWasSet) {
  IDocument* doc = pm::NewDocument("outline", 100, 50);
  const UIDRef layer = doc->GetActiveLayer();
  const UIDRef frame = pm::NewTextFrame(layer, PMPoint(10, 10), PMPoint(90, 30));
  pm::InsertText(frame, 0, WideString(u"IIII"));
  auto attrs = boost::make_shared<AttributeBossList>();
  attrs->ApplyText(kTextAttrFontFamilyBoss, "OCR B");
  attrs->ApplyText(kTextAttrFontStyleBoss, "Regular");
  attrs->ApplyReal(kTextAttrPointSizeBoss, 10);
  attrs->ApplyInteger(kTextAttrAlignmentBoss, 2);  // right
  pm::ApplyTextAttributes(frame, attrs);
  const std::vector<pm::PlacedLine> lines = pm::LayoutFrameText(*pm::DataOf(frame));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0].left + lines[0].width, 90, 1e-9);
  IFontInstancePtr inst = GetFontMgr()->QueryFontInstance(GetFontMgr()->QueryFont("OCRBBU"), 10);
  EXPECT_NEAR(lines[0].baseline, 10 + inst->GetAscent(), 1e-9);

  const PMRect text_bounds(lines[0].left, lines[0].baseline - inst->GetAscent(), 90, lines[0].baseline);
  const int steps = doc->GetDataBase()->UndoStepCount();
  const UIDList outlines = pm::CreateOutlines(frame);
  ASSERT_EQ(outlines.Length(), 4);
  EXPECT_FALSE(frame.ExistsInDB());
  for (int i = 0; i < outlines.Length(); ++i) {
    const PMRect b = pm::BoundsInParent(outlines.GetRef(i));
    EXPECT_GE(b.left, text_bounds.left);
    EXPECT_LE(b.right, text_bounds.right);
    EXPECT_GE(b.top, text_bounds.top);
    EXPECT_LE(b.bottom, text_bounds.bottom + 0.01);
  }
  // One undo step brings the frame back.
  EXPECT_EQ(doc->GetDataBase()->UndoStepCount(), steps + 1);
  doc->GetDataBase()->Undo();
  EXPECT_TRUE(frame.ExistsInDB());
  EXPECT_FALSE(outlines.GetRef(0).ExistsInDB());
  pm::CloseAllDocuments();
}

}  // namespace
