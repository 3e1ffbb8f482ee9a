// Output meant to be placed in a page-layout program, through the built pagehost and plug-ins:
// pages fitted to the symbol.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pagehost_run.h"

namespace {

using Result = qmtest::PagehostResult;

constexpr double kPointsPerMm = 72 / 25.4;

class PlacedOutput : public qmtest::PagehostTest {
 protected:
  // pdfinfo's "Page size: W x H pts".
  static void PageSize(const std::string& pdf, double* w, double* h) {
    const std::string info = qmtest::ShellOutput("pdfinfo " + pdf + " 2>/dev/null");
    const size_t at = info.find("Page size:");
    *w = *h = 0;
    if (at != std::string::npos) std::sscanf(info.c_str() + at, "Page size: %lf x %lf", w, h);
  }
};

// --page fit: the page is the symbol's box. EAN-13 at size 1.0 is 113 modules of 0.33 mm (ISO/IEC
// 15420: 95 modules and quiet zones of 11 and 7), 37.29 mm; a QR symbol of version 3 (29 modules:
// 28 bytes in byte mode need more than version 2-M's 26) with 0.5 mm cells and the 4-module quiet
// zone of ISO/IEC 18004 is 37 cells, 18.5 mm square. Every format has the same page.
TEST_F(PlacedOutput, PageFitIsTheSymbolsBox) {
  struct Case {
    const char* name;
    std::string command;
    double width_mm;
    double height_mm;  // 0: not fixed by the standard (the human-readable line's height)
  } cases[] = {
      {"ean13", "Quillmark create --type 0 --data 490123456789", 113 * 0.33, 0},
      {"qr", "Moirette-LT create --level M --cell-size 0.5 --data https://example.com/moirette", 37 * 0.5, 37 * 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = P(c.name);
    const Result r = Run("--page fit --dpi 300 --out " + base + ".pdf --out " + base + ".svg --out " + base +
                         ".eps --out " + base + ".png " + c.command);
    ASSERT_EQ(r.status, 0) << r.err;
    double w = 0, h = 0;
    PageSize(base + ".pdf", &w, &h);
    EXPECT_NEAR(w, c.width_mm * kPointsPerMm, 0.002);
    if (c.height_mm > 0) {
      EXPECT_NEAR(h, c.height_mm * kPointsPerMm, 0.002);
    }
    EXPECT_NE(qmtest::ShellOutput("qpdf --check " + base + ".pdf 2>&1").find("No syntax or stream encoding errors"), std::string::npos);
    // SVG and EPS: the same page.
    std::ifstream svg(base + ".svg");
    std::string all((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    double sw = 0, sh = 0;
    const size_t at = all.find("<svg ");
    ASSERT_NE(at, std::string::npos);
    std::sscanf(all.c_str() + all.find("width=\"", at), "width=\"%lfpt\" height=\"%lfpt\"", &sw, &sh);
    EXPECT_NEAR(sw, w, 0.001);
    EXPECT_NEAR(sh, h, 0.001);
    const std::string eps = qmtest::ShellOutput("grep -a '^%%HiResBoundingBox:' " + base + ".eps");
    double ex = -1, ey = -1, ew = 0, eh = 0;
    std::sscanf(eps.c_str(), "%%%%HiResBoundingBox: %lf %lf %lf %lf", &ex, &ey, &ew, &eh);
    EXPECT_EQ(ex, 0);
    EXPECT_EQ(ey, 0);
    EXPECT_NEAR(ew, w, 0.001);
    EXPECT_NEAR(eh, h, 0.001);
    // PNG: the page at 300 dpi, the pixels rounded up.
    const std::string png = qmtest::ShellOutput("file -b " + base + ".png");
    EXPECT_NE(png.find(std::to_string(int(std::ceil(w / 72 * 300 - 1e-9))) + " x " +
                       std::to_string(int(std::ceil(h / 72 * 300 - 1e-9)))),
              std::string::npos)
        << png;
    // ghostscript draws it.
    EXPECT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + base + ".pdf >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=nullpage " + base +
                           ".eps >/dev/null 2>&1")
                              .c_str()),
              0);
  }
}

// SVG: a printed line is one <text>, however many frames it was set in (JAN-13 sets its digits one
// by one), with the glyph positions inside it; every font-family is a list ending in a generic
// family. With --svg-text outlines there is no text, only paths.
TEST_F(PlacedOutput, SvgTextIsOneElementPerLineWithFontFallbacks) {
  const std::string svg = P("jan.svg"), outlined = P("jan-outlined.svg");
  const std::string command = " Quillmark create --type 0 --data 490123456789 --option 'JAN 12'";
  ASSERT_EQ(Run("--page fit --out " + svg + command).status, 0);
  ASSERT_EQ(Run("--page fit --svg-text outlines --out " + outlined + command).status, 0);
  // Per <text>: its characters, the number of x positions, and each font-family list in it.
  const std::string list = R"(
import sys, xml.etree.ElementTree as E
n = '{http://www.w3.org/2000/svg}'
r = E.parse(sys.argv[1]).getroot()
for t in r.iter(n + 'text'):
    parts = [t] + list(t.iter(n + 'tspan'))
    xs = sum(len(p.get('x', '').split()) for p in parts)
    families = [p.get('font-family') for p in parts if p.get('font-family')]
    print(''.join(t.itertext()) + '|' + str(xs) + '|' + '|'.join(families))
print('paths', len(r.findall('.//' + n + 'path')))
)";
  std::ofstream(P("list.py")) << list;
  const std::string texts = qmtest::ShellOutput("python3 " + P("list.py") + " " + svg);
  std::istringstream lines(texts);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 3u) << texts;
  const std::string ocrb = "'OCR B', OCRB, 'OCR-B', 'OCR B Std', 'OCR-B 10 BT', 'OCR B MT', monospace";
  EXPECT_EQ(rows[0], "4 901234 567894|15|" + ocrb) << texts;  // the digits in their groups
  // The option line, set a character at a time without a frame for the space: the space is put back.
  EXPECT_EQ(rows[1].rfind("JAN 12|6|", 0), 0u) << texts;
  for (const std::string& row : {rows[0], rows[1]}) {
    const std::string family = row.substr(row.rfind('|') + 1);
    EXPECT_TRUE(family.ends_with(", monospace") || family.ends_with(", sans-serif") || family.ends_with(", serif"))
        << family;
    EXPECT_NE(family.find(','), std::string::npos) << family;
  }
  const std::string with_outlines = qmtest::ShellOutput("python3 " + P("list.py") + " " + outlined);
  EXPECT_EQ(with_outlines.rfind("paths ", 0), 0u) << with_outlines;  // no <text> at all
  EXPECT_GT(std::stoi(with_outlines.substr(6)), std::stoi(rows[2].substr(6)));
}

