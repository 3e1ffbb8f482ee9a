// pagehost Quillmark ACTION end to end: the built pagehost loads the plug-in and drives its
// dialogs with a script; refused scripts change no file.
#include <gtest/gtest.h>
#include <unistd.h>


#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/support/png_file.h"
#include "tests/support/decode.h"
#include "tests/support/pagehost_run.h"

namespace {

namespace fs = std::filesystem;

using Result = qmtest::PagehostResult;
using qmtest::Slurp;

// A PNG that pagehost wrote, as a grey raster.
class PagehostActions : public qmtest::PagehostTest {
 protected:
  void SetUp() override {
    PagehostTest::SetUp();
    prefs_ = dir_ / "Documents" / "Adobe" / "Indesign" / "Prefs";
    fs::create_directories(prefs_);
    std::ofstream(prefs_ / "Quillmark.ini", std::ios::binary) << "barcode_type=4\r\n";
    std::ofstream(prefs_ / "Moirette-LT.ini", std::ios::binary) << "qr_ecclevel=2\r\n";
  }

  Result Run(const std::string& args, const std::string& env = "LANG=C") const { return PagehostTest::Run(args, env); }

  fs::path prefs_;  // under dir_, set once dir_ is known
};

TEST_F(PagehostActions, AboutByNameOrOffsetListsItsWidgetsInTheUsersLanguage) {
  for (const char* action : {"about", "0", "+0"}) {
    const Result r = Run(std::string("Quillmark ") + action + " --list");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("dialog\t263\tbefore\tAbout Quillmark\n+3\tproduct_version\tstatic\t1\t\tQuillmark Ver1.080\t\n", 0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("dialog\t263\tafter\t"), std::string::npos);
  }
  const Result ja = Run("Quillmark about --list", "LANG=ja_JP.UTF-8");
  ASSERT_EQ(ja.status, 0) << ja.err;
  EXPECT_EQ(ja.out.rfind("dialog\t263\tbefore\tQuillmarkについて\n", 0), 0u) << ja.out;
  EXPECT_NE(ja.out.find("\tリニアバーコード作成プラグイン\t"), std::string::npos) << ja.out;
}

TEST_F(PagehostActions, AnOffsetOutsideTheMenuRunsAndOpensNothing) {
  const Result r = Run("--out " + P("x.pdf") + " Quillmark 99");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(fs::exists(P("x.pdf")));
  EXPECT_EQ(Slurp(prefs_ / "Quillmark.ini"), "barcode_type=4\r\n");
}

TEST_F(PagehostActions, RefusedScriptsAreOneLineExitTwoAndChangeNoFile) {
  struct Case {
    std::string args;
    const char* says;
  } cases[] = {
      {"Quillmark frobnicate", "unknown action 'frobnicate'"},
      {"Quillmark about nothing=1", "no widget 'nothing'"},
      {"Quillmark about product_version=x", "product_version=x: not an input"},
      {"Quillmark about --then", "the action opens 1"},
      {"Quillmark about justaword", "expected NAME=VALUE"},
      {"Quillmark about --preview p.gif", "--preview"},
      {"Quillmark about --colour red", "unknown option '--colour'"},
      {"Quillmark 99 x=1", "opens no dialog"},
      {"Quillmark serial --then --then", "the action opens 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = Run("--out " + P("x.png") + " " + c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("pagehost: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(P("x.png")));
    EXPECT_EQ(Slurp(prefs_ / "Quillmark.ini"), "barcode_type=4\r\n");
    EXPECT_EQ(Slurp(prefs_ / "Moirette-LT.ini"), "qr_ecclevel=2\r\n");
  }
}

// Each data wizard's action opens its own dialog first (251 + kind), listed in the user's language.
TEST_F(PagehostActions, EveryDataWizardOpensItsDialog) {
  const struct {
    const char* action;
    const char* first_line;
  } wizards[] = {
      {"book", "dialog\t252\tbefore\tBook code\n"},
      {"magazine", "dialog\t253\tbefore\tMagazine code\n"},
      {"article", "dialog\t254\tbefore\tJAN article code\n"},
      {"itf", "dialog\t255\tbefore\tITF logistics code\n"},
      {"sscc", "dialog\t256\tbefore\tSSCC (GS1-128)\n"},
      {"medical", "dialog\t257\tbefore\tMedical products (GS1-128)\n"},
      {"databar-gtin", "dialog\t258\tbefore\tGS1 DataBar GTIN\n"},
      {"databar-price", "dialog\t259\tbefore\tGS1 DataBar price\n"},
      {"databar-weight", "dialog\t260\tbefore\tGS1 DataBar weight\n"},
      {"databar-weight-date", "dialog\t261\tbefore\tGS1 DataBar weight and date\n"},
  };
  for (const auto& w : wizards) {
    SCOPED_TRACE(w.action);
    const Result r = Run(std::string("Quillmark ") + w.action + " --list --cancel");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(w.first_line, 0), 0u) << r.out;
    EXPECT_EQ(Slurp(prefs_ / "Quillmark.ini"), "barcode_type=4\r\n");  // cancelled: nothing saved
  }
  const Result ja = Run("Quillmark book --list --cancel", "LANG=ja_JP.UTF-8");
  EXPECT_EQ(ja.out.rfind("dialog\t252\tbefore\t書籍JANコード\n", 0), 0u) << ja.out;
  EXPECT_NE(ja.out.find("\t販売対象\t1\t1 教養\n"), std::string::npos) << ja.out;
}

