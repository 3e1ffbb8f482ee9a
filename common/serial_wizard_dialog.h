// The serial-number wizard's dialog, which both plug-ins show with the same widgets: the widget
// table of its resource, filling the widgets from the settings record and reading them back on OK,
// and its radio pair. Each plug-in passes its ID prefix, its symbology list and the byte limits of
// its two text fields.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "common/text_field.h"
#include "host/sdk/dialogs.h"

namespace qm {

// Widget offsets (added to the plug-in prefix).
enum SerialWizardWidget : uint32_t {
  kSerialWizCodeType = 4,
  kSerialWizStart = 6,
  kSerialWizOption = 8,
  kSerialWizStep = 10,
  kSerialWizCount = 12,
  kSerialWizCounterInData = 14,
  kSerialWizCounterInOption = 15,
  kSerialWizOffsetV = 17,
  kSerialWizOffsetH = 20,
  kSerialWizIntervalV = 23,
  kSerialWizIntervalH = 26,
  kSerialWizWarning = 28,  // why OK was refused (a plug-in that checks the boxes shows it)
};

// Step and count are read from at most this many bytes of their boxes.
constexpr size_t kSerialWizNumberBytes = 79;

inline constexpr LayoutGroup kSerialWizardGroups[] = {
    {"batch", {"連番", "Batch"}},
    {"option", {"オプションテキスト", "Option text"}},
    {"grid", {"配置 (mm)", "Grid (mm)"}},
};

// The wizard's widgets; `types` is the symbology list (index = the stored WIZ_QMK_CODE_TYPE).
constexpr std::array<WidgetResource, 11> SerialWizardWidgets(std::span<const LocalText> types, int start_bytes,
                                                             int option_bytes) {
  const int number = int(kSerialWizNumberBytes);
  return {{
      {.offset = kSerialWizCodeType, .kind = WidgetKind::kDropDown, .name = "WIZ_QMK_CODE_TYPE",
       .label = {"バーコードの種類", "Symbology"}, .entries = types, .group = 0, .row = 0},
      {.offset = kSerialWizStart, .kind = WidgetKind::kEditBox, .name = "WIZ_QMK_START",
       .label = {"開始番号", "Start text"}, .text_limit = start_bytes, .group = 0, .row = 1},
      {.offset = kSerialWizStep, .kind = WidgetKind::kEditBox, .name = "WIZ_QMK_STEP",
       .label = {"増分", "Step"}, .text_limit = number, .group = 0, .row = 2},
      {.offset = kSerialWizCount, .kind = WidgetKind::kEditBox, .name = "WIZ_QMK_COUNT",
       .label = {"個数 (最大 1000000)", "Count (at most 1000000)"}, .text_limit = number, .group = 0, .row = 2},
      {.offset = kSerialWizOption, .kind = WidgetKind::kEditBox, .name = "WIZ_QMK_OPTION",
       .label = {"オプションテキスト", "Option text"}, .text_limit = option_bytes, .group = 1, .row = 0},
      {.offset = kSerialWizCounterInData, .kind = WidgetKind::kRadioButton, .name = "counter_in_data",
       .label = {"データを連番にする", "Counter in the data text"}, .cluster = "WIZ_QMK_SERIAL",
       .cluster_value = 0, .group = 1, .row = 1},
      {.offset = kSerialWizCounterInOption, .kind = WidgetKind::kRadioButton, .name = "counter_in_option",
       .label = {"オプションテキストを連番にする", "Counter in the option text"}, .cluster = "WIZ_QMK_SERIAL",
       .cluster_value = 1, .group = 1, .row = 1},
      {.offset = kSerialWizOffsetV, .kind = WidgetKind::kEditBox, .name = "WIZ_QMK_OFFSET_V",
       .label = {"上からの位置", "From the top"}, .text_limit = number, .group = 2, .row = 0},
      {.offset = kSerialWizOffsetH, .kind = WidgetKind::kEditBox, .name = "WIZ_QMK_OFFSET_H",
       .label = {"左からの位置", "From the left"}, .text_limit = number, .group = 2, .row = 0},
      {.offset = kSerialWizIntervalV, .kind = WidgetKind::kEditBox, .name = "WIZ_QMK_INTERVAL_V",
       .label = {"縦の間隔", "Vertical gap"}, .text_limit = number, .group = 2, .row = 1},
      {.offset = kSerialWizIntervalH, .kind = WidgetKind::kEditBox, .name = "WIZ_QMK_INTERVAL_H",
       .label = {"横の間隔", "Horizontal gap"}, .text_limit = number, .group = 2, .row = 1},
  }};
}

// A number box read by the C atoi rules from at most `max_bytes` bytes: leading blanks, a sign,
// digits; no number reads as 0. A value beyond the int range stops at its limit instead of
// wrapping (atoi itself leaves that undefined).
int ReadAtoi(const std::string& text, size_t max_bytes);
// A number box read by the C atof rules; no number reads as 0.
double ReadAtof(const std::string& text);
// A number box's text with full-width digits, signs and points as ASCII.
std::string SerialWizardNumberText(const CDialogAccess& dialog, WidgetID box);
// "%d" and "%g" of a value, as the dialogs show numbers.
std::string FormatInt(int value);
std::string FormatDouble(double value);

// What OK refuses in the wizard's boxes as typed (full-width digits taken as digits): an empty
// start text; a step that is no whole number; a count that is no whole number of at least 1;
// an offset or interval that is no number of 0 or more (an empty or non-number box is never read
// as 0). `offset` is the refused box (0 when all are sound), the rule in both languages (UTF-8).
struct SerialWizardRefusal {
  uint32_t offset = 0;
  std::string ja, en;
};
SerialWizardRefusal CheckSerialWizardBoxes(const CDialogAccess& dialog, uint32_t prefix);
// Shows "<the box's label>: <rule>" in the dialog's language in the warning widget (+28) and
// returns the refused box, for ValidateDialogFields.
WidgetID ShowSerialWizardRefusal(CDialogAccess& dialog, uint32_t prefix, const SerialWizardRefusal& refusal);
// The wizard's warning widget, for a plug-in that checks the boxes.
constexpr WidgetResource SerialWizardWarningWidget() {
  return {.offset = kSerialWizWarning, .kind = WidgetKind::kStaticText, .name = "warning_text", .group = 0, .row = 3};
}

// The radio pair: the clicked button on, the other off (nothing for any other widget).
void ClickSerialWizardRadio(CDialogAccess& dialog, uint32_t prefix, WidgetID clicked);

// Writes the wizard's fields into its widgets.
template <class Settings>
void FillSerialWizard(CDialogAccess& d, uint32_t prefix, const Settings& s) {
  if (d.FindWidget(prefix + kSerialWizCodeType) != nullptr) d.SelectListEntry(prefix + kSerialWizCodeType, s.WIZ_QMK_CODE_TYPE);
  d.SetTriStateControlData(prefix + kSerialWizCounterInData, s.WIZ_QMK_SERIAL == 0);
  d.SetTriStateControlData(prefix + kSerialWizCounterInOption, s.WIZ_QMK_SERIAL == 1);
  d.SetTextControlData(prefix + kSerialWizStart, s.WIZ_QMK_START);
  d.SetTextControlData(prefix + kSerialWizOption, s.WIZ_QMK_OPTION);
  d.SetTextControlData(prefix + kSerialWizStep, FormatInt(s.WIZ_QMK_STEP));
  d.SetTextControlData(prefix + kSerialWizCount, FormatInt(s.WIZ_QMK_COUNT));
  d.SetTextControlData(prefix + kSerialWizOffsetV, FormatDouble(s.WIZ_QMK_OFFSET_V));
  d.SetTextControlData(prefix + kSerialWizOffsetH, FormatDouble(s.WIZ_QMK_OFFSET_H));
  d.SetTextControlData(prefix + kSerialWizIntervalV, FormatDouble(s.WIZ_QMK_INTERVAL_V));
  d.SetTextControlData(prefix + kSerialWizIntervalH, FormatDouble(s.WIZ_QMK_INTERVAL_H));
}

// Reads the widgets into the wizard's fields (the OK button), the texts cut to their limits.
template <class Settings>
void ReadSerialWizard(const CDialogAccess& d, uint32_t prefix, Settings& s, size_t start_bytes, size_t option_bytes) {
  const int selected = d.GetSelectedListEntry(prefix + kSerialWizCodeType);
  s.WIZ_QMK_CODE_TYPE = short(selected < 0 ? 0 : selected);
  const std::string start = d.GetTextControlData(prefix + kSerialWizStart);
  CopyTextField(s.WIZ_QMK_START, std::min(sizeof s.WIZ_QMK_START, start_bytes + 1), start.c_str());
  s.WIZ_QMK_STEP = ReadAtoi(SerialWizardNumberText(d, prefix + kSerialWizStep), kSerialWizNumberBytes);
  s.WIZ_QMK_COUNT = ReadAtoi(SerialWizardNumberText(d, prefix + kSerialWizCount), kSerialWizNumberBytes);
  const std::string option = d.GetTextControlData(prefix + kSerialWizOption);
  CopyTextField(s.WIZ_QMK_OPTION, std::min(sizeof s.WIZ_QMK_OPTION, option_bytes + 1), option.c_str());
  s.WIZ_QMK_OFFSET_V = ReadAtof(SerialWizardNumberText(d, prefix + kSerialWizOffsetV));
  s.WIZ_QMK_OFFSET_H = ReadAtof(SerialWizardNumberText(d, prefix + kSerialWizOffsetH));
  s.WIZ_QMK_INTERVAL_V = ReadAtof(SerialWizardNumberText(d, prefix + kSerialWizIntervalV));
  s.WIZ_QMK_INTERVAL_H = ReadAtof(SerialWizardNumberText(d, prefix + kSerialWizIntervalH));
  s.WIZ_QMK_SERIAL = d.GetTriStateControlData(prefix + kSerialWizCounterInData) ? 0 : 1;
}

// The observer's reactions: the radio pair, OK reads the widgets, Cancel; `dialog_result` becomes
// 1 on OK and 2 on Cancel.
template <class Settings>
void UpdateSerialWizard(CDialogAccess& d, uint32_t prefix, Settings& s, const ClassID& change, WidgetID widget,
                        size_t start_bytes, size_t option_bytes) {
  if (change != kTrueStateMessage) return;
  if (widget == prefix + kSerialWizCounterInData || widget == prefix + kSerialWizCounterInOption) {
    ClickSerialWizardRadio(d, prefix, widget);
  } else if (widget == kOKButtonWidgetID) {
    ReadSerialWizard(d, prefix, s, start_bytes, option_bytes);
    s.dialog_result = 1;
  } else if (widget == kCancelButton_WidgetID) {
    s.dialog_result = 2;
  }
}

}  // namespace qm
