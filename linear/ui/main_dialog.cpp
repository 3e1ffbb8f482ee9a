#include "linear/ui/main_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/host_ops.h"
#include "common/serial_wizard_dialog.h"
#include "common/text_field.h"
#include "common/text_items.h"
#include "linear/encode/data_characters.h"
#include "linear/encode/gs1_ai.h"
#include "linear/encode/symbol_helpers.h"
#include "linear/layout/quillmark_utils.h"
#include "linear/ui/quillmark_lists.h"
#include "linear/ui/wiz_common.h"
#include "host/os/beep.h"
#include "linear/layout/place_symbols.h"
#include "linear/settings/quillmark_settings.h"
#include "linear/ui/main_dialog_logic.h"
#include "linear/ui/quillmark_ids.h"

namespace qm {

namespace {

WidgetID W(uint32_t offset) { return kQuillmarkPrefix + offset; }

struct NumberBox {
  uint32_t offset;
  double SymbologyParams::*field;
};
constexpr NumberBox kNumberBoxes[] = {
    {kMainSizeRatio, &SymbologyParams::el_size_ratio},     {kMainTruncHeightValue, &SymbologyParams::el_trunc_height},
    {kMainWidthRatio1, &SymbologyParams::el_width_ratio1}, {kMainWidthRatio2, &SymbologyParams::el_width_ratio2},
    {kMainWidthRatio3, &SymbologyParams::el_width_ratio3}, {kMainCharGap, &SymbologyParams::char_gap_ratio},
    {kMainTextPosition, &SymbologyParams::ocrtext_position}, {kMainTextHeight, &SymbologyParams::ocrtext_height},
};
// The ratio boxes: a type whose value is 0 has no use for the box.
constexpr NumberBox kRatioBoxes[] = {
    {kMainWidthRatio1, &SymbologyParams::el_width_ratio1}, {kMainWidthRatio2, &SymbologyParams::el_width_ratio2},
    {kMainWidthRatio3, &SymbologyParams::el_width_ratio3}, {kMainCharGap, &SymbologyParams::char_gap_ratio},
};

struct CheckBox {
  uint32_t offset;
  short SymbologyParams::*field;
};
constexpr CheckBox kCheckBoxes[] = {
    {kMainOcrText, &SymbologyParams::fuse_ocr_text},       {kMainCheckDigit, &SymbologyParams::fuse_check_digit},
    {kMainTruncHeight, &SymbologyParams::fuse_trunc_height}, {kMainDrawOutline, &SymbologyParams::fuse_draw_outline},
    {kMainTextOutline, &SymbologyParams::fuse_text_outline},
};

constexpr WatchedWidget kObserved[] = {
    {kMainFactory, IID_IBOOLEANCONTROLDATA},         {kMainType, IID_ISTRINGLISTCONTROLDATA},
    {kMainDataText, IID_ITEXTCONTROLDATA},           {kMainOptionText, IID_ITEXTCONTROLDATA},
    {kMainFontATypeFirst, IID_ITRISTATECONTROLDATA}, {kMainFontATypeSecond, IID_ITRISTATECONTROLDATA},
    {kMainOcrText, IID_ITRISTATECONTROLDATA},        {kMainCheckDigit, IID_ITRISTATECONTROLDATA},
    {kMainTruncHeight, IID_ITRISTATECONTROLDATA},    {kMainSizeRatio, IID_ITEXTCONTROLDATA},
    {kMainTruncHeightValue, IID_ITEXTCONTROLDATA},   {kMainWidthRatio1, IID_ITEXTCONTROLDATA},
    {kMainWidthRatio2, IID_ITEXTCONTROLDATA},        {kMainWidthRatio3, IID_ITEXTCONTROLDATA},
    {kMainCharGap, IID_ITEXTCONTROLDATA},            {kMainSegments, IID_ISTRINGLISTCONTROLDATA},
    {kMainTextPosition, IID_ITEXTCONTROLDATA},       {kMainTextHeight, IID_ITEXTCONTROLDATA},
    {kMainBarWidth, IID_ITEXTCONTROLDATA},           {kMainBarWidthUnit, IID_ISTRINGLISTCONTROLDATA},
    {kMainBarWidthSlider, IID_IINTEGERCONTROLDATA},
};

// Types 0 to 11, 13 and 14 let the user choose between computed and typed check digits.
bool HasCheckDigitChoice(int type) { return (type >= 0 && type <= 11) || type == Nw7 || type == Code39; }

// A text widget that cannot be reached sounds the beep instead.
void PutText(CDialogAccess& d, uint32_t offset, const std::string& text) {
  if (!d.SetTextControlData(W(offset), text)) MessageBeep(0);
}

int ListEntryCount(const CDialogAccess& d, uint32_t offset) {
  IDialogWidget* w = d.FindWidget(W(offset));
  IStringListControlData* list = w != nullptr ? w->ListData() : nullptr;
  return list != nullptr ? list->EntryCount() : 0;
}

// Steps of filling that a type switch and the factory button repeat: everything of the block.
void FillTypeWidgets(CDialogAccess& d, const QuillmarkSettings& s) {
  const SymbologyParams& b = CurrentParams(s);
  const int type = CurrentType(s);
  PutText(d, kMainDataText, b.barcode_text);
  PutText(d, kMainOptionText, b.option_text);
  for (const CheckBox& c : kCheckBoxes) d.SetTriStateControlData(W(c.offset), b.*c.field != 0);
  d.EnableWidget(W(kMainCheckDigit), HasCheckDigitChoice(type));
  for (const NumberBox& n : kNumberBoxes) PutText(d, n.offset, FormatDouble(b.*n.field));
  d.EnableWidget(W(kMainTruncHeightValue), b.fuse_trunc_height != 0);
  for (const NumberBox& n : kRatioBoxes) d.EnableWidget(W(n.offset), b.*n.field != 0);
  if (ListEntryCount(d, kMainSegments) > 0) d.SelectListEntry(W(kMainSegments), b.segment_width);
  d.EnableWidget(W(kMainSegments), type == DataBarExpanded);
  d.EnableWidget(W(kMainTextPosition), b.fuse_ocr_text != 0);
  d.EnableWidget(W(kMainTextHeight), b.fuse_ocr_text != 0);
}

void SetFontARadios(CDialogAccess& d, int font_type) {
  d.SetTriStateControlData(W(kMainFontATypeFirst), font_type == 0);
  d.SetTriStateControlData(W(kMainFontATypeSecond), font_type == 1);
}

// The entry to select for a stored font name: the last equal entry, else the first.
int FontEntry(const std::vector<HostFontName>& names, const char* stored) {
  int found = 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].name == stored) found = int(i);
  return found;
}