TEST_F(PagehostActions, SerialBatchPlacesSixJan13ThatReadBackCountingUp) {
  const Result r = Run("--dpi 300 --out " + P("batch.png") +
                       " Quillmark serial WIZ_QMK_CODE_TYPE=0 WIZ_QMK_START=490123400001 WIZ_QMK_COUNT=6 --then");
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::string> read;
  for (const qmtest::Decoded& d : qmtest::DecodeZxingAll(qmtest::ReadPng(P("batch.png")), "EAN-13")) read.insert(d.text);
  EXPECT_EQ(read, (std::set<std::string>{"4901234000018", "4901234000025", "4901234000032", "4901234000049",
                                         "4901234000056", "4901234000063"}));
  const std::string prefs = Slurp(prefs_ / "Quillmark.ini");
  for (const char* line : {"WIZ_QMK_CODE_TYPE = 0\r\n", "WIZ_QMK_START = \"490123400001\"\r\n",
                           "WIZ_QMK_STEP = 1\r\n", "WIZ_QMK_COUNT = 6\r\n", "WIZ_QMK_SERIAL = 0\r\n"})
    EXPECT_NE(prefs.find(line), std::string::npos) << line;
}

TEST_F(PagehostActions, MainDialogPlacesAUpcAAndItsPreviewReadsBack) {
  const Result r = Run("--dpi 300 --out " + P("upc.png") +
                       " Quillmark main barcode_type=3 barcode_text=01234567890 --preview " + P("preview.png"));
  ASSERT_EQ(r.status, 0) << r.err;
  const qmtest::GreyImage page = qmtest::ReadPng(P("upc.png"));
  EXPECT_EQ(qmtest::DecodeZxing(page, "UPC-A").text, "012345678905");
  EXPECT_EQ(qmtest::DecodeZbar(page).text, "012345678905");
  EXPECT_NE(Slurp(prefs_ / "Quillmark.ini").find("barcode_text_03 = \"01234567890\"\r\n"), std::string::npos);

  const Result jan = Run("--dpi 300 Quillmark main barcode_type=0 barcode_text=4901234567894 --cancel --preview " +
                         P("jan.png"));
  ASSERT_EQ(jan.status, 0) << jan.err;
  const qmtest::GreyImage preview = qmtest::ReadPng(P("jan.png"));
  EXPECT_EQ(qmtest::DecodeZxing(preview, "EAN-13").text, "4901234567894");
  EXPECT_EQ(qmtest::DecodeZbar(preview).text, "4901234567894");
}

}  // namespace

TEST_F(PagehostActions, AWizardWithoutDataRefusesOKAndPlacesNothing) {
  // OK is refused at the start text, so the main dialog never opens, with --then or without it.
  for (const char* then : {"", " --then"}) {
    SCOPED_TRACE(then);
    const Result r = Run("--out " + P("e.png") + " Quillmark serial WIZ_QMK_START=" + then);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("dialog 251: OK refused at widget 'WIZ_QMK_START': Start text: is empty"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(P("e.png")));
    EXPECT_EQ(Slurp(prefs_ / "Quillmark.ini"), "barcode_type=4\r\n");
  }
}
