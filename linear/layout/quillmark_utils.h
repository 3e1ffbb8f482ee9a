// QuillmarkUtils, the implementation of IQuillmarkUtils: a set of pending parameters, each empty
// until the caller sets it, resolved against the current settings record at every call. The parameter work is plain functions over the pending record so that it can be
// checked without the object.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "common/plugin_skeleton.h"
#include "linear/layout/IQuillmarkUtils.h"
#include "linear/layout/draw_symbol.h"
#include "linear/settings/quillmark_settings.h"

namespace qm {

constexpr int kUtilsTextBytes = 256;  // 255 bytes of text and the terminating NUL

// A length with the unit it was given in (QuillmarkUnit).
struct UnitValue {
  double value;
  int unit;
};

// Four lengths in one unit: top, left, right, bottom.
struct UnitBox {
  double values[4];
  int unit;
};

using UtilsText = std::array<char, kUtilsTextBytes>;

// What the caller has set; an empty parameter comes from the settings record.
struct UtilsParams {
  int symbology_type = 0;  // always used; int so that no out-of-range value wraps into 0..25
  std::optional<UtilsText> data_text, option_text, font_a, font_b;
  // A data text longer than its field: drawing the cut text would give a symbol of other data.
  bool data_text_too_long = false;
  std::optional<int> binding_direction;
  std::optional<bool> show_text, check_digit;
  std::optional<UnitValue> bar_height;
  std::optional<UnitValue> module_size;
  std::optional<UnitBox> white_margins;
  std::optional<UnitValue> bar_width_adjust;  // unit 1: per cent of the module, else millimetres
  std::optional<double> width_ratio[3];
  std::optional<double> char_gap_ratio;
  std::optional<double> text_position, text_height;  // modules
  std::optional<UnitValue> text_gap, text_size;
  std::optional<int> text_align;
  std::optional<double> tracking;
  std::optional<UnitBox> quiet_zones;
  std::optional<bool> draw_outline, text_outline;
  std::optional<int> segment_width;  // int, so that the range check sees what the caller passed

  double measured_width = 0, measured_height = 0;
  SymbolOutcome measured_outcome = SymbolOutcome::kNoBars;  // what the last measurement found
};

// Nothing set, type 0, measured size 0.
void ClearUtilsParams(UtilsParams& params);

// The type's nominal module in points (its module width at size ratio 1).
double NominalModule(int type);

// The parameters of one symbol: the type's block with every set parameter applied.
struct ResolvedSymbol {
  int type;
  int barcode_toji;
  SymbologyParams params;  // texts: the data and option text to encode
  char font_a[80], font_b[80];
  double bar_width_adjust;
  short bar_width_adjust_percent;
};

// Starts from `settings` (the type's block, barcode_toji, fonts, bar width adjustment) and applies
// every set parameter, converting lengths with the type's nominal module. False for a type outside
// 0..25 (`out` is then untouched).
bool ResolveUtilsParams(const UtilsParams& pending, const QuillmarkSettings& settings, ResolvedSymbol* out);

// Limits of CheckAndMeasure (1003 outside), each in the unit the caller gave: a bar height of 0
// to kUtilsMaxBarHeight, a module size above 0 up to kUtilsMaxModuleSize, wide-element ratios
// above 0 up to kUtilsMaxWidthRatio. The main dialog holds its boxes to the same ranges.
constexpr double kUtilsMaxBarHeight = 3000;
constexpr double kUtilsMaxModuleSize = 1000;
constexpr double kUtilsMaxWidthRatio = 10;

// The text length and parameter range checks of CheckAndMeasure: 0, 1001 or 1003 (-1 for a type
// outside 0..25).
int PrecheckUtilsParams(const UtilsParams& pending, const QuillmarkSettings& settings);
// Those and then the data-text rules (without the measurement): 0, 1001, 1002 or 1003.
int CheckUtilsParams(const UtilsParams& pending, const QuillmarkSettings& settings);
// The data-text rules of the type alone: 0, 1001 or 1002. `compute_check_digit` is the type's
// check-digit setting: where the symbol carries a check digit at a fixed place (JAN/EAN, UPC, the
// publication rows, the fixed IATA 2 of 5, ITF logistics, the DataBar item number), a typed check
// digit that is wrong is 1002 and, when it is not computed, a text without it is 1001; the
// add-on takes its five digits. Nothing is ever padded or replaced.
int CheckDataText(int type, const char* text, bool compute_check_digit);
// The same code and, for a typed check digit that is wrong (1002) or one missing where it is not
// computed (1001, check_digit_missing), the right one ('\0' otherwise).
struct DataTextFinding {
  int code = 0;
  char right_check_digit = 0;
  bool check_digit_missing = false;
};
DataTextFinding CheckDataTextFinding(int type, const char* text, bool compute_check_digit);
// The code of CheckAndMeasure once the symbol is measured: the data-text code when it is drawn;
// else 1003 for an unusable parameter, 1002 for a text whose bad character left nothing to draw,
// and -1.
int CheckCodeOfMeasurement(SymbolOutcome outcome, int data_code);

// Width and height (points) of the box DrawSymbol would make, white margins included, when it
// draws the symbol (kDrawn); otherwise why it does not, and the sizes are left alone.
SymbolOutcome MeasureResolvedSymbol(const ResolvedSymbol& symbol, double* width, double* height);

// The add-on: interface queries go to the owning object; its state is the pending parameters.
class QuillmarkUtils : public PendingUtils<IQuillmarkUtils, UtilsParams> {
 public:
  explicit QuillmarkUtils(IPMUnknown* owner);

  void SetFontA(const char* name) override;
  void SetFontB(const char* name) override;
  void SetSymbologyType(int type) override;
  void SetBindingDirection(int direction) override;
  void SetShowText(bool show) override;
  void SetCheckDigit(bool compute) override;
  void SetBarHeight(double value, int unit) override;
  void SetModuleSize(double value, int unit) override;
  void SetWhiteMargins(double left, double top, double right, double bottom, int unit) override;
  void SetBarWidthAdjust(double value, int unit_flag) override;
  void SetWidthRatio1(double ratio) override;
  void SetWidthRatio2(double ratio) override;
  void SetWidthRatio3(double ratio) override;
  void SetCharGapRatio(double ratio) override;
  void SetTextPosition(double modules) override;
  void SetTextHeight(double modules) override;
  void SetTextGap(double value, int unit) override;
  void SetTextSize(double value, int unit) override;
  void SetTextAlign(int align) override;
  void SetTextTracking(double tracking) override;
  void SetQuietZones(double left, double top, double right, double bottom, int unit) override;
  void SetDrawOutline(bool filled) override;
  void SetTextOutline(bool outlines) override;
  void SetSegmentWidth(int segments) override;
  int CheckAndMeasure(double* width, double* height) override;
  void CreateSymbol(UIDRef* result, const UIDRef& parent, double x, double y, double scale) override;
};

// The host object registered as kQuillmarkUtilsImpl: it owns the add-on and hands it out.
std::unique_ptr<IPMUnknown> NewQuillmarkUtilsObject();

}  // namespace qm
