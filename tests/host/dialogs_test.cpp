// The dialog framework and its driver, with a small in-process plug-in whose controller and
// observer write down every call they get.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "host/sdk/dialog_driver.h"

namespace {

constexpr uint32_t kPrefix = 0x990000;
std::string g_log;

// A widget's number as the log writes it.
std::string Offset(ISubject* subject) {
  IDialogWidget* w = WidgetOfSubject(subject);
  if (!w) return "?";
  if (w->GetWidgetID() == kOKButtonWidgetID) return "ok";
  if (w->GetWidgetID() == kCancelButton_WidgetID) return "cancel";
  return "+" + std::to_string(w->GetWidgetID() - kPrefix);
}

std::string MessageName(ClassID change) {
  switch (change) {
    case kTrueStateMessage: return "true";
    case kFalseStateMessage: return "false";
    case kTextChangeStateMessage: return "text";
    case kPopupChangeStateMessage: return "popup";
    case kValueChangeStateMessage: return "value";
  }
  return "?";
}

bool g_refuse_ok = false;

class LogController : public CDialogController {
 public:
  void InitializeDialogFields(IActiveContext*) override {
    g_log += "init;";
    SetTextControlData(kPrefix + 1, "start");  // a filling write: no message
  }
  WidgetID ValidateDialogFields(IActiveContext*) override {
    g_log += "validate;";
    return g_refuse_ok ? kPrefix + 1 : kDefaultWidgetId;
  }
  void ApplyDialogFields(IActiveContext*, const WidgetID&) override { g_log += "apply;"; }
  void ClosingDialog(IActiveContext*) override { g_log += "closing;"; }
};

class LogObserver : public CDialogObserver {
 public:
  void AutoAttach() override {
    CDialogObserver::AutoAttach();
    g_log += "attach;";
    AttachToWidget(kPrefix + 1, IID_ITEXTCONTROLDATA);
    AttachToWidget(kPrefix + 3, IID_ISTRINGLISTCONTROLDATA);
    AttachToWidget(kPrefix + 4, IID_ITRISTATECONTROLDATA);
    AttachToWidget(kPrefix + 5, IID_ITRISTATECONTROLDATA);
    AttachToWidget(kPrefix + 6, IID_ITRISTATECONTROLDATA);
    AttachToWidget(kPrefix + 7, IID_IINTEGERCONTROLDATA);
    AttachToWidget(kPrefix + 9, IID_IBOOLEANCONTROLDATA);
    AttachToWidget(kPrefix + 12, IID_ITEXTCONTROLDATA);
  }
  void AutoDetach() override {
    g_log += "detach;";
    CDialogObserver::AutoDetach();
  }
  void Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changed_by) override {
    CDialogObserver::Update(change, subject, protocol, changed_by);
    g_log += MessageName(change) + " " + Offset(subject) + ";";
    // A reaction that writes another widget does not start another round of messages.
    if (WidgetIDOf(subject) == kPrefix + 4) SetTextControlData(kPrefix + 1, "mirrored");
  }
};

class CountingView : public PanelView {
 public:
  void Draw(IViewPort* port, SysRgn region) override {
    PanelView::Draw(port, region);
    AGMGraphicsContext gc(port, this);
    gc.GetGraphicsPort()->setgray(0);
    gc.GetGraphicsPort()->rectfill(PMRect(0, 0, 10, 10));
  }
};

