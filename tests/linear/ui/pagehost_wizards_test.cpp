// Every data wizard end to end: the built pagehost runs the wizard's menu action through the
// wizard and the main dialog, places the symbol, and independent readers read it back from the
// PNG (zxing-cpp, zbar) while pdftotext finds the printed lines in the PDF.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/png_file.h"
#include "tests/support/decode.h"
#include "tests/support/pagehost_run.h"

namespace {

namespace fs = std::filesystem;

// The digits and letters of a reading, for comparing readers that format GS1 data differently.
std::string Bare(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

std::string Visible(std::string s) {
  std::replace(s.begin(), s.end(), '\x1d', '|');
  return s;
}

class PagehostWizards : public qmtest::PagehostTest {
 protected:
  qmtest::PagehostResult Run(const std::string& args) const { return PagehostTest::Run(args, "LANG=C"); }
  std::string Prefs() const {
    return qmtest::Slurp(dir_ / "Documents" / "Adobe" / "Indesign" / "Prefs" / "Quillmark.ini");
  }
};

struct WizardCase {
  const char* action_and_inputs;     // after "Quillmark", before "--then"
  const char* page;                  // the page in mm: room for the symbol at its stored size
  const char* formats;               // zxing formats
  std::vector<std::string> zxing;    // every symbol zxing reads, sorted; GS shown as '|'
  const char* zbar;                  // what zbar reads (digits and letters), nullptr where zbar does not read it
  bool gs1_128;                      // zxing must report the GS1 identifier ]C1
  std::vector<std::string> printed;  // texts pdftotext finds, in this order (spaces dropped)
};

// Check digits by hand (weights 3 and 1 from the right); GS1 data as zxing-cpp reports it.
const WizardCase kWizardCases[] = {
    {"book", "160x100", "EAN-13", {"1921011030000", "9784123451239"}, nullptr, false, {"ISBN978-4-12345-123-9", "C1011"}},
    {"magazine WIZ_JAN_MAG_CD_TYPE=1", "160x100", "EAN-13", {"4910212331235 02500"}, "491021233123502500", false,
     {"4910212331235", "02500"}},
    {"article", "160x100", "EAN-13", {"4501234123450"}, "4501234123450", false, {"4501234123450"}},
    {"article WIZ_JAN_ART_MAKER=491234 WIZ_JAN_ART_ITEMCD=5", "160x100", "EAN-8", {"49123456"}, "49123456", false, {"49123456"}},
    {"itf WIZ_ITF_LOC_PACKAGE=1 WIZ_ITF_LOC_MAKER=4512345 WIZ_ITF_LOC_ADDON=", "160x100", "ITF", {"14512345123458"},
     "14512345123458", false, {"14512345123458"}},
    {"sscc", "360x100", "Code128", {"00049012341234567896"}, "00049012341234567896", true, {"(00)049012341234567896"}},
    {"medical", "360x100", "Code128", {"01145123456789031708100130200|1012345678901234"},
     "011451234567890317081001302001012345678901234", true,
     {"(01)14512345678903(17)081001(30)200(10)12345678901234"}},
    {"databar-gtin", "160x100", "DataBar", {"14512345678903"}, nullptr, false, {"(01)14512345678903"}},
    {"databar-gtin WIZ_RSS_EAN_GTIN_TYPE=3", "160x100", "DataBar", {"14512345678903"}, nullptr, false, {"(01)14512345678903"}},
    {"databar-price", "160x100", "DataBarExpanded", {"(01)94512345678909(3920)3500"}, nullptr, false,
     {"(01)94512345678909(3920)3500"}},
    {"databar-weight", "160x100", "DataBarExpanded", {"(01)94512345678909(3103)000100"}, nullptr, false,
     {"(01)94512345678909(3103)000100"}},
    {"databar-weight-date", "160x100", "DataBarExpanded", {"(01)94512345678909(3100)000100(11)081001"}, nullptr, false,
     {"(01)94512345678909(3100)000100(11)081001"}},
};

TEST_F(PagehostWizards, EachWizardPlacesASymbolThatReadsBackAsItsComposedData) {
  for (const WizardCase& c : kWizardCases) {
    SCOPED_TRACE(c.action_and_inputs);
    const qmtest::PagehostResult r = Run(std::string("--page ") + c.page + " --dpi 300 --no-antialias --out " + P("w.png") + " --out " + P("w.pdf") +
                         " Quillmark " + c.action_and_inputs + " --then");
    ASSERT_EQ(r.status, 0) << r.err;
    const qmtest::GreyImage image = qmtest::ReadPng(P("w.png"));
    ASSERT_GT(image.width, 0);
    std::vector<std::string> read;
    for (const qmtest::Decoded& d : qmtest::DecodeZxingAll(image, c.formats)) {
      read.push_back(Visible(d.text));
      if (c.gs1_128) {
        EXPECT_EQ(d.symbology_id, "]C1");
      }
    }
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, c.zxing);
    if (c.zbar != nullptr) {
      EXPECT_EQ(Bare(qmtest::DecodeZbar(image).text), c.zbar);
    }
    const std::string text = qmtest::WithoutSpace(qmtest::PdfText(P("w.pdf")));
    size_t at = 0;
    for (const std::string& line : c.printed) {
      const size_t found = text.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << " after " << at << " in " << text;
      if (found != std::string::npos) at = found + line.size();
    }
  }
}

// A refused wizard ends the command: exit 1, the reason on standard error, nothing written.
TEST_F(PagehostWizards, ARefusedBookPriceWritesNothing) {
  const qmtest::PagehostResult r = Run("--out " + P("w.pdf") + " Quillmark book WIZ_JAN_ISBN_PRICE=123456 --then");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("dialog 252: OK refused at widget 'WIZ_JAN_ISBN_PRICE'"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(P("w.pdf")));
  EXPECT_EQ(Prefs(), "");
}

// The wizard's inputs survive in the preferences file even when the main dialog is cancelled.
TEST_F(PagehostWizards, AConfirmedWizardSavesItsInputsBeforeTheMainDialog) {
  const qmtest::PagehostResult r = Run("Quillmark sscc WIZ_EAN_SSCC_MAKER=4912345 --then --cancel");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string prefs = Prefs();
  EXPECT_NE(prefs.find("WIZ_EAN_SSCC_MAKER = \"4912345\""), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("barcode_type = 18"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("[CC][F1]00049123451234567897"), std::string::npos) << prefs;
}

}  // namespace
