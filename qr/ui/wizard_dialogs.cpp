#include "qr/ui/wizard_dialogs.h"

#include <cstdio>
#include <cstring>

#include "common/record_fields.h"
#include "common/serial_wizard_dialog.h"
#include "qr/settings/moirette_settings.h"
#include "qr/ui/moirette_ids.h"

namespace qm {

namespace {

WidgetID Id(const DialogWidget& w) { return MoiretteId(w.offset); }

bool ListHasEntries(const CDialogAccess& d, const DialogWidget& w) {
  IDialogWidget* widget = d.FindWidget(Id(w));
  return widget != nullptr && widget->ListData() != nullptr && widget->ListData()->EntryCount() > 0;
}

void FillWidget(CDialogAccess& d, const DialogWidget& w, const char* field) {
  char number[32];
  switch (w.kind) {
    case FieldKind::kText:
    case FieldKind::kLongText: d.SetTextControlData(Id(w), field); break;
    case FieldKind::kInteger:
      std::snprintf(number, sizeof number, "%d", ReadWholeField(field, w.field_size));
      d.SetTextControlData(Id(w), number);
      break;
    case FieldKind::kNumber:
      std::snprintf(number, sizeof number, "%g", ReadRealField(field));
      d.SetTextControlData(Id(w), number);
      break;
    case FieldKind::kDropDown:
      if (ListHasEntries(d, w)) d.SelectListEntry(Id(w), ReadWholeField(field, w.field_size));
      break;
    case FieldKind::kRadio: d.SetTriStateControlData(Id(w), ReadWholeField(field, w.field_size) == w.radio_value); break;
    default: break;
  }
}

// A radio cluster stores the value of the button that is on; with none on, that of its last
// button (the serial wizard: the counter is in the data text exactly when the first is on).
void StoreRadioCluster(const CDialogAccess& d, std::span<const DialogWidget> widgets, const DialogWidget& first,
                       MoiretteSettings& s) {
  int value = first.radio_value;
  for (const DialogWidget& w : widgets) {
    if (w.kind != FieldKind::kRadio || w.field_offset != first.field_offset) continue;
    value = w.radio_value;
    if (d.GetTriStateControlData(Id(w))) break;
  }
  StoreWholeField(DialogWidgetField(s, first), first.field_size, value);
}

bool FirstOfItsCluster(std::span<const DialogWidget> widgets, const DialogWidget& radio) {
  for (const DialogWidget& w : widgets)
    if (w.kind == FieldKind::kRadio && w.field_offset == radio.field_offset) return &w == &radio;
  return false;
}

void StoreWidget(const CDialogAccess& d, std::span<const DialogWidget> widgets, const DialogWidget& w,
                 MoiretteSettings& s) {
  switch (w.kind) {
    case FieldKind::kText:
    case FieldKind::kLongText: StoreWidgetText(s, w, d.GetTextControlData(Id(w)).c_str()); break;
    case FieldKind::kInteger:
    case FieldKind::kNumber: StoreWidgetNumber(s, w, d.GetTextControlData(Id(w)).c_str()); break;
    case FieldKind::kDropDown: {
      const int selected = d.GetSelectedListEntry(Id(w));
      StoreWholeField(DialogWidgetField(s, w), w.field_size, selected < 0 ? 0 : selected);
      break;
    }
    case FieldKind::kRadio:
      if (FirstOfItsCluster(widgets, w)) StoreRadioCluster(d, widgets, w, s);
      break;
    default: break;
  }
}

void ClickRadio(CDialogAccess& d, std::span<const DialogWidget> widgets, WidgetID clicked) {
  const DialogWidget* radio = nullptr;
  for (const DialogWidget& w : widgets)
    if (w.kind == FieldKind::kRadio && Id(w) == clicked) radio = &w;
  if (radio == nullptr) return;
  for (const DialogWidget& w : widgets)
    if (w.kind == FieldKind::kRadio && w.field_offset == radio->field_offset) d.SetTriStateControlData(Id(w), &w == radio);
}

}  // namespace

void FillWizardFields(CDialogAccess& d, const MoiretteWizardDialog& wizard, const MoiretteSettings& s) {
  for (const DialogWidget& w : wizard.widgets)
    if (const char* field = DialogWidgetField(s, w)) FillWidget(d, w, field);
}

void StoreWizardFields(const CDialogAccess& d, const MoiretteWizardDialog& wizard, MoiretteSettings& s) {
  for (const DialogWidget& w : wizard.widgets)
    if (w.field != nullptr) StoreWidget(d, wizard.widgets, w, s);
}

void UpdateWizard(CDialogAccess& d, const MoiretteWizardDialog& wizard, MoiretteSettings& s, const ClassID& change,
                  WidgetID widget) {
  if (change != kTrueStateMessage) return;
  if (widget == kOKButtonWidgetID) {
    StoreWizardFields(d, wizard, s);
    s.dialog_result = 1;
  } else if (widget == kCancelButton_WidgetID) {
    s.dialog_result = 2;
  } else {
    ClickRadio(d, wizard.widgets, widget);
  }
}

template <int kWizard>
void MOIRWizDialogController<kWizard>::InitializeDialogFields(IActiveContext* context) {
  CDialogController::InitializeDialogFields(context);
  const MoiretteWizardDialog* wizard = FindWizardDialog(kWizard);
  if (wizard != nullptr && gMoiretteSettings != nullptr) FillWizardFields(*this, *wizard, *gMoiretteSettings);
}

template <int kWizard>
void MOIRWizDialogObserver<kWizard>::Update(const ClassID& change, ISubject* subject, const PMIID& protocol,
                                            void* changed_by) {
  CDialogObserver::Update(change, subject, protocol, changed_by);
  const MoiretteWizardDialog* wizard = FindWizardDialog(kWizard);
  if (wizard != nullptr && gMoiretteSettings != nullptr)
    UpdateWizard(*this, *wizard, *gMoiretteSettings, change, WidgetIDOf(subject));
}

// The serial-number wizard shows the widgets of both plug-ins' serial wizard and shares its logic;
// only its text limits are its own.
namespace {
size_t SerialWizardLimit(int offset) {
  for (const DialogWidget& w : FindWizardDialog(1)->widgets)
    if (w.offset == offset) return size_t(w.limit);
  return 0;
}
}  // namespace

template <>
void MOIRWizDialogController<1>::InitializeDialogFields(IActiveContext* context) {
  CDialogController::InitializeDialogFields(context);
  if (gMoiretteSettings != nullptr) FillSerialWizard(*this, kMoirettePrefix, *gMoiretteSettings);
}

template <>
void MOIRWizDialogObserver<1>::Update(const ClassID& change, ISubject* subject, const PMIID& protocol,
                                      void* changed_by) {
  CDialogObserver::Update(change, subject, protocol, changed_by);
  if (gMoiretteSettings == nullptr) return;
  UpdateSerialWizard(*this, kMoirettePrefix, *gMoiretteSettings, change, WidgetIDOf(subject),
                     SerialWizardLimit(kSerialWizStart), SerialWizardLimit(kSerialWizOption));
}

template class MOIRWizDialogController<1>;
template class MOIRWizDialogController<2>;
template class MOIRWizDialogController<3>;
template class MOIRWizDialogController<4>;
template class MOIRWizDialogController<5>;
template class MOIRWizDialogController<6>;
template class MOIRWizDialogController<7>;
template class MOIRWizDialogController<8>;
template class MOIRWizDialogController<9>;
template class MOIRWizDialogController<10>;
template class MOIRWizDialogObserver<1>;
template class MOIRWizDialogObserver<2>;
template class MOIRWizDialogObserver<3>;
template class MOIRWizDialogObserver<4>;
template class MOIRWizDialogObserver<5>;
template class MOIRWizDialogObserver<6>;
template class MOIRWizDialogObserver<7>;
template class MOIRWizDialogObserver<8>;
template class MOIRWizDialogObserver<9>;
template class MOIRWizDialogObserver<10>;

}  // namespace qm