void FillFontList(CDialogAccess& d, uint32_t offset, const std::vector<HostFontName>& names, const char* stored) {
  IDialogWidget* w = d.FindWidget(W(offset));
  IStringListControlData* list = w != nullptr ? w->ListData() : nullptr;
  if (list == nullptr) return;
  list->ClearEntries();
  for (const HostFontName& n : names) list->AddEntry(n.name);
  d.SelectListEntry(W(offset), FontEntry(names, stored));
}

void ShowSizeLabel(CDialogAccess& d, QuillmarkSettings& s) {
  const std::string text =
      s.preview_symbol != nullptr ? SizeLabelText(*s.preview_symbol, CurrentType(s), s.barcode_toji) : "";
  if (text == s.size_label) return;
  PutText(d, kMainSizeLabel, text);
  CopyTextField(s.size_label, text.c_str());
}

double PreviewModule(const QuillmarkSettings& s) {
  return s.preview_symbol != nullptr ? s.preview_symbol->module_width : 0.0;
}

void ShowBarWidthLabels(CDialogAccess& d, const QuillmarkSettings& s) {
  PutText(d, kMainBarWidthLower, BarWidthLowerLabel(s.bar_width_adjust_percent, PreviewModule(s)));
  PutText(d, kMainBarWidthUpper, BarWidthUpperLabel(s.bar_width_adjust_percent, PreviewModule(s)));
}

