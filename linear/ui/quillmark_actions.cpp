#include "linear/ui/quillmark_actions.h"

#include <new>

#include "linear/encode/bar_symbol.h"
#include "linear/settings/quillmark_settings.h"
#include "linear/ui/about_dialog.h"
#include "linear/ui/quillmark_ids.h"
#include "linear/ui/wizard_handover.h"

namespace qm {

namespace {

int RunDialog(int number) { return RunPlugInDialog<QuillmarkRecord>(kQuillmarkPrefix, number); }

int RunWizardOfAction(int offset) { return RunWizard(offset - int(kActionFirstWizard)); }

void RunAbout() { RunAboutDialog(); }

constexpr PlugInMenu kMenu = {kQuillmarkPrefix,  kActionAbout, kActionMain,   kActionSerial,
                              kActionLastWizard, RunAbout,     RunMainDialog, RunWizardOfAction};

}  // namespace

QuillmarkActionComponent::QuillmarkActionComponent()
    : MenuActionComponent([](ActionID action) { RunMenuCommand<QuillmarkRecord>(kMenu, action); }) {}

int RunMainDialog() {
  if (gSettings == nullptr) return -1;
  gSettings->preview_symbol = new (std::nothrow) BarSymbol{};
  gSettings->size_label[0] = 0;
  const int result = RunDialog(kMainDialog);
  delete gSettings->preview_symbol;
  gSettings->preview_symbol = nullptr;
  if (result == 1) SaveSettings();
  return result;
}

int RunWizard(int k) {
  if (gSettings == nullptr) return -1;
  QuillmarkSettings& s = *gSettings;
  s.wizard_kind = short(k);
  s.wizard_data_text[0] = 0;
  s.wizard_option_text[0] = 0;
  int result = RunDialog(kFirstWizardDialog + k);
  if (result == -1) return -1;
  if (result == 1) {
    HandOverWizardResult(s, k);
    SaveSettings();
  }
  if (s.wizard_data_text[0] == 0) result = 2;
  return result;
}

}  // namespace qm
