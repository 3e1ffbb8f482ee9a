#include "linear/ui/wiz_dialogs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "common/record_fields.h"
#include "common/text_field.h"
#include "common/text_items.h"
#include "linear/ui/quillmark_ids.h"
#include "linear/ui/quillmark_resources.h"
#include "linear/ui/wiz_article.h"
#include "linear/ui/wiz_book.h"
#include "linear/ui/wiz_databar.h"
#include "linear/ui/wiz_gs1_128.h"
#include "linear/ui/wiz_magazine.h"

namespace qm {

namespace {

constexpr int kFirstDataWizard = 2;  // QMKWiz02 is dialog 252, the first entry of kQuillmarkWizardDialogs
constexpr int kDataWizardCount = int(std::size(kQuillmarkWizardDialogs));

WidgetID IdOf(const WizardWidget& w) { return kQuillmarkPrefix + uint32_t(w.offset); }

constexpr bool IsInput(const WizardWidget& w) { return w.field_kind != WizardFieldKind::kNone; }

const WizardWidget* FindByField(const QuillmarkWizardDialog& table, const char* field) {
  for (int i = 0; i < table.count; ++i)
    if (table.widgets[i].field != nullptr && std::strcmp(table.widgets[i].field, field) == 0) return &table.widgets[i];
  return nullptr;
}

const WizardWidget* FindByKind(const QuillmarkWizardDialog& table, WizardWidgetKind kind) {
  for (int i = 0; i < table.count; ++i)
    if (table.widgets[i].kind == kind) return &table.widgets[i];
  return nullptr;
}

const WizardWidget* FindById(const QuillmarkWizardDialog& table, WidgetID id) {
  for (int i = 0; i < table.count; ++i)
    if (IdOf(table.widgets[i]) == id) return &table.widgets[i];
  return nullptr;
}

// ---- settings fields through the table's offsets ----

char* FieldBytes(QuillmarkSettings& s, const WizardWidget& w) { return RecordFieldAt(s, w.field_offset); }

int ReadNumberField(QuillmarkSettings& s, const WizardWidget& w) { return ReadWholeField(FieldBytes(s, w), w.field_bytes); }

void WriteNumberField(QuillmarkSettings& s, const WizardWidget& w, int value) {
  StoreWholeField(FieldBytes(s, w), w.field_bytes, value);
}

// ---- one widget from and into its field ----

void FillWidget(CDialogAccess& d, const WizardWidget& w, QuillmarkSettings& s) {
  const WidgetID id = IdOf(w);
  switch (w.kind) {
    case WizardWidgetKind::kEdit:
      if (w.field_kind == WizardFieldKind::kText) {
        d.SetTextControlData(id, FieldBytes(s, w));
      } else {
        char number[16];
        std::snprintf(number, sizeof number, "%d", ReadNumberField(s, w));
        d.SetTextControlData(id, number);
      }
      break;
    case WizardWidgetKind::kDropDown: d.SelectListEntry(id, ReadNumberField(s, w)); break;
    case WizardWidgetKind::kRadio: d.SetTriStateControlData(id, ReadNumberField(s, w) == w.radio_value); break;
    default: break;
  }
}

void ReadWidget(const CDialogAccess& d, const WizardWidget& w, QuillmarkSettings& s) {
  const WidgetID id = IdOf(w);
  switch (w.kind) {
    case WizardWidgetKind::kEdit: {
      const std::string text = d.GetTextControlData(id);
      if (w.field_kind == WizardFieldKind::kText)
        StoreTextWithin(FieldBytes(s, w), w.field_bytes, size_t(w.max_bytes), text.c_str());
      else
        WriteNumberField(s, w, ReadWizardInteger(text.c_str(), w.max_bytes));
      break;
    }
    case WizardWidgetKind::kDropDown:
      if (const int index = d.GetSelectedListEntry(id); index >= 0) WriteNumberField(s, w, index);
      break;
    case WizardWidgetKind::kRadio:
      if (d.GetTriStateControlData(id)) WriteNumberField(s, w, w.radio_value);
      break;
    default: break;
  }
}

// ---- refusals ----

// A number box (a price) holds a whole number as typed: digits only, full-width ones taken as
// digits; an empty box or a letter is refused, never read as 0.
WizardOutcome NumberBoxesHoldNumbers(const CDialogAccess& d, const QuillmarkWizardDialog& table) {
  WizardOutcome outcome{};
  constexpr int kMaxNumberDigits = 9;  // what an int field holds
  for (int i = 0; i < table.count; ++i) {
    const WizardWidget& w = table.widgets[i];
    if (w.kind != WizardWidgetKind::kEdit || w.field_kind == WizardFieldKind::kText) continue;
    std::string digits;
    if (!ReadDigitsField(outcome, w.field, d.GetTextControlData(IdOf(w)).c_str(), 1, kMaxNumberDigits, &digits))
      return outcome;
  }
  return outcome;
}

// The refused field's label and the rule, in the dialog's language, in the warning widget.
void ShowRefusal(const CDialogAccess& d, const QuillmarkWizardDialog& table, WizardOutcome& outcome) {
  const bool japanese = d.GetDialog() == nullptr || d.GetDialog()->GetLocale() == UiLocale::kJapanese;
  const WizardWidget* w = FindByField(table, outcome.refusal.field);
  const std::string label = w == nullptr ? "" : japanese ? w->ja : w->en;
  const std::string rule = japanese ? outcome.refusal.ja : outcome.refusal.en;
  const std::string message = label.empty() ? rule : label + ": " + rule;
  SetOutcomeText(outcome.warning_text, ShiftJisFromUtf8(message).c_str());
  outcome.can_place = false;
}

// ---- the magazine's inputs by kind digit and form ----

void EnableMagazineInputs(CDialogAccess& d, const QuillmarkSettings& s) {
  const QuillmarkWizardDialog& table = *WizardBehaviourOf(3)->dialog;
  const MagazineEdits edits = MagazineEditStates(s);
  const struct {
    const char* field;
    bool enabled;
  } rules[] = {{"WIZ_JAN_MAG_FLAG", edits.flag_and_month},
               {"WIZ_JAN_MAG_MONTH", edits.flag_and_month},
               {"WIZ_JAN_MAG_NUMBER", edits.number},
               {"WIZ_JAN_MAG_YEAR", edits.year}};
  for (const auto& rule : rules)
    if (const WizardWidget* w = FindByField(table, rule.field)) d.EnableWidget(IdOf(*w), rule.enabled);
}

// In resource order: QMKWiz02 .. QMKWiz11.
const WizardBehaviour kWizardBehaviours[] = {
    {&kQuillmarkWizardDialogs[0], ComposeBookCode, nullptr},
    {&kQuillmarkWizardDialogs[1], ComposeMagazineCode, EnableMagazineInputs},
    {&kQuillmarkWizardDialogs[2], ComposeArticleCode, nullptr},
    {&kQuillmarkWizardDialogs[3], ComposeItfLogisticsCode, nullptr},
    {&kQuillmarkWizardDialogs[4], ComposeSscc, nullptr},
    {&kQuillmarkWizardDialogs[5], ComposeMedical, nullptr},
    {&kQuillmarkWizardDialogs[6], ComposeDataBarGtin, nullptr},
    {&kQuillmarkWizardDialogs[7], ComposeDataBarPrice, nullptr},
    {&kQuillmarkWizardDialogs[8], ComposeDataBarWeight, nullptr},
    {&kQuillmarkWizardDialogs[9], ComposeDataBarWeightDate, nullptr},
};
static_assert(std::size(kWizardBehaviours) == std::size(kQuillmarkWizardDialogs));

// ---- dialog resources generated from the widget tables ----

constexpr bool IsDisplay(WizardWidgetKind kind) {
  return kind == WizardWidgetKind::kResultText || kind == WizardWidgetKind::kWarningText;
}

constexpr WidgetKind ResourceKindOf(const WizardWidget& w) {
  switch (w.kind) {
    case WizardWidgetKind::kEdit:
      // The option texts take line breaks (the hand-over stores them as backslash-r).
      return w.max_bytes == 255 ? WidgetKind::kMultiLineEdit : WidgetKind::kEditBox;
    case WizardWidgetKind::kDropDown: return WidgetKind::kDropDown;
    case WizardWidgetKind::kRadio: return WidgetKind::kRadioButton;
    default: return WidgetKind::kStaticText;
  }
}

// Inputs stand one a row in group 0, the buttons of a radio cluster side by side and the digit
// label beside the box it counts; the result and the warning form group 1 under the inputs.
template <int I>
constexpr auto WidgetResourcesOf() {
  constexpr QuillmarkWizardDialog kTable = kQuillmarkWizardDialogs[I];
  std::array<WidgetResource, size_t(kTable.count)> out{};
  int rows[2] = {-1, -1};
  for (int i = 0; i < kTable.count; ++i) {
    const WizardWidget& w = kTable.widgets[i];
    const int group = IsDisplay(w.kind) ? 1 : 0;
    const bool beside_previous =
        i > 0 && (w.kind == WizardWidgetKind::kDigitLabel ||
                  (w.kind == WizardWidgetKind::kRadio && kTable.widgets[i - 1].kind == WizardWidgetKind::kRadio));
    if (!beside_previous) ++rows[group];
    WidgetResource& r = out[size_t(i)];
    r.offset = uint32_t(w.offset);
    r.kind = ResourceKindOf(w);
    r.name = w.name;
    // A static text's label is its first text: the display widgets start empty.
    if (IsInput(w)) r.label = {w.ja, w.en};
    r.entries = w.list.texts;
    r.text_limit = w.kind == WizardWidgetKind::kEdit ? w.max_bytes : 0;
    if (w.kind == WizardWidgetKind::kRadio) {
      r.cluster = w.field;
      r.cluster_value = w.radio_value;
    }
    r.group = group;
    r.row = rows[group];
  }
  return out;
}

template <int I>
constexpr auto kWidgetResources = WidgetResourcesOf<I>();

template <int I>
constexpr auto GroupsOf() {
  constexpr QuillmarkWizardDialog kTable = kQuillmarkWizardDialogs[I];
  LocalText result_title{};
  for (int i = 0; i < kTable.count; ++i)
    if (kTable.widgets[i].kind == WizardWidgetKind::kResultText)
      result_title = {kTable.widgets[i].ja, kTable.widgets[i].en};
  return std::array<LayoutGroup, 2>{{{"inputs", {}}, {"result", result_title}}};
}

template <int I>
constexpr auto kGroups = GroupsOf<I>();

template <int I>
constexpr DialogResource ResourceOf() {
  constexpr QuillmarkWizardDialog kTable = kQuillmarkWizardDialogs[I];
  return {.number = kTable.resource,
          .title = {kTable.ja, kTable.en},
          .controller = WizardControllerImpl(kFirstDataWizard + I),
          .observer = WizardObserverImpl(kFirstDataWizard + I),
          .groups = kGroups<I>,
          .widgets = kWidgetResources<I>};
}

template <size_t... I>
constexpr std::array<DialogResource, sizeof...(I)> AllResources(std::index_sequence<I...>) {
  return {ResourceOf<int(I)>()...};
}

}  // namespace

constexpr std::array<DialogResource, 10> kDataWizardResources =
    AllResources(std::make_index_sequence<size_t(kDataWizardCount)>());
static_assert(kDataWizardCount == 10);

const WizardBehaviour* WizardBehaviourOf(int wizard_number) {
  const int i = wizard_number - kFirstDataWizard;
  return i >= 0 && i < kDataWizardCount ? &kWizardBehaviours[i] : nullptr;
}

void ReadWizardWidgets(const CDialogAccess& dialog, const QuillmarkWizardDialog& table, QuillmarkSettings& s) {
  for (int i = 0; i < table.count; ++i)
    if (IsInput(table.widgets[i])) ReadWidget(dialog, table.widgets[i], s);
}

WizardOutcome RecomposeWizard(CDialogAccess& dialog, const WizardBehaviour& wizard, QuillmarkSettings& s) {
  const QuillmarkWizardDialog& table = *wizard.dialog;
  ReadWizardWidgets(dialog, table, s);
  WizardOutcome outcome = wizard.compose(s);
  // A number box that holds no number is refused before what the composition made of it.
  if (const WizardOutcome numbers = NumberBoxesHoldNumbers(dialog, table); numbers.refusal.field != nullptr)
    outcome.refusal = numbers.refusal;
  // The texts of a dialog in English: the digit count and the warning.
  if (dialog.GetDialog() != nullptr && dialog.GetDialog()->GetLocale() == UiLocale::kEnglish) {
    if (outcome.digit_label[0] != '\0')
      std::snprintf(outcome.digit_label, sizeof outcome.digit_label, "%d digits", outcome.item_digits);
    if (outcome.warning_en != nullptr) SetOutcomeText(outcome.warning_text, outcome.warning_en);
  }
  if (outcome.refusal.field != nullptr) {
    ShowRefusal(dialog, table, outcome);
    s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
    outcome.result_text[0] = '\0';
  }
  if (const WizardWidget* label = FindByKind(table, WizardWidgetKind::kDigitLabel)) {
    if (dialog.GetTextControlData(IdOf(*label)) != outcome.digit_label)
      dialog.SetTextControlData(IdOf(*label), outcome.digit_label);
  }
  if (const WizardWidget* result = FindByKind(table, WizardWidgetKind::kResultText))
    dialog.SetTextControlData(IdOf(*result), outcome.result_text);
  if (const WizardWidget* warning = FindByKind(table, WizardWidgetKind::kWarningText))
    dialog.SetTextControlData(IdOf(*warning), outcome.warning_text);
  if (wizard.enable_inputs) wizard.enable_inputs(dialog, s);
  return outcome;
}

void WizardDialogController::InitializeDialogFields(IActiveContext* context) {
  CDialogController::InitializeDialogFields(context);
  if (gSettings == nullptr) return;
  const QuillmarkWizardDialog& table = *wizard_.dialog;
  for (int i = 0; i < table.count; ++i)
    if (IsInput(table.widgets[i])) FillWidget(*this, table.widgets[i], *gSettings);
  if (wizard_.enable_inputs) wizard_.enable_inputs(*this, *gSettings);
}

WidgetID WizardDialogController::ValidateDialogFields(IActiveContext* context) {
  if (const WidgetID refused = CDialogController::ValidateDialogFields(context); refused != kDefaultWidgetId)
    return refused;
  if (gSettings == nullptr) return kDefaultWidgetId;
  const WizardOutcome outcome = RecomposeWizard(*this, wizard_, *gSettings);
  if (outcome.can_place) return kDefaultWidgetId;
  // At the refused field, when one is (the warning says why); else at the warning.
  if (outcome.refusal.field != nullptr)
    if (const WizardWidget* field = FindByField(*wizard_.dialog, outcome.refusal.field)) return IdOf(*field);
  const WizardWidget* warning = FindByKind(*wizard_.dialog, WizardWidgetKind::kWarningText);
  return warning ? IdOf(*warning) : IdOf(wizard_.dialog->widgets[0]);
}

void WizardDialogObserver::AutoAttach() {
  CDialogObserver::AutoAttach();
  const QuillmarkWizardDialog& table = *wizard_.dialog;
  for (int i = 0; i < table.count; ++i) {
    const WizardWidget& w = table.widgets[i];
    switch (w.kind) {
      case WizardWidgetKind::kEdit: AttachToWidget(IdOf(w), IID_ITEXTCONTROLDATA); break;
      case WizardWidgetKind::kDropDown: AttachToWidget(IdOf(w), IID_ISTRINGLISTCONTROLDATA); break;
      case WizardWidgetKind::kRadio: AttachToWidget(IdOf(w), IID_ITRISTATECONTROLDATA); break;
      default: break;
    }
  }
}

void WizardDialogObserver::KeepOneRadioOn(WidgetID clicked) {
  const QuillmarkWizardDialog& table = *wizard_.dialog;
  const WizardWidget* on = FindById(table, clicked);
  for (int i = 0; i < table.count; ++i) {
    const WizardWidget& w = table.widgets[i];
    if (w.kind == WizardWidgetKind::kRadio && std::strcmp(w.field, on->field) == 0)
      SetTriStateControlData(IdOf(w), &w == on);
  }
}

void WizardDialogObserver::Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changed_by) {
  CDialogObserver::Update(change, subject, protocol, changed_by);
  if (gSettings == nullptr) return;
  const WidgetID id = WidgetIDOf(subject);
  const WizardWidget* w = FindById(*wizard_.dialog, id);
  if (w != nullptr && w->kind == WizardWidgetKind::kRadio && change == kTrueStateMessage) KeepOneRadioOn(id);
  RecomposeWizard(*this, wizard_, *gSettings);
  if (change != kTrueStateMessage) return;
  if (id == kOKButtonWidgetID) gSettings->dialog_result = 1;
  if (id == kCancelButton_WidgetID) gSettings->dialog_result = 2;
}

}  // namespace qm
