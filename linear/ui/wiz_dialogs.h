// The data wizards 2 to 11 as host dialogs (resources 252..261): one controller and one observer
// per wizard. They all work alike on their widget table (wiz_lists.h) and their composition:
//   - the controller fills the widgets from the WIZ_ fields and refuses OK when the composition
//     cannot place a sound symbol (the warning widget says why);
//   - the observer, on every change, reads every input widget into its field, composes, shows the
//     digit count, the result and the warning, and sets dialog_result for OK and Cancel.
#pragma once

#include "host/sdk/dialogs.h"
#include "linear/settings/quillmark_settings.h"
#include "linear/ui/wiz_common.h"
#include "linear/ui/wiz_lists.h"

namespace qm {

// What differs from one wizard to the next.
struct WizardBehaviour {
  const QuillmarkWizardDialog* dialog;                     // its widget table
  WizardOutcome (*compose)(QuillmarkSettings&);   // its composition
  // Enables and disables inputs after the fields changed; nullptr when all stay enabled.
  void (*enable_inputs)(CDialogAccess& dialog, const QuillmarkSettings& s);
};

// The behaviour of wizard number n (2..11, dialog 250 + n); nullptr outside.
const WizardBehaviour* WizardBehaviourOf(int wizard_number);

// Every input widget of the table into its field of `s` (texts cut at their field at a character
// boundary, number boxes by the atoi rules, the selected list index, the value of the radio that
// is on; a list with no selection or a cluster with no radio on leaves its field).
void ReadWizardWidgets(const CDialogAccess& dialog, const QuillmarkWizardDialog& table, QuillmarkSettings& s);

// Reads, composes and shows the outcome in the display widgets (the digit label only when its
// text changes). Returns the outcome.
WizardOutcome RecomposeWizard(CDialogAccess& dialog, const WizardBehaviour& wizard, QuillmarkSettings& s);

class WizardDialogController : public CDialogController {
 public:
  explicit WizardDialogController(int wizard_number) : wizard_(*WizardBehaviourOf(wizard_number)) {}
  // The inputs from their fields; the display widgets stay empty until the first change.
  void InitializeDialogFields(IActiveContext* context) override;
  // Refuses OK when the inputs give nothing to place: at the refused field (the warning widget
  // says why), or at the warning widget.
  WidgetID ValidateDialogFields(IActiveContext* context) override;

 private:
  const WizardBehaviour& wizard_;
};

class WizardDialogObserver : public CDialogObserver {
 public:
  explicit WizardDialogObserver(int wizard_number) : wizard_(*WizardBehaviourOf(wizard_number)) {}
  void AutoAttach() override;
  void Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changed_by) override;

 private:
  void KeepOneRadioOn(WidgetID clicked);
  const WizardBehaviour& wizard_;
};

// The classes the host registers, one pair per wizard.
#define QM_WIZARD_CLASSES(NN, number)                                             \
  class QMKWiz##NN##DialogController : public WizardDialogController {            \
   public:                                                                        \
    QMKWiz##NN##DialogController() : WizardDialogController(number) {}           \
  };                                                                              \
  class QMKWiz##NN##DialogObserver : public WizardDialogObserver {                \
   public:                                                                        \
    QMKWiz##NN##DialogObserver() : WizardDialogObserver(number) {}               \
  };
QM_WIZARD_CLASSES(02, 2)  // book code
QM_WIZARD_CLASSES(03, 3)  // magazine code
QM_WIZARD_CLASSES(04, 4)  // JAN article code
QM_WIZARD_CLASSES(05, 5)  // ITF logistics code
QM_WIZARD_CLASSES(06, 6)  // SSCC
QM_WIZARD_CLASSES(07, 7)  // medical GS1-128
QM_WIZARD_CLASSES(08, 8)  // DataBar GTIN
QM_WIZARD_CLASSES(09, 9)  // DataBar price
QM_WIZARD_CLASSES(10, 10)  // DataBar weight
QM_WIZARD_CLASSES(11, 11)  // DataBar weight and date
#undef QM_WIZARD_CLASSES

}  // namespace qm
