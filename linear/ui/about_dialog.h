// The About dialog (resource 263): the product name and version in one line.
#pragma once

#include "host/sdk/dialogs.h"

namespace qm {

constexpr const char* kProductName = "Quillmark";
constexpr const char* kProductVersion = "1.080";

// Widget offsets of the About dialog.
constexpr uint32_t kAboutVersionText = 3;
constexpr uint32_t kAboutSeparator = 4;

class QMKAboutDialogController : public CDialogController {
 public:
  // Writes "%s Ver%s" of the product name and version into the version text.
  void InitializeDialogFields(IActiveContext* context) override;
};

// Only the host's own attachments: OK and Cancel close the dialog.
class QMKAboutDialogObserver : public CDialogObserver {};

// Opens the About dialog modally; false when it cannot be made.
bool RunAboutDialog();

}  // namespace qm
