#include "qr/ui/wizard_dialogs.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/record_fields.h"
#include "common/serial_wizard_dialog.h"
#include "host/os/code_page.h"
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

struct RuleText {
  WizardRule rule;
  const char* ja;
  const char* en;
};

constexpr RuleText kRuleTexts[] = {
    {WizardRule::kHalfWidthOnly, "半角の英数字と記号だけが使えます（全角の英数字は半角にします）",
     "takes only half-width letters, digits and signs (full-width ones are made half-width)"},
    {WizardRule::kNoSpaces, "空白は使えません", "takes no spaces"},
    {WizardRule::kTelephoneCharacters, "数字と + * # だけが使えます（ハイフンと空白は区切りとして使えます）",
     "takes only digits and + * # (hyphens and spaces may separate them)"},
    {WizardRule::kTelephoneDigits, "数字がありません", "holds no digit"},
    {WizardRule::kControlCharacter, "タブなどの制御文字や文字にならないバイトは使えません",
     "takes no tab, other control character or byte that is no character"},
};

const char* RuleTextOf(WizardRule rule, UiLocale locale) {
  for (const RuleText& t : kRuleTexts)
    if (t.rule == rule) return locale == UiLocale::kJapanese ? t.ja : t.en;
  return "";
}

// What the record kind needs the empty field for.
const char* RequiredText(short kind, UiLocale locale) {
  const bool ja = locale == UiLocale::kJapanese;
  switch (kind) {
    case kMobileDocomoAddress:
      return ja ? "姓か名のどちらかを入力してください（アドレス帳の項目には名前が必要です）"
                : "enter a family or given name (an address book entry needs a name)";
    case kMobileDocomoMail:
      return ja ? "入力してください（メールには宛先が必要です）" : "is empty, but a mail needs its address";
    case kMobileDocomoBookmark:
      return ja ? "入力してください（ブックマークには URL が必要です）" : "is empty, but a bookmark needs its URL";
    default: return ja ? "入力してください（この項目の値に必要です）" : "is empty, but the value beside it needs it";
  }
}

// The label a person sees for a widget; an application-launch entry adds its number.
std::string LabelOf(const DialogWidget& w, UiLocale locale) {
  std::string label = locale == UiLocale::kJapanese ? w.label_ja : w.label_en;
  if (w.entry >= 0) label += " " + std::to_string(w.entry + 1);
  return label;
}

}  // namespace

std::string WizardRefusalMessage(const MoiretteWizardDialog& wizard, const MoiretteWizardRefusal& why, UiLocale locale) {
  const bool ja = locale == UiLocale::kJapanese;
  switch (why.rule) {
    case WizardRule::kNone: return "";
    case WizardRule::kAllEmpty: {
      std::string labels;
      for (const DialogWidget& w : wizard.widgets) {
        if (w.field == nullptr) continue;
        const std::string label = ja ? w.label_ja : w.label_en;
        if (labels.find(label) != std::string::npos) continue;  // the entries' repeated labels once
        labels += (labels.empty() ? "" : ja ? "、" : ", ") + label;
      }
      return ja ? "すべての項目が空です（" + labels + "）。一つ以上入力してください"
                : "every field is empty (" + labels + "): fill in at least one";
    }
    case WizardRule::kRecordTooLong:
      return ja ? "レコードが " + std::to_string(why.record_bytes) + " バイトになり、データ文字の 1023 バイトに入りません"
                : "the record takes " + std::to_string(why.record_bytes) +
                      " bytes, more than the 1023 bytes of the data text";
    default: break;
  }
  std::string label;
  for (const DialogWidget& w : wizard.widgets)
    if (w.field != nullptr && w.field_offset == why.field_offset) label = LabelOf(w, locale);
  const std::string rule = why.rule == WizardRule::kRequired ? RequiredText(wizard.kind, locale) : RuleTextOf(why.rule, locale);
  return label + (ja ? "：" : ": ") + rule;
}

WidgetID ValidateWizard(CDialogAccess& d, const MoiretteWizardDialog& wizard, const MoiretteSettings& s) {
  auto trial = std::make_unique<MoiretteSettings>(s);
  trial->preview_set = nullptr;
  trial->preview_set_count = 0;
  StoreWizardFields(d, wizard, *trial);
  trial->wizard_kind = wizard.kind;
  MoiretteWizardRefusal why;
  const bool refused = ComposeMobileData(*trial, &why) == MobileDataResult::kRefused;
  const UiLocale locale = d.GetDialog() ? d.GetDialog()->GetLocale() : UiLocale::kEnglish;
  const std::string message = refused ? WizardRefusalMessage(wizard, why, locale) : "";
  d.SetTextControlData(MoiretteId(kDialogMessage), pm::CodePage932FromUtf8(message));
  if (!refused) return kDefaultWidgetId;
  // The field's own box when the refusal is about one field; the message names it in any case.
  if (why.field != nullptr)
    for (const DialogWidget& w : wizard.widgets)
      if (w.field != nullptr && w.field_offset == why.field_offset) return MoiretteId(w.offset);
  return MoiretteId(kDialogMessage);
}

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
WidgetID MOIRWizDialogController<kWizard>::ValidateDialogFields(IActiveContext* context) {
  if (const WidgetID refused = CDialogController::ValidateDialogFields(context); refused != kDefaultWidgetId)
    return refused;
  if constexpr (kWizard == 1) {  // the serial-number wizard's boxes, shared with Quillmark
    const SerialWizardRefusal r = CheckSerialWizardBoxes(*this, kMoirettePrefix);
    if (r.offset == 0) SetTextControlData(kMoirettePrefix + kSerialWizWarning, "");
    return r.offset == 0 ? kDefaultWidgetId : ShowSerialWizardRefusal(*this, kMoirettePrefix, r);
  }
  const MoiretteWizardDialog* wizard = FindWizardDialog(kWizard);
  if (wizard == nullptr || gMoiretteSettings == nullptr) return kDefaultWidgetId;
  return ValidateWizard(*this, *wizard, *gMoiretteSettings);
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
