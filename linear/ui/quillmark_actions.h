// Quillmark's menu commands. Every command creates the settings with their defaults, loads the
// preferences file over them, runs one dialog (or a wizard and then the main dialog) and releases
// the settings on every way out.
#pragma once

#include "common/plugin_skeleton.h"

namespace qm {

class QuillmarkActionComponent : public MenuActionComponent {
 public:
  QuillmarkActionComponent();
};

// The main dialog with a fresh preview symbol; saves the settings when it is confirmed.
// dialog_result (1 confirmed, 2 cancelled), or −1 when the dialog cannot be made.
int RunMainDialog();

// Wizard k (dialog 251 + k): on OK the hand-over and a save. 1 confirmed with a data text,
// 2 cancelled or confirmed with an empty data text, −1 when the dialog cannot be made.
int RunWizard(int k);

}  // namespace qm
