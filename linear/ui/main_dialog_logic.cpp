#include "linear/ui/main_dialog_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/units.h"
#include "linear/layout/draw_symbol.h"

namespace qm {

namespace {

constexpr double kPercentLimit = 25;
constexpr double kPercentTolerance = 0.25;
constexpr double kMmToleranceShare = 0.01;
// "×" in code page 932.
constexpr const char* kTimesSign = "\x81\x7E";

double Limit(int in_percent, double module_width) {
  return in_percent == 1 ? kPercentLimit : QuarterModuleMm(module_width);
}

std::string Printf(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

double Round4(double v) {
  const double scaled = v * 10000 + (v > 0 ? 0.5 : v < 0 ? -0.5 : 0);
  return std::trunc(scaled) / 10000;
}

void EncodePreview(QuillmarkSettings& s) {
  if (s.preview_symbol == nullptr) return;
  std::memset(static_cast<void*>(s.preview_symbol), 0, sizeof(BarSymbol));
  const SymbologyParams& b = CurrentParams(s);
  if (b.barcode_text[0] == 0) return;
  SizeAndEncodeSymbol(*s.preview_symbol, b.barcode_text, b.option_text, CurrentType(s), s.barcode_toji, b);
}

std::string SizeLabelText(const BarSymbol& symbol, int type, int barcode_toji) {
  if (symbol.bar_count == 0) return "";
  const double q = symbol.quiet_zone;
  // The book code's extra room (type 2) is the placed box's own.
  const SymbolBox box = ComputeSymbolBox(symbol, type, barcode_toji, nullptr, 0, 0);
  const double e = box.extra_width, f = box.extra_height;
  const double width = Round4((2 * q + symbol.cursor_x + e) / POINTS_PER_MM);
  const double height = Round4((f + 2 * q + symbol.bar_height) / POINTS_PER_MM);
  char text[80];
  std::snprintf(text, sizeof text, "%g%s%gmm", width, kTimesSign, height);
  return text;
}

double QuarterModuleMm(double module_width) { return module_width * 0.25 * kAdjustMmPerPoint; }

int BarWidthSlider(double value, int in_percent, double module_width) {
  const double limit = Limit(in_percent, module_width);
  if (!(limit > 0)) return 0;
  return int(std::clamp(value / limit * 100, -100.0, 100.0));
}

std::string BarWidthLowerLabel(int in_percent, double module_width) {
  return in_percent == 1 ? "-25%" : Printf("-%.3fmm", QuarterModuleMm(module_width));
}

std::string BarWidthUpperLabel(int in_percent, double module_width) {
  return in_percent == 1 ? "25%" : Printf("%.3fmm", QuarterModuleMm(module_width));
}

double ClampBarWidth(double value, int in_percent, double module_width) {
  const double limit = Limit(in_percent, module_width);
  return std::clamp(value, -limit, limit);
}

BarWidthView ShowBarWidth(double value, int in_percent, double module_width) {
  if (in_percent != 1) value = ClampBarWidth(value, in_percent, module_width);
  value = Round4(value);
  return {value, BarWidthSlider(value, in_percent, module_width), BarWidthLowerLabel(in_percent, module_width),
          BarWidthUpperLabel(in_percent, module_width)};
}

double ConvertBarWidth(double value, int to_percent, double module_width) {
  const double module_mm = module_width * kAdjustMmPerPoint;
  if (to_percent == 1) {
    // Without a module there is nothing the value could be a share of.
    if (!(module_mm > 0)) return 0;
    return std::clamp(Round4(value * 100 / module_mm), -kPercentLimit, kPercentLimit);
  }
  const double limit = Round4(QuarterModuleMm(module_width));
  return std::clamp(Round4(value / 100 * module_mm), -limit, limit);
}

bool BarWidthFromSlider(int slider, int in_percent, double module_width, double stored, double* value) {
  const double limit = Limit(in_percent, module_width);
  const double wanted = slider / 100.0 * limit;
  const double tolerance = in_percent == 1 ? kPercentTolerance : limit * kMmToleranceShare;
  if (!(std::fabs(wanted - stored) > tolerance)) return false;
  *value = Round4(wanted);
  return true;
}

}  // namespace qm
