// pagehost --verify and pagehost verify end to end: the built pagehost places symbols through the
// plug-ins and reads them back with its verification library; verify lists the symbols of a PDF.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pagehost_run.h"

namespace {

namespace fs = std::filesystem;

using Result = qmtest::PagehostResult;

class VerifyCommand : public qmtest::PagehostTest {};

// One symbol of each of the 26 types, placed and read back by --verify: every type the readers know
// is verified, the rest are reported as not verifiable (never as verified).
TEST_F(VerifyCommand, VerifyReadsBackOneSymbolOfEveryType) {
  struct Case {
    int type;
    const char* data;
    bool readable;
  } cases[] = {
      {0, "490123456789", true}, {1, "4901234", true}, {2, "978410101001\\\\t192019500500", true},
      {3, "01234567890", true}, {4, "01234500006", true}, {5, "12345", false},
      {6, "1234567890", false}, {7, "1234567890123456", false}, {8, "1234567890", false},
      {9, "1234567890", false}, {10, "1234567890123", true}, {11, "1234567890", false},
      {12, "1490123456789", true}, {13, "a1234567890b", true}, {14, "CODE39-12345", true},
      {15, "0123456789-", false}, {16, "'CODE93 TEST 12'", true}, {17, "Quillmark-1234567890", true},
      {18, "'(01)04912345123459(17)250101(10)ABC123'", true}, {19, "26300233-2-1", false},
      {20, "'(01)04912345123459'", true}, {21, "'(01)04912345123459'", false},
      {22, "'(01)04912345123459(3103)001750'", true}, {23, "'(01)04912345123459'", true},
      {24, "'(01)04912345123459'", true}, {25, "'(01)04912345123459'", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const Result r = Run("--page 300x80 --verify Quillmark create --type " + std::to_string(c.type) + " --data " + c.data);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind(c.readable ? "verified: " : "not verifiable: ", 0), 0u) << r.out;
  }
}

TEST_F(VerifyCommand, VerifyReportsADamagedSymbolWithStatusThree) {
  // Bars 0.3 mm wider than drawn to size: the spaces close up and nothing reads.
  Result r = Run("--page 60x40 --verify Quillmark create --type 0 --data 490123456789 --bar-width-adjust 0.3mm");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "MISMATCH: JAN-13 at 85.0,56.7 pt, data '490123456789', read nothing\n");
  EXPECT_NE(r.err.find("--verify: JAN-13 at 85.0,56.7 pt"), std::string::npos) << r.err;
  // Bars 60 % of a module wider: a reader takes it for another number.
  r = Run("--page 60x40 --verify Quillmark create --type 0 --data 490123456789 --bar-width-adjust 60%");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out.rfind("MISMATCH: JAN-13", 0), 0u) << r.out;
  r = Run("--page 60x50 --verify Moirette-LT create --data https://example.com/moirette");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("verified: QR Code", 0), 0u) << r.out;
}

// What --verify says of each symbol: its verdict and its data, in placing order.
std::vector<std::string> VerdictsAndData(const std::string& out) {
  std::vector<std::string> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    const size_t data = line.find(", data '");
    const size_t end = line.find('\'', data + 8);
    const size_t verdict = line.find(": ");
    if (data == std::string::npos || end == std::string::npos || verdict == std::string::npos) continue;
    found.push_back(line.substr(0, verdict) + " " + line.substr(data + 8, end - data - 8));
  }
  return found;
}

