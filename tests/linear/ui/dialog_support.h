// Running Quillmark's dialogs in process: a runner that plays one script per dialog as a person
// would, a front document to place into and a preferences folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/sdk/dialog_driver.h"
#include "host/sdk/session.h"
#include "linear/settings/quillmark_settings.h"
#include "linear/ui/quillmark_ids.h"
#include "linear/ui/quillmark_registration.h"
#include "tests/common/prefs_test_folder.h"

namespace qmtest {

// Plays scripts[i] in the i-th dialog that opens; a script returns true for OK, false for Cancel.
// Every refused input fails the test.
class ScriptRunner : public IModalRunner {
 public:
  using Script = std::function<bool(DialogDriver&)>;
  std::vector<Script> scripts;
  std::vector<int> opened;
  void RunModal(IDialog& dialog) override {
    DialogDriver driver(dialog);
    const size_t i = opened.size();
    opened.push_back(dialog.GetResource().number);
    const bool ok = i < scripts.size() && scripts[i](driver);
    std::string error;
    if (ok)
      EXPECT_TRUE(driver.PressOK(&error)) << error;
    else
      driver.PressCancel();
  }
};

// A widget's state by name.
inline WidgetState Widget(const DialogDriver& d, const std::string& name) {
  for (const WidgetState& w : d.State().widgets)
    if (w.name == name) return w;
  ADD_FAILURE() << "no widget " << name;
  return {};
}
inline std::string Value(const DialogDriver& d, const std::string& name) { return Widget(d, name).value; }
inline bool Enabled(const DialogDriver& d, const std::string& name) { return Widget(d, name).enabled; }

// Input a person gives; a refusal fails the test.
inline void Set(DialogDriver& d, const std::string& name, const std::string& value) {
  std::string error;
  EXPECT_TRUE(d.Set(name, value, &error)) << name << "=" << value << ": " << error;
}

class DialogTest : public PrefsFolderTest {
 protected:
  static void SetUpTestSuite() { pm::GetPlugInRegistry().AddPlugIn(qm::QuillmarkPlugInObject()); }
  void SetUp() override {
    PrefsFolderTest::SetUp();
    GetDialogMgr()->SetLocale(UiLocale::kEnglish);
    GetDialogMgr()->SetModalRunner(&runner_);
    doc_ = pm::NewDocument("dialogs", 595, 842);
  }
  void TearDown() override {
    GetDialogMgr()->SetModalRunner(nullptr);
    pm::CloseAllDocuments();
    qm::ReleaseSettings();
    PrefsFolderTest::TearDown();
  }
  // The menu command, as the host sends it.
  void Do(uint32_t offset) {
    std::unique_ptr<IPMUnknown> object =
        pm::GetPlugInRegistry().CreateObject(qm::kQuillmarkPrefix + qm::kActionComponentImpl);
    auto* component = QueryInterfaceAs<CActionComponent>(object.get(), IID_IACTIONCOMPONENT);
    ASSERT_NE(component, nullptr);
    component->DoAction(GetExecutionContextSession()->GetActiveContext(), qm::kQuillmarkPrefix + offset, PMPoint(),
                        nullptr);
  }
  // The settings of one command, loaded from the preferences file, for running a dialog directly.
  static qm::QuillmarkSettings& Loaded() {
    qm::CreateDefaultSettings();
    qm::LoadSettings();
    return *qm::gSettings;
  }
  ScriptRunner runner_;
  IDocument* doc_ = nullptr;
};

}  // namespace qmtest
