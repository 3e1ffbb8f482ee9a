#include "common/serial_wizard_dialog.h"

#include <climits>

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

}  // namespace qm
