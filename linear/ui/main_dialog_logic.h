// The main dialog's computations, apart from its widgets: the preview encoding, the size label and
// the bar width adjustment with its unit, limits and slider.
#pragma once

#include <string>

#include "linear/encode/bar_symbol.h"
#include "linear/settings/quillmark_settings.h"

namespace qm {

// v rounded to four decimals, halves away from zero.
double Round4(double v);

// Empties `preview_symbol` and, when the current block has a data text, sizes and encodes it.
// Nothing without a preview symbol.
void EncodePreview(QuillmarkSettings& settings);

// "%g×%gmm" (code page 932) of the symbol's width and height with its quiet zones (and the book
// code's extra room), in millimetres to four decimals; empty when the symbol has no bars.
std::string SizeLabelText(const BarSymbol& symbol, int type, int barcode_toji);

// The bar width adjustment's limit in millimetres: a quarter of the module (given in points).
double QuarterModuleMm(double module_width);

// What the three bar width widgets show for a stored value: the value (rounded to four decimals and,
// in millimetres, clamped to the limit), the slider position -100..100 and the two limit labels.
struct BarWidthView {
  double value;
  int slider;
  std::string lower, upper;
};
BarWidthView ShowBarWidth(double value, int in_percent, double module_width);

// The slider position of a value: its share of the limit in hundredths (0 when the limit is 0).
int BarWidthSlider(double value, int in_percent, double module_width);
// The limit labels of a unit.
std::string BarWidthLowerLabel(int in_percent, double module_width);
std::string BarWidthUpperLabel(int in_percent, double module_width);
// A typed value clamped to the unit's limit.
double ClampBarWidth(double value, int in_percent, double module_width);
// The stored value in the other unit (rounded to four decimals and clamped to that unit's limit).
double ConvertBarWidth(double value, int to_percent, double module_width);
// The value a slider position stands for, when it differs from `stored` by more than the
// tolerance (a quarter percent, or a hundredth of the millimetre limit); false otherwise.
bool BarWidthFromSlider(int slider, int in_percent, double module_width, double stored, double* value);

}  // namespace qm
