// pagehost Quillmark create and check end to end: the built pagehost loads the Quillmark plug-in,
// draws one symbol through its utility interface, and independent readers decode the PNG it
// writes; the PDF keeps the human-readable line as text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/linear/layout/utils_agreement_cases.h"
#include "tests/support/png_file.h"
#include "tests/support/decode.h"
#include "tests/support/grey_image.h"
#include "tests/support/pagehost_run.h"

namespace {

namespace fs = std::filesystem;

using Result = qmtest::PagehostResult;

class QuillmarkCommand : public qmtest::PagehostTest {};

// GS1 element strings with their FNC1 separators (GS) and any brackets dropped.
std::string ElementString(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '(' && c != ')' && c != '\x1d') out += c;
  return out;
}

struct ReadCase {
  const char* args;         // options after "Quillmark create"
  const char* zxing_format;  // zxing format list
  const char* zxing;        // what zxing reports, or nullptr where zxing-cpp 1.4 does not read it
  const char* zbar;         // what zbar reports, or nullptr
};

// Real data of every type that a reader here decodes: GS1 and JAN sample numbers, ITF-14 in its
// bearer box, a medical GS1-128 and DataBar element strings. GS1 data compare as element strings;
// zxing reports a DataBar GTIN without its identifier.
const ReadCase kReadCases[] = {
    {"--type 0 --data 490123456789", "EAN-13", "4901234567894", "4901234567894"},
    {"--type 0 --data 4901234567894 --check-digit 0 --module-size 0.8", "EAN-13", "4901234567894", "4901234567894"},
    {"--type 1 --data 4901234", "EAN-8", "49012347", "49012347"},
    {"--type 3 --data 03600029145", "UPC-A", "036000291452", "036000291452"},
    {"--type 4 --data 04210000526", "UPC-E", "04252614", "04252614"},
    {"--type 10 --data 1234567895 --check-digit 0", "ITF", "1234567895", "1234567895"},
    {"--type 12 --data 1490123456789", "ITF", "14901234567891", "14901234567891"},
    {"--type 13 --data a40156b --check-digit 0", "Codabar", "A40156B", "A40156B"},
    {"--type 14 --data QUILL-39 --check-digit 0", "Code39", "QUILL-39", "QUILL-39"},
    {"--type 16 --data 'CODE 93' --module-size 0.5mm", "Code93", "CODE 93", "CODE 93"},
    {"--type 17 --data 'Quillmark 128' --module-size 0.5mm", "Code128", "Quillmark 128", "Quillmark 128"},
    {"--type 18 --data '(01)14512345678903(17)081001(10)LOT42' --module-size 0.4mm", "Code128",
     "01145123456789031708100110LOT42", "01145123456789031708100110LOT42"},
    {"--type 20 --data '(01)04912345123459' --module-size 0.72pt", "DataBar", "04912345123459", "0104912345123459"},
    {"--type 23 --data '(01)14512345678903' --module-size 0.72pt", "DataBar", "14512345678903", "0114512345678903"},
    {"--type 22 --data '(01)94512345678909(3103)000100' --module-size 0.72pt", "DataBarExpanded",
     "01945123456789093103000100", "01945123456789093103000100"},
    {"--type 24 --data '(01)04912345123459' --module-size 0.72pt", "DataBar", "04912345123459", "0104912345123459"},
    {"--type 25 --data '(01)14512345678903' --module-size 0.72pt", "DataBar", "14512345678903", "0114512345678903"},
    {"--type 22 --data '(01)94512345678909(3103)000100(11)081001' --segment-width 2 --module-size 0.72pt",
     "DataBarExpanded", "0194512345678909310300010011081001", "0194512345678909310300010011081001"},
    // A magazine code: the JAN-13 with its five-digit add-on.
    {"--type 2 --data '4910203110634\\t12345'", "EAN-13", "4910203110634 12345", "491020311063412345"},
};

TEST_F(QuillmarkCommand, CreatedSymbolsDecodeToTheirData) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.args);
    const Result r = Run("--page 200x60 --dpi 400 --no-antialias --out " + P("s.png") + " Quillmark create " + c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const qmtest::GreyImage image = qmtest::ReadPng(P("s.png"));
    ASSERT_GT(image.width, 0);
    if (c.zxing != nullptr) {
      const qmtest::Decoded z = qmtest::DecodeZxing(image, c.zxing_format);
      EXPECT_TRUE(z.ok);
      EXPECT_EQ(ElementString(z.text), c.zxing) << z.format;
      if (std::string(c.args).rfind("--type 18 ", 0) == 0) {
        EXPECT_EQ(z.symbology_id, "]C1");
      }
    }
    if (c.zbar != nullptr) {
      const qmtest::Decoded b = qmtest::DecodeZbar(image);
      EXPECT_TRUE(b.ok);
      EXPECT_EQ(ElementString(b.text), c.zbar) << b.format;
    }
  }
}

