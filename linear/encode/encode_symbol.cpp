// Sizing of a fresh BarSymbol from a type's parameters, and the encoder dispatch with the
// option-text decoding and the one-time height retry.
#include "linear/encode/bar_elements.h"
#include "linear/encode/bar_symbol.h"
#include "linear/encode/symbol_helpers.h"
#include "linear/layout/option_text.h"

namespace qm {

namespace {

constexpr double Mm(double millimetres) { return millimetres * POINTS_PER_MM; }

// Geometry of one type where it differs from the common defaults. A zero field keeps the default;
// the flag fields say which of the non-numeric rules apply.
struct TypeSizing {
  double module_mm;           // module X at magnification 1, 0 = default 0.955 mm
  double bar_height_mm;       // bar height at magnification 1, 0 = default 31.8 mm
  bool bar_height_unscaled;   // the bar height does not follow the magnification
  double min_height_ratio;    // -1 = no minimum (0), 0 = default 0.15
  double quiet_zone_modules;  // 0 = default 10
  double text_height_modules; // 0 = default 5
  int min_char_gap;           // 0 none, 1 = the type's X, 2 = the default X taken before X changes
};

constexpr int kGapNone = 0, kGapOwnX = 1, kGapDefaultX = 2;
constexpr double kNoMinimum = -1;

constexpr TypeSizing kTypeSizing[kSymbologyCount] = {
    // module  height  unscaled  min-ratio  quiet   text   min gap
    {0.33, 26.57, false, 0, 7, 8.33, kGapNone},                 // 0  JAN-13
    {0.33, 21.97, false, 0, 7, 8.33, kGapNone},                 // 1  JAN-8
    {0.33, 11.0, false, 0, 29.31, 9.62, kGapNone},              // 2  JAN publication
    {0.33, 26.57, false, 0, 7, 8.33, kGapNone},                 // 3  UPC-A
    {0.33, 21.97, false, 0, 7, 8.33, kGapNone},                 // 4  UPC-E
    {0.33, 26.57, false, 0, 7, 8.33, kGapNone},                 // 5  add-on
    {0, 0, false, 0, 0, 0, kGapOwnX},                           // 6  Industrial 2 of 5
    {0, 0, false, 0, 0, 0, kGapOwnX},                           // 7  IATA 2 of 5, 17 digits
    {0, 0, false, 0, 0, 0, kGapOwnX},                           // 8  IATA 2 of 5
    {0, 0, false, 0, 0, 0, kGapOwnX},                           // 9  Matrix 2 of 5
    {0, 0, false, 0, 0, 0, kGapOwnX},                           // 10 ITF
    {0, 0, false, 0, 0, 0, kGapOwnX},                           // 11 2 of 5, 3 bars
    {1.0, 31.8, false, kNoMinimum, 5, 6, kGapDefaultX},         // 12 ITF logistics
    {0, 0, false, 0, 0, 0, kGapOwnX},                           // 13 NW-7
    {0, 0, false, kNoMinimum, 0, 0, kGapOwnX},                  // 14 Code 39
    {0.955, 9.1, true, kNoMinimum, 0, 0, kGapOwnX},             // 15 Code 11
    {0, 0, false, kNoMinimum, 0, 0, kGapNone},                  // 16 Code 93
    {0, 0, false, kNoMinimum, 0, 0, kGapNone},                  // 17 Code 128
    {0, 0, false, kNoMinimum, 0, 0, kGapNone},                  // 18 GS1-128
    {0.6, 3.6, false, kNoMinimum, 4.25, 0, kGapOwnX},           // 19 Japan Post
    {0.25, 8.25, false, kNoMinimum, 0, 6, kGapDefaultX},        // 20 DataBar Omnidirectional (33 X)
    {0.25, 2.5, false, kNoMinimum, 0, 6, kGapDefaultX},         // 21 DataBar Limited (10 X)
    {0.25, 8.25, false, kNoMinimum, 0, 6, kGapDefaultX},        // 22 DataBar Expanded (33 X)
    {0.25, 3.25, false, kNoMinimum, 0, 6, kGapDefaultX},        // 23 DataBar Truncated (13 X)
    {0.25, 3.25, false, kNoMinimum, 0, 6, kGapDefaultX},        // 24 DataBar Stacked (13 X)
    {0.25, 17.25, false, kNoMinimum, 0, 6, kGapDefaultX},       // 25 DataBar Stacked Omni (69 X)
};

constexpr double kDefaultModuleMm = 0.955;
constexpr double kDefaultBarHeightMm = 31.8;
constexpr double kDefaultMinHeightRatio = 0.15;
constexpr double kDefaultQuietZoneModules = 10;
constexpr double kDefaultTextHeightModules = 5;

bool IsSymbologyType(int type) { return type >= 0 && type < kSymbologyCount; }

void DispatchEncoder(const char* text, int type, BarSymbol& symbol) {
  switch (type) {
    case Jan13: case Jan8: case JanPublication: case UpcA: case UpcE: case AddOn5:
      EncodeJanUpc(text, type, symbol); break;
    case Industrial2of5: case Iata2of5Fixed17: case Iata2of5: case Matrix2of5: case Itf: case Weighted2of5:
      EncodeTwoOfFive(text, type, symbol); break;
    case ItfLogistics: EncodeItfLogistics(text, symbol); break;
    case Nw7: EncodeNw7(text, symbol); break;
    case Code39: EncodeCode39(text, symbol); break;
    case Code11: EncodeCode11(text, symbol); break;
    case Code93: EncodeCode93(text, symbol); break;
    case Code128: case Gs1_128: EncodeCode128(text, type, symbol); break;
    case JapanPostCustomer: EncodeJapanPost(text, symbol); break;
    case DataBarOmni: case DataBarLimited: case DataBarExpanded: case DataBarTruncated:
    case DataBarStacked: case DataBarStackedOmni:
      EncodeDataBar(text, type, symbol); break;
    default: BeginEncoding(symbol); break;
  }
  // A cut-off barcode would scan as other data: a symbol that did not fit is not drawn at all.
  if (symbol.overflowed) {
    symbol.bar_count = 0;
    symbol.glyph_count = 0;
  }
}

// The types drawn by the character-code helpers alone (bar_elements.h), without a box: their
// bars stand on the top line at the full bar height and their characters below, so a raised
// height moves only those.
bool StandsOnTopLine(int type) {
  return (type >= Industrial2of5 && type <= Weighted2of5) || type == Nw7;
}

bool HeightIsFixedByUser(const BarSymbol& symbol) {
  return symbol.fuse_trunc_height != 0 && symbol.el_trunc_height != 0;
}

// Raises bar_height to the type's minimum share of the symbol width. Returns true when it did.
bool RaiseToMinimumHeight(BarSymbol& symbol) {
  if (symbol.bar_count == 0 || symbol.frame_kind != 0 || HeightIsFixedByUser(symbol)) return false;
  const float minimum = symbol.min_height_ratio * symbol.cursor_x;
  if (!(symbol.bar_height < minimum)) return false;
  symbol.bar_height = minimum;
  return true;
}

}  // namespace

int SizeSymbol(int type, BarSymbol& symbol, double el_size_ratio, double el_trunc_height,
               int fuse_ocr_text, int fuse_check_digit, int fuse_trunc_height,
               const double width_ratios[3], double char_gap_ratio, int segment_width,
               double ocrtext_position, double ocrtext_height, int ocrtext_align,
               double ocrtext_tracking, const double quiet_zones[4]) {
  // The geometry is cleared and the lists emptied; the list storage itself (about 25 KB) is not
  // touched again, since callers hand in a zero-filled record and only counted entries are read.
  ClearSymbolFields(symbol);
  const double r = el_size_ratio;
  const double ratio[3] = {width_ratios ? width_ratios[0] : 0, width_ratios ? width_ratios[1] : 0,
                           width_ratios ? width_ratios[2] : 0};

  symbol.el_size_ratio = static_cast<float>(el_size_ratio);
  symbol.el_trunc_height = static_cast<float>(el_trunc_height);
  symbol.fuse_ocr_text = static_cast<int16_t>(fuse_ocr_text);
  symbol.fuse_check_digit = static_cast<int16_t>(fuse_check_digit);
  symbol.fuse_trunc_height = static_cast<int16_t>(fuse_trunc_height);
  symbol.el_width_ratio1 = static_cast<float>(ratio[0]);
  symbol.el_width_ratio2 = static_cast<float>(ratio[1]);
  symbol.el_width_ratio3 = static_cast<float>(ratio[2]);
  symbol.char_gap_ratio = static_cast<float>(char_gap_ratio);
  symbol.segment_width = static_cast<int16_t>(segment_width);
  symbol.ocrtext_position = static_cast<float>(ocrtext_position);
  symbol.ocrtext_height = static_cast<float>(ocrtext_height);
  symbol.ocrtext_align = static_cast<int16_t>(ocrtext_align);
  symbol.ocrtext_tracking = static_cast<float>(ocrtext_tracking);
  for (int i = 0; i < 4; ++i) symbol.quiet_zones[i] = quiet_zones ? quiet_zones[i] : 0;

  const double default_x = r * Mm(kDefaultModuleMm);
  double x = default_x;
  double bar_height = r * Mm(kDefaultBarHeightMm);
  double min_height_ratio = kDefaultMinHeightRatio;
  double quiet_zone_modules = kDefaultQuietZoneModules;
  double text_height_modules = kDefaultTextHeightModules;
  double min_char_gap = 0;
  // The wide elements follow the default module; only ITF logistics and Code 11 re-derive theirs.
  double element_width[3] = {default_x * ratio[0], default_x * ratio[1], default_x * ratio[2]};

  if (IsSymbologyType(type)) {
    const TypeSizing& s = kTypeSizing[type];
    if (s.module_mm != 0) x = r * Mm(s.module_mm);
    if (s.bar_height_mm != 0) bar_height = (s.bar_height_unscaled ? 1.0 : r) * Mm(s.bar_height_mm);
    if (s.min_height_ratio == kNoMinimum) min_height_ratio = 0;
    if (s.quiet_zone_modules != 0) quiet_zone_modules = s.quiet_zone_modules;
    if (s.text_height_modules != 0) text_height_modules = s.text_height_modules;
    if (s.min_char_gap == kGapOwnX) min_char_gap = x;
    if (s.min_char_gap == kGapDefaultX) min_char_gap = default_x;
    if (type == ItfLogistics) element_width[0] = x * ratio[0];
    if (type == Code11) {
      element_width[0] = x * ratio[0];
      element_width[1] = x * ratio[1];
      element_width[2] = 0;
    }
  }

  if (fuse_trunc_height != 0 && el_trunc_height != 0) bar_height = Mm(el_trunc_height);

  double char_gap = x * char_gap_ratio;
  if (char_gap < min_char_gap) char_gap = min_char_gap;

  symbol.min_height_ratio = static_cast<float>(min_height_ratio);
  symbol.quiet_zone_modules = static_cast<float>(quiet_zone_modules);
  symbol.min_char_gap = static_cast<float>(min_char_gap);
  symbol.text_height_modules = static_cast<float>(text_height_modules);
  symbol.module_width = static_cast<float>(x);
  for (int i = 0; i < 3; ++i) symbol.element_width[i] = static_cast<float>(element_width[i]);
  symbol.bar_height = static_cast<float>(bar_height);
  symbol.char_gap = static_cast<float>(char_gap);
  symbol.quiet_zone = static_cast<float>(x * quiet_zone_modules);
  return 0;
}

int EncodeSymbol(const char* data_text, const char* option_text, int type, int barcode_toji,
                 BarSymbol& symbol) {
  char decoded[256];
  DecodeOptionText(option_text, decoded, sizeof decoded);
  const char* text = data_text != nullptr ? data_text : "";

  if (!IsSymbologyType(type)) {
    BeginEncoding(symbol);
    return 0;
  }

  DispatchEncoder(text, type, symbol);
  // The width of a symbol never depends on its height, so one more encoding at the raised height
  // settles it; the check after it can only confirm. Symbols standing on their top line only
  // need their bars and characters set to the new height.
  if (RaiseToMinimumHeight(symbol)) {
    if (StandsOnTopLine(type)) {
      StandAtBarHeight(symbol);
    } else {
      DispatchEncoder(text, type, symbol);
      RaiseToMinimumHeight(symbol);
    }
  }

  if (decoded[0] != '\0') LayoutOptionText(decoded, type, barcode_toji, symbol);
  return 0;
}

}  // namespace qm