void ShowBarWidthWidgets(CDialogAccess& d, QuillmarkSettings& s) {
  const BarWidthView view = ShowBarWidth(s.bar_width_adjust, s.bar_width_adjust_percent, PreviewModule(s));
  s.bar_width_adjust = view.value;
  PutText(d, kMainBarWidth, FormatDouble(view.value));
  d.SelectListEntry(W(kMainBarWidthUnit), s.bar_width_adjust_percent);
  d.SetIntegerControlData(W(kMainBarWidthSlider), view.slider);
  ShowBarWidthLabels(d, s);
}

// After any change that alters the symbol: encode it again, show its size and redraw the preview.
// A dialog opened without a symbol (no data text yet) has no module to state the millimetre
// limits in; the first symbol gives them, as a magnification change does.
void Refresh(CDialogAccess& d, QuillmarkSettings& s, bool magnification_changed) {
  const bool had_module = PreviewModule(s) > 0;
  EncodePreview(s);
  ShowSizeLabel(d, s);
  if (magnification_changed || (!had_module && PreviewModule(s) > 0)) ShowBarWidthWidgets(d, s);
  d.InvalidateWidget(W(kMainPreview));
}

// --- reactions, each true when the symbol changed ---

// What a box holds as the system reads it: full-width digits and letters (an input method's) as
// ASCII in the data text and the number boxes; the option text as typed.
std::string BoxText(const CDialogAccess& d, uint32_t offset) {
  const std::string text = d.GetTextControlData(W(offset));
  return offset == kMainOptionText ? text : AsciiFromFullWidth(text.c_str());
}

double BoxNumber(const CDialogAccess& d, uint32_t offset) { return ReadAtof(BoxText(d, offset)); }

bool StoreText(const CDialogAccess& d, uint32_t offset, char (&field)[256]) {
  char text[256];
  CopyTextField(text, BoxText(d, offset).c_str());
  if (std::string(text) == field) return false;
  CopyTextField(field, text);
  return true;
}

bool StoreNumber(const CDialogAccess& d, uint32_t offset, double& field) {
  const double value = BoxNumber(d, offset);
  if (value == field) return false;
  field = value;
  return true;
}

bool StoreCheckBox(const CDialogAccess& d, uint32_t offset, short& field) {
  const short state = d.GetTriStateControlData(W(offset)) ? 1 : 0;
  if (state == field) return false;
  field = state;
  return true;
}

bool SwitchType(CDialogAccess& d, QuillmarkSettings& s) {
  const int selected = d.GetSelectedListEntry(W(kMainType));
  if (selected < 0 || selected >= kSettingsTypeCount || selected == s.barcode_type) return false;
  s.barcode_type = short(selected);
  FillTypeWidgets(d, s);
  return true;
}

void TypeBarWidth(CDialogAccess& d, QuillmarkSettings& s) {
  if (s.preview_symbol == nullptr) return;
  const double typed = BoxNumber(d, kMainBarWidth);
  const double value = ClampBarWidth(typed, s.bar_width_adjust_percent, PreviewModule(s));
  if (value == s.bar_width_adjust) return;
  s.bar_width_adjust = value;
  d.SetIntegerControlData(W(kMainBarWidthSlider), BarWidthSlider(value, s.bar_width_adjust_percent, PreviewModule(s)));
}

