// The main dialog driven as a person uses it: type switching, enable rules, the bar width
// adjustment, the size label, the factory button, confirming and cancelling.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/text_field.h"
#include "linear/settings/quillmark_settings.h"
#include "linear/ui/quillmark_actions.h"
#include "tests/linear/ui/dialog_support.h"

namespace {

using qmtest::Enabled;
using qmtest::Set;
using qmtest::Value;

class MainDialog : public qmtest::DialogTest {
 protected:
  // Runs the main dialog on freshly loaded settings with one script; its dialog_result.
  int Run(qmtest::ScriptRunner::Script script, short serial_mode = 0) {
    qm::QuillmarkSettings& s = Loaded();
    s.serial_mode = serial_mode;
    runner_.scripts = {std::move(script)};
    runner_.opened.clear();
    return qm::RunMainDialog();
  }
  static double Stored() { return qm::gSettings->bar_width_adjust; }
};

// The ratio boxes a type has a use for: those whose default is not 0 (first, second and third wide
// element ratio, character gap).
struct TypeRules {
  int type;
  const char* ratios;  // '1' = enabled, for +29 +32 +35 +38
  bool check_digit;
};
constexpr TypeRules kTypeRules[] = {
    {0, "0000", true},  {1, "0000", true},  {2, "0000", true},  {3, "0000", true},  {4, "0000", true},
    {5, "0000", true},  {6, "1001", true},  {7, "1001", true},  {8, "1001", true},  {9, "1001", true},
    {10, "1000", true}, {11, "1001", true}, {12, "1000", false}, {13, "1001", true}, {14, "1001", true},
    {15, "1101", false}, {16, "0000", false}, {17, "1110", false}, {18, "1110", false}, {19, "0001", false},
    {20, "0000", false}, {21, "0000", false}, {22, "0000", false}, {23, "0000", false}, {24, "0000", false},
    {25, "0000", false},
};

TEST_F(MainDialog, EachTypeShowsItsOwnEnableRules) {
  Run([](DialogDriver& d) {
    for (const TypeRules& t : kTypeRules) {
      SCOPED_TRACE(t.type);
      Set(d, "barcode_type", std::to_string(t.type));
      EXPECT_EQ(Enabled(d, "fuse_check_digit"), t.check_digit);
      EXPECT_EQ(Enabled(d, "segment_width"), t.type == 22);
      const char* boxes[] = {"el_width_ratio1", "el_width_ratio2", "el_width_ratio3", "char_gap_ratio"};
      for (int i = 0; i < 4; ++i) EXPECT_EQ(Enabled(d, boxes[i]), t.ratios[i] == '1') << boxes[i];
    }
    return false;
  });
}

TEST_F(MainDialog, SwitchingTypesKeepsEachTypesValues) {
  Run([](DialogDriver& d) {
    Set(d, "barcode_type", "3");
    Set(d, "barcode_text", "03600029145");
    Set(d, "el_size_ratio", "1.5");
    Set(d, "fuse_ocr_text", "0");
    Set(d, "barcode_type", "Code 39");
    EXPECT_EQ(Value(d, "barcode_text"), "");
    EXPECT_EQ(Value(d, "el_size_ratio"), "1");
    EXPECT_EQ(Value(d, "fuse_ocr_text"), "1");
    EXPECT_TRUE(Enabled(d, "ocrtext_height"));
    Set(d, "barcode_text", "CODE39");
    Set(d, "barcode_type", "3");
    EXPECT_EQ(Value(d, "barcode_text"), "03600029145");
    EXPECT_EQ(Value(d, "el_size_ratio"), "1.5");
    EXPECT_EQ(Value(d, "fuse_ocr_text"), "0");
    EXPECT_FALSE(Enabled(d, "ocrtext_position"));
    EXPECT_FALSE(Enabled(d, "ocrtext_height"));
    EXPECT_STREQ(qm::gSettings->params[14].barcode_text, "CODE39");
    return false;
  });
}

TEST_F(MainDialog, BoxesFollowTheirSwitchesAndARatioTypedAsZeroStaysUsable) {
  Run([](DialogDriver& d) {
    Set(d, "barcode_type", "14");
    EXPECT_FALSE(Enabled(d, "el_trunc_height"));
    Set(d, "fuse_trunc_height", "1");
    EXPECT_TRUE(Enabled(d, "el_trunc_height"));
    Set(d, "el_width_ratio1", "0");
    EXPECT_TRUE(Enabled(d, "el_width_ratio1"));
    EXPECT_EQ(qm::gSettings->params[14].el_width_ratio1, 0);
    Set(d, "barcode_type", "0");
    Set(d, "barcode_type", "14");
    EXPECT_FALSE(Enabled(d, "el_width_ratio1"));
    EXPECT_TRUE(Enabled(d, "el_trunc_height"));
    // The segment list keeps its value while another type is shown.
    qm::gSettings->params[22].segment_width = 3;
    Set(d, "barcode_type", "22");
    Set(d, "segment_width", "2");
    Set(d, "barcode_type", "0");
    EXPECT_EQ(Value(d, "segment_width"), "0");
    EXPECT_EQ(qm::gSettings->params[22].segment_width, 2);
    return false;
  });
}

TEST_F(MainDialog, SerialModeLeavesTheTextsToTheWizard) {
  Run(
      [](DialogDriver& d) {
        EXPECT_FALSE(Enabled(d, "barcode_text"));
        EXPECT_FALSE(Enabled(d, "option_text"));
        std::string error;
        EXPECT_FALSE(d.Set("barcode_text", "1", &error));
        return false;
      },
      1);
  Run([](DialogDriver& d) {
    EXPECT_TRUE(Enabled(d, "barcode_text"));
    EXPECT_TRUE(Enabled(d, "option_text"));
    return false;
  });
}

// JAN-13 at magnification 1 has a module of 0.33 mm (0.9354 points): the millimetre limit is a
// quarter of it at 0.3528 mm per point, 0.0825 mm.
TEST_F(MainDialog, BarWidthAdjustmentInMillimetres) {
  Run([](DialogDriver& d) {
    // The limits are shown when the dialog opens, once the first symbol gives a module, and
    // after a magnification change.
    EXPECT_EQ(Value(d, "bar_width_adjust_upper"), "0.000mm");
    Set(d, "barcode_text", "4901234567894");
    EXPECT_EQ(Value(d, "bar_width_adjust_upper"), "0.083mm");
    Set(d, "barcode_text", "490123456789");  // the same module: the labels stay
    EXPECT_EQ(Value(d, "bar_width_adjust_upper"), "0.083mm");
    Set(d, "bar_width_adjust", "1");
    EXPECT_NEAR(Stored(), 0.0825, 0.00005);
    EXPECT_EQ(Value(d, "bar_width_adjust_slider"), "100");
    EXPECT_EQ(Value(d, "bar_width_adjust"), "1");  // the box keeps what was typed
    Set(d, "bar_width_adjust", "-0.04");
    EXPECT_DOUBLE_EQ(Stored(), -0.04);
    EXPECT_EQ(Value(d, "bar_width_adjust_slider"), "-48");
    Set(d, "bar_width_adjust_slider", "50");
    EXPECT_DOUBLE_EQ(Stored(), 0.0413);
    EXPECT_EQ(Value(d, "bar_width_adjust"), "0.0413");
    Set(d, "bar_width_adjust_slider", "51");  // within a hundredth of the limit: no change
    EXPECT_DOUBLE_EQ(Stored(), 0.0413);
    // A larger magnification widens the limit.
    Set(d, "el_size_ratio", "2");
    EXPECT_EQ(Value(d, "bar_width_adjust_lower"), "-0.165mm");
    EXPECT_EQ(Value(d, "bar_width_adjust_upper"), "0.165mm");
    EXPECT_EQ(Value(d, "bar_width_adjust_slider"), "25");
    Set(d, "el_size_ratio", "1");
    EXPECT_EQ(Value(d, "bar_width_adjust_upper"), "0.083mm");
    return false;
  });
}

TEST_F(MainDialog, BarWidthAdjustmentInPercentAndBackAgain) {
  Run([](DialogDriver& d) {
    Set(d, "barcode_text", "4901234567894");
    Set(d, "bar_width_adjust", "0.05");
    Set(d, "bar_width_adjust_percent", "%");
    // 0.05 mm of a module of 0.33 x 2.83463 points at 0.3528 mm per point: 15.1506 %.
    EXPECT_DOUBLE_EQ(Stored(), 15.1506);
    EXPECT_EQ(Value(d, "bar_width_adjust_lower"), "-25%");
    EXPECT_EQ(Value(d, "bar_width_adjust_upper"), "25%");
    EXPECT_EQ(Value(d, "bar_width_adjust_slider"), "60");  // the same share of the new limit
    Set(d, "bar_width_adjust_percent", "mm");
    EXPECT_NEAR(Stored(), 0.05, 0.00005);
    EXPECT_EQ(Value(d, "bar_width_adjust_upper"), "0.083mm");
    Set(d, "bar_width_adjust_percent", "1");
    Set(d, "bar_width_adjust", "30");
    EXPECT_DOUBLE_EQ(Stored(), 25);
    EXPECT_EQ(Value(d, "bar_width_adjust_slider"), "100");
    Set(d, "bar_width_adjust", "-30");
    EXPECT_DOUBLE_EQ(Stored(), -25);
    Set(d, "bar_width_adjust_slider", "40");
    EXPECT_DOUBLE_EQ(Stored(), 10);
    Set(d, "bar_width_adjust", "10.1");
    Set(d, "bar_width_adjust_slider", "39");  // 9.75 lies within a quarter percent of 10.1? no: 0.35
    EXPECT_DOUBLE_EQ(Stored(), 9.75);
    Set(d, "bar_width_adjust", "9.9");
    Set(d, "bar_width_adjust_slider", "40");  // 10 is within a quarter percent of 9.9
    EXPECT_DOUBLE_EQ(Stored(), 9.9);
    return false;
  });
}

// Width of a JAN-13 with its quiet zones: 113 modules of 0.33 mm.
TEST_F(MainDialog, SizeLabelShowsWidthAndHeightInMillimetres) {
  Run([](DialogDriver& d) {
    EXPECT_EQ(Value(d, "size_label"), "");
    Set(d, "barcode_text", "4901234567894");
    const std::string one = Value(d, "size_label");
    EXPECT_EQ(one.rfind("37.29×", 0), 0u) << one;
    EXPECT_EQ(one.substr(one.size() - 2), "mm");
    Set(d, "el_size_ratio", "2");
    EXPECT_EQ(Value(d, "size_label").rfind("74.58×", 0), 0u) << Value(d, "size_label");
    Set(d, "barcode_text", "");
    EXPECT_EQ(Value(d, "size_label"), "");
    EXPECT_STREQ(qm::gSettings->size_label, "");
    return false;
  });
  // The book code's box takes 7.05 modules beside the symbol with the binding on the left and
  // 3.05 with it on the right: 4 modules (1.32 mm) apart.
  double widths[2] = {0, 0};
  for (short toji : {0, 1}) {
    qm::ReleaseSettings();
    Run([&](DialogDriver& d) {
      qm::gSettings->barcode_toji = toji;
      Set(d, "barcode_type", "2");
      Set(d, "barcode_text", "9784123451232");
      widths[toji] = std::atof(Value(d, "size_label").c_str());
      return false;
    });
  }
  EXPECT_NEAR(widths[0] - widths[1], 1.32, 0.0002);
}

TEST_F(MainDialog, FactoryButtonReloadsTheSettingsAndKeepsTheType) {
  qm::CreateDefaultSettings();
  qm::gSettings->barcode_type = 5;
  qm::CopyTextField(qm::gSettings->params[3].barcode_text, "01234567890");
  qm::SaveSettings();
  qm::ReleaseSettings();
  const std::string saved = ReadPrefs("Quillmark.ini");
  Run([](DialogDriver& d) {
    Set(d, "barcode_type", "3");
    const std::string label = Value(d, "size_label");
    Set(d, "barcode_text", "11111111111");
    Set(d, "el_size_ratio", "3");
    const std::string changed = Value(d, "size_label");
    Set(d, "factory", "click");
    EXPECT_EQ(Value(d, "barcode_type"), "3");
    EXPECT_EQ(Value(d, "barcode_text"), "01234567890");
    EXPECT_EQ(Value(d, "el_size_ratio"), "1");
    EXPECT_EQ(Value(d, "size_label"), changed);  // not a change of the symbol: the label waits
    EXPECT_NE(changed, label);
    return false;
  });
  EXPECT_EQ(ReadPrefs("Quillmark.ini"), saved);

  qm::ReleaseSettings();
  WritePrefs("Quillmark.fct", "barcode_text_03 = \"12345678905\"\r\n");
  Run([](DialogDriver& d) {
    Set(d, "barcode_type", "3");
    Set(d, "factory", "click");
    EXPECT_EQ(Value(d, "barcode_type"), "3");
    EXPECT_EQ(Value(d, "barcode_text"), "12345678905");
    return false;
  });
  EXPECT_EQ(ReadPrefs("Quillmark.ini"), "barcode_text_03 = \"12345678905\"\r\n");
}

TEST_F(MainDialog, FontsAreListedAndTheRadioPairIsExclusive) {
  Run([](DialogDriver& d) {
    EXPECT_FALSE(qmtest::Widget(d, "barcode_fontA").entries.empty());
    Set(d, "barcode_fontA_type", "1");
    EXPECT_EQ(Value(d, "barcode_fontA_first"), "0");
    EXPECT_EQ(Value(d, "barcode_fontA_second"), "1");
    EXPECT_EQ(qm::gSettings->barcode_fontA_type, 1);
    Set(d, "barcode_fontA_first", "click");
    EXPECT_EQ(Value(d, "barcode_fontA_second"), "0");
    EXPECT_EQ(qm::gSettings->barcode_fontA_type, 0);
    return false;
  });
}

TEST_F(MainDialog, ConfirmingPlacesAndSavesCancellingSavesNothing) {
  WritePrefs("Quillmark.ini", "barcode_type = 3\r\n");
  runner_.scripts = {[](DialogDriver& d) {
    Set(d, "barcode_text", "01234567890");
    Set(d, "el_size_ratio", "1.2");
    return false;
  }};
  Do(qm::kActionMain);
  EXPECT_EQ(ReadPrefs("Quillmark.ini"), "barcode_type = 3\r\n");
  EXPECT_EQ(doc_->GetDataBase()->UndoStepCount(), 0);

  runner_.scripts = {[](DialogDriver& d) {
    Set(d, "barcode_text", "01234567890");
    Set(d, "el_size_ratio", "1.2");
    return true;
  }};
  runner_.opened.clear();
  Do(qm::kActionMain);
  EXPECT_EQ(runner_.opened, std::vector<int>{250});
  const std::string prefs = ReadPrefs("Quillmark.ini");
  EXPECT_NE(prefs.find("barcode_text_03 = \"01234567890\"\r\n"), std::string::npos);
  EXPECT_NE(prefs.find("el_size_ratio_03 = 1.2\r\n"), std::string::npos);
  EXPECT_EQ(doc_->GetDataBase()->UndoStepCount(), 1);
}

TEST_F(MainDialog, ResourceHoldsEveryWidgetAtItsOffsetWithItsLists) {
  struct Expected {
    uint32_t offset;
    const char* name;
    WidgetKind kind;
  } expected[] = {
      {3, "factory", WidgetKind::kPushButton},          {4, "preview", WidgetKind::kPanelView},
      {5, "size_label", WidgetKind::kStaticText},       {7, "barcode_type", WidgetKind::kDropDown},
      {9, "barcode_text", WidgetKind::kEditBox},        {11, "option_text", WidgetKind::kEditBox},
      {13, "barcode_fontA", WidgetKind::kDropDown},     {14, "barcode_fontA_first", WidgetKind::kRadioButton},
      {15, "barcode_fontA_second", WidgetKind::kRadioButton}, {17, "barcode_fontB", WidgetKind::kDropDown},
      {18, "fuse_ocr_text", WidgetKind::kCheckBox},     {19, "fuse_check_digit", WidgetKind::kCheckBox},
      {20, "fuse_trunc_height", WidgetKind::kCheckBox}, {21, "fuse_draw_outline", WidgetKind::kCheckBox},
      {23, "el_size_ratio", WidgetKind::kEditBox},      {26, "el_trunc_height", WidgetKind::kEditBox},
      {29, "el_width_ratio1", WidgetKind::kEditBox},    {32, "el_width_ratio2", WidgetKind::kEditBox},
      {35, "el_width_ratio3", WidgetKind::kEditBox},    {38, "char_gap_ratio", WidgetKind::kEditBox},
      {41, "segment_width", WidgetKind::kDropDown},     {44, "ocrtext_position", WidgetKind::kEditBox},
      {47, "ocrtext_height", WidgetKind::kEditBox},     {50, "bar_width_adjust", WidgetKind::kEditBox},
      {51, "bar_width_adjust_percent", WidgetKind::kDropDown}, {52, "bar_width_adjust_slider", WidgetKind::kSlider},
      {53, "bar_width_adjust_lower", WidgetKind::kStaticText}, {54, "bar_width_adjust_upper", WidgetKind::kStaticText},
      {55, "fuse_text_outline", WidgetKind::kCheckBox},        {56, "warning_text", WidgetKind::kStaticText},
  };
  for (UiLocale locale : {UiLocale::kEnglish, UiLocale::kJapanese}) {
    GetDialogMgr()->SetLocale(locale);
    Run([&](DialogDriver& d) {
      const DialogState state = d.State();
      EXPECT_EQ(state.widgets.size(), std::size(expected));
      for (const Expected& e : expected) {
        const WidgetState w = qmtest::Widget(d, e.name);
        EXPECT_EQ(w.offset, e.offset) << e.name;
        EXPECT_EQ(w.kind, e.kind) << e.name;
      }
      const std::vector<std::string> types = qmtest::Widget(d, "barcode_type").entries;
      EXPECT_EQ(types.size(), 26u);
      EXPECT_EQ(types.at(3), "UPC-A");
      EXPECT_EQ(types.at(22), locale == UiLocale::kJapanese ? "GS1データバー拡張型" : "GS1 DataBar Expanded");
      EXPECT_EQ(qmtest::Widget(d, "bar_width_adjust_percent").entries, (std::vector<std::string>{"mm", "%"}));
      EXPECT_EQ(qmtest::Widget(d, "segment_width").entries.at(2), "2");
      const WidgetState slider = qmtest::Widget(d, "bar_width_adjust_slider");
      EXPECT_EQ(slider.slider_min, -100);
      EXPECT_EQ(slider.slider_max, 100);
      return false;
    });
  }
}

}  // namespace
