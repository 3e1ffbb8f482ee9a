// The serial-number wizard (dialog 251): the symbology, start text, step, count, option text,
// where the counter runs and the grid of a batch. It edits only the WIZ_QMK_ fields, on OK.
#pragma once

#include "host/sdk/dialogs.h"

namespace qm {

class QMKWiz01DialogController : public CDialogController {
 public:
  void InitializeDialogFields(IActiveContext* context) override;
  // Refuses OK at the box that breaks its rule; the warning widget says why.
  WidgetID ValidateDialogFields(IActiveContext* context) override;
};

// Only the host's own attachments (OK and Cancel); the radio pair is kept exclusive here.
class QMKWiz01DialogObserver : public CDialogObserver {
 public:
  void Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changed_by) override;
};

}  // namespace qm