void ChangeBarWidthUnit(CDialogAccess& d, QuillmarkSettings& s) {
  const int unit = d.GetSelectedListEntry(W(kMainBarWidthUnit));
  if ((unit != 0 && unit != 1) || unit == s.bar_width_adjust_percent) return;
  s.bar_width_adjust = ConvertBarWidth(s.bar_width_adjust, unit, PreviewModule(s));
  s.bar_width_adjust_percent = short(unit);
  PutText(d, kMainBarWidth, FormatDouble(s.bar_width_adjust));
  ShowBarWidthLabels(d, s);
}

void MoveBarWidthSlider(CDialogAccess& d, QuillmarkSettings& s) {
  if (s.preview_symbol == nullptr) return;
  const int slider = d.GetIntegerControlData(W(kMainBarWidthSlider));
  double value = 0;
  if (!BarWidthFromSlider(slider, s.bar_width_adjust_percent, PreviewModule(s), s.bar_width_adjust, &value)) return;
  s.bar_width_adjust = value;
  PutText(d, kMainBarWidth, FormatDouble(value));
}

void ResetToFactory(CDialogAccess& d, QuillmarkSettings& s) {
  ResetToFactorySettings();
  FillTypeWidgets(d, s);
}

void CopySelectedFont(const CDialogAccess& d, uint32_t offset, char (&field)[80]) {
  IDialogWidget* w = d.FindWidget(W(offset));
  if (w == nullptr || w->ListData() == nullptr || w->ListSelection() == nullptr) return;
  const int selected = w->ListSelection()->GetSelected();
  if (selected < 0) return;  // an empty font list keeps the stored names
  CopyTextField(field, w->ListData()->GetEntry(selected).c_str());
}

// OK: every widget of the shown type into its block, the fonts, then the placement.
void Confirm(CDialogAccess& d, QuillmarkSettings& s) {
  if (ListEntryCount(d, kMainType) > 0) {
    const int selected = d.GetSelectedListEntry(W(kMainType));
    if (selected >= 0 && selected < kSettingsTypeCount) s.barcode_type = short(selected);
  }
  SymbologyParams& b = CurrentParams(s);
  CopyTextField(b.barcode_text, BoxText(d, kMainDataText).c_str());
  CopyTextField(b.option_text, d.GetTextControlData(W(kMainOptionText)).c_str());
  for (const CheckBox& c : kCheckBoxes) b.*c.field = d.GetTriStateControlData(W(c.offset)) ? 1 : 0;
  for (const NumberBox& n : kNumberBoxes) b.*n.field = BoxNumber(d, n.offset);
  const int segments = d.GetSelectedListEntry(W(kMainSegments));
  if (segments >= 0) b.segment_width = short(segments);
  CopySelectedFont(d, kMainFontA, s.barcode_fontA);
  CopySelectedFont(d, kMainFontB, s.barcode_fontB);
  PlaceSymbols();
  s.dialog_result = 1;
}

// Reactions to a change of one widget of the per-type block; true when the symbol changed.
bool UpdateBlockWidget(CDialogAccess& d, QuillmarkSettings& s, uint32_t offset) {
  SymbologyParams& b = CurrentParams(s);
  switch (offset) {
    case kMainDataText: return StoreText(d, offset, b.barcode_text);
    case kMainOptionText: return StoreText(d, offset, b.option_text);
    case kMainCheckDigit: return StoreCheckBox(d, offset, b.fuse_check_digit);
    case kMainTruncHeight:
      if (!StoreCheckBox(d, offset, b.fuse_trunc_height)) return false;
      d.EnableWidget(W(kMainTruncHeightValue), b.fuse_trunc_height != 0);
      return true;
    case kMainOcrText:
      if (!StoreCheckBox(d, offset, b.fuse_ocr_text)) return false;
      d.EnableWidget(W(kMainTextPosition), b.fuse_ocr_text != 0);
      d.EnableWidget(W(kMainTextHeight), b.fuse_ocr_text != 0);
      return true;
    case kMainSegments: {
      const int selected = d.GetSelectedListEntry(W(offset));
      if (selected < 0 || selected == b.segment_width) return false;
      b.segment_width = short(selected);
      return true;
    }
    case kMainType: return SwitchType(d, s);
    default: break;
  }
  for (const NumberBox& n : kNumberBoxes)
    if (n.offset == offset) return StoreNumber(d, offset, b.*n.field);
  return false;
}

