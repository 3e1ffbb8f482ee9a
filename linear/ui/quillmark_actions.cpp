#include "linear/ui/quillmark_actions.h"

#include <new>

#include "linear/encode/bar_symbol.h"
#include "linear/settings/quillmark_settings.h"
#include "linear/ui/about_dialog.h"
#include "linear/ui/quillmark_ids.h"
#include "linear/ui/wizard_handover.h"

namespace qm {

namespace {

// Releases the command's settings record however the command ends.
struct SettingsForOneCommand {
  SettingsForOneCommand() {
    CreateDefaultSettings();
    LoadSettings();
  }
  ~SettingsForOneCommand() { ReleaseSettings(); }
  SettingsForOneCommand(const SettingsForOneCommand&) = delete;
  SettingsForOneCommand& operator=(const SettingsForOneCommand&) = delete;
};

// dialog_result after the dialog ran, or −1 when it cannot be made.
int RunDialog(int number) {
  std::unique_ptr<IDialog> dialog = GetDialogMgr()->CreateNewDialog(kQuillmarkPrefix, number);
  if (!dialog) return -1;
  gSettings->dialog_result = 0;
  dialog->Open();
  return gSettings->dialog_result;
}

void RunWizardThenMainDialog(int k) {
  if (RunWizard(k) == 1) RunMainDialog();
}

}  // namespace

void QuillmarkActionComponent::DoAction(IActiveContext* context, ActionID action, PMPoint mouse_point,
                                        IPMUnknown* widget) {
  (void)context;
  (void)mouse_point;
  (void)widget;
  SettingsForOneCommand command;
  if (gSettings == nullptr) return;
  gSettings->serial_mode = 0;
  const uint32_t offset = action - kQuillmarkPrefix;
  if (action < kQuillmarkPrefix || offset > kActionLastWizard) return;
  if (offset == kActionAbout) {
    RunAboutDialog();
  } else if (offset == kActionMain) {
    RunMainDialog();
  } else {
    if (offset == kActionSerial) gSettings->serial_mode = 1;
    RunWizardThenMainDialog(int(offset - kActionFirstWizard));
  }
}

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
