#include "linear/ui/serial_wizard.h"

#include "common/serial_wizard_dialog.h"
#include "linear/settings/quillmark_settings.h"
#include "linear/ui/quillmark_ids.h"
#include "linear/ui/quillmark_lists.h"
#include "linear/ui/quillmark_resources.h"

namespace qm {

namespace {

constexpr size_t kStartBytes = sizeof(QuillmarkSettings::WIZ_QMK_START) - 1;
constexpr size_t kOptionBytes = sizeof(QuillmarkSettings::WIZ_QMK_OPTION) - 1;
constexpr int kSerialWizardNumber = 1;  // QMKWiz01

constexpr auto kSerialWizardWidgets = SerialWizardWidgets(kSymbologyNames, int(kStartBytes), int(kOptionBytes));

}  // namespace

constexpr DialogResource kSerialWizardResource{
    .number = kFirstWizardDialog,
    .title = {"シリアル番号", "Serial numbers"},
    .controller = WizardControllerImpl(kSerialWizardNumber),
    .observer = WizardObserverImpl(kSerialWizardNumber),
    .groups = kSerialWizardGroups,
    .widgets = kSerialWizardWidgets,
};

void QMKWiz01DialogController::InitializeDialogFields(IActiveContext* context) {
  CDialogController::InitializeDialogFields(context);
  if (gSettings != nullptr) FillSerialWizard(*this, kQuillmarkPrefix, *gSettings);
}

void QMKWiz01DialogObserver::Update(const ClassID& change, ISubject* subject, const PMIID& protocol,
                                    void* changed_by) {
  CDialogObserver::Update(change, subject, protocol, changed_by);
  if (gSettings == nullptr) return;
  UpdateSerialWizard(*this, kQuillmarkPrefix, *gSettings, change, WidgetIDOf(subject), kStartBytes, kOptionBytes);
}

}  // namespace qm
