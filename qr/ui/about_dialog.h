// The About dialog (resource 263): the product name and version in one line.
#pragma once

#include "host/sdk/dialogs.h"

namespace qm {

constexpr const char* kMoiretteProductName = "Moirette-LT";
constexpr const char* kMoiretteProductVersion = "1.080";

class MoiretteAboutDialogController : public CDialogController {
 public:
  // Writes "%s Ver%s" of the product name and version into the version text.
  void InitializeDialogFields(IActiveContext* context) override;
};

// Only the host's own attachments: OK and Cancel close the dialog.
class MoiretteAboutDialogObserver : public CDialogObserver {};

}  // namespace qm
