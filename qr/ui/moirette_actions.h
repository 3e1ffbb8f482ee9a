// Moirette-LT's menu commands. Every command creates the settings with their defaults, loads the
// preferences file over them, runs one dialog (or a wizard and then the main dialog) and releases
// the settings on every way out.
#pragma once

#include "common/plugin_skeleton.h"

namespace qm {

class MoiretteActionComponent : public MenuActionComponent {
 public:
  MoiretteActionComponent();
};

// The main dialog; its preview set is released when it closes, and the settings are saved when
// it was confirmed. dialog_result (1 confirmed, 2 cancelled), or -1 when the dialog cannot be made.
int RunMoiretteMainDialog();

// Wizard n (1..10, dialog 250 + n) with wizard_kind set and wizard_data_text emptied; on OK its
// record is composed. 1 when the record became the data text, 2 when the wizard was cancelled or
// its record was empty or too long for the data text (that beeps), -1 when the dialog cannot be
// made.
int RunMoiretteWizard(int wizard);

}  // namespace qm
