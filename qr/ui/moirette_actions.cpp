#include "qr/ui/moirette_actions.h"

#include <memory>

#include "common/text_field.h"
#include "host/os/beep.h"
#include "qr/settings/moirette_settings.h"
#include "qr/ui/dialog_widgets.h"
#include "qr/ui/main_dialog_logic.h"
#include "qr/ui/mobile_data.h"
#include "qr/ui/moirette_ids.h"

namespace qm {

namespace {

// Releases the command's settings record however the command ends.
struct SettingsForOneCommand {
  SettingsForOneCommand() {
    CreateDefaultMoiretteSettings();
    LoadMoiretteSettings();
  }
  ~SettingsForOneCommand() { ReleaseMoiretteSettings(); }
  SettingsForOneCommand(const SettingsForOneCommand&) = delete;
  SettingsForOneCommand& operator=(const SettingsForOneCommand&) = delete;
};

// dialog_result after the dialog ran, or -1 when it cannot be made.
int RunDialog(int number) {
  std::unique_ptr<IDialog> dialog = GetDialogMgr()->CreateNewDialog(kMoirettePrefix, number);
  if (!dialog) return -1;
  gMoiretteSettings->dialog_result = 0;
  dialog->Open();
  return gMoiretteSettings->dialog_result;
}

void RunAboutDialog() { RunDialog(kMoiretteAboutDialogResource); }

// The composed record of a confirmed wizard becomes the data text; 1 when it did.
int TakeWizardRecord(MoiretteSettings& s) {
  switch (ComposeMobileData(s)) {
    case MobileDataResult::kComposed: CopyTextField(s.barcode_text, s.wizard_data_text); return 1;
    case MobileDataResult::kRefused: MessageBeep(MB_OK); return 2;
    case MobileDataResult::kEmpty: return 2;
  }
  return 2;
}

}  // namespace

void MoiretteActionComponent::DoAction(IActiveContext* context, ActionID action, PMPoint mouse_point,
                                       IPMUnknown* widget) {
  (void)context;
  (void)mouse_point;
  (void)widget;
  SettingsForOneCommand command;
  if (gMoiretteSettings == nullptr) return;
  gMoiretteSettings->serial_mode = 0;
  if (action < kMoirettePrefix || action - kMoirettePrefix > uint32_t(kMoiretteActionLast)) return;
  const int offset = int(action - kMoirettePrefix);
  if (offset == kMoiretteActionAbout) {
    RunAboutDialog();
  } else if (offset == kMoiretteActionMain) {
    RunMoiretteMainDialog();
  } else if (const WizardDialog* wizard = WizardOfAction(offset)) {
    if (offset == kMoiretteActionSerial) gMoiretteSettings->serial_mode = 1;
    if (RunMoiretteWizard(wizard->wizard) == 1) RunMoiretteMainDialog();
  }
}

int RunMoiretteMainDialog() {
  if (gMoiretteSettings == nullptr) return -1;
  MoiretteSettings& s = *gMoiretteSettings;
  s.info_text_shown[0] = 0;
  const int result = RunDialog(kMoiretteMainDialogResource);
  ReleaseQrPreviewSet(s);
  if (result == 1) SaveMoiretteSettings();
  return result;
}

int RunMoiretteWizard(int number) {
  const WizardDialog* wizard = FindWizardDialog(number);
  if (gMoiretteSettings == nullptr || wizard == nullptr) return -1;
  MoiretteSettings& s = *gMoiretteSettings;
  s.wizard_kind = wizard->kind;
  s.wizard_data_text[0] = 0;
  const int result = RunDialog(MoiretteWizardResource(number));
  if (result != 1) return result;
  return TakeWizardRecord(s);
}

}  // namespace qm
