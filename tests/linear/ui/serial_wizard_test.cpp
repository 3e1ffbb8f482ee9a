// The serial-number wizard: its fields in the widgets, numbers read by the C rules, the radio
// pair, cancelling, and the batch it leads to through the main dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linear/ui/quillmark_actions.h"
#include "tests/linear/layout/layout_support.h"
#include "tests/linear/ui/dialog_support.h"
#include "tests/support/decode.h"

namespace {

using qmtest::Set;
using qmtest::Value;

class SerialWizard : public qmtest::DialogTest {
 protected:
  int Wizard(qmtest::ScriptRunner::Script script) {
    qm::ReleaseSettings();
    Loaded();
    runner_.scripts = {std::move(script)};
    runner_.opened.clear();
    return qm::RunWizard(0);
  }
};

TEST_F(SerialWizard, OpensWithTheStoredFields) {
  Wizard([](DialogDriver& d) {
    EXPECT_EQ(Value(d, "WIZ_QMK_CODE_TYPE"), "0");
    EXPECT_EQ(Value(d, "WIZ_QMK_START"), "201234000001");
    EXPECT_EQ(Value(d, "WIZ_QMK_STEP"), "1");
    EXPECT_EQ(Value(d, "WIZ_QMK_COUNT"), "10");
    EXPECT_EQ(Value(d, "WIZ_QMK_OPTION"), "シリアル番号\\rQUILLMARK");  // backslash and r, as stored
    EXPECT_EQ(Value(d, "counter_in_data"), "1");
    EXPECT_EQ(Value(d, "counter_in_option"), "0");
    EXPECT_EQ(Value(d, "WIZ_QMK_OFFSET_V"), "10");
    EXPECT_EQ(Value(d, "WIZ_QMK_INTERVAL_H"), "5");
    return false;
  });
}

// Each box as typed or OK refused at the warning, which names the box and its rule; a refused
// wizard leaves its fields as they were.
TEST_F(SerialWizard, BoxesAreTakenAsTypedOrRefuseOK) {
  struct Case {
    const char* name;
    const char* typed;
    const char* refusal;  // nullptr: accepted
    int as_int;
    double as_double;
  } cases[] = {
      {"WIZ_QMK_STEP", "+5", nullptr, 5, 0},
      {"WIZ_QMK_STEP", " 12", nullptr, 12, 0},
      {"WIZ_QMK_STEP", "-3", nullptr, -3, 0},
      {"WIZ_QMK_STEP", "１２", nullptr, 12, 0},  // full-width digits
      {"WIZ_QMK_STEP", "1e3", "Step: takes a whole number", 0, 0},
      {"WIZ_QMK_STEP", "abc", "Step: takes a whole number", 0, 0},
      {"WIZ_QMK_STEP", "", "Step: takes a whole number", 0, 0},
      {"WIZ_QMK_STEP", "99999999999", "Step: takes a whole number", 0, 0},
      {"WIZ_QMK_COUNT", "3", nullptr, 3, 0},
      {"WIZ_QMK_COUNT", "0", "Count (at most 1000000): takes a whole number of 1 or more", 0, 0},
      {"WIZ_QMK_OFFSET_V", "2.5", nullptr, 0, 2.5},
      {"WIZ_QMK_OFFSET_V", "2.5mm", "From the top: takes a number of 0 or more (mm)", 0, 0},
      {"WIZ_QMK_INTERVAL_H", "-1", "Horizontal gap: takes a number of 0 or more (mm)", 0, 0},
      {"WIZ_QMK_OFFSET_H", "", "From the left: takes a number of 0 or more (mm)", 0, 0},
      {"WIZ_QMK_START", "", "Start text: is empty", 0, 0},
      {"WIZ_QMK_START", "20123400000A", "Start text: JAN-13 (EAN-13) cannot carry a character of it", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.typed);
    std::string error, step_before, count_before, start_before;
    const int result = Wizard([&](DialogDriver& d) {
      step_before = Value(d, "WIZ_QMK_STEP");
      count_before = Value(d, "WIZ_QMK_COUNT");
      start_before = Value(d, "WIZ_QMK_START");
      Set(d, c.name, c.typed);
      if (!d.PressOK(&error)) d.PressCancel();
      return false;  // closed either way
    });
    const qm::QuillmarkSettings& s = *qm::gSettings;
    if (c.refusal == nullptr) {
      EXPECT_EQ(result, 1) << error;
      if (std::string(c.name) == "WIZ_QMK_STEP") {
        EXPECT_EQ(s.WIZ_QMK_STEP, c.as_int);
      } else if (std::string(c.name) == "WIZ_QMK_COUNT") {
        EXPECT_EQ(s.WIZ_QMK_COUNT, c.as_int);
      } else if (std::string(c.name) == "WIZ_QMK_OFFSET_V") {
        EXPECT_DOUBLE_EQ(s.WIZ_QMK_OFFSET_V, c.as_double);
      }
      continue;
    }
    EXPECT_NE(result, 1);
    EXPECT_NE(error.find(std::string("OK refused at widget '") + c.name + "': " + c.refusal), std::string::npos)
        << error;
    EXPECT_EQ(std::to_string(s.WIZ_QMK_STEP), step_before);  // the stored fields stay
    EXPECT_EQ(std::to_string(s.WIZ_QMK_COUNT), count_before);
    EXPECT_EQ(s.WIZ_QMK_START, start_before);
  }
}

TEST_F(SerialWizard, RadioPairIsExclusiveAndChoosesWhereTheCounterRuns) {
  Wizard([](DialogDriver& d) {
    Set(d, "WIZ_QMK_SERIAL", "1");
    EXPECT_EQ(Value(d, "counter_in_data"), "0");
    EXPECT_EQ(Value(d, "counter_in_option"), "1");
    return true;
  });
  EXPECT_EQ(qm::gSettings->WIZ_QMK_SERIAL, 1);
  Wizard([](DialogDriver& d) {
    EXPECT_EQ(Value(d, "counter_in_option"), "1");  // saved with the confirmed wizard
    Set(d, "counter_in_data", "click");
    EXPECT_EQ(Value(d, "counter_in_option"), "0");
    return true;
  });
  EXPECT_EQ(qm::gSettings->WIZ_QMK_SERIAL, 0);
}

TEST_F(SerialWizard, CancelLeavesEveryFieldAndSavesNothing) {
  EXPECT_EQ(Wizard([](DialogDriver& d) {
              Set(d, "WIZ_QMK_START", "111");
              Set(d, "WIZ_QMK_COUNT", "3");
              return false;
            }),
            2);
  EXPECT_EQ(qm::gSettings->dialog_result, 2);
  EXPECT_STREQ(qm::gSettings->WIZ_QMK_START, "201234000001");
  EXPECT_EQ(qm::gSettings->WIZ_QMK_COUNT, 10);
  EXPECT_EQ(ReadPrefs("Quillmark.ini"), "");
}

// The batch command: the wizard hands its start text over to the chosen type, the main dialog
// opens in serial mode, and OK places the batch as one undo step, the counter going up.
TEST_F(SerialWizard, BatchOfSixJan13ReadsBackWithTheCounterAdvancing) {
  runner_.scripts = {
      [](DialogDriver& d) {
        Set(d, "WIZ_QMK_CODE_TYPE", "0");
        Set(d, "WIZ_QMK_START", "490123400001");
        Set(d, "WIZ_QMK_COUNT", "6");
        return true;
      },
      [](DialogDriver& d) {
        EXPECT_EQ(qm::gSettings->serial_mode, 1);
        EXPECT_EQ(Value(d, "barcode_type"), "0");
        EXPECT_EQ(Value(d, "barcode_text"), "490123400001");
        EXPECT_FALSE(qmtest::Enabled(d, "barcode_text"));
        EXPECT_FALSE(qmtest::Enabled(d, "option_text"));
        return true;
      },
  };
  Do(qm::kActionSerial);
  EXPECT_EQ(runner_.opened, (std::vector<int>{251, 250}));
  IDataBase* db = doc_->GetDataBase();
  EXPECT_EQ(db->UndoStepCount(), 1);
  EXPECT_EQ(db->UndoStepName(), "Quillmark");
  const UIDList symbols = pm::ChildrenOf(doc_->GetActiveLayer());
  const char* expected[] = {"4901234000018", "4901234000025", "4901234000032",
                            "4901234000049", "4901234000056", "4901234000063"};
  ASSERT_EQ(symbols.Length(), 6);
  for (int i = 0; i < 6; ++i) {
    const qmtest::GreyImage image = qmtest::RenderItem(doc_, symbols.GetRef(i), 3, 10);
    EXPECT_EQ(qmtest::DecodeZxing(image, "EAN-13").text, expected[i]) << i;
    EXPECT_EQ(qmtest::DecodeZbar(image).text, expected[i]) << i;
  }
  const std::string prefs = ReadPrefs("Quillmark.ini");
  for (const char* line : {"WIZ_QMK_START = \"490123400001\"\r\n", "WIZ_QMK_COUNT = 6\r\n",
                           "barcode_text_00 = \"490123400001\"\r\n"})
    EXPECT_NE(prefs.find(line), std::string::npos) << line;
  EXPECT_TRUE(db->Undo());
  EXPECT_EQ(pm::ChildrenOf(doc_->GetActiveLayer()).Length(), 0);
}

}  // namespace
