// The data wizards as a person uses them: inputs through the driver into the open dialog, the
// observer composing after each one, OK through RunWizard and the hand-over into the type.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/sdk/dialog_driver.h"
#include "linear/settings/quillmark_settings.h"
#include "linear/ui/quillmark_actions.h"
#include "linear/ui/quillmark_registration.h"
#include "tests/common/prefs_test_folder.h"
#include "tests/linear/ui/wizard_support.h"

namespace {

using Inputs = std::vector<std::pair<std::string, std::string>>;

// Applies the inputs one by one, then OK; a refused OK is followed by Cancel, as a person who
// gives up. Keeps the refusals and the state just before OK.
class InputRunner : public IModalRunner {
 public:
  Inputs inputs;
  bool cancel = false;
  std::vector<std::string> refused;
  std::string ok_error;
  DialogState before_ok;
  int number = 0;

  void RunModal(IDialog& dialog) override {
    number = dialog.GetResource().number;
    DialogDriver driver(dialog);
    for (const auto& [name, value] : inputs)
      if (std::string error; !driver.Set(name, value, &error)) refused.push_back(error);
    before_ok = driver.State();
    if (cancel || !driver.PressOK(&ok_error)) driver.PressCancel();
  }
};

const WidgetState* Find(const DialogState& state, const std::string& name) {
  for (const WidgetState& w : state.widgets)
    if (w.name == name) return &w;
  return nullptr;
}

std::string Value(const DialogState& state, const std::string& name) {
  const WidgetState* w = Find(state, name);
  return w ? w->value : "<no widget " + name + ">";
}

class WizardDialogs : public qmtest::PrefsFolderTest {
 protected:
  static void SetUpTestSuite() { pm::GetPlugInRegistry().AddPlugIn(qm::QuillmarkPlugInObject()); }
  void SetUp() override {
    PrefsFolderTest::SetUp();
    GetDialogMgr()->SetLocale(UiLocale::kEnglish);
    GetDialogMgr()->SetModalRunner(&runner_);
    qm::CreateDefaultSettings();
  }
  void TearDown() override {
    qm::ReleaseSettings();
    GetDialogMgr()->SetModalRunner(nullptr);
    GetDialogMgr()->TakeCreationFailures();
    PrefsFolderTest::TearDown();
  }
  int Run(int kind, Inputs inputs) {
    runner_.inputs = std::move(inputs);
    return qm::RunWizard(kind);
  }
  qm::QuillmarkSettings& S() { return *qm::gSettings; }

