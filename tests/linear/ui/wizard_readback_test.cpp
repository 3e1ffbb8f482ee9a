// Composed wizard texts handed over to their symbology, drawn into a page, rendered to pixels and
// read back by zxing-cpp and zbar: the symbols carry the composed data with correct check digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "linear/ui/wiz_article.h"
#include "linear/ui/wiz_book.h"
#include "linear/ui/wiz_databar.h"
#include "linear/ui/wiz_gs1_128.h"
#include "linear/ui/wiz_magazine.h"
#include "tests/linear/layout/layout_support.h"
#include "tests/linear/ui/wizard_support.h"
#include "tests/support/decode.h"

namespace {

using qm::QuillmarkSettings;

struct Case {
  const char* reason;
  int kind;  // wizard kind of the hand-over
  qm::WizardOutcome (*compose)(QuillmarkSettings&);
  void (*setup)(QuillmarkSettings&);
  const char* formats;                // zxing formats
  std::vector<std::string> expected;  // every symbol zxing reads, sorted; GS is shown as '|'
};

std::string Visible(std::string s) {
  std::replace(s.begin(), s.end(), '\x1d', '|');
  return s;
}

// The digits and letters of a reading, for comparing readers that format GS1 data differently.
std::string Bare(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

class WizardReadBack : public qmtest::DocumentTest {};

TEST_F(WizardReadBack, HandedOverSymbolsDecodeToTheComposedData) {
  const Case cases[] = {
      {"book code: both EAN-13 rows", 1, qm::ComposeBookCode, nullptr, "EAN-13", {"1921011030000", "9784123451239"}},
      {"magazine JAN form: the JAN row and its add-on", 2, qm::ComposeMagazineCode,
       [](QuillmarkSettings& s) { s.WIZ_JAN_MAG_CD_TYPE = 1; }, "EAN-13", {"4910212331235 02500"}},
      {"magazine T form: one JAN-13 row starting 11", 2, qm::ComposeMagazineCode, nullptr, "EAN-13",
       {"1121233122501"}},
      {"article JAN-13", 3, qm::ComposeArticleCode, nullptr, "EAN-13", {"4501234123450"}},
      {"article JAN-8", 3, qm::ComposeArticleCode,
       [](QuillmarkSettings& s) {
         qm::CopyTextField(s.WIZ_JAN_ART_MAKER, "491234");
         qm::CopyTextField(s.WIZ_JAN_ART_ITEMCD, "5");
       },
       "EAN-8", {"49123456"}},
      {"article JAN-13 in a frame", 3, qm::ComposeArticleCode,
       [](QuillmarkSettings& s) { s.WIZ_JAN_ART_BEARER_TYPE = 2; }, "EAN-13", {"4501234123450"}},
      {"ITF-14", 4, qm::ComposeItfLogisticsCode,
       [](QuillmarkSettings& s) {
         s.WIZ_ITF_LOC_PACKAGE = 1;
         qm::CopyTextField(s.WIZ_ITF_LOC_MAKER, "4512345");
         s.WIZ_ITF_LOC_ADDON[0] = 0;
       },
       "ITF", {"14512345123458"}},
      {"SSCC", 5, qm::ComposeSscc, nullptr, "Code128", {"00049012341234567896"}},
      {"medical defaults: AI 30 ended by FNC1", 6, qm::ComposeMedical, nullptr, "Code128",
       {"01145123456789031708100130200|1012345678901234"}},
      {"medical alphanumeric lot", 6, qm::ComposeMedical,
       [](QuillmarkSettings& s) {
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_PARTS, "20");
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_LOT, "AB123456");
       },
       "Code128", {"0114512345678903170810013020|10AB123456"}},
      {"DataBar Omnidirectional", 7, qm::ComposeDataBarGtin, nullptr, "DataBar", {"14512345678903"}},
      {"DataBar Truncated", 7, qm::ComposeDataBarGtin, [](QuillmarkSettings& s) { s.WIZ_RSS_EAN_GTIN_TYPE = 3; },
       "DataBar", {"14512345678903"}},
      {"DataBar Expanded price", 8, qm::ComposeDataBarPrice, nullptr, "DataBarExpanded",
       {"(01)94512345678909(3920)3500"}},
      {"DataBar Expanded weight", 9, qm::ComposeDataBarWeight, nullptr, "DataBarExpanded",
       {"(01)94512345678909(3103)000100"}},
      {"DataBar Expanded weight and date", 10, qm::ComposeDataBarWeightDate, nullptr, "DataBarExpanded",
       {"(01)94512345678909(3100)000100(11)081001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    QuillmarkSettings& s = *qm::gSettings;
    qm::ApplyDefaultSettings(s);
    if (c.setup) c.setup(s);
    ASSERT_TRUE(c.compose(s).can_place);
    const int type = qmtest::HandOverForTest(s, c.kind);
    const qm::SymbologyParams& p = s.params[type];
    const UIDRef group = qm::DrawSymbol(UIDRef::gNull, 300, 400, p.barcode_text, p.option_text, type, s.barcode_toji, p);
    ASSERT_FALSE(group.IsNull());
    const qmtest::GreyImage image = qmtest::RenderItem(doc_, group, 4, 20);
    std::vector<std::string> read;
    for (const qmtest::Decoded& d : qmtest::DecodeZxingAll(image, c.formats)) {
      read.push_back(Visible(d.text));
      if (type == qm::Gs1_128) {
        EXPECT_EQ(d.symbology_id, "]C1");
      }
    }
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, c.expected);
    if (c.expected.size() == 1 && type != qm::DataBarExpanded && type < qm::DataBarOmni) {
      const qmtest::Decoded zbar = qmtest::DecodeZbar(image);
      EXPECT_TRUE(zbar.ok);
      EXPECT_EQ(Bare(zbar.text), Bare(c.expected[0]));
    }
    pm::DeleteItems(UIDList(group));
  }
}

}  // namespace