constexpr LocalText kEntries[] = {{"アルファ", "Alpha"}, {"ベータ", "Beta"}};
constexpr LayoutGroup kGroups[] = {{"main", {"主", "Main"}}};
constexpr WidgetResource kWidgets[] = {
    {.offset = 1, .kind = WidgetKind::kEditBox, .name = "text", .label = {"文字", "Text"}, .text_limit = 5},
    {.offset = 2, .kind = WidgetKind::kEditBox, .name = "locked", .enabled = false},
    {.offset = 3, .kind = WidgetKind::kDropDown, .name = "list", .entries = kEntries},
    {.offset = 4, .kind = WidgetKind::kCheckBox, .name = "check"},
    {.offset = 5, .kind = WidgetKind::kRadioButton, .name = "first", .cluster = "mode", .cluster_value = 0},
    {.offset = 6, .kind = WidgetKind::kRadioButton, .name = "second", .cluster = "mode", .cluster_value = 1},
    {.offset = 7, .kind = WidgetKind::kSlider, .name = "slider", .slider_min = -100, .slider_max = 100},
    {.offset = 8, .kind = WidgetKind::kStaticText, .name = "label", .label = {"ラベル", "Label"}},
    {.offset = 9, .kind = WidgetKind::kPushButton, .name = "button"},
    {.offset = 10, .kind = WidgetKind::kPanelView, .name = "preview", .view_impl = 22, .width = 20, .height = 10},
    {.offset = 12, .kind = WidgetKind::kMultiLineEdit, .name = "lines"},
};
constexpr DialogResource kDialogs[] = {
    {.number = 251, .title = {"試験", "Test"}, .controller = 20, .observer = 21, .groups = kGroups, .widgets = kWidgets},
    {.number = 252, .title = {"", ""}, .controller = 30, .observer = 21},  // controller not registered
};
constexpr ActionResource kActions[] = {{0, "about", {"", ""}}};
constexpr PlugInResources kResources{
    .plugin_name = "DialogTest", .prefix = kPrefix, .actions = kActions, .dialogs = kDialogs};

class DialogTestPlugIn : public IPlugIn {
 public:
  const char* GetPlugInName() const override { return "DialogTest"; }
  void RegisterImplementations(IImplementationRegistry* r) override {
    r->RegisterImplementation(kPrefix + 20, "LogController", [] { return std::make_unique<LogController>(); });
    r->RegisterImplementation(kPrefix + 21, "LogObserver", [] { return std::make_unique<LogObserver>(); });
    r->RegisterImplementation(kPrefix + 22, "CountingView", [] { return std::make_unique<CountingView>(); });
  }
  const PlugInResources* GetResources() const override { return &kResources; }
};

// Runs a function on the open dialog as the modal loop.
class FunctionRunner : public IModalRunner {
 public:
  explicit FunctionRunner(std::function<void(DialogDriver&)> f) : f_(std::move(f)) {}
  void RunModal(IDialog& dialog) override {
    DialogDriver driver(dialog);
    f_(driver);
  }

 private:
  std::function<void(DialogDriver&)> f_;
};

struct Dialogs : ::testing::Test {
  static void SetUpTestSuite() {
    static DialogTestPlugIn plugin;
    pm::GetPlugInRegistry().AddPlugIn(&plugin);
  }
  void SetUp() override {
    g_log.clear();
    g_refuse_ok = false;
    GetDialogMgr()->SetLocale(UiLocale::kEnglish);
    GetDialogMgr()->TakeCreationFailures();
  }
  void TearDown() override { GetDialogMgr()->SetModalRunner(nullptr); }

  // Opens dialog 251 with `run` as the modal loop; returns the outcome.
  DialogOutcome Run(std::function<void(DialogDriver&)> run) {
    FunctionRunner runner(std::move(run));
    GetDialogMgr()->SetModalRunner(&runner);
    std::unique_ptr<IDialog> dialog = GetDialogMgr()->CreateNewDialog(kPrefix, 251);
    EXPECT_NE(dialog, nullptr);
    const DialogOutcome outcome = dialog ? dialog->Open() : DialogOutcome::kOpen;
    GetDialogMgr()->SetModalRunner(nullptr);
    return outcome;
  }
};

TEST_F(Dialogs, OkRunsValidateThenTheObserverThenApplyThenCloses) {
  EXPECT_EQ(Run([](DialogDriver& d) {
              std::string error;
              EXPECT_TRUE(d.PressOK(&error)) << error;
              EXPECT_FALSE(d.Dialog().IsOpen());
            }),
            DialogOutcome::kConfirmed);
  EXPECT_EQ(g_log, "init;attach;validate;true ok;apply;detach;closing;");
}

