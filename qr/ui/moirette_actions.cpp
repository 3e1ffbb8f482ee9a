#include "qr/ui/moirette_actions.h"

#include "common/text_field.h"
#include "host/os/beep.h"
#include "qr/settings/moirette_settings.h"
#include "qr/ui/dialog_widgets.h"
#include "qr/ui/main_dialog_logic.h"
#include "qr/ui/mobile_data.h"
#include "qr/ui/moirette_ids.h"

namespace qm {

namespace {

int RunDialog(int number) { return RunPlugInDialog<MoiretteRecord>(kMoirettePrefix, number); }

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

int RunWizardOfAction(int offset) {
  const MoiretteWizardDialog* wizard = WizardOfAction(offset);
  return wizard != nullptr ? RunMoiretteWizard(wizard->wizard) : -1;
}

constexpr PlugInMenu kMenu = {kMoirettePrefix,       kMoiretteActionAbout,  kMoiretteActionMain,
                              kMoiretteActionSerial, kMoiretteActionLast,   RunAboutDialog,
                              RunMoiretteMainDialog, RunWizardOfAction};

}  // namespace

MoiretteActionComponent::MoiretteActionComponent()
    : MenuActionComponent([](ActionID action) { RunMenuCommand<MoiretteRecord>(kMenu, action); }) {}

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
  const MoiretteWizardDialog* wizard = FindWizardDialog(number);
  if (gMoiretteSettings == nullptr || wizard == nullptr) return -1;
  MoiretteSettings& s = *gMoiretteSettings;
  s.wizard_kind = wizard->kind;
  s.wizard_data_text[0] = 0;
  const int result = RunDialog(MoiretteWizardResource(number));
  if (result != 1) return result;
  return TakeWizardRecord(s);
}

}  // namespace qm
