// Quillmark's resources as the host reads them: the menu actions and the dialogs. Each dialog's
// resource lives in the file of its controller; kQuillmarkResources lists them all.
#pragma once

#include <array>

#include "host/sdk/dialog_resources.h"

namespace qm {

extern const PlugInResources kQuillmarkResources;

// The dialogs, each defined next to its controller.
extern const DialogResource kMainDialogResource;
extern const DialogResource kSerialWizardResource;
extern const DialogResource kAboutDialogResource;
// The data wizards QMKWiz02..QMKWiz11, dialogs 252..261 (wiz_dialogs.cpp).
extern const std::array<DialogResource, 10> kDataWizardResources;

}  // namespace qm
