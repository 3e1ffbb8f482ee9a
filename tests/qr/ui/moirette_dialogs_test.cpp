// Moirette-LT's dialogs in process, driven as a person drives them: every menu command loads and
// releases the settings; the main dialog's observer reacts to each widget (the correction widgets
// too, which a person sees disabled, so the tests enable them first); the wizards store their
// fields on OK only and hand their record to the main dialog, or cancel it when it cannot be
// stored whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/text_field.h"
#include "host/os/beep.h"
#include "host/os/code_page.h"
#include "host/sdk/dialog_driver.h"
#include "host/sdk/session.h"
#include "qr/settings/moirette_settings.h"
#include "qr/ui/moirette_ids.h"
#include "qr/ui/moirette_registration.h"
#include "tests/support/qr_table_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Cp932(const std::string& utf8) { return pm::CodePage932FromUtf8(utf8); }

// Plays one step per dialog that opens, in order; a dialog without a step is cancelled. A step
// returns false to cancel its dialog instead of confirming it.
class StepRunner : public IModalRunner {
 public:
  using Step = std::function<bool(DialogDriver&)>;
  std::vector<Step> steps;
  std::vector<int> opened;
  std::vector<std::string> refusals;  // OK refused: the dialog was cancelled
  void RunModal(IDialog& dialog) override {
    DialogDriver driver(dialog);
    const size_t index = opened.size();
    opened.push_back(dialog.GetResource().number);
    if (index >= steps.size() || !steps[index](driver)) return driver.PressCancel();
    std::string error;
    if (driver.PressOK(&error)) return;
    refusals.push_back(error);
    driver.PressCancel();
  }
};

// The value a widget shows, as the driver lists it (UTF-8).
std::string Shown(const DialogDriver& d, const std::string& name) {
  for (const WidgetState& w : d.State().widgets)
    if (w.name == name) return w.value;
  ADD_FAILURE() << "no widget " << name;
  return "";
}

bool Enabled(const DialogDriver& d, const std::string& name) {
  for (const WidgetState& w : d.State().widgets)
    if (w.name == name) return w.enabled;
  ADD_FAILURE() << "no widget " << name;
  return false;
}

void Set(DialogDriver& d, const std::string& name, const std::string& value) {
  std::string error;
  EXPECT_TRUE(d.Set(name, value, &error)) << name << "=" << value << ": " << error;
}

// The correction widgets are disabled for a person; their reactions are reached by enabling them.
void EnableCorrection(DialogDriver& d) {
  for (int offset : {qm::kMainCorrectionBox, qm::kMainCorrectionUnit, qm::kMainCorrectionSlider})
    d.Dialog().FindWidget(qm::MoiretteId(offset))->Enable(true);
}

int PreviewRedraws(const DialogDriver& d) { return d.Dialog().FindWidget(qm::MoiretteId(qm::kMainPreview))->InvalidationCount(); }