// --pdfx: the keys of PDF/X-4 read back with qpdf: version 1.6, the trailer's /ID, /Info with
// /Trapped /False and its dates, the XMP packet naming PDF/X-4 (well-formed XML, the same dates),
// the output intent with an embedded CMYK profile, TrimBox and BleedBox; qpdf --check is clean and
// ghostscript draws the page.
TEST_F(PlacedOutput, PdfxFileCarriesThePdfx4Keys) {
  const std::string pdf = P("x4.pdf"), plain = P("plain.pdf");
  ASSERT_EQ(Run("--pdfx --page fit --out " + pdf + " Quillmark create --type 0 --data 490123456789", "SOURCE_DATE_EPOCH=1800000000").status, 0);
  ASSERT_EQ(Run("--page fit --out " + plain + " Quillmark create --type 0 --data 490123456789").status, 0);
  const std::string read = R"(
import json, re, subprocess, sys, xml.etree.ElementTree as E
path = sys.argv[1]
q = json.loads(subprocess.run(['qpdf', '--json', path], capture_output=True, text=True).stdout)['qpdf'][1]
obj = lambda ref: q['obj:' + ref]
def data(ref):
    return subprocess.run(['qpdf', '--show-object=' + ref.split()[0], '--filtered-stream-data', path],
                          capture_output=True).stdout
t = q['trailer']['value']
print('id', len(t.get('/ID', [])), len(set(t.get('/ID', []))), len(t['/ID'][0]) - 2 if '/ID' in t else 0)
info = obj(t['/Info'])['value'] if '/Info' in t else {}
print('trapped', info.get('/Trapped'))
print('created', info.get('/CreationDate'), info.get('/ModDate'))
root = obj(t['/Root'])['value']
meta = root.get('/Metadata')
if meta:
    m = obj(meta)['stream']['dict']
    print('metadata', m.get('/Type'), m.get('/Subtype'))
    x = E.fromstring(re.sub(rb'<\?xpacket[^>]*\?>', b'', data(meta)))
    ns = {'pdfxid': 'http://www.npes.org/pdfx/ns/id/', 'xmp': 'http://ns.adobe.com/xap/1.0/',
          'pdf': 'http://ns.adobe.com/pdf/1.3/'}
    print('xmp', x.findtext('.//pdfxid:GTS_PDFXVersion', namespaces=ns), x.findtext('.//xmp:CreateDate', namespaces=ns),
          x.findtext('.//pdf:Trapped', namespaces=ns))
for oi in root.get('/OutputIntents', []):
    icc = data(oi['/DestOutputProfile'])
    print('intent', oi['/S'], oi['/OutputConditionIdentifier'], oi['/OutputCondition'],
          obj(oi['/DestOutputProfile'])['stream']['dict'].get('/N'), icc[36:40].decode(), icc[16:20].decode())
for p in q.values():
    v = p.get('value', {})
    if isinstance(v, dict) and v.get('/Type') == '/Page':
        print('boxes', v['/MediaBox'] == v.get('/TrimBox') == v.get('/BleedBox'))
)";
  std::ofstream(P("read.py")) << read;
  const std::string keys = qmtest::ShellOutput("python3 " + P("read.py") + " " + pdf + " 2>&1");
  EXPECT_EQ(keys,
            "id 2 1 32\n"
            "trapped /False\n"
            "created u:D:20270115080000+00'00' u:D:20270115080000+00'00'\n"
            "metadata /Metadata /XML\n"
            "xmp PDF/X-4 2027-01-15T08:00:00+00:00 False\n"
            "intent /GTS_PDFX u:Custom u:Artifex CMYK SWOP Profile 4 acsp CMYK\n"
            "boxes True\n");
  EXPECT_EQ(qmtest::ShellOutput("head -c 8 " + pdf), "%PDF-1.6");
  EXPECT_NE(qmtest::ShellOutput("pdfinfo " + pdf).find("PDF/X-4"), std::string::npos);  // poppler's reading of the metadata
  EXPECT_NE(qmtest::ShellOutput("qpdf --check " + pdf + " 2>&1").find("No syntax or stream encoding errors"), std::string::npos);
  EXPECT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + pdf + " >/dev/null 2>&1").c_str()), 0);
  // Without --pdfx the file stays as it was: PDF 1.7, no output intent.
  const std::string plain_keys = qmtest::ShellOutput("python3 " + P("read.py") + " " + plain + " 2>&1");
  EXPECT_EQ(plain_keys.find("intent"), std::string::npos) << plain_keys;
  EXPECT_EQ(qmtest::ShellOutput("head -c 8 " + plain), "%PDF-1.7");
}

// An option line is set a character at a time with letter spacing: its text extracts as the words
// typed, not as letters with spaces between them; the human-readable line keeps its groups.
TEST_F(PlacedOutput, LetterSpacedTextExtractsAsItsWords) {
  const std::string pdf = P("spaced.pdf");
  ASSERT_EQ(Run("--page fit --out " + pdf + " Quillmark create --type 0 --data 490123456789 --option 'ケース入数 12'").status, 0);
  const std::string text = qmtest::ShellOutput("pdftotext " + pdf + " - 2>/dev/null");
  EXPECT_NE(text.find("ケース入数"), std::string::npos) << text;
  EXPECT_NE(text.find("4 901234 567894"), std::string::npos) << text;
  EXPECT_NE(qmtest::ShellOutput("qpdf --check " + pdf + " 2>&1").find("No syntax or stream encoding errors"), std::string::npos);
}

TEST_F(PlacedOutput, PageFitWithNothingPlacedIsAFailure) {
  const Result r = Run("--page fit --out " + P("empty.pdf") + " fonts");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--page fit"), std::string::npos) << r.err;
}

}  // namespace