// ---- what OK refuses ----

struct Refusal {
  uint32_t offset = 0;  // the widget; 0 when nothing is refused
  std::string ja, en;   // the rule, UTF-8
};

Refusal Refused(uint32_t offset, std::string ja, std::string en) { return {offset, std::move(ja), std::move(en)}; }

bool BoxInUse(const CDialogAccess& d, uint32_t offset) {
  const IDialogWidget* w = d.FindWidget(W(offset));
  return w != nullptr && w->IsEnabled();
}

// A number box as typed (full-width digits taken as digits): a sign, digits and at most one
// decimal point, nothing else; an empty box or a letter is no number (never read as 0).
bool ReadNumberBox(const CDialogAccess& d, uint32_t offset, double* value) {
  std::string t = BoxText(d, offset);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  size_t i = t.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  t.erase(0, i);
  size_t at = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  bool digit = false, point = false;
  for (; at < t.size(); ++at) {
    if (t[at] >= '0' && t[at] <= '9') digit = true;
    else if (t[at] == '.' && !point) point = true;
    else return false;
  }
  if (!digit) return false;
  *value = ReadAtof(t);
  return true;
}

std::string Shown(double v) { return FormatDouble(v); }

// The ranges the utility interface's check holds the same numbers to (1003 outside them).
struct NumberRule {
  uint32_t offset;
  double low, high;
  bool low_included;  // false: above `low`
};
constexpr NumberRule kNumberRules[] = {
    {kMainSizeRatio, 0, kUtilsMaxModuleSize, false},   {kMainTruncHeightValue, 0, kUtilsMaxBarHeight, true},
    {kMainWidthRatio1, 0, kUtilsMaxWidthRatio, false}, {kMainWidthRatio2, 0, kUtilsMaxWidthRatio, false},
    {kMainWidthRatio3, 0, kUtilsMaxWidthRatio, false},
};

Refusal NumberRefusal(const CDialogAccess& d, const QuillmarkSettings& s) {
  for (const NumberBox& n : kNumberBoxes) {
    if (!BoxInUse(d, n.offset)) continue;
    double v = 0;
    if (!ReadNumberBox(d, n.offset, &v))
      return Refused(n.offset, "数値で入力して下さい", "takes a number");
    for (const NumberRule& r : kNumberRules) {
      if (r.offset != n.offset) continue;
      const bool low_ok = r.low_included ? v >= r.low : v > r.low;
      if (low_ok && v <= r.high) continue;
      const std::string low = Shown(r.low), high = Shown(r.high);
      if (r.low_included)
        return Refused(n.offset, low + "～" + high + "で入力して下さい（" + Shown(v) + "です）",
                       "takes " + low + " to " + high + " (" + Shown(v) + " typed)");
      return Refused(n.offset, low + "より大きく" + high + "以下で入力して下さい（" + Shown(v) + "です）",
                     "takes more than " + low + " up to " + high + " (" + Shown(v) + " typed)");
    }
  }
  if (BoxInUse(d, kMainBarWidth)) {
    double v = 0;
    if (!ReadNumberBox(d, kMainBarWidth, &v)) return Refused(kMainBarWidth, "数値で入力して下さい", "takes a number");
    const double module = s.preview_symbol != nullptr ? s.preview_symbol->module_width : 0.0;
    if (module > 0 && ClampBarWidth(v, s.bar_width_adjust_percent, module) != v) {
      const std::string low = BarWidthLowerLabel(s.bar_width_adjust_percent, module);
      const std::string high = BarWidthUpperLabel(s.bar_width_adjust_percent, module);
      return Refused(kMainBarWidth, low + "～" + high + "で入力して下さい（" + Shown(v) + "です）",
                     "takes " + low + " to " + high + " (" + Shown(v) + " typed)");
    }
  }
  return {};
}

