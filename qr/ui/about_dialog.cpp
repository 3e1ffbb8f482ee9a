#include "qr/ui/about_dialog.h"

#include <cstdio>

#include "qr/ui/moirette_ids.h"

namespace qm {

void MoiretteAboutDialogController::InitializeDialogFields(IActiveContext* context) {
  CDialogController::InitializeDialogFields(context);
  char line[64];
  std::snprintf(line, sizeof line, "%s Ver%s", kMoiretteProductName, kMoiretteProductVersion);
  SetTextControlData(MoiretteId(kMoiretteAboutVersionText), line);
}

}  // namespace qm
