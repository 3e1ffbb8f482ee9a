#include "qr/ui/dialog_widgets.h"

#include <cstdlib>
#include <cstring>

#include "common/record_fields.h"
#include "common/text_field.h"
#include "qr/ui/moirette_ids.h"

namespace qm {

namespace {

// A number box is read as at most this many bytes of text.
constexpr size_t kNumberBoxBytes = 79;

}  // namespace

const MoiretteWizardDialog* FindWizardDialog(int wizard) {
  for (const MoiretteWizardDialog& w : kMoiretteWizardDialogs)
    if (w.wizard == wizard) return &w;
  return nullptr;
}

const MoiretteWizardDialog* WizardOfAction(int action) {
  if (action < kMoiretteActionSerial || action > kMoiretteActionLast) return nullptr;
  return FindWizardDialog(action - 1);
}

char* DialogWidgetField(MoiretteSettings& s, const DialogWidget& w) {
  return w.field != nullptr ? RecordFieldAt(s, w.field_offset) : nullptr;
}

const char* DialogWidgetField(const MoiretteSettings& s, const DialogWidget& w) {
  return w.field != nullptr ? RecordFieldAt(s, w.field_offset) : nullptr;
}

void StoreWidgetText(MoiretteSettings& s, const DialogWidget& w, const char* text) {
  char* field = DialogWidgetField(s, w);
  if (field == nullptr) return;
  // A widget without a limit takes what the field holds.
  StoreTextWithin(field, w.field_size, w.limit > 0 ? size_t(w.limit) : w.field_size, text);
}

void StoreWidgetNumber(MoiretteSettings& s, const DialogWidget& w, const char* text) {
  char* field = DialogWidgetField(s, w);
  if (field == nullptr) return;
  char bounded[kNumberBoxBytes + 1];
  CopyTextField(bounded, text);
  if (w.kind == FieldKind::kNumber && w.field_size == sizeof(double))
    StoreRealField(field, std::atof(bounded));
  else if (w.kind == FieldKind::kInteger)
    StoreWholeField(field, w.field_size, std::atoi(bounded));
}

}  // namespace qm