// Every command that places symbols is verified: the main dialogs, the serial batches of both
// plug-ins with each symbol's own counter, and the wizards' composed data (both rows of a book
// code, a magazine code's add-on, an ITF add-on, a frame option, a docomo address record with its
// line break).
TEST_F(VerifyCommand, VerifyReadsBackWhatEveryMenuActionPlaced) {
  struct Case {
    const char* args;
    std::vector<std::string> expected;
  } cases[] = {
      {"Quillmark main barcode_type=3 barcode_text=01234567890", {"verified 01234567890"}},
      {"Moirette-LT main barcode_text=MOIRETTE", {"verified MOIRETTE"}},
      {"Quillmark serial WIZ_QMK_CODE_TYPE=0 WIZ_QMK_START=490123400098 WIZ_QMK_COUNT=3 --then",
       {"verified 490123400098", "verified 490123400099", "verified 490123400100"}},
      {"Moirette-LT serial WIZ_QMK_START=QR-0098 WIZ_QMK_COUNT=3 WIZ_QMK_OPTION= --then",
       {"verified QR-0098", "verified QR-0099", "verified QR-0100"}},
      {"Quillmark serial WIZ_QMK_CODE_TYPE=15 WIZ_QMK_START=0123456789- WIZ_QMK_COUNT=2 --then",
       {"not verifiable 0123456789-", "not verifiable 0123456790-"}},
      {"Quillmark book --then", {"verified 978412345123\\t192101103000"}},
      {"Quillmark magazine WIZ_JAN_MAG_CD_TYPE=1 --then", {"verified 491021233123\\t02500"}},  // with its add-on
      {"Quillmark itf --then", {"verified 0450123412345\\t12345"}},                              // ITF-6 add-on
      {"Quillmark article WIZ_JAN_ART_BEARER_TYPE=2 --then", {"verified 450123412345:2"}},     // frame option
      {"Moirette-LT docomo-address WIZ_DOCOMO_ADDR_NAME1=山田 WIZ_DOCOMO_ADDR_NAME2=太郎 WIZ_DOCOMO_ADDR_TEL1='03 1234 5678' "
       "WIZ_DOCOMO_ADDR_NOTE='会議室\r\n内線12' --then",
       {"verified MECARD:N:山田,太郎;TEL:0312345678;NOTE:会議室\\r\\n内線12;;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove_all(dir_ / "Documents");
    fs::create_directories(dir_ / "Documents");
    const Result r = Run(std::string("--page 300x120 --verify ") + c.args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(VerdictsAndData(r.out), c.expected) << r.out;
  }
  // Both rows of the book code read back, each with its check digit.
  fs::remove_all(dir_ / "Documents");
  fs::create_directories(dir_ / "Documents");
  const Result book = Run("--page 160x100 --verify Quillmark book --then");
  EXPECT_NE(book.out.find("read '9784123451239\\t1921011030000'"), std::string::npos) << book.out;
}

// Reading the symbols back leaves the document as it was: the same batch writes the same files.
TEST_F(VerifyCommand, VerifiedBatchWritesTheSameDocument) {
  const std::string batch = " Quillmark serial WIZ_QMK_CODE_TYPE=0 WIZ_QMK_START=490123400001 WIZ_QMK_COUNT=4 --then";
  ASSERT_EQ(Run("--out " + P("plain.svg") + " --out " + P("plain.pdf") + batch).status, 0);
  fs::remove_all(dir_ / "Documents");
  fs::create_directories(dir_ / "Documents");
  ASSERT_EQ(Run("--verify --out " + P("verified.svg") + " --out " + P("verified.pdf") + batch).status, 0);
  EXPECT_EQ(qmtest::Slurp(P("verified.svg")), qmtest::Slurp(P("plain.svg")));
  EXPECT_EQ(qmtest::Slurp(P("verified.pdf")).size(), qmtest::Slurp(P("plain.pdf")).size());
}

TEST_F(VerifyCommand, PlainCreateLoadsNoReaderAndNoRasteriser) {
  const Result r = Run("--page 60x40 Quillmark create --type 0 --data 490123456789; LD_DEBUG=files " +
                          std::string(QM_TEST_BINARY_DIR) + "/bin/pagehost --plugins " + QM_PLUGIN_DIR +
                          " --documents " + (dir_ / "Documents").string() +
                          " --page 60x40 Quillmark create --type 0 --data 490123456789 2>&1 | grep -ci 'zxing\\|zbar\\|poppler'");
  EXPECT_EQ(r.out, "0\n");
}

// What verify lists of a PDF: per line page, centre, format and data.
struct Listed {
  int page;
  double x, y;
  std::string format, data;
};

std::vector<Listed> ListedSymbols(const std::string& out) {
  std::vector<Listed> listed;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string page, x, y, format, data;
    std::getline(fields, page, '\t');
    std::getline(fields, x, ',');
    std::getline(fields, y, '\t');
    std::getline(fields, format, '\t');
    std::getline(fields, data);
    listed.push_back(Listed{std::stoi(page), std::stod(x), std::stod(y), format, data});
  }
  return listed;
}

// Symbols of four kinds on one page, placed by pagehost one at a time and laid over each other by
// qpdf: each is listed once, by one reader's name and data form, at the middle of its bars (within
// a few points of where it was centred: the human-readable line is not part of the bars); the
// three symbols of a QR set each at its own place.
TEST_F(VerifyCommand, VerifyListsEverySymbolOnceAtItsCentre) {
  const std::string set_text =
      "Moirette-LT divides a long text into a structured-append set of up to sixteen symbols. "
      "Each symbol holds its part; a reader joins the parts in their order again.";
  const std::vector<std::string> placings = {
      "Quillmark create --type 0 --data 490123456789 --at 100,90",
      "Quillmark create --type 22 --data '(01)94512345678909(3103)000100' --at 450,90",
      "Quillmark create --type 17 --data Quillmark-1234567890 --at 320,220",
      "Moirette-LT create --division 3 --cell-size 0.4 --at 311,360 --data '" + set_text + "'",
  };
  std::string overlaid = P("all.pdf");
  for (size_t i = 0; i < placings.size(); ++i) {
    const std::string one = P(("one" + std::to_string(i) + ".pdf").c_str());
    ASSERT_EQ(Run("--page 230x160 --out " + one + " " + placings[i]).status, 0) << placings[i];
    if (i == 0) {
      fs::copy_file(one, overlaid);
      continue;
    }
    const std::string under = P("under.pdf");
    fs::rename(overlaid, under);
    ASSERT_EQ(std::system(("qpdf " + under + " --overlay " + one + " -- " + overlaid).c_str()), 0);
  }
  const Result r = Run("verify " + overlaid);
  ASSERT_EQ(r.status, 0) << r.err;
  struct Expected {
    const char* format;
    const char* data;
    double x, y;
  } expected[] = {
      {"EAN-13", "4901234567894", 100, 90},
      {"DataBarExpanded", "(01)94512345678909(3103)000100", 450, 90},
      {"Code128", "Quillmark-1234567890", 320, 220},
  };
  std::vector<Listed> listed = ListedSymbols(r.out);
  ASSERT_EQ(listed.size(), 6u) << r.out;
  std::vector<Listed> qr;
  for (const Listed& l : listed) {
    EXPECT_EQ(l.page, 1);
    if (l.format == "QRCode") {
      qr.push_back(l);
      continue;
    }
    const Expected* e = std::find_if(std::begin(expected), std::end(expected),
                                     [&](const Expected& x) { return l.format == x.format; });
    ASSERT_NE(e, std::end(expected)) << r.out;
    EXPECT_EQ(l.data, e->data);
    EXPECT_NEAR(l.x, e->x, 3) << l.format;
    EXPECT_NEAR(l.y, e->y, 3) << l.format;
  }
  // The set: three parts in a row about its centre, the first one holding the text's start.
  ASSERT_EQ(qr.size(), 3u) << r.out;
  std::sort(qr.begin(), qr.end(), [](const Listed& a, const Listed& b) { return a.x < b.x; });
  EXPECT_EQ(set_text.rfind(qr[0].data, 0), 0u) << qr[0].data;
  EXPECT_NEAR(qr[1].x, 311, 1);
  EXPECT_NEAR(qr[1].x - qr[0].x, qr[2].x - qr[1].x, 1);
  for (const Listed& part : qr) EXPECT_NEAR(part.y, 360, 1);
  EXPECT_EQ(qr[0].data + qr[1].data + qr[2].data, set_text);
}

// A sheet of 200 QR symbols of 0.5 mm cells at fractional places: poppler draws each without seams
// between its modules, and verify finds every one of them on the page.
TEST_F(VerifyCommand, VerifyFindsEverySymbolOfASheetOfTwoHundred) {
  ASSERT_EQ(Run("--page 420x594 --out " + P("sheet.pdf") +
                " Moirette-LT serial WIZ_QMK_START=QR-0001 WIZ_QMK_COUNT=200 --then")
                .status,
            0);
  const Result r = Run("verify " + P("sheet.pdf"));
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> data;
  for (const Listed& l : ListedSymbols(r.out)) {
    EXPECT_EQ(l.format, "QRCode");
    data.push_back(l.data);
  }
  std::sort(data.begin(), data.end());
  std::vector<std::string> expected;
  for (int i = 1; i <= 200; ++i) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "QR-%04d", i);
    expected.push_back(serial);
  }
  EXPECT_EQ(data, expected);
}

// A PDF that no part of pagehost wrote: zint's EPS through ghostscript.
TEST_F(VerifyCommand, VerifyListsTheSymbolsOfAnyPdf) {
  ASSERT_EQ(std::system(("zint -b 13 -d 490123456789 -o " + P("zint.eps") + " >/dev/null 2>&1 && ps2pdf -dEPSCrop " +
                         P("zint.eps") + " " + P("zint.pdf"))
                            .c_str()),
            0);
  const Result r = Run("verify " + P("zint.pdf"));
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream line(r.out);
  std::string page, where, format, data;
  std::getline(line, page, '\t');
  std::getline(line, where, '\t');
  std::getline(line, format, '\t');
  std::getline(line, data);
  EXPECT_EQ(page, "1");
  EXPECT_NE(where.find(','), std::string::npos);
  EXPECT_EQ(format, "EAN-13");
  EXPECT_EQ(data, "4901234567894");
  EXPECT_EQ(Run("verify " + P("missing.pdf")).status, 1);
}

}  // namespace
