// Drawing one linear symbol into the document: the invisible box with quiet zones and white
// margins, the bearer frame, the bars and the text frames, grouped as one item.
#pragma once

#include "host/sdk/pm_geometry.h"
#include "host/sdk/uid.h"
#include "linear/encode/bar_symbol.h"
#include "linear/settings/quillmark_settings.h"

namespace qm {

// Sizes `symbol` with the block's geometry fields (SizeSymbol) and encodes the two texts into it
// (EncodeSymbol). The block's own barcode_text and option_text are not read.
void SizeAndEncodeSymbol(BarSymbol& symbol, const char* data_text, const char* option_text, int type,
                         int barcode_toji, const SymbologyParams& params);

// The box of an encoded symbol whose centre is (x, y), all in points of the parent's coordinates.
struct SymbolBox {
  double width, height;                // W and H: the symbol with its quiet zones
  double extra_width, extra_height;    // ex and ey: the book-code extra (type 2), else 0
  double x0, y0;                       // top-left corner of the box without white margins
  double top, left, right, bottom;     // white margins beyond what the symbol already has
  double origin_x, origin_y;           // bar-area origin: BarSymbol coordinates are relative to it
};
// `white_margins`: top, left, right, bottom in points.
SymbolBox ComputeSymbolBox(const BarSymbol& symbol, int type, int barcode_toji, const double white_margins[4],
                           double x, double y);

// The outer edge of a bearer frame with quarter-circle corners (frame_kind 2) around the frame's
// centre line L, T, R, B: F = w / 2 beyond it, corner radius w, closed back to its first point.
PMPathPointList RoundedFrameOutline(double L, double T, double R, double B, double F);

// The bar width adjustment in points (signed, negative makes bars thinner): `adjust` percent of
// the module when `in_percent` is 1, else `adjust` millimetres at 0.3528 mm per point.
double BarWidthAdjustment(double adjust, int in_percent, double module_width);

// What DrawSymbol makes of one symbol. Drawing and measuring both take it from PlanSymbol, so
// that a size is never reported for a symbol that is not drawn.
enum class SymbolOutcome {
  kDrawn,
  kNoBars,              // the data text gives nothing to draw
  kNothingToDraw,       // a bar thinned to nothing, or a size that is not a finite positive number
  kUnusableParameter,   // a parameter that is no finite number the record can hold, or a size ratio <= 0
};

struct SymbolPlan {
  SymbolOutcome outcome;
  double adj;     // the bar width adjustment in points
  SymbolBox box;  // only when drawn
};

// Sizes and encodes `symbol` as DrawSymbol does (SizeAndEncodeSymbol; not when a parameter is
// unusable), with the bar width adjustment `adjust` / `adjust_percent`, and decides whether it is
// drawn; its box is centred on (x, y).
SymbolPlan PlanSymbol(BarSymbol& symbol, const char* data_text, const char* option_text, int type, int barcode_toji,
                      const SymbologyParams& params, double adjust, int adjust_percent, double x, double y);

// Draws the symbol of `data_text` (and `option_text`, may be null) centred on (x, y) under
// `parent` (UIDRef::gNull: the active layer). `params` gives every layout field of the type
// (geometry, fuse_draw_outline, fuse_text_outline, ocrtext_align/tracking, quiet_zones,
// white_margins); its texts are not read. The bar width adjustment and the two fonts come from
// gSettings (without a current record: no adjustment, "OCRBBU" and "MS-Gothic").
// Result: the symbol's group, or UIDRef::gNull when there is no parent, no bar or no group.
UIDRef DrawSymbol(const UIDRef& parent, double x, double y, const char* data_text, const char* option_text,
                  int type, int barcode_toji, const SymbologyParams& params);

}  // namespace qm