TEST_F(Dialogs, CancelTellsTheObserverAndClosesWithoutApply) {
  EXPECT_EQ(Run([](DialogDriver& d) { d.PressCancel(); }), DialogOutcome::kCancelled);
  EXPECT_EQ(g_log, "init;attach;true cancel;detach;closing;");
}

TEST_F(Dialogs, ALoopThatReturnsWithTheDialogOpenCancelsIt) {
  EXPECT_EQ(Run([](DialogDriver&) {}), DialogOutcome::kCancelled);
  EXPECT_EQ(g_log, "init;attach;true cancel;detach;closing;");
  // No runner at all: nobody is there to answer the dialog.
  std::unique_ptr<IDialog> dialog = GetDialogMgr()->CreateNewDialog(kPrefix, 251);
  EXPECT_EQ(dialog->Open(), DialogOutcome::kCancelled);
}

TEST_F(Dialogs, ARefusedOkKeepsTheDialogOpenAndTellsNoObserver) {
  g_refuse_ok = true;
  Run([](DialogDriver& d) {
    std::string error;
    EXPECT_FALSE(d.PressOK(&error));
    EXPECT_NE(error.find("OK refused at widget 'text'"), std::string::npos) << error;
    EXPECT_TRUE(d.Dialog().IsOpen());
    d.PressCancel();
  });
  EXPECT_EQ(g_log, "init;attach;validate;true cancel;detach;closing;");
}

TEST_F(Dialogs, EachInputSendsTheMessageOfItsWidget) {
  struct Case {
    const char* widget;
    const char* value;
    const char* messages;  // what the observer hears
    const char* after;     // the widget's value in the state afterwards
  } cases[] = {
      {"text", "abc", "text +1;", "abc"},
      {"+1", "ab", "text +1;", "ab"},
      {"text", "ｱあい", "text +1;", "ｱあい"},  // 1 + 2 + 2 bytes: exactly the box's 5
      {"list", "1", "popup +3;", "1"},
      {"list", "Alpha", "popup +3;", "0"},
      {"check", "1", "true +4;", "1"},
      {"check", "0", "false +4;", "0"},
      {"second", "click", "true +6;", "1"},
      {"mode", "0", "false +6;true +5;", "0"},  // the cluster: the other button goes off first
      {"slider", "-100", "value +7;", "-100"},
      {"button", "click", "true +9;", ""},
      {"lines", "a\nb", "text +12;", "a\nb"},
  };
  Run([&](DialogDriver& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.widget) + "=" + c.value);
      g_log.clear();
      std::string error;
      EXPECT_TRUE(d.Set(c.widget, c.value, &error)) << error;
      EXPECT_EQ(g_log, c.messages);
      IDialogWidget* w = d.Resolve(c.widget);
      const std::string name = w->GetResource().name;
      for (const WidgetState& s : d.State().widgets)
        if (s.name == name && w->GetKind() != WidgetKind::kRadioButton) {
          EXPECT_EQ(s.value, c.after);
        }
    }
    d.PressCancel();
  });
}