  InputRunner runner_;
};

// One or two rows per wizard, each for what the dialog adds to its composition: radio clusters,
// lists chosen by index or by entry text, number boxes, the digit label and the result widget.
TEST_F(WizardDialogs, InputsThroughTheDriverComposeAndHandOverOnOK) {
  const struct Case {
    const char* why;
    int kind;
    Inputs inputs;
    int type;
    const char* data;    // the type's data text after the hand-over
    const char* result;  // the result widget (UTF-8, real CRs)
    const char* label;   // the digit label (the dialog is in English)
  } cases[] = {
      {"book, ISBN-13 form, price typed", 1, {{"WIZ_JAN_ISBN_PRICE", "1500"}}, 2, "978412345123\\t192101101500",
       "ISBN978-4-12345-123-9\rC1011 \\1500E:1", "3 digits"},
      {"book, ISBN-10 radio, layout with publisher and price, subject by entry text", 1,
       {{"WIZ_JAN_ISBN_CD_TYPE_0", "click"}, {"WIZ_JAN_ISBN_TYPE", "1"}, {"WIZ_JAN_ISBN_C_CLASS", "93 Japanese fiction"}},
       2, "978412345123\\t192109303000", "ISBN4-12345-123-3\rC1093 \\3000E\rＱＭＫ\r定価(本体3,000円+税):11", "3 digits"},
      {"magazine, JAN form by cluster value: JAN row and add-on", 2, {{"WIZ_JAN_MAG_CD_TYPE", "1"}}, 2,
       "491021233123\\t02500", "4910212331235\r        02500:1", ""},
      {"magazine, T form, price typed", 2, {{"WIZ_JAN_MAG_PRICE", "980"}}, 2, "112123312098",
       "T1121233120989:1", ""},
      {"article, JAN-13 in a frame", 3, {{"WIZ_JAN_ART_BEARER_TYPE", "2"}}, 0, "450123412345:2", "4501234-12345-0:2",
       "5 digits"},
      {"article, six-digit prefix: JAN-8", 3, {{"WIZ_JAN_ART_MAKER", "491234"}, {"WIZ_JAN_ART_ITEMCD", "5"}}, 1,
       "4912345", "491234-5-6", "1 digits"},
      {"ITF-14 with add-on", 4,
       {{"WIZ_ITF_LOC_PACKAGE", "1"}, {"WIZ_ITF_LOC_MAKER", "4512345"}, {"WIZ_ITF_LOC_ADDON", "00012"}}, 12,
       "1451234512345\\t00012", "14512345-12345-8   00012-3", "5 digits"},
      {"SSCC, ten-digit prefix, six-digit reference", 5,
       {{"WIZ_EAN_SSCC_MAKER", "4901234567"}, {"WIZ_EAN_SSCC_CONTAINER", "123456"}}, 18,
       "[CC][F1]00049012345671234564\\t(00) 0 4901234567 123456 4",
       "[CC][F1]00049012345671234564\\t(00) 0 4901234567 123456 4", ""},
      {"medical, even quantity", 6, {{"WIZ_EAN_MEDICAL_PARTS", "20"}}, 18,
       "[CC][F1]0114512345678903170810013020[F1]1012345678901234\\t(01)14512345678903(17)081001(30)20(10)12345678901234",
       "[CC][F1]0114512345678903170810013020[F1]1012345678901234\\t(01)14512345678903(17)081001(30)20(10)12345678901234",
       "5 digits"},
      {"DataBar GTIN, Truncated chosen by entry text", 7, {{"WIZ_RSS_EAN_GTIN_TYPE", "GS1 DataBar Truncated"}}, 23,
       "(01)14512345678903", "(01)14512345678903", "5 digits"},
      {"DataBar price in euro with two decimals", 8,
       {{"WIZ_RSS_EAN_GTIN_PRICE_CURRENCY", "Euro (EUR)"}, {"WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT", "2"}}, 22,
       "(01)94512345678909(3932)9783500", "(01)94512345678909(3932)9783500", "5 digits"},
      {"DataBar weight, pounds radio, weight over the compressed range as typed", 9,
       {{"WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE", "1"}, {"WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT", "12345"}}, 22,
       "(01)94512345678909(3202)012345", "(01)94512345678909(3202)012345", "5 digits"},
      {"DataBar weight and date, pounds, expiry date, 9-character prefix", 10,
       {{"WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT_TYPE_1", "click"},
        {"WIZ_RSS_EAN_GTIN_WEIGHT_DATE_TYPE", "3"},
        {"WIZ_RSS_EAN_GTIN_WEIGHT_DATE_MAKER", "451234567"},
        {"WIZ_RSS_EAN_GTIN_WEIGHT_DATE_ITEMCD", "567"}},
       22, "(01)94512345675670(3200)000100(17)081001", "(01)94512345675670(3200)000100(17)081001", "3 digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qm::ApplyDefaultSettings(S());
    EXPECT_EQ(Run(c.kind, c.inputs), 1) << runner_.ok_error;
    EXPECT_EQ(runner_.number, 251 + c.kind);
    EXPECT_TRUE(runner_.refused.empty()) << runner_.refused.front();
    EXPECT_EQ(S().dialog_result, 1);
    EXPECT_EQ(S().barcode_type, c.type);
    EXPECT_STREQ(S().params[c.type].barcode_text, c.data);
    EXPECT_EQ(Value(runner_.before_ok, "result_text"), c.result);
    if (*c.label) {
      EXPECT_EQ(Value(runner_.before_ok, "digit_label"), c.label);
    }
  }
}

// OK with the stored inputs untouched composes them too: the defaults give the documented texts.
TEST_F(WizardDialogs, OKWithoutChangesComposesTheStoredInputs) {
  EXPECT_EQ(Run(6, {}), 1);
  EXPECT_STREQ(S().params[18].barcode_text,
               "[CB][F1]0[CC]1145123456789031708100130200[F1]1012345678901234\\t"
               "(01)14512345678903(17)081001(30)200(10)12345678901234");
  EXPECT_EQ(Run(5, {}), 1);
  EXPECT_STREQ(S().params[18].barcode_text, "[CC][F1]00049012341234567896\\t(00) 0 4901234 123456789 6");
}

TEST_F(WizardDialogs, TheMedicalWarningComesAndGoesWithDigitsOutsideSetC) {
  EXPECT_EQ(Run(6, {{"WIZ_EAN_MEDICAL_PARTS", "200"}}), 1);  // odd AI 30: the set-B head
  EXPECT_EQ(Value(runner_.before_ok, "warning_text"),
            "* Digits outside code set C may not be recommended.\r"
            "Give digits in pairs (four or more characters with the application identifier).");
  GetDialogMgr()->SetLocale(UiLocale::kJapanese);
  EXPECT_EQ(Run(6, {{"WIZ_EAN_MEDICAL_PARTS", "200"}}), 1);
  EXPECT_EQ(Value(runner_.before_ok, "warning_text"),
            "※CODE-C 以外の数字は推奨されない事があります。\r数字は２文字単位(識別子を含み４文字以上)で指定して下さい。");
  EXPECT_EQ(Value(runner_.before_ok, "digit_label"), "5桁");
  GetDialogMgr()->SetLocale(UiLocale::kEnglish);
  EXPECT_EQ(Run(6, {{"WIZ_EAN_MEDICAL_PARTS", "200"}, {"WIZ_EAN_MEDICAL_PARTS", "20"}}), 1);
  EXPECT_EQ(Value(runner_.before_ok, "warning_text"), "");
}

// A book price the five-digit price row cannot carry: the wizard says why and OK places nothing,
// so the book code type keeps the texts it had.
TEST_F(WizardDialogs, ABookPriceOverFiveDigitsRefusesOKAndHandsNothingOver) {
  qm::CopyTextField(S().params[2].barcode_text, "978410101001\\t192019500500");
  S().barcode_type = 7;
  EXPECT_EQ(Run(1, {{"WIZ_JAN_ISBN_PRICE", "123456"}}), 2);
  EXPECT_NE(runner_.ok_error.find("OK refused at widget 'WIZ_JAN_ISBN_PRICE': Base price (yen): takes 0 to 99999 yen (123456 typed)"), std::string::npos) << runner_.ok_error;
  EXPECT_EQ(Value(runner_.before_ok, "warning_text"), "Base price (yen): takes 0 to 99999 yen (123456 typed)");
  EXPECT_EQ(S().dialog_result, 2);
  EXPECT_EQ(S().barcode_type, 7);
  EXPECT_STREQ(S().params[2].barcode_text, "978410101001\\t192019500500");
  // Back within five digits the same dialog accepts.
  EXPECT_EQ(Run(1, {{"WIZ_JAN_ISBN_PRICE", "123456"}, {"WIZ_JAN_ISBN_PRICE", "99999"}}), 1);
  EXPECT_STREQ(S().params[2].barcode_text, "978412345123\\t192101199999");
}

TEST_F(WizardDialogs, MagazineInputsFollowTheKindDigitAndForm) {
  auto enabled = [&](const char* name) { return Find(runner_.before_ok, name)->enabled; };
  Run(2, {});  // stored: kind 2 (by month), T form
  EXPECT_TRUE(enabled("WIZ_JAN_MAG_FLAG"));
  EXPECT_TRUE(enabled("WIZ_JAN_MAG_MONTH"));
  EXPECT_FALSE(enabled("WIZ_JAN_MAG_NUMBER"));
  EXPECT_FALSE(enabled("WIZ_JAN_MAG_YEAR"));
  Run(2, {{"WIZ_JAN_MAG_PUBLISH", "5"}, {"WIZ_JAN_MAG_CD_TYPE", "1"}, {"WIZ_JAN_MAG_NUMBER", "045"}});
  EXPECT_FALSE(enabled("WIZ_JAN_MAG_FLAG"));
  EXPECT_FALSE(enabled("WIZ_JAN_MAG_MONTH"));
  EXPECT_TRUE(enabled("WIZ_JAN_MAG_NUMBER"));
  EXPECT_TRUE(enabled("WIZ_JAN_MAG_YEAR"));
  EXPECT_STREQ(S().params[2].barcode_text, "491051230453\\t02500");
  // A person cannot type into a disabled box.
  Run(2, {{"WIZ_JAN_MAG_PUBLISH", "5"}, {"WIZ_JAN_MAG_FLAG", "1"}});
  ASSERT_EQ(runner_.refused.size(), 1u);
  EXPECT_NE(runner_.refused[0].find("is disabled"), std::string::npos);
}

TEST_F(WizardDialogs, ALineBreakTypedInTheOptionTextArrivesAsBackslashR) {
  EXPECT_EQ(Run(3, {{"WIZ_JAN_ART_OPTION", "LOT 7\rBEST 2025"}}), 1);
  EXPECT_STREQ(S().params[0].option_text, "LOT 7\\rBEST 2025");
  EXPECT_STREQ(S().WIZ_JAN_ART_OPTION, "LOT 7\rBEST 2025");
}

TEST_F(WizardDialogs, CancelHandsNothingOverAndTheFieldsOpenAsStored) {
  qm::CopyTextField(S().WIZ_EAN_SSCC_MAKER, "4912345");
  S().WIZ_EAN_SSCC_PACKAGE = 3;
  S().barcode_type = 7;
  runner_.cancel = true;
  EXPECT_EQ(Run(5, {{"WIZ_EAN_SSCC_CONTAINER", "77"}}), 2);
  EXPECT_EQ(S().dialog_result, 2);
  EXPECT_EQ(S().barcode_type, 7);
  EXPECT_EQ(Value(runner_.before_ok, "WIZ_EAN_SSCC_MAKER"), "4912345");
  EXPECT_EQ(Value(runner_.before_ok, "WIZ_EAN_SSCC_PACKAGE"), "3");
}

// Texts are cut at their field's bytes at a character boundary: 8 double-byte characters are 16
// bytes, the 15-byte field keeps 7 of them.
TEST_F(WizardDialogs, ATextLongerThanItsFieldIsRefusedByTheBoxNotCut) {
  // Eight full-width digits are 16 code page 932 bytes: more than the field's 15.
  const std::string before = S().WIZ_RSS_EAN_GTIN_ITEMCD;
  Run(7, {{"WIZ_RSS_EAN_GTIN_ITEMCD", "１２３４５６７８"}});
  ASSERT_EQ(runner_.refused.size(), 1u);
  EXPECT_NE(runner_.refused[0].find("longer than the box's 15 bytes in code page 932 (16 bytes"), std::string::npos)
      << runner_.refused[0];
  EXPECT_EQ(std::string(S().WIZ_RSS_EAN_GTIN_ITEMCD), before) << "the field keeps what it had, never a cut text";
}

// A list's index is the stored value: the C-code subjects run 00..99 (codes without a name show
// their two digits), the currencies follow their AI table.
TEST_F(WizardDialogs, ListEntriesStandAtTheirStoredValuesInBothLanguages) {
  GetDialogMgr()->SetLocale(UiLocale::kJapanese);
  runner_.cancel = true;
  Run(1, {});
  const WidgetState* subjects = Find(runner_.before_ok, "WIZ_JAN_ISBN_C_CLASS");
  ASSERT_EQ(subjects->entries.size(), 100u);
  EXPECT_EQ(subjects->entries[3], "03");
  EXPECT_EQ(subjects->entries[93], "93 日本文学、小説・物語");
  EXPECT_EQ(subjects->label, "内容");
  GetDialogMgr()->SetLocale(UiLocale::kEnglish);
  Run(8, {});
  const WidgetState* currencies = Find(runner_.before_ok, "WIZ_RSS_EAN_GTIN_PRICE_CURRENCY");
  ASSERT_EQ(currencies->entries.size(), 39u);
  EXPECT_EQ(currencies->entries[0], "Local currency");
  EXPECT_EQ(currencies->entries[34], "Euro (EUR)");
  EXPECT_EQ(currencies->entries[38], "Russian rouble (RUB)");
}

}  // namespace
