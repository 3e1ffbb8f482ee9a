// The QR main dialog (resource 250): every widget writes straight into the settings record as it
// changes, the preview and the information text follow every change that alters the symbol, and
// OK runs the generation. The correction widgets are shown disabled: their values come from the
// preferences file, but the observer still reacts to them as the dialog's logic says. OK is refused,
// with the field and the rule named, where the symbol could not be made as typed.
#pragma once

#include "common/plugin_skeleton.h"
#include "host/sdk/dialogs.h"

namespace qm {

struct MoiretteSettings;

class MoiretteDialogController : public CDialogController {
 public:
  // Fills every widget from the current settings and encodes the preview set.
  void InitializeDialogFields(IActiveContext* context) override;
  // Refuses OK, saying why in the message widget, when the cell size, the data text or the
  // option text cannot make the symbol as typed.
  WidgetID ValidateDialogFields(IActiveContext* context) override;
};

class MoiretteDialogObserver : public WatchingDialogObserver {
 public:
  void AutoAttach() override;
  void Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changed_by) override;
};

// Fills the main dialog's widgets from `settings` as when it opens: the correction limited to
// the cell in millimetres, the host's fonts listed, the texts in their shown form, the data and
// option texts disabled in serial mode, the preview set encoded and the information text written.
void FillMoiretteDialog(CDialogAccess& dialog, MoiretteSettings& settings);

}  // namespace qm