TEST_F(Dialogs, RefusedInputsNameTheWidgetAndChangeNothing) {
  struct Case {
    const char* widget;
    const char* value;
    const char* says;
  } cases[] = {
      {"nothing", "1", "no widget 'nothing'"},
      {"+99", "1", "no widget '+99'"},
      {"locked", "x", "'locked' (+2) is disabled"},
      {"text", "abcdef", "5 bytes in code page 932 (6 bytes"},
      {"text", "あいう", "5 bytes in code page 932 (6 bytes; a double-byte character takes two)"},
      {"text", "a\tb", "no tab or line break"},
      {"text", "a\nb", "no tab or line break"},
      {"text", "\xC3\xA9", "U+00E9"},
      {"list", "2", "not an entry"},
      {"list", "Gamma", "not an entry"},
      {"check", "2", "0 or 1"},
      {"first", "0", "1 or click"},
      {"mode", "7", "no button of the cluster"},
      {"slider", "101", "from -100 to 100"},
      {"slider", "1.5", "integer"},
      {"button", "press", "click"},
      {"label", "x", "not an input"},
      {"preview", "x", "not an input"},
      {"ok", "click", "no widget 'ok'"},
  };
  Run([&](DialogDriver& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.widget) + "=" + c.value);
      g_log.clear();
      const uint64_t changes = d.Dialog().ChangeCount();
      std::string error;
      EXPECT_FALSE(d.Set(c.widget, c.value, &error));
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos);
      EXPECT_EQ(g_log, "");
      EXPECT_EQ(d.Dialog().ChangeCount(), changes);
    }
    // A widget the plug-in disables takes no input either, and takes it again when enabled.
    CDialogAccess access;
    access.SetDialog(&d.Dialog());
    access.EnableWidget(kPrefix + 4, false);
    std::string error;
    EXPECT_FALSE(d.Set("check", "1", &error));
    access.EnableWidget(kPrefix + 4, true);
    EXPECT_TRUE(d.Set("check", "1", &error));
    d.PressCancel();
    EXPECT_FALSE(d.Set("check", "0", &error));
    EXPECT_NE(error.find("closed"), std::string::npos);
  });
}

TEST_F(Dialogs, EditBoxShowsTheCodePage932BytesLeft) {
  Run([](DialogDriver& d) {
    struct Row {
      const char* value;
      int left;
    } rows[] = {{"", 5}, {"ab", 3}, {"あ", 3}, {"ｱあい", 0}};
    for (const Row& row : rows) {
      std::string error;
      ASSERT_TRUE(d.Set("text", row.value, &error)) << error;
      for (const WidgetState& w : d.State().widgets)
        if (w.name == "text") {
          EXPECT_EQ(w.text_left, row.left) << row.value;
        }
    }
    d.PressCancel();
  });
}

TEST_F(Dialogs, ListingIsOneTabSeparatedLinePerWidget) {
  Run([](DialogDriver& d) {
    std::string error;
    ASSERT_TRUE(d.Set("list", "Beta", &error));
    ASSERT_TRUE(d.Set("second", "1", &error));
    const std::string listing = FormatDialogListing(d.State(), "after");
    EXPECT_EQ(listing.substr(0, listing.find('\n', listing.find('\n') + 1) + 1),
              "dialog\t251\tafter\tTest\n"
              "+1\ttext\tedit\t1\tText\tstart\t0 bytes left\n");
    EXPECT_NE(listing.find("\n+3\tlist\tdropdown\t1\t\t1\tBeta\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\n+6\tsecond\tradio\t1\t\t1\tmode=1\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\n+7\tslider\tslider\t1\t\t0\t-100..100\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\n+2\tlocked\tedit\t0\t"), std::string::npos) << listing;
    d.PressCancel();
  });
}

TEST_F(Dialogs, TheManagersLocaleChoosesLabelsAndEntries) {
  GetDialogMgr()->SetLocale(UiLocale::kJapanese);
  Run([](DialogDriver& d) {
    const DialogState s = d.State();
    EXPECT_EQ(s.title, "試験");
    EXPECT_EQ(s.widgets[2].entries, (std::vector<std::string>{"アルファ", "ベータ"}));
    EXPECT_EQ(s.widgets[7].value, "ラベル");
    // The plug-in reads the entries in code page 932.
    EXPECT_EQ(d.Resolve("list")->ListData()->GetEntry(1), "\x83\x78\x81\x5B\x83\x5E");
    std::string error;
    EXPECT_TRUE(d.Set("list", "ベータ", &error)) << error;
    d.PressCancel();
  });
  struct Case {
    const char* lang;
    UiLocale locale;
  } cases[] = {{"ja_JP.UTF-8", UiLocale::kJapanese}, {"ja", UiLocale::kJapanese}, {"en_US.UTF-8", UiLocale::kEnglish},
               {"C", UiLocale::kEnglish}, {"", UiLocale::kEnglish}};
  const char* saved = std::getenv("LANG");
  const std::string keep = saved ? saved : "";
  for (const Case& c : cases) {
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(pm::LocaleFromEnvironment(), c.locale) << c.lang;
  }
  unsetenv("LANG");
  EXPECT_EQ(pm::LocaleFromEnvironment(), UiLocale::kEnglish);
  if (saved) setenv("LANG", keep.c_str(), 1);
}