// GS1 data typed in the bracketed form ("(01)...(17)..."): every element against the application
// identifier table (the printed line after a tab is not data; spaces are not encoded).
Refusal Gs1Refusal(int type, const std::string& text) {
  if (type != Gs1_128 && (type < DataBarOmni || type > DataBarStackedOmni)) return {};
  const char* second = nullptr;
  std::string data = text.substr(0, size_t(FirstPartLength(text.c_str(), &second)));
  data.erase(std::remove(data.begin(), data.end(), ' '), data.end());
  if (data.empty() || data[0] != '(') return {};
  std::vector<Gs1Element> elements;
  std::string problem;
  if (CheckGs1ElementString(data, &elements, &problem)) return {};
  return Refused(kMainDataText, "GS1のアプリケーション識別子の規則に合いません（" + problem + "）",
                 "breaks a GS1 application identifier rule: " + problem);
}

// The data text by the symbology's own rule, the one the utility interface's check applies.
Refusal DataTextRefusal(const CDialogAccess& d, int type) {
  const std::string text = BoxText(d, kMainDataText);
  if (text.empty()) return Refused(kMainDataText, "入力して下さい", "is empty");
  const bool compute = d.GetTriStateControlData(W(kMainCheckDigit));
  const DataTextFinding finding = CheckDataTextFinding(type, text.c_str(), compute);
  const int code = finding.code;
  const LocalText name = type >= 0 && type < kSymbologyCount ? kSymbologyNames[type] : LocalText{};
  if (finding.check_digit_missing) {
    const std::string right(1, finding.right_check_digit);
    return Refused(kMainDataText, "チェックデジットがありません（正しくは" + right + "です）",
                   "lacks its check digit (the right one is " + right + ")");
  }
  if (finding.right_check_digit != 0) {
    const std::string right(1, finding.right_check_digit);
    return Refused(kMainDataText, "チェックデジットが違います（正しくは" + right + "です）",
                   "has a wrong check digit (the right one is " + right + ")");
  }
  if (code == kQuillmarkBadCharacter) {
    const int at = FirstUncarriedCharacter(type, text.c_str(), static_cast<int>(text.size()));
    const bool pair = at >= 0 && IsShiftJisLeadByte(static_cast<unsigned char>(text[size_t(at)])) &&
                      size_t(at) + 1 < text.size();
    const std::string bad = at >= 0 ? Utf8FromShiftJis(text.c_str() + at, pair ? 2 : 1, false) : "";
    if (!bad.empty())
      return Refused(kMainDataText, std::string(name.ja) + "では「" + bad + "」を表せません",
                     std::string(name.en) + " cannot carry '" + bad + "'");
    return Refused(kMainDataText, std::string(name.ja) + "では表せない文字があります",
                   std::string(name.en) + " cannot carry a character of it");
  }
  if (code == kQuillmarkBadLength)
    return Refused(kMainDataText, std::string(name.ja) + "の桁数に合いません",
                   std::string("has a length ") + name.en + " does not take");
  return Gs1Refusal(type, text);
}

// Shows the refusal in the dialog's language: "<the box's label>: <rule>".
WidgetID ShowRefusal(CDialogAccess& d, const Refusal& r) {
  const bool japanese = d.GetDialog() == nullptr || d.GetDialog()->GetLocale() == UiLocale::kJapanese;
  const IDialogWidget* w = d.FindWidget(W(r.offset));
  const std::string label = w != nullptr ? w->GetResource().label.In(japanese ? UiLocale::kJapanese : UiLocale::kEnglish) : "";
  const std::string message = (label.empty() ? "" : label + ": ") + (japanese ? r.ja : r.en);
  PutText(d, kMainWarning, ShiftJisFromUtf8(message));
  return W(r.offset);
}

}  // namespace

