// pagehost --verify and pagehost verify end to end: the built pagehost places symbols through the
// plug-ins and reads them back with its verification library; verify lists the symbols of a PDF.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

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
    const Result r = Run("--page 120x60 --verify Quillmark create --type " + std::to_string(c.type) + " --data " + c.data);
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

TEST_F(VerifyCommand, PlainCreateLoadsNoReaderAndNoRasteriser) {
  const Result r = Run("--page 60x40 Quillmark create --type 0 --data 490123456789; LD_DEBUG=files " +
                          std::string(QM_TEST_BINARY_DIR) + "/bin/pagehost --plugins " + QM_PLUGIN_DIR +
                          " --documents " + (dir_ / "Documents").string() +
                          " --page 60x40 Quillmark create --type 0 --data 490123456789 2>&1 | grep -ci 'zxing\\|zbar\\|poppler'");
  EXPECT_EQ(r.out, "0\n");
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
