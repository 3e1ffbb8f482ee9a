// The menu frame in process: every command loads the settings, runs its dialog and releases the
// settings; the About dialog; the separator line.
#include <gtest/gtest.h>

#include <functional>

#include "host/sdk/dialog_driver.h"
#include "linear/settings/quillmark_settings.h"
#include "linear/ui/horz_line_view.h"
#include "linear/ui/quillmark_actions.h"
#include "linear/ui/quillmark_ids.h"
#include "linear/ui/quillmark_registration.h"
#include "tests/common/prefs_test_folder.h"

namespace {

class RecordingRunner : public IModalRunner {
 public:
  std::function<void(DialogDriver&)> on_open;
  std::vector<int> opened;
  void RunModal(IDialog& dialog) override {
    opened.push_back(dialog.GetResource().number);
    DialogDriver driver(dialog);
    if (on_open) on_open(driver);
    std::string error;
    driver.PressOK(&error);
  }
};

class QuillmarkActions : public qmtest::PrefsFolderTest {
 protected:
  static void SetUpTestSuite() { pm::GetPlugInRegistry().AddPlugIn(qm::QuillmarkPlugInObject()); }
  void SetUp() override {
    PrefsFolderTest::SetUp();
    GetDialogMgr()->SetLocale(UiLocale::kEnglish);
    GetDialogMgr()->SetModalRunner(&runner_);
    // A saved preference the command must see: it loads the file over the defaults.
    qm::CreateDefaultSettings();
    qm::gSettings->barcode_type = 7;
    qm::SaveSettings();
    qm::ReleaseSettings();
    saved_ = ReadPrefs("Quillmark.ini");
  }
  void TearDown() override {
    GetDialogMgr()->SetModalRunner(nullptr);
    GetDialogMgr()->TakeCreationFailures();
    PrefsFolderTest::TearDown();
  }
  void Do(uint32_t offset) {
    std::unique_ptr<IPMUnknown> object = pm::GetPlugInRegistry().CreateObject(qm::kQuillmarkPrefix + qm::kActionComponentImpl);
    auto* component = QueryInterfaceAs<CActionComponent>(object.get(), IID_IACTIONCOMPONENT);
    ASSERT_NE(component, nullptr);
    component->DoAction(GetExecutionContextSession()->GetActiveContext(), qm::kQuillmarkPrefix + offset, PMPoint(), nullptr);
  }

  RecordingRunner runner_;
  std::string saved_;
};

TEST_F(QuillmarkActions, AboutShowsNameAndVersionWithTheLoadedSettingsAndReleasesThem) {
  short seen_type = -1;
  std::string version;
  runner_.on_open = [&](DialogDriver& d) {
    seen_type = qm::gSettings ? qm::gSettings->barcode_type : -1;
    for (const WidgetState& w : d.State().widgets)
      if (w.name == "product_version") version = w.value;
  };
  Do(qm::kActionAbout);
  EXPECT_EQ(runner_.opened, std::vector<int>{263});
  EXPECT_EQ(seen_type, 7);
  EXPECT_EQ(version, "Quillmark Ver1.080");
  EXPECT_EQ(qm::gSettings, nullptr);
  EXPECT_EQ(ReadPrefs("Quillmark.ini"), saved_);  // About saves nothing
}

TEST_F(QuillmarkActions, AnActionOutsideTheMenuOnlyLoadsAndReleases) {
  for (uint32_t offset : {13u, 26u, 99u, 0xFFFFFu}) {
    Do(offset);
    EXPECT_TRUE(runner_.opened.empty()) << offset;
    EXPECT_EQ(qm::gSettings, nullptr);
    EXPECT_TRUE(GetDialogMgr()->TakeCreationFailures().empty());
  }
  EXPECT_EQ(ReadPrefs("Quillmark.ini"), saved_);
}

TEST_F(QuillmarkActions, ADialogThatIsNotThereEndsTheCommandQuietly) {
  qm::CreateDefaultSettings();
  EXPECT_EQ(qm::RunWizard(20), -1);  // dialog 271: no such wizard
  EXPECT_STREQ(qm::gSettings->wizard_data_text, "");
  EXPECT_EQ(qm::gSettings->wizard_kind, 20);
  qm::ReleaseSettings();
  EXPECT_EQ(qm::RunWizard(0), -1);  // no settings: nothing runs
  EXPECT_EQ(qm::RunMainDialog(), -1);
  EXPECT_TRUE(runner_.opened.empty());
  EXPECT_EQ(ReadPrefs("Quillmark.ini"), saved_);
}

TEST(QuillmarkSeparator, DrawsAGreyLineOverAWhiteOneAtTheVerticalCentre) {
  qm::QMKHorzLineControlView line;
  line.SetBBox(PMRect(10, 20, 110, 29));  // centre y 24.5: the grey band covers row 4
  const pm::GreyRaster r = pm::DrawWidget(&line, 1);
  ASSERT_EQ(r.width, 100);
  ASSERT_EQ(r.height, 9);
  for (int y = 0; y < r.height; ++y) {
    const int expected = y == 4 ? 128 : 255;  // the white line a point below is white on white
    for (int x : {0, 50, 99}) EXPECT_NEAR(r.pixels[size_t(y) * r.width + x], expected, 1) << x << "," << y;
  }
  line.Show(false);
  const pm::GreyRaster hidden = pm::DrawWidget(&line, 1);
  for (uint8_t p : hidden.pixels) EXPECT_EQ(p, 255);
}

}  // namespace