TEST_F(Dialogs, MissingResourcesAndImplementationsMakeNoDialogAndSayWhy) {
  EXPECT_EQ(GetDialogMgr()->CreateNewDialog(kPrefix, 260), nullptr);
  EXPECT_EQ(GetDialogMgr()->CreateNewDialog(kPrefix, 252), nullptr);
  EXPECT_EQ(GetDialogMgr()->CreateNewDialog(0x123400, 250), nullptr);
  EXPECT_EQ(GetDialogMgr()->TakeCreationFailures(),
            (std::vector<std::string>{"dialog 260 of DialogTest is not there",
                                      "dialog 252 of DialogTest cannot be made: controller not registered",
                                      "dialog 250 of an unknown plug-in is not there"}));
  EXPECT_TRUE(GetDialogMgr()->TakeCreationFailures().empty());
}

TEST_F(Dialogs, PanelViewsAreMadeByImplementationAndInvalidated) {
  Run([](DialogDriver& d) {
    IDialogWidget* panel = d.Resolve("preview");
    ASSERT_NE(panel->GetView(), nullptr);
    EXPECT_EQ(panel->GetView()->GetBBox(), PMRect(0, 0, 20, 10));
    CDialogAccess access;
    access.SetDialog(&d.Dialog());
    EXPECT_TRUE(access.InvalidateWidget(kPrefix + 10));
    EXPECT_EQ(d.State().widgets[9].invalidations, 1);

    const auto dir = std::filesystem::temp_directory_path() / ("qm_dialogs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(pm::WriteWidgetImage(panel->GetView(), (dir / "p.png").string(), 144, &error)) << error;
    ASSERT_TRUE(pm::WriteWidgetImage(panel->GetView(), (dir / "p.svg").string(), 72, &error)) << error;
    EXPECT_FALSE(pm::WriteWidgetImage(panel->GetView(), (dir / "p.gif").string(), 72, &error));
    std::ifstream png(dir / "p.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(png)), {});
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(uint8_t(bytes[19]), 40);  // IHDR width: 20 points at 144 dpi
    EXPECT_EQ(uint8_t(bytes[23]), 20);
    std::ifstream svg(dir / "p.svg");
    EXPECT_NE(std::string((std::istreambuf_iterator<char>(svg)), {}).find("<svg"), std::string::npos);
    std::filesystem::remove_all(dir);
    d.PressCancel();
  });
}

TEST_F(Dialogs, QueuedRunnerPlaysPostedEventsAndPublishesEachState) {
  std::vector<std::string> published;
  QueuedModalRunner runner([&](const DialogState& s, const std::string& error) {
    published.push_back(s.widgets[0].value + "|" + error + "|" + (s.outcome == DialogOutcome::kConfirmed ? "ok" : ""));
  });
  GetDialogMgr()->SetModalRunner(&runner);
  std::thread poster([&] {
    runner.Post({DialogEvent::Kind::kSet, "text", "hi"});
    runner.Post({DialogEvent::Kind::kSet, "nothing", "1"});
    runner.Post({DialogEvent::Kind::kOK, "", "", 252});  // for another dialog: refused
    runner.Post({DialogEvent::Kind::kOK, "", "", 251});
  });
  std::unique_ptr<IDialog> dialog = GetDialogMgr()->CreateNewDialog(kPrefix, 251);
  EXPECT_EQ(dialog->Open(), DialogOutcome::kConfirmed);
  poster.join();
  ASSERT_EQ(published.size(), 5u);
  EXPECT_EQ(published[0], "start||");
  EXPECT_EQ(published[1], "hi||");
  EXPECT_NE(published[2].find("no widget 'nothing'"), std::string::npos);
  EXPECT_NE(published[3].find("for dialog 252"), std::string::npos);
  EXPECT_EQ(published[4], "hi||ok");
}

}  // namespace
