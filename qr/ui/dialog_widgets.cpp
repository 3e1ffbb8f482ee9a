#include "qr/ui/dialog_widgets.h"

#include <cstdlib>
#include <cstring>

#include "common/text_field.h"
#include "qr/ui/moirette_ids.h"

namespace qm {

namespace {

// A number box is read as at most this many bytes of text.
constexpr size_t kNumberBoxBytes = 79;

template <class T>
void StoreNumberBytes(char* field, T value) {
  std::memcpy(field, &value, sizeof value);
}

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
  if (w.field == nullptr) return nullptr;
  return reinterpret_cast<char*>(&s) + w.field_offset;
}

const char* DialogWidgetField(const MoiretteSettings& s, const DialogWidget& w) {
  if (w.field == nullptr) return nullptr;
  return reinterpret_cast<const char*>(&s) + w.field_offset;
}

void StoreWidgetText(MoiretteSettings& s, const DialogWidget& w, const char* text) {
  char* field = DialogWidgetField(s, w);
  if (field == nullptr) return;
  const size_t limit = w.limit > 0 && size_t(w.limit) < w.field_size ? size_t(w.limit) : w.field_size - 1;
  CopyTextField(field, limit + 1, text);
}

void StoreWidgetNumber(MoiretteSettings& s, const DialogWidget& w, const char* text) {
  char* field = DialogWidgetField(s, w);
  if (field == nullptr) return;
  char bounded[kNumberBoxBytes + 1];
  CopyTextField(bounded, text);
  if (w.kind == FieldKind::kNumber && w.field_size == sizeof(double)) {
    StoreNumberBytes(field, std::atof(bounded));
  } else if (w.kind == FieldKind::kInteger && w.field_size == sizeof(int)) {
    StoreNumberBytes(field, std::atoi(bounded));
  } else if (w.kind == FieldKind::kInteger && w.field_size == sizeof(short)) {
    StoreNumberBytes(field, static_cast<short>(std::atoi(bounded)));
  }
}

}  // namespace qm