class MoiretteDialogs : public qmtest::QrTableFixture {
 protected:
  static void SetUpTestSuite() { pm::GetPlugInRegistry().AddPlugIn(qm::MoirettePlugInObject()); }
  void SetUp() override {
    GetDialogMgr()->SetLocale(UiLocale::kEnglish);
    GetDialogMgr()->SetModalRunner(&runner_);
    pm::NewDocument("qr", 595, 842);
  }
  void TearDown() override {
    GetDialogMgr()->SetModalRunner(nullptr);
    GetDialogMgr()->TakeCreationFailures();
    pm::CloseAllDocuments();
  }
  fs::path Prefs(const char* name) const { return table().documents() / "Adobe" / "Indesign" / "Prefs" / name; }
  void WritePrefs(const char* name, const std::string& bytes) const {
    std::ofstream(Prefs(name), std::ios::binary) << bytes;
  }
  std::string ReadPrefs(const char* name) const {
    std::ifstream in(Prefs(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Runs the command; `opened` then lists the dialogs it opened.
  void Do(int offset) {
    runner_.opened.clear();
    std::unique_ptr<IPMUnknown> object = pm::GetPlugInRegistry().CreateObject(qm::kMoiretteActionComponentImpl);
    auto* component = QueryInterfaceAs<CActionComponent>(object.get(), IID_IACTIONCOMPONENT);
    ASSERT_NE(component, nullptr);
    component->DoAction(GetExecutionContextSession()->GetActiveContext(), qm::MoiretteId(offset), PMPoint(), nullptr);
    EXPECT_EQ(qm::gMoiretteSettings, nullptr) << "every command releases its settings";
  }
  qm::MoiretteSettings& S() { return *qm::gMoiretteSettings; }

  StepRunner runner_;
};

TEST_F(MoiretteDialogs, EveryImplementationAndDialogCanBeMade) {
  for (const qm::MoiretteImplementation& impl : qm::MoiretteImplementations())
    EXPECT_NE(pm::GetPlugInRegistry().CreateObject(impl.id), nullptr) << impl.class_name;
  std::vector<int> dialogs = {250, 263};
  for (int n = 251; n <= 260; ++n) dialogs.push_back(n);
  for (int number : dialogs) EXPECT_NE(GetDialogMgr()->CreateNewDialog(qm::kMoirettePrefix, number), nullptr) << number;
  EXPECT_TRUE(GetDialogMgr()->TakeCreationFailures().empty());
}

TEST_F(MoiretteDialogs, AboutShowsNameAndVersionAndAnActionOutsideTheMenuOpensNothing) {
  std::string version;
  runner_.steps = {[&](DialogDriver& d) {
    version = Shown(d, "product_version");
    return true;
  }};
  Do(qm::kMoiretteActionAbout);
  EXPECT_EQ(version, "Moirette-LT Ver1.080");
  for (int offset : {12, 40, 99}) Do(offset);
  EXPECT_TRUE(runner_.opened.empty());
}

TEST_F(MoiretteDialogs, CorrectionReactsToBoxUnitSliderAndCellSize) {
  WritePrefs("Moirette-LT.ini", "qr_correct = 10\r\nqr_correct_unit = 1\r\n");
  runner_.steps = {[&](DialogDriver& d) {
    EXPECT_FALSE(Enabled(d, "qr_correct")) << "shown disabled";
    EXPECT_FALSE(Enabled(d, "qr_mask"));
    EXPECT_EQ(Shown(d, "qr_correct_slider"), "50");
    EXPECT_EQ(Shown(d, "qr_correct_low"), "-20%");
    EnableCorrection(d);
    const int redraws = PreviewRedraws(d);

    Set(d, "qr_correct_unit", "0");  // 10 % of a 0.5 mm cell
    EXPECT_DOUBLE_EQ(S().qr_correct, 0.05);
    EXPECT_EQ(Shown(d, "qr_correct"), "0.05");
    EXPECT_EQ(Shown(d, "qr_correct_low"), "-0.1mm");
    EXPECT_EQ(Shown(d, "qr_correct_high"), "0.1mm");
    EXPECT_EQ(Shown(d, "qr_correct_slider"), "50") << "the same place means the same correction";

    Set(d, "qr_correct_unit", "1");
    EXPECT_DOUBLE_EQ(S().qr_correct, 10);
    Set(d, "qr_correct", "30");
    EXPECT_DOUBLE_EQ(S().qr_correct, 20) << "clamped to 20 per cent";
    EXPECT_EQ(Shown(d, "qr_correct_slider"), "100");

    Set(d, "qr_correct_slider", "-50");
    EXPECT_DOUBLE_EQ(S().qr_correct, -10);
    EXPECT_EQ(Shown(d, "qr_correct"), "-10");
    EXPECT_EQ(PreviewRedraws(d), redraws) << "the correction leaves the symbol as it is";

    Set(d, "qr_correct_unit", "0");  // -0.05 mm, then a cell of 0.2 mm allows 0.04 mm
    Set(d, "qr_cellsize", "0.566929133858");
    EXPECT_NEAR(S().qr_cellsize, 0.2, 1e-9);
    EXPECT_NEAR(S().qr_correct, -0.04, 1e-9);
    EXPECT_EQ(Shown(d, "qr_correct_low"), "-0.04mm");
    EXPECT_EQ(PreviewRedraws(d), redraws + 1) << "a new cell size redraws the preview";
    return true;
  }};
  Do(qm::kMoiretteActionMain);
  EXPECT_NE(ReadPrefs("Moirette-LT.ini").find("qr_correct = -0.04\r\nqr_correct_unit = 0\r\n"), std::string::npos);
}

TEST_F(MoiretteDialogs, InformationTextFollowsModeLevelVersionAndText) {
  struct Row {
    std::vector<std::pair<std::string, std::string>> inputs;
    std::string info;  // UTF-8, the lines ending in CR LF
    const char* reason;
  } rows[] = {
      {{{"barcode_text", "0123456789"}},
       "最大文字数： 5596文字\r\n図形サイズ： 14.5×14.5mm\r\n符号化モード：数値",
       "automatic mode on digits: numeric, its maximum at version 40"},
      {{{"qr_encodemode", "2"}, {"qr_ecclevel", "0"}, {"qr_version", "1"}, {"barcode_text", "ABC"}},
       "最大文字数： 25文字\r\n図形サイズ： 14.5×14.5mm\r\n符号化モード：英数", "alphanumeric at 1-L"},
      {{{"qr_encodemode", "5"}, {"barcode_text", "漢字abc"}, {"qr_version", "40"}},
       "最大文字数： 1435(2331)文字\r\n図形サイズ： 92.5×92.5mm\r\n符号化モード：混在",
       "mixed: the Kanji maximum with the byte maximum in parentheses"},
      {{{"qr_encodemode", "2"}, {"barcode_text", ""}}, "最大文字数： 3391文字\r\n符号化モード：英数", "no data text: no symbol size"},
  };
  GetDialogMgr()->SetLocale(UiLocale::kJapanese);
  for (const Row& row : rows) {
    std::string info;
    runner_.steps = {[&](DialogDriver& d) {
      for (const auto& [name, value] : row.inputs) Set(d, name, value);
      info = Shown(d, "info_text");
      return false;
    }};
    Do(qm::kMoiretteActionMain);
    EXPECT_EQ(info, row.info) << row.reason;
  }
  // The same text in an English dialog.
  GetDialogMgr()->SetLocale(UiLocale::kEnglish);
  std::string info;
  runner_.steps = {[&](DialogDriver& d) {
    Set(d, "qr_encodemode", "5"), Set(d, "barcode_text", "漢字abc"), Set(d, "qr_version", "40");
    info = Shown(d, "info_text");
    return false;
  }};
  Do(qm::kMoiretteActionMain);
  EXPECT_EQ(info, "Maximum: 1435(2331) characters\r\nSymbol size: 92.5 x 92.5mm\r\nEncoding mode: mixed Kanji and binary");
}

TEST_F(MoiretteDialogs, TwoTypedLinesAreStoredWithEscapesAndShownAsTwoAgain) {
  runner_.steps = {[&](DialogDriver& d) {
    Set(d, "barcode_text", "first\nsecond\r\nthird");
    EXPECT_STREQ(S().barcode_text, "first\\r\\nsecond\\r\\nthird");
    return true;
  }};
  Do(qm::kMoiretteActionMain);
  EXPECT_NE(ReadPrefs("Moirette-LT.ini").find("barcode_text00 = \"first\\r\\nsecond\\r\\nthird\""), std::string::npos);
  std::string shown;
  runner_.steps = {[&](DialogDriver& d) {
    shown = Shown(d, "barcode_text");
    return false;
  }};
  Do(qm::kMoiretteActionMain);
  EXPECT_EQ(shown, "first\r\nsecond\r\nthird");
}

TEST_F(MoiretteDialogs, FactoryButtonRestoresTheFactoryFileOrRereadsThePreferences) {
  const std::string ini = "qr_ecclevel = 2\r\nbarcode_text00 = \"PREFS\"\r\n";
  const std::string factory = "qr_ecclevel = 3\r\nbarcode_text00 = \"FACTORY\"\r\n";
  struct Row {
    bool factory_file;
    std::string level, text, ini_after;
  } rows[] = {{true, "3", "FACTORY", factory}, {false, "2", "PREFS", ini}};
  for (const Row& row : rows) {
    WritePrefs("Moirette-LT.ini", ini);
    fs::remove(Prefs("Moirette-LT.fct"));
    if (row.factory_file) WritePrefs("Moirette-LT.fct", factory);
    std::string level, text;
    runner_.steps = {[&](DialogDriver& d) {
      Set(d, "qr_ecclevel", "0");
      Set(d, "barcode_text", "TYPED");
      Set(d, "factory", "click");
      level = Shown(d, "qr_ecclevel");
      text = Shown(d, "barcode_text");
      EXPECT_STREQ(S().barcode_text, row.text.c_str());
      return false;
    }};
    Do(qm::kMoiretteActionMain);
    EXPECT_EQ(level, row.level) << row.factory_file;
    EXPECT_EQ(text, row.text) << row.factory_file;
    EXPECT_EQ(ReadPrefs("Moirette-LT.ini"), row.ini_after) << row.factory_file;
  }
}

TEST_F(MoiretteDialogs, ConfirmedMainDialogPlacesTheSymbolAndSavesTheFont) {
  runner_.steps = {[&](DialogDriver& d) {
    Set(d, "barcode_text", "HELLO");
    Set(d, "barcode_font", "0");
    return true;
  }};
  Do(qm::kMoiretteActionMain);
  EXPECT_GT(pm::AllPageItems(pm::GetFrontDocument()).Length(), 0);
  const std::string saved = ReadPrefs("Moirette-LT.ini");
  EXPECT_EQ(saved.find("barcode_font = \"\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("barcode_text00 = \"HELLO\""), std::string::npos) << saved;
}

TEST_F(MoiretteDialogs, WizardRecordOfAtMost1023BytesOpensTheMainDialogAndALongerOneIsRefused) {
  struct Row {
    std::string body;
    bool taken;
  } rows[] = {
      {std::string(495, ';') + std::string(13, 'a'), true},   // MATMSG:TO:ab;BODY: + 1003 + ;; = 1023 bytes
      {std::string(496, ';') + std::string(12, 'a'), false},  // 1024 bytes: never cut into another record
  };
  for (const Row& row : rows) {
    std::string data;
    runner_.steps = {[&](DialogDriver& d) {
                       Set(d, "WIZ_DOCOMO_MAIL_TO", "ab");
                       Set(d, "WIZ_DOCOMO_MAIL_BODY", row.body);
                       return true;
                     },
                     [&](DialogDriver&) {
                       data = S().barcode_text;
                       return false;
                     }};
    runner_.refusals.clear();
    Do(4);  // docomo mail
    if (row.taken) {
      EXPECT_EQ(runner_.opened, (std::vector<int>{253, 250}));
      EXPECT_EQ(data.size(), 1023u);
      EXPECT_EQ(data.rfind("MATMSG:TO:ab;BODY:\\;\\;", 0), 0u);
      EXPECT_TRUE(runner_.refusals.empty());
    } else {
      EXPECT_EQ(runner_.opened, std::vector<int>{253}) << "the main dialog does not open";
      ASSERT_EQ(runner_.refusals.size(), 1u) << "OK is refused, the wizard stays open";
      EXPECT_NE(runner_.refusals[0].find("the record takes 1024 bytes, more than the 1023 bytes of the data text"),
                std::string::npos)
          << runner_.refusals[0];
    }
  }
}

TEST_F(MoiretteDialogs, WizardsStoreTheirFieldsOnOKOnlyAndTheirBoxesTakeTheFieldsBytes) {
  // Cancel: nothing stored, no main dialog.
  runner_.steps = {[&](DialogDriver& d) {
    Set(d, "WIZ_DOCOMO_ADDR_NAME1", "山田");
    return false;
  }};
  Do(3);
  EXPECT_EQ(runner_.opened, std::vector<int>{252});

  // The note's box takes the field's 79 bytes: 39 double-byte characters whole, a 40th refused.
  std::string note;
  for (int i = 0; i < 39; ++i) note += "あ";
  std::string stored_note, data;
  runner_.steps = {[&](DialogDriver& d) {
                     Set(d, "WIZ_DOCOMO_ADDR_NAME1", "A");
                     std::string error;
                     EXPECT_FALSE(d.Set("WIZ_DOCOMO_ADDR_NOTE", note + "あ", &error));
                     EXPECT_NE(error.find("longer than the box's 79 bytes in code page 932 (80 bytes"),
                               std::string::npos)
                         << error;
                     Set(d, "WIZ_DOCOMO_ADDR_NOTE", note);
                     return true;
                   },
                   [&](DialogDriver& d) {
                     stored_note = S().WIZ_DOCOMO_ADDR_NOTE;
                     data = S().barcode_text;
                     EXPECT_TRUE(Enabled(d, "barcode_text")) << "not a serial batch";
                     return false;
                   }};
  Do(3);
  EXPECT_EQ(stored_note, Cp932(note.substr(0, 39 * 3)));
  EXPECT_EQ(data, "MECARD:N:A,;NOTE:" + Cp932(note.substr(0, 39 * 3)) + ";;");

  // Application launch with entries 0 and 3 only: two PARAM items, the others left empty.
  runner_.steps = {[&](DialogDriver& d) {
                     Set(d, "WIZ_DOCOMO_IAPPL_NAME", "http://a.jp/x.jam");
                     Set(d, "WIZ_DOCOMO_IAPPL_PARAM00", "id"), Set(d, "WIZ_DOCOMO_IAPPL_VALUE00", "7");
                     Set(d, "WIZ_DOCOMO_IAPPL_PARAM03", "mode"), Set(d, "WIZ_DOCOMO_IAPPL_VALUE03", "a:b");
                     return true;
                   },
                   [&](DialogDriver&) {
                     data = S().barcode_text;
                     EXPECT_STREQ(S().WIZ_DOCOMO_IAPPL_PARAM[1], "");
                     return false;
                   }};
  Do(6);
  EXPECT_EQ(data, "LAPL:ADFURL:http\\://a.jp/x.jam;PARAM:id,7;PARAM:mode,a\\:b;;");
}

TEST_F(MoiretteDialogs, SerialWizardReadsItsNumbersAsTypedAndOpensTheMainDialogInSerialMode) {
  bool data_enabled = true, option_enabled = true;
  std::string data, option;
  runner_.steps = {[&](DialogDriver& d) {
                     EXPECT_EQ(Shown(d, "counter_in_data"), "1");
                     EXPECT_EQ(Shown(d, "WIZ_QMK_OFFSET_V"), "10");
                     Set(d, "WIZ_QMK_START", "QR0001");
                     Set(d, "WIZ_QMK_STEP", "+5");
                     Set(d, "WIZ_QMK_COUNT", " 12");
                     Set(d, "WIZ_QMK_INTERVAL_H", "１０");  // full-width digits
                     Set(d, "WIZ_QMK_OPTION", "No.");
                     Set(d, "WIZ_QMK_SERIAL", "1");
                     EXPECT_EQ(Shown(d, "counter_in_data"), "0");
                     return true;
                   },
                   [&](DialogDriver& d) {
                     EXPECT_EQ(S().WIZ_QMK_STEP, 5);
                     EXPECT_EQ(S().WIZ_QMK_COUNT, 12);
                     EXPECT_DOUBLE_EQ(S().WIZ_QMK_INTERVAL_H, 10);
                     EXPECT_EQ(S().WIZ_QMK_SERIAL, 1);
                     EXPECT_EQ(S().serial_mode, 1);
                     data = S().barcode_text, option = S().barcode_option_text;
                     data_enabled = Enabled(d, "barcode_text"), option_enabled = Enabled(d, "barcode_option_text");
                     return false;
                   }};
  Do(qm::kMoiretteActionSerial);
  EXPECT_EQ(runner_.opened, (std::vector<int>{251, 250}));
  EXPECT_EQ(data, "QR0001");
  EXPECT_EQ(option, "No.");
  EXPECT_FALSE(data_enabled);
  EXPECT_FALSE(option_enabled);
}

}  // namespace