TEST_F(QuillmarkCommand, BookCodeRowsBothDecode) {
  const Result r = Run("--page 100x80 --dpi 400 --no-antialias --out " + P("b.png") +
                       " Quillmark create --type 2 --data '978410109205\\t192019500500'");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> rows;
  for (const qmtest::Decoded& d : qmtest::DecodeZxingAll(qmtest::ReadPng(P("b.png")), "EAN-13")) rows.push_back(d.text);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"1920195005002", "9784101092058"}));
}

TEST_F(QuillmarkCommand, PdfHoldsTheHumanReadableTextUnlessOutlined) {
  // サンプル: the option text arrives as code page 932 and is set in the second font.
  const std::string japanese = "\xE3\x82\xB5\xE3\x83\xB3\xE3\x83\x97\xE3\x83\xAB";
  Result r = Run("--page 160x60 --out " + P("t.pdf") + " Quillmark create --type 0 --data 490123456789 --option " +
                 japanese);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = qmtest::WithoutSpace(qmtest::PdfText(P("t.pdf")));
  EXPECT_NE(text.find("4901234567894"), std::string::npos) << text;
  EXPECT_NE(text.find(japanese), std::string::npos) << text;

  r = Run("--page 160x60 --out " + P("o.pdf") + " Quillmark create --type 14 --data QUILL --text-outline 1");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(qmtest::WithoutSpace(qmtest::PdfText(P("o.pdf"))), "");
  r = Run("--page 160x60 --out " + P("o.pdf") + " Quillmark create --type 14 --data QUILL --text-outline 0");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(qmtest::WithoutSpace(qmtest::PdfText(P("o.pdf"))).find("QUILL"), std::string::npos);
}

TEST_F(QuillmarkCommand, CheckPrintsTheCodeAndTheSizeInPoints) {
  Result r = Run("Quillmark check --type 1 --data 123456789");
  ASSERT_EQ(r.status, 0) << r.err;
  int code = 0;
  double w = 0, h = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "%d %lf %lf", &code, &w, &h), 3) << r.out;
  EXPECT_EQ(code, 1001);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);

  // Margins are given left, top, right, bottom: 10 points on either side is 10 - 7 modules more.
  r = Run("Quillmark check --type 0 --data 490123456789");
  double w0 = 0, h0 = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "%d %lf %lf", &code, &w0, &h0), 3) << r.out;
  EXPECT_EQ(code, 0);
  r = Run("Quillmark check --type 0 --data 490123456789 --white-margins 10,0,10,0pt");
  ASSERT_EQ(std::sscanf(r.out.c_str(), "%d %lf %lf", &code, &w, &h), 3) << r.out;
  EXPECT_NEAR(w - w0, 2 * (10 - 7 * 0.9354279), 1e-3);
  EXPECT_NEAR(h, h0, 1e-3);

  // Setters run in the order given: the later type decides the nominal module.
  r = Run("Quillmark check --type 5 --data 12345 --type 99");
  EXPECT_EQ(r.out.substr(0, 3), "-1 ");
}

TEST_F(QuillmarkCommand, BadArgumentsAreOneLineErrorsWithNothingWritten) {
  const struct {
    const char* args;
    const char* message;  // part of the message
  } cases[] = {
      {"Quillmark", "create or check"},
      {"Quillmark draw --type 0", "create or check"},
      {"Quillmark create --type", "--type needs a value"},
      {"Quillmark create --type 1.5", "whole number"},
      {"Quillmark create --type 0 --frobnicate 1", "unknown option '--frobnicate'"},
      {"Quillmark create --bar-height 3furlong", "--bar-height '3furlong'"},
      {"Quillmark create --module-size mm", "--module-size 'mm'"},
      {"Quillmark create --white-margins 1,2,3", "--white-margins '1,2,3'"},
      {"Quillmark create --quiet-zones 1mm,2,3,4", "--quiet-zones '1mm,2,3,4'"},
      {"Quillmark create --show-text 2", "0 or 1"},
      {"Quillmark create --bar-width-adjust 5pt", "--bar-width-adjust '5pt'"},
      {"Quillmark create --width-ratio1 wide", "a number"},
      {"Quillmark create --at 10", "X,Y"},
      {"Quillmark create --scale 0", "--scale '0'"},
      {"Quillmark create --scale nan", "--scale 'nan'"},
      {"Quillmark create --type 0 --data 49\xC3\xA9", "'\xC3\xA9' (U+00E9) has no code-page 932 form"},
      {"Quillmark check --option \xF0\x9F\x98\x80", "(U+1F600) has no code-page 932 form"},
      // What check rejects is not drawn: the encoder would cut, pad or skip it into other data.
      {"Quillmark create --type 1 --data 123456789", "(check: 1001)"},
      {"Quillmark create --type 0 --data 49012345678X", "(check: 1002)"},
      {"Quillmark create --type 0 --data ''", "(check: 1001)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove(P("x.png"));
    const Result r = Run("--out " + P("x.png") + " " + c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("pagehost: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(P("x.png")));
  }
  // Nothing to draw is a failed command, and nothing is written either.
  const Result r = Run("--out " + P("x.png") + " Quillmark create --type 0 --data 490123456789 --bar-width-adjust -0.5mm");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_FALSE(fs::exists(P("x.png")));
}

TEST_F(QuillmarkCommand, DataTextsKeepTheirBackslashesAndReachThePlugInAsCodePage932) {
  // A book code's rows are joined by backslash-t as typed; a data text of 256 bytes is refused.
  Result r = Run("Quillmark check --type 2 --data '978410109205\\t192019500500'");
  EXPECT_EQ(r.out.substr(0, 2), "0 ") << r.out << r.err;
  r = Run("Quillmark check --type 17 --data " + std::string(256, 'A'));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("at most 255"), std::string::npos) << r.err;
  r = Run("Quillmark check --type 17 --data " + std::string(255, 'A'));
  EXPECT_EQ(r.out.substr(0, 2), "0 ") << r.out << r.err;
  // A double-byte character is two bytes of code page 932: Code 128 takes only 0x01..0x7F.
  r = Run("Quillmark check --type 17 --data A\xE3\x82\xB5");
  EXPECT_EQ(r.out.substr(0, 5), "1002 ") << r.out << r.err;
}

// The bounds of the dark pixels: left, top, right, bottom (exclusive).
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Ink DarkBounds(const qmtest::GreyImage& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y) < 128) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  return ink;
}

