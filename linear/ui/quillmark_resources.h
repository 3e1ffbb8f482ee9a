// Quillmark's resources as the host reads them: the menu actions and the dialogs. Each dialog's
// resource lives in the file of its controller; kQuillmarkResources lists them all.
#pragma once

#include "host/sdk/dialog_resources.h"

namespace qm {

extern const PlugInResources kQuillmarkResources;

// The dialogs, each defined next to its controller.
extern const DialogResource kMainDialogResource;
extern const DialogResource kAboutDialogResource;

}  // namespace qm