void QuillmarkDialogController::InitializeDialogFields(IActiveContext* context) {
  CDialogController::InitializeDialogFields(context);
  if (gSettings == nullptr) return;
  QuillmarkSettings& s = *gSettings;
  SelectListEntry(W(kMainType), CurrentType(s));
  FillTypeWidgets(*this, s);
  SetFontARadios(*this, s.barcode_fontA_type);
  const std::vector<HostFontName> fonts = HostFontNames();
  FillFontList(*this, kMainFontA, fonts, s.barcode_fontA);
  FillFontList(*this, kMainFontB, fonts, s.barcode_fontB);
  EncodePreview(s);
  ShowSizeLabel(*this, s);
  ShowBarWidthWidgets(*this, s);
  // In a serial batch the wizard owns the two texts.
  EnableWidget(W(kMainDataText), s.serial_mode == 0);
  EnableWidget(W(kMainOptionText), s.serial_mode == 0);
}

// OK places nothing and saves nothing while a box holds what the symbol would not carry as typed:
// the data text by its symbology's rule (the wizard owns it in a serial batch), every number box
// in use by the range the utility interface's check holds it to.
WidgetID QuillmarkDialogController::ValidateDialogFields(IActiveContext* context) {
  (void)context;
  if (gSettings == nullptr) return kDefaultWidgetId;
  QuillmarkSettings& s = *gSettings;
  int type = CurrentType(s);
  if (ListEntryCount(*this, kMainType) > 0) type = GetSelectedListEntry(W(kMainType));
  Refusal r = s.serial_mode == 0 ? DataTextRefusal(*this, type) : Refusal{};
  if (r.offset == 0) r = NumberRefusal(*this, s);
  if (r.offset == 0) {
    PutText(*this, kMainWarning, "");
    return kDefaultWidgetId;
  }
  return ShowRefusal(*this, r);
}

void QuillmarkDialogController::ApplyDialogFields(IActiveContext* context, const WidgetID& widget) {
  (void)context;
  (void)widget;
}

void QuillmarkDialogObserver::AutoAttach() {
  CDialogObserver::AutoAttach();
  AttachToWidgets(kQuillmarkPrefix, kObserved);
}

void QuillmarkDialogObserver::AutoDetach() { CDialogObserver::AutoDetach(); }

void QuillmarkDialogObserver::Update(const ClassID& change, ISubject* subject, const PMIID& protocol,
                                     void* changed_by) {
  CDialogObserver::Update(change, subject, protocol, changed_by);
  if (gSettings == nullptr) return;
  QuillmarkSettings& s = *gSettings;
  const WidgetID id = WidgetIDOf(subject);
  const bool clicked = change == kTrueStateMessage;
  if (id == kOKButtonWidgetID || id == kCancelButton_WidgetID) {
    if (clicked && id == kOKButtonWidgetID) Confirm(*this, s);
    if (clicked && id == kCancelButton_WidgetID) s.dialog_result = 2;
    return;
  }
  const uint32_t offset = id - kQuillmarkPrefix;
  switch (offset) {
    case kMainFontATypeFirst:
    case kMainFontATypeSecond:
      if (!clicked) return;
      s.barcode_fontA_type = offset == kMainFontATypeFirst ? 0 : 1;
      SetFontARadios(*this, s.barcode_fontA_type);
      return;
    case kMainFactory:
      if (clicked) ResetToFactory(*this, s);
      return;
    case kMainBarWidth: TypeBarWidth(*this, s); return;
    case kMainBarWidthUnit: ChangeBarWidthUnit(*this, s); return;
    case kMainBarWidthSlider: MoveBarWidthSlider(*this, s); return;
    default: break;
  }
  if (UpdateBlockWidget(*this, s, offset)) Refresh(*this, s, offset == kMainSizeRatio);
}

}  // namespace qm