TEST_F(QuillmarkCommand, SymbolSitsOnThePageCentreOrOnAtAndScalesAboutIt) {
  // Code 39 without text: its bars lie centred in the box. 288 dpi: four pixels per point.
  const std::string base = "--page 100x60 --dpi 288 --no-antialias --out " + P("c.png") +
                           " Quillmark create --type 14 --data QUILL --show-text 0 --module-size 0.3mm";
  const double px = 4, page_w = 100 / 25.4 * 72 * px, page_h = 60 / 25.4 * 72 * px;
  Result r = Run(base);
  ASSERT_EQ(r.status, 0) << r.err;
  const Ink full = DarkBounds(qmtest::ReadPng(P("c.png")));
  EXPECT_NEAR((full.left + full.right) / 2.0, page_w / 2, 2);
  EXPECT_NEAR((full.top + full.bottom) / 2.0, page_h / 2, 2);

  r = Run(base + " --at 100,50 --scale 0.5");
  ASSERT_EQ(r.status, 0) << r.err;
  const Ink half = DarkBounds(qmtest::ReadPng(P("c.png")));
  EXPECT_NEAR((half.left + half.right) / 2.0, 100 * px, 2);
  EXPECT_NEAR((half.top + half.bottom) / 2.0, 50 * px, 2);
  EXPECT_NEAR(half.right - half.left, (full.right - full.left) / 2.0, 2);
  EXPECT_NEAR(half.bottom - half.top, (full.bottom - full.top) / 2.0, 2);
}

// The same cases as commands: check prints a code and a usable size, and create succeeds exactly
// when check measured a symbol.
TEST_F(QuillmarkCommand, CheckAndCreateAgreeAsCommands) {
  const fs::path prefs = dir_ / "Documents" / "Adobe" / "Indesign" / "Prefs";
  for (const qmtest::AgreementCase& c : qmtest::AgreementCases()) {
    if (c.args == nullptr) continue;
    SCOPED_TRACE(std::string(c.why) + ": " + c.args);
    fs::remove_all(prefs);
    if (c.prefs[0] != 0) {
      fs::create_directories(prefs);
      std::ofstream(prefs / "Quillmark.ini", std::ios::binary) << c.prefs;
    }
    Result r = Run(std::string("Quillmark check ") + c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    int code = 0;
    double w = 0, h = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "%d %lf %lf", &code, &w, &h), 3) << r.out;
    EXPECT_EQ(code, c.code);
    EXPECT_TRUE(std::isfinite(w) && std::isfinite(h)) << r.out;
    EXPECT_EQ(w > 0 && h > 0, c.drawn) << r.out;
    if (!c.drawn) {
      EXPECT_EQ(r.out.substr(r.out.find(' ')), " 0 0\n");
    }
    fs::remove(P("a.png"));
    // create refuses what check rejects (exit 2) and fails when there is nothing to draw (exit 1).
    const bool refused = c.code == 1001 || c.code == 1002 || c.code == 1003;
    r = Run("--out " + P("a.png") + " Quillmark create " + c.args);
    EXPECT_EQ(r.status, refused ? 2 : c.drawn ? 0 : 1) << r.err;
    EXPECT_EQ(fs::exists(P("a.png")), c.drawn && !refused);
  }
}

}  // namespace
