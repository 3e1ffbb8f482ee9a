// The ten wizards (resources 251 to 260): each copies text between its widgets and the fields of
// its table in dialog_widgets.h and sets dialog_result. Opening fills every widget from its
// field; OK composes the record first and is refused, with a message naming the field and its
// rule, when the record cannot be made; then it stores every widget into its field; Cancel stores
// nothing. The
// serial-number wizard's numbers are written with "%d" and "%g" and read by the C atoi and atof
// rules, and its two radio buttons stay exclusive.
#pragma once

#include <string>

#include "host/sdk/dialogs.h"
#include "qr/ui/dialog_widgets.h"

namespace qm {

// Fills the wizard's widgets from `settings`.
void FillWizardFields(CDialogAccess& dialog, const MoiretteWizardDialog& wizard, const MoiretteSettings& settings);
// Stores the wizard's widgets into `settings` (the OK button).
void StoreWizardFields(const CDialogAccess& dialog, const MoiretteWizardDialog& wizard, MoiretteSettings& settings);
// Why OK of a mobile-data wizard is refused, in the dialog's language (UTF-8): the field's label
// and its rule, or the wizard's empty fields.
std::string WizardRefusalMessage(const MoiretteWizardDialog& wizard, const MoiretteWizardRefusal& refusal, UiLocale locale);
// OK of a mobile-data wizard: the widgets' values composed as their record would be (nothing is
// stored); kDefaultWidgetId when the record can be made, else the message widget, which then says
// why.
WidgetID ValidateWizard(CDialogAccess& dialog, const MoiretteWizardDialog& wizard, const MoiretteSettings& settings);
// The observer's reaction to a change: a clicked radio button turns the others of its field
// off; OK stores the fields and sets dialog_result 1, Cancel sets it to 2.
void UpdateWizard(CDialogAccess& dialog, const MoiretteWizardDialog& wizard, MoiretteSettings& settings, const ClassID& change,
                  WidgetID widget);

template <int kWizard>
class MOIRWizDialogController final : public CDialogController {
 public:
  void InitializeDialogFields(IActiveContext* context) override;
  WidgetID ValidateDialogFields(IActiveContext* context) override;
};

// Only the host's own attachments (OK and Cancel).
template <int kWizard>
class MOIRWizDialogObserver final : public CDialogObserver {
 public:
  void Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changed_by) override;
};

using MOIRWiz01DialogController = MOIRWizDialogController<1>;
using MOIRWiz01DialogObserver = MOIRWizDialogObserver<1>;
using MOIRWiz02DialogController = MOIRWizDialogController<2>;
using MOIRWiz02DialogObserver = MOIRWizDialogObserver<2>;
using MOIRWiz03DialogController = MOIRWizDialogController<3>;
using MOIRWiz03DialogObserver = MOIRWizDialogObserver<3>;
using MOIRWiz04DialogController = MOIRWizDialogController<4>;
using MOIRWiz04DialogObserver = MOIRWizDialogObserver<4>;
using MOIRWiz05DialogController = MOIRWizDialogController<5>;
using MOIRWiz05DialogObserver = MOIRWizDialogObserver<5>;
using MOIRWiz06DialogController = MOIRWizDialogController<6>;
using MOIRWiz06DialogObserver = MOIRWizDialogObserver<6>;
using MOIRWiz07DialogController = MOIRWizDialogController<7>;
using MOIRWiz07DialogObserver = MOIRWizDialogObserver<7>;
using MOIRWiz08DialogController = MOIRWizDialogController<8>;
using MOIRWiz08DialogObserver = MOIRWizDialogObserver<8>;
using MOIRWiz09DialogController = MOIRWizDialogController<9>;
using MOIRWiz09DialogObserver = MOIRWizDialogObserver<9>;
using MOIRWiz10DialogController = MOIRWizDialogController<10>;
using MOIRWiz10DialogObserver = MOIRWizDialogObserver<10>;

}  // namespace qm
