#include "common/serial_wizard_dialog.h"

#include <climits>

#include "common/serial_grid.h"
#include "common/text_items.h"

namespace qm {

int ReadAtoi(const std::string& text, size_t max_bytes) {
  const std::string cut = text.substr(0, max_bytes);
  const long long value = std::strtoll(cut.c_str(), nullptr, 10);
  return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double ReadAtof(const std::string& text) { return std::atof(text.c_str()); }

std::string FormatInt(int value) { return std::to_string(value); }

std::string FormatDouble(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void ClickSerialWizardRadio(CDialogAccess& dialog, uint32_t prefix, WidgetID clicked) {
  const bool in_data = clicked == prefix + kSerialWizCounterInData;
  if (!in_data && clicked != prefix + kSerialWizCounterInOption) return;
  dialog.SetTriStateControlData(prefix + kSerialWizCounterInData, in_data);
  dialog.SetTriStateControlData(prefix + kSerialWizCounterInOption, !in_data);
}

namespace {

std::string Trimmed(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  const size_t first = t.find_first_not_of(' ');
  return first == std::string::npos ? "" : t.substr(first);
}

// A sign and digits, and with `decimal` at most one point; at least one digit.
bool IsNumberText(const std::string& t, bool decimal) {
  size_t i = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') digit = true;
    else if (decimal && t[i] == '.' && !point) point = true;
    else return false;
  }
  return digit;
}

}  // namespace

std::string SerialWizardNumberText(const CDialogAccess& dialog, WidgetID box) {
  std::string t = AsciiFromFullWidth(dialog.GetTextControlData(box).c_str());
  for (size_t at; (at = t.find("\x81\x7B")) != std::string::npos;) t.replace(at, 2, "+");  // full-width plus
  for (size_t at; (at = t.find("\x81\x44")) != std::string::npos;) t.replace(at, 2, ".");  // full-width point
  return Trimmed(t);
}

SerialWizardRefusal CheckSerialWizardBoxes(const CDialogAccess& d, uint32_t prefix) {
  if (d.GetTextControlData(prefix + kSerialWizStart).empty()) return {kSerialWizStart, "入力して下さい", "is empty"};
  const std::string step = SerialWizardNumberText(d, prefix + kSerialWizStep);
  if (!IsNumberText(step, false) || step.size() > 10 || std::strtoll(step.c_str(), nullptr, 10) > INT_MAX ||
      std::strtoll(step.c_str(), nullptr, 10) < INT_MIN)
    return {kSerialWizStep, "整数で入力して下さい", "takes a whole number"};
  const std::string count = SerialWizardNumberText(d, prefix + kSerialWizCount);
  if (!IsNumberText(count, false) || count.size() > 10 || std::strtoll(count.c_str(), nullptr, 10) < 1 ||
      std::strtoll(count.c_str(), nullptr, 10) > INT_MAX)
    return {kSerialWizCount, "1以上の整数で入力して下さい", "takes a whole number of 1 or more"};
  if (std::strtoll(count.c_str(), nullptr, 10) > kMaxSerialCount)
    return {kSerialWizCount, "1000000以下で入力して下さい (一度に配置できる最大数)",
            "takes at most 1000000 (the most one batch places)"};
  for (const uint32_t box : {kSerialWizOffsetV, kSerialWizOffsetH, kSerialWizIntervalV, kSerialWizIntervalH}) {
    const std::string t = SerialWizardNumberText(d, prefix + box);
    if (!IsNumberText(t, true) || std::atof(t.c_str()) < 0)
      return {box, "0以上の数値 (mm) で入力して下さい", "takes a number of 0 or more (mm)"};
  }
  return {};
}

WidgetID ShowSerialWizardRefusal(CDialogAccess& d, uint32_t prefix, const SerialWizardRefusal& r) {
  const bool japanese = d.GetDialog() == nullptr || d.GetDialog()->GetLocale() == UiLocale::kJapanese;
  const IDialogWidget* w = d.FindWidget(prefix + r.offset);
  const std::string label =
      w != nullptr ? w->GetResource().label.In(japanese ? UiLocale::kJapanese : UiLocale::kEnglish) : "";
  d.SetTextControlData(prefix + kSerialWizWarning,
                       ShiftJisFromUtf8((label.empty() ? "" : label + ": ") + (japanese ? r.ja : r.en)));
  return prefix + r.offset;
}

}  // namespace qm
