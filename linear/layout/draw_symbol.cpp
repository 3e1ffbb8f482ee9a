#include "linear/layout/draw_symbol.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "common/host_ops.h"
#include "common/units.h"
#include "linear/layout/symbol_text.h"

namespace qm {

namespace {

// The invisible box carries a hairline weight of its own, though it is never stroked.
constexpr PMReal kBoxStrokeWeight = 0.1;
// Touching bars are joined when their edges meet within this many points.
constexpr double kJoinTolerance = 0.01;
// Bezier handle of a quarter circle of radius 2F, in units of F: 2 x 0.552277.
constexpr double kQuarterCircleHandle = 1.104554;
// Book-code (type 2) box: extra width on the side away from the binding, in modules, and extra
// height below the symbol.
constexpr double kBookExtraWidthLeftBinding = 7.05;
constexpr double kBookExtraWidthRightBinding = 3.05;
constexpr double kBookExtraHeight = 2;
// The name a placed symbol is reported under (HostReportSymbol).
constexpr const char* kReportingProduct = "Quillmark";

struct Paint {
  HostSwatchPair swatches;
};

bool Near(double a, double b) { return std::fabs(a - b) <= kJoinTolerance; }

// Items are made with their paint (one command each, not two).
void AddShape(const UIDRef& item, UIDList* shapes) {
  if (!item.IsNull()) shapes->Append(item);
}

HostPaint Painted(PMReal weight, const UIDRef& stroke, const UIDRef& fill) { return HostPaint{weight, stroke, fill}; }

PMPathPoint Corner(double x, double y) { return PMPathPoint(PMPoint(x, y)); }

// A curve point whose handle towards the previous point is `handle`; the other lies on the anchor.
PMPathPoint CurveIn(double x, double y, double hx, double hy) {
  return PMPathPoint(PMPoint(x, y), PMPoint(hx, hy), PMPoint(x, y));
}
// A curve point whose handle towards the next point is `handle`.
PMPathPoint CurveOut(double x, double y, double hx, double hy) {
  return PMPathPoint(PMPoint(x, y), PMPoint(x, y), PMPoint(hx, hy));
}

// A filled ring: the outer contour w/2 beyond the frame's centre line, the inner w/2 within it.
PMPathPointList FrameRing(double L, double T, double R, double B, double F) {
  return {Corner(L - F, T - F), Corner(R + F, T - F), Corner(R + F, B + F), Corner(L - F, B + F),
          Corner(L - F, T - F), Corner(L + F, T + F), Corner(L + F, B - F), Corner(R - F, B - F),
          Corner(R - F, T + F), Corner(L + F, T + F)};
}

// The bearer box with quarter-circle outer corners of radius w (= 2F) and square inner corners.
PMPathPointList RoundedFrame(double L, double T, double R, double B, double F) {
  PMPathPointList ring = RoundedFrameOutline(L, T, R, B, F);
  ring.insert(ring.end(), {Corner(L + F, T + F), Corner(L + F, B - F), Corner(R - F, B - F), Corner(R - F, T + F),
                           Corner(L + F, T + F)});
  return ring;
}

void DrawFrames(const UIDRef& parent, const BarSymbol& symbol, double ox, double oy, bool filled,
                const Paint& paint, UIDList* shapes) {
  if (symbol.frame_kind != 1 && symbol.frame_kind != 2) return;
  for (const FrameRect* frame : {&symbol.frame, &symbol.addon_frame}) {
    const double w = frame->line_width;
    if (w == 0) continue;
    const double L = ox + frame->left, T = oy + frame->top, R = ox + frame->right, B = oy + frame->bottom;
    const double F = w / 2;
    if (symbol.frame_kind == 2) {
      AddShape(HostNewPath(parent, RoundedFrame(L, T, R, B, F), true,
                           Painted(0, paint.swatches.none, paint.swatches.black)),
               shapes);
    } else if (filled) {
      AddShape(HostNewPath(parent, FrameRing(L, T, R, B, F), true, Painted(0, paint.swatches.none, paint.swatches.black)),
               shapes);
    } else {
      AddShape(HostNewRectangle(parent, PMRect(L, T, R, B), Painted(w, paint.swatches.black, paint.swatches.none)),
               shapes);
    }
  }
}

// Calls each(first, last) for every run of touching bars of the same top and height: one bar of
// the symbol, which some encoders append module by module.
template <class Each>
void ForEachBarRun(const BarSymbol& symbol, Each each) {
  int i = 0;
  while (i < symbol.bar_count) {
    int j = i;
    while (j + 1 < symbol.bar_count) {
      const BarRect& a = symbol.bars[j];
      const BarRect& n = symbol.bars[j + 1];
      if (!Near(n.x, double(a.x) + a.width) || !Near(n.y, a.y) || !Near(n.height, a.height)) break;
      ++j;
    }
    each(symbol.bars[i], symbol.bars[j]);
    i = j + 1;
  }
}

// One stroked line per bar, through the bar's centre, as wide as the bar plus the adjustment: a
// bar is narrowed as a whole, never module by module (which would leave light lines inside it).
void DrawBarLines(const UIDRef& parent, const BarSymbol& symbol, double ox, double oy, double adj,
                  const Paint& paint, UIDList* shapes) {
  ForEachBarRun(symbol, [&](const BarRect& first, const BarRect& last) {
    const double left = double(first.x), width = double(last.x) + last.width - left;
    const double cx = ox + left + width / 2.0;
    const PMPathPointList line = {Corner(cx, oy + first.y), Corner(cx, oy + first.y + first.height)};
    AddShape(HostNewPath(parent, line, false, Painted(width + adj, paint.swatches.black, paint.swatches.none)),
             shapes);
  });
}

// One filled rectangle per bar, widened by the adjustment; all of them in one command.
void DrawBarRuns(const UIDRef& parent, const BarSymbol& symbol, double ox, double oy, double adj,
                 const Paint& paint, UIDList* shapes) {
  thread_local std::vector<PMRect> runs;
  runs.clear();
  ForEachBarRun(symbol, [&](const BarRect& first, const BarRect& last) {
    runs.emplace_back(ox + first.x - adj / 2, oy + first.y, ox + last.x + last.width + adj / 2,
                      oy + first.y + first.height);
  });
  if (!runs.empty())
    HostNewRectangles(parent, runs.data(), runs.size(), Painted(0, paint.swatches.none, paint.swatches.black), shapes);
}

// The record keeps its geometry in floats: a larger double would not survive the sizing.
bool FitsRecord(double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }

bool ParamsAreUsable(const SymbologyParams& p, double adjust) {
  const double values[] = {p.el_trunc_height, p.el_size_ratio, p.el_width_ratio1, p.el_width_ratio2,
                           p.el_width_ratio3, p.char_gap_ratio, p.ocrtext_position, p.ocrtext_height,
                           p.ocrtext_tracking, p.quiet_zones[0], p.quiet_zones[1], p.quiet_zones[2],
                           p.quiet_zones[3], p.white_margins[0], p.white_margins[1], p.white_margins[2],
                           p.white_margins[3], adjust};
  return std::all_of(std::begin(values), std::end(values), FitsRecord) && p.el_size_ratio > 0;
}

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A thinning adjustment as wide as a bar or wider would leave that bar with no width (or a
// negative stroke the host refuses): the symbol would lose bars and read as other data. A bar of
// no height is no bar either.
bool BarIsDrawn(const BarRect& b, double adj) {
  return AllFinite({b.x, b.y, b.width, b.height}) && double(b.width) + adj > 0 && b.height > 0;
}

bool FrameIsDrawn(const FrameRect& f) {
  return AllFinite({f.top, f.left, f.right, f.bottom, f.line_width}) && f.line_width >= 0;
}

bool GeometryIsDrawn(const BarSymbol& s, double adj) {
  if (!AllFinite({s.cursor_x, s.module_width, s.bar_height, s.quiet_zone, adj})) return false;
  if (!FrameIsDrawn(s.frame) || !FrameIsDrawn(s.addon_frame)) return false;
  for (int i = 0; i < s.bar_count; ++i)
    if (!BarIsDrawn(s.bars[i], adj)) return false;
  for (int i = 0; i < s.glyph_count; ++i)
    if (!AllFinite({s.glyphs[i].x, s.glyphs[i].y, s.glyphs[i].width, s.glyphs[i].height})) return false;
  for (int i = 0; i < s.line_count; ++i)
    if (!AllFinite({s.lines[i].x, s.lines[i].y, s.lines[i].line_height})) return false;
  return true;
}

bool BoxIsDrawn(const SymbolBox& b) {
  return AllFinite({b.width, b.height, b.extra_width, b.extra_height, b.x0, b.y0, b.top, b.left, b.right, b.bottom,
                    b.origin_x, b.origin_y}) &&
         b.width > 0 && b.height > 0;
}

// `list` emptied for items of `db`, keeping its storage.
void ResetList(UIDList* list, IDataBase* db) {
  if (list->GetDataBase() != db) *list = UIDList(db);
  list->Clear();
}

UIDRef GroupSymbol(const UIDList& shapes, const UIDList& texts) {
  const UIDRef shape_group = HostGroup(shapes);
  if (texts.IsEmpty() || shape_group.IsNull()) return shape_group;
  const UIDRef text_group = HostGroup(texts);
  if (text_group.IsNull()) return shape_group;  // the texts could not be grouped: the bars still stand
  thread_local UIDList both;
  ResetList(&both, shapes.GetDataBase());
  both.Append(shape_group);
  both.Append(text_group);
  return HostGroup(both);
}

}  // namespace

PMPathPointList RoundedFrameOutline(double L, double T, double R, double B, double F) {
  const double k = kQuarterCircleHandle * F;
  return {Corner(L + F, T - F),
          CurveOut(R - F, T - F, R - F + k, T - F),
          CurveIn(R + F, T + F, R + F, T + F - k),
          CurveOut(R + F, B - F, R + F, B - F + k),
          CurveIn(R - F, B + F, R - F + k, B + F),
          CurveOut(L + F, B + F, L + F - k, B + F),
          CurveIn(L - F, B - F, L - F, B - F + k),
          CurveOut(L - F, T + F, L - F, T + F - k),
          CurveIn(L + F, T - F, L + F - k, T - F)};
}

void SizeAndEncodeSymbol(BarSymbol& symbol, const char* data_text, const char* option_text, int type,
                         int barcode_toji, const SymbologyParams& p) {
  const double width_ratios[3] = {p.el_width_ratio1, p.el_width_ratio2, p.el_width_ratio3};
  SizeSymbol(type, symbol, p.el_size_ratio, p.el_trunc_height, p.fuse_ocr_text, p.fuse_check_digit,
             p.fuse_trunc_height, width_ratios, p.char_gap_ratio, p.segment_width, p.ocrtext_position,
             p.ocrtext_height, p.ocrtext_align, p.ocrtext_tracking, p.quiet_zones);
  EncodeSymbol(data_text, option_text, type, barcode_toji, symbol);
}

SymbolBox ComputeSymbolBox(const BarSymbol& symbol, int type, int barcode_toji, const double white_margins[4],
                           double x, double y) {
  SymbolBox box{};
  const double q = symbol.quiet_zone;
  const double X = symbol.module_width;
  box.width = double(symbol.cursor_x) + 2 * q;
  box.height = double(symbol.bar_height) + 2 * q;
  // Human-readable characters raised by an extra height may reach below the bars' box.
  if (symbol.ocrtext_height != 0 && symbol.glyph_count > 0)
    box.height = std::max(box.height, q + symbol.glyphs[0].y + symbol.glyphs[0].height);
  if (type == JanPublication) {
    box.extra_width = (barcode_toji == 0 ? kBookExtraWidthLeftBinding : kBookExtraWidthRightBinding) * X;
    box.extra_height = kBookExtraHeight * X;
  }
  box.x0 = x - (box.width + box.extra_width) / 2;
  box.y0 = y - (box.height + box.extra_height) / 2;

  const double no_margins[4] = {0, 0, 0, 0};
  const double* m = white_margins != nullptr ? white_margins : no_margins;
  const double frames = double(symbol.addon_frame.line_width) + symbol.frame.line_width;
  const double bar_below = symbol.bar_count > 0 ? symbol.bars[0].height : 0.0;
  box.top = std::max(0.0, m[0] - q);
  box.left = m[1] != 0 ? std::max(0.0, m[1] + frames - q) : 0.0;
  box.right = m[2] != 0 ? std::max(0.0, m[2] + frames - q) : 0.0;
  box.bottom = std::max(0.0, m[3] - (q + symbol.bar_height - bar_below));
  box.x0 -= (box.right - box.left) / 2;
  box.y0 -= (box.bottom - box.top) / 2;

  box.origin_x = box.x0 + q;
  box.origin_y = box.y0 + q;
  // With the binding on the right the book code's extra width lies on the left.
  if (type == JanPublication && barcode_toji != 0) box.origin_x += box.extra_width;
  return box;
}

double BarWidthAdjustment(double adjust, int in_percent, double module_width) {
  if (in_percent == 1) return adjust / 100 * module_width;
  return adjust / kAdjustMmPerPoint;
}

SymbolPlan PlanSymbol(BarSymbol& symbol, const char* data_text, const char* option_text, int type, int barcode_toji,
                      const SymbologyParams& params, double adjust, int adjust_percent, double x, double y) {
  SymbolPlan plan{};
  plan.outcome = SymbolOutcome::kUnusableParameter;
  if (!ParamsAreUsable(params, adjust)) return plan;
  SizeAndEncodeSymbol(symbol, data_text, option_text, type, barcode_toji, params);
  plan.outcome = SymbolOutcome::kNoBars;
  if (symbol.bar_count <= 0) return plan;
  plan.adj = BarWidthAdjustment(adjust, adjust_percent, symbol.module_width);
  plan.box = ComputeSymbolBox(symbol, type, barcode_toji, params.white_margins, x, y);
  const bool drawn = GeometryIsDrawn(symbol, plan.adj) && BoxIsDrawn(plan.box);
  plan.outcome = drawn ? SymbolOutcome::kDrawn : SymbolOutcome::kNothingToDraw;
  return plan;
}

UIDRef DrawSymbol(const UIDRef& parent_in, double x, double y, const char* data_text, const char* option_text,
                  int type, int barcode_toji, const SymbologyParams& params) {
  // One record per thread, kept from symbol to symbol and cleared each time, as a fresh one would
  // be: a batch draws tens of thousands, and a record this large, allocated anew for each, costs
  // more in the allocator and in page faults than its clearing.
  static_assert(std::is_trivial_v<BarSymbol>, "a cleared record is a value-initialised one");
  thread_local std::unique_ptr<BarSymbol> kept(new (std::nothrow) BarSymbol());
  if (!kept) return UIDRef::gNull;
  BarSymbol* symbol = kept.get();
  std::memset(static_cast<void*>(symbol), 0, sizeof(BarSymbol));
  const SymbolPlan plan =
      PlanSymbol(*symbol, data_text, option_text, type, barcode_toji, params,
                 gSettings != nullptr ? gSettings->bar_width_adjust : 0.0,
                 gSettings != nullptr ? gSettings->bar_width_adjust_percent : 0, x, y);
  const UIDRef parent = parent_in.IsNull() ? HostActiveParent() : parent_in;
  if (parent.IsNull()) return UIDRef::gNull;
  if (plan.outcome != SymbolOutcome::kDrawn) return UIDRef::gNull;
  // The item lists are kept from symbol to symbol as the record is.
  thread_local UIDList shapes, texts;
  ResetList(&shapes, parent.GetDataBase());
  ResetList(&texts, parent.GetDataBase());

  const double adj = plan.adj;
  const SymbolBox& box = plan.box;
  const Paint paint{HostSwatches(parent.GetDataBase())};
  const PMRect outline(box.x0 - box.left, box.y0 - box.top, box.x0 + box.width + box.extra_width + box.right,
                       box.y0 + box.height + box.extra_height + box.bottom);
  AddShape(HostNewRectangle(parent, outline, Painted(kBoxStrokeWeight, paint.swatches.none, paint.swatches.none)),
           &shapes);

  const bool filled = params.fuse_draw_outline != 0;
  DrawFrames(parent, *symbol, box.origin_x, box.origin_y, filled, paint, &shapes);
  if (filled)
    DrawBarRuns(parent, *symbol, box.origin_x, box.origin_y, adj, paint, &shapes);
  else
    DrawBarLines(parent, *symbol, box.origin_x, box.origin_y, adj, paint, &shapes);

  DrawSymbolText(parent, *symbol, type, box.origin_x, box.origin_y, params.fuse_text_outline != 0, &texts);
  const UIDRef group = GroupSymbol(shapes, texts);
  if (HostSymbolReportsWanted())
    HostReportSymbol(group, kReportingProduct, type, data_text, data_text != nullptr ? std::strlen(data_text) : 0);
  return group;
}

}  // namespace qm
