// DrawSymbol's page items: box, margins, frames, bars as lines or joined runs, text, grouping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/text_items.h"
#include "host/sdk/text_layout.h"
#include "linear/layout/symbol_text.h"
#include "tests/linear/layout/layout_support.h"

namespace {

using qmtest::DefaultParams;
using qmtest::Encoded;

// Lengths here are in points, so this allows a ten-thousandth of a point, enough for rounding in
// the layout sums. Checks that go through a division by the module width, or a sum of many bars,
// use a looser 1e-3.
constexpr double kTol = 1e-4;
// The position handed to DrawSymbol. The tests expect the centre of the box there, whatever
// margins or extra width the box has gained.
constexpr double kX = 300, kY = 400;

// A drawn symbol taken apart by Split. Tests index shape_items by position: 0 is the box, then
// come the frames if the symbol has them, then the bars from left to right. A change in drawing
// order therefore breaks many tests at once.
struct Drawn {
  UIDRef group;
  UIDRef shapes;  // the group of box, frames and bars
  UIDRef texts;   // the group of text frames, or gNull
  std::vector<UIDRef> shape_items;
  std::vector<UIDRef> text_items;
};

// DrawSymbol returns two different shapes of tree. Without text the returned group holds the box
// and bars itself; with text it holds two groups, shapes first and texts second. Counting two
// children is not enough to tell them apart, since a group of a box and a single bar also has two,
// so the first child must be a group as well. A null group gives a Drawn with empty lists, which
// tests must rule out before they index.
Drawn Split(const UIDRef& group) {
  Drawn d;
  d.group = group;
  if (group.IsNull()) return d;
  const UIDList children = pm::ChildrenOf(group);
  const bool two_groups = children.Length() == 2 && pm::KindOf(children.GetRef(0)) == pm::ItemKind::kGroup;
  d.shapes = two_groups ? children.GetRef(0) : group;
  if (two_groups) d.texts = children.GetRef(1);
  for (int32_t i = 0; i < pm::ChildrenOf(d.shapes).Length(); ++i) d.shape_items.push_back(pm::ChildrenOf(d.shapes).GetRef(i));
  if (!d.texts.IsNull())
    for (int32_t i = 0; i < pm::ChildrenOf(d.texts).Length(); ++i) d.text_items.push_back(pm::ChildrenOf(d.texts).GetRef(i));
  return d;
}

// Takes the first contour, which is enough for bars and frames: a ring is drawn as a single
// contour too.
pm::Contour Path(const UIDRef& item) { return pm::DataOf(item)->shape.Contours().at(0); }
// Bounds of the path itself, without the stroke: the bearer box test below expects exactly the
// corner points of a stroked frame.
PMRect Bounds(const UIDRef& item) { return pm::BoundsInParent(item); }

// The document, doc_ and layer_ come from the base fixture. Symbols are drawn with a null parent,
// and the grouping test shows that they then land on layer_.
class DrawSymbolTest : public qmtest::DocumentTest {
 protected:
  Drawn Draw(int type, const char* data, const qm::SymbologyParams& p, const char* option = nullptr, int toji = 0) {
    return Split(qm::DrawSymbol(UIDRef::gNull, kX, kY, data, option, type, toji, p));
  }
  UID Black() const { return doc_->GetBlackSwatch().GetUID(); }
  UID None() const { return doc_->GetNoneSwatch().GetUID(); }
};

// Turns off the printed digits, so that the returned group holds the shapes directly and Split
// leaves texts null. Option lines are not affected: a book code drawn with these parameters still
// gets its text frames.
qm::SymbologyParams NoText(int type) {
  qm::SymbologyParams p = DefaultParams(type);
  p.fuse_ocr_text = 0;
  return p;
}

TEST_F(DrawSymbolTest, JanFilledModeJoinsModulesIntoBarsAndCentresTheBox) {
  // Encoded is given the same parameters as Draw, so that the expected positions come from the
  // same layout the drawing uses.
  const qm::SymbologyParams p = NoText(qm::Jan13);
  const auto s = Encoded(qm::Jan13, "490123456789", nullptr, 0, &p);
  const double X = s->module_width;
  ASSERT_NEAR(X, 0.9354279, 1e-6);
  const Drawn d = Draw(qm::Jan13, "490123456789", p);
  ASSERT_FALSE(d.group.IsNull());
  ASSERT_TRUE(d.texts.IsNull());
  // The box, then the 30 bars of an EAN-13 symbol (guards 3 x 2, digits 12 x 2), each one rectangle.
  ASSERT_EQ(d.shape_items.size(), 31u);
  const PMRect box = Bounds(d.shape_items[0]);
  // 14 X is a quiet zone of 7 X on both sides; the margin test below writes the same box as
  // cursor_x + 2 q.
  EXPECT_NEAR(box.Width(), s->cursor_x + 14 * X, kTol);
  EXPECT_NEAR(box.Height(), s->bar_height + 14 * X, kTol);
  EXPECT_NEAR(box.GetCenter().x, kX, kTol);
  EXPECT_NEAR(box.GetCenter().y, kY, kTol);
  // The box is invisible, with neither fill nor stroke colour, yet it keeps a stroke weight of
  // 0.1. It is there to give the symbol its extent and is always item 0, so the loop over the bars
  // starts at 1.
  EXPECT_EQ(pm::DataOf(d.shape_items[0])->graphic.fill_swatch, None());
  EXPECT_EQ(pm::DataOf(d.shape_items[0])->graphic.stroke_swatch, None());
  EXPECT_EQ(pm::DataOf(d.shape_items[0])->graphic.stroke_weight, 0.1);
  double dark = 0;
  for (size_t i = 1; i < d.shape_items.size(); ++i) {
    const pm::ObjectData* bar = pm::DataOf(d.shape_items[i]);
    EXPECT_EQ(bar->graphic.fill_swatch, Black());
    EXPECT_EQ(bar->graphic.stroke_swatch, None());
    ASSERT_EQ(bar->shape.Contours()[0].points.size(), 4u);
    dark += Bounds(d.shape_items[i]).Width();
  }
  // For a JAN symbol bar_count counts dark modules, not drawn bars. If the 30 rectangles add up to
  // bar_count * X, joining neighbouring modules has neither dropped a module nor counted one
  // twice.
  EXPECT_NEAR(dark, s->bar_count * X, 1e-3);
  // The first bar (the left guard's) starts at the bar-area origin plus its x.
  EXPECT_NEAR(Bounds(d.shape_items[1]).left, box.left + s->quiet_zone + s->bars[0].x, kTol);
}

TEST_F(DrawSymbolTest, StrokeModeNarrowsEachWholeBarByTheAdjustment) {
  // With the percent flag at 1 the adjustment is a percentage of the module width, so -10 takes
  // 0.1 X off a bar.
  qm::gSettings->bar_width_adjust = -10;
  qm::gSettings->bar_width_adjust_percent = 1;
  qm::SymbologyParams p = NoText(qm::Jan13);
  // 0 draws the bars as stroked lines of two points instead of filled rectangles.
  p.fuse_draw_outline = 0;
  const auto s = Encoded(qm::Jan13, "490123456789", nullptr, 0, &p);
  const double X = s->module_width;
  const Drawn d = Draw(qm::Jan13, "490123456789", p);
  // An EAN-13 symbol has 30 bars: two per digit of the twelve it draws and two in each of its
  // three guard patterns; each is one line, 1 to 4 modules wide less the 0.1 X.
  ASSERT_EQ(int(d.shape_items.size()), 1 + 30);
  // Far enough to the left that the gap check passes for the first bar, which has no neighbour.
  double previous_right = -1e9;
  for (size_t i = 1; i < d.shape_items.size(); ++i) {
    const pm::ObjectData* line = pm::DataOf(d.shape_items[i]);
    ASSERT_EQ(line->shape.Contours()[0].points.size(), 2u);
    EXPECT_FALSE(line->shape.Contours()[0].closed);
    EXPECT_EQ(line->graphic.stroke_swatch, Black());
    EXPECT_EQ(line->graphic.fill_swatch, None());
    // Adding the 0.1 X back must give a whole number of modules. A bar of two modules is stroked
    // 1.9 X wide and gives 2. Had each module been narrowed before joining, it would be 1.8 X wide
    // and give 1.9, which the next check rejects.
    const double modules = (line->graphic.stroke_weight + 0.1 * X) / X;
    EXPECT_NEAR(modules, std::round(modules), 1e-3) << i;
    EXPECT_GE(std::round(modules), 1) << i;
    EXPECT_LE(std::round(modules), 4) << i;
    // Between two bars lies a space of at least one module, widened by the 0.1 X.
    const double cx = line->shape.Contours()[0].points[0].anchor.x;
    // The line runs down the middle of the bar, so the bar reaches half the stroke weight to
    // either side of it. Both neighbours of a space give up 0.05 X to it, which makes the
    // narrowest space 1.1 X.
    const double left = cx - line->graphic.stroke_weight / 2, right = cx + line->graphic.stroke_weight / 2;
    EXPECT_GE(left - previous_right, 1.1 * X - kTol) << i;
    previous_right = right;
  }
}

// The box keeps at least the quiet zones of ISO/IEC 15420 on each side of the bars (in modules:
// EAN-13 11 and 7, EAN-8 7 and 7, UPC-A 9 and 9, UPC-E 9 and 7), and the printed digits inside it.
TEST_F(DrawSymbolTest, RetailBoxKeepsTheStandardQuietZones) {
  struct Row {
    int type;
    const char* data;
    double left, right;
  };
  const Row rows[] = {{qm::Jan13, "490123456789", 11, 7},
                      {qm::Jan8, "1234567", 7, 7},
                      {qm::UpcA, "03600029145", 9, 9},
                      {qm::UpcE, "04210000526", 9, 7}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    // Default parameters, with the text left on, because the loop over the glyphs below checks the
    // printed digits too.
    const qm::SymbologyParams p = qmtest::DefaultParams(r.type);
    const auto s = Encoded(r.type, r.data, nullptr, 0, &p);
    ASSERT_GT(s->bar_count, 0);
    const double X = s->module_width;
    // Checks the computed box without drawing anything. origin_x is where the symbol's own x = 0
    // lies, so it is added to bar and glyph positions before they are compared with the box edges.
    const qm::SymbolBox box = qm::ComputeSymbolBox(*s, r.type, 0, nullptr, 0, 0);
    const qm::BarRect& first = s->bars[0];
    // Relies on bars being stored from left to right, and on the assertion above that there is at
    // least one.
    const qm::BarRect& last = s->bars[s->bar_count - 1];
    const double box_left = box.x0, box_right = box.x0 + box.width;
    // Measured from the outer edge of the outermost bar and divided by X, which gives modules, the
    // unit of the table above.
    EXPECT_GE((box.origin_x + first.x - box_left) / X, r.left - 1e-3);
    EXPECT_GE((box_right - (box.origin_x + last.x + last.width)) / X, r.right - 1e-3);
    // In these symbols some digits stand beside the guard bars, inside the quiet zone, so a box
    // that is wide enough for the bars could still cut off a digit.
    for (int i = 0; i < s->glyph_count; ++i) {
      EXPECT_GE(box.origin_x + s->glyphs[i].x, box_left - 1e-3) << i;
      EXPECT_LE(box.origin_x + s->glyphs[i].x + s->glyphs[i].width, box_right + 1e-3) << i;
    }
  }
}

TEST(BarWidthAdjustment, MillimetresUseTheirOwnPointSize) {
  // The arguments are the adjustment, the percent flag and the module width. Here -0.05 mm /
  // 0.3528 = -0.141723 points, and the module width plays no part.
  EXPECT_NEAR(qm::BarWidthAdjustment(-0.05, 0, 0.9354279), -0.141723, 1e-6);
  EXPECT_NEAR(qm::BarWidthAdjustment(-10, 1, 0.9354279), -0.09354279, 1e-9);
  // The tight tolerance pins the rounded 0.3528 mm per point: the exact 25.4 / 72 would give
  // 0.283465 instead of 0.283447 and fail.
  EXPECT_NEAR(qm::BarWidthAdjustment(0.1, 2, 1.0), 0.1 / 0.3528, 1e-12);  // anything but 1 is millimetres
}

TEST_F(DrawSymbolTest, FilledRunsAreWidenedByTheAdjustment) {
  qm::gSettings->bar_width_adjust = -0.05;
  // 0 means the adjustment is in millimetres, so -0.05 becomes the adj of about -0.1417 points
  // below.
  qm::gSettings->bar_width_adjust_percent = 0;
  const qm::SymbologyParams p = NoText(qm::Code39);
  const auto s = Encoded(qm::Code39, "AB12", nullptr, 0, &p);
  const Drawn d = Draw(qm::Code39, "AB12", p);
  const double adj = -0.05 / 0.3528;
  // As no two bars are joined, drawn item i + 1 is bars[i], which the loop below depends on. For
  // JAN symbols this mapping would not hold.
  ASSERT_EQ(int(d.shape_items.size()), 1 + s->bar_count);  // Code 39 bars never touch
  const double ox = Bounds(d.shape_items[0]).left + s->quiet_zone;
  for (int i = 0; i < s->bar_count; ++i) {
    const PMRect r = Bounds(d.shape_items[size_t(i) + 1]);
    // The adjustment is shared between both edges so that the centre of the bar stays put. With
    // adj = -0.1417 the left edge moves right by 0.0709 and the width shrinks by 0.1417.
    EXPECT_NEAR(r.left, ox + s->bars[i].x - adj / 2, kTol);
    EXPECT_NEAR(r.Width(), s->bars[i].width + adj, kTol);
  }
}

// The same bearer box in both drawing modes: a stroked rectangle on the line's centre, or a filled
// ring whose edges lie half a line width to either side of it. Both must cover the same area.
TEST_F(DrawSymbolTest, ItfBearerBoxStrokedOrAsARing) {
  const qm::SymbologyParams stroked = [] {
    qm::SymbologyParams p = NoText(qm::ItfLogistics);
    p.fuse_draw_outline = 0;
    return p;
  }();
  const qm::SymbologyParams filled = NoText(qm::ItfLogistics);
  const auto s = Encoded(qm::ItfLogistics, "1490123456789", nullptr, 0, &filled);
  ASSERT_EQ(s->frame_kind, 1);
  // F is half the line width, the distance from the centre of the frame's line to its edges.
  const double w = s->frame.line_width, F = w / 2;
  ASSERT_GT(w, 0);

  const Drawn line = Draw(qm::ItfLogistics, "1490123456789", stroked);
  const double ox = Bounds(line.shape_items[0]).left + s->quiet_zone;
  const double oy = Bounds(line.shape_items[0]).top + s->quiet_zone;
  // The corners of the frame on the centre of its line, moved from symbol coordinates to the page
  // by the box corner plus the quiet zone.
  const double L = ox + s->frame.left, T = oy + s->frame.top, R = ox + s->frame.right, B = oy + s->frame.bottom;
  const pm::ObjectData* box = pm::DataOf(line.shape_items[1]);
  EXPECT_EQ(Bounds(line.shape_items[1]), PMRect(L, T, R, B));
  EXPECT_EQ(box->shape.Contours()[0].points.size(), 4u);
  EXPECT_NEAR(box->graphic.stroke_weight, w, 1e-9);
  EXPECT_EQ(box->graphic.stroke_swatch, Black());
  EXPECT_EQ(box->graphic.fill_swatch, None());
  EXPECT_NE(pm::DataOf(line.shape_items[2])->shape.Contours()[0].points.size(), 10u);  // no add-on frame

  const Drawn ring = Draw(qm::ItfLogistics, "1490123456789", filled);
  const pm::ObjectData* r = pm::DataOf(ring.shape_items[1]);
  // One contour makes the ring: round the outer rectangle and back to its start, then round the
  // inner one in the opposite direction and back to its start. The opposite directions keep the
  // middle empty under the nonzero fill rule as well as under even-odd. The points are compared
  // exactly, so their order matters too.
  const PMPathPointList expected = {
      PMPathPoint(PMPoint(L - F, T - F)), PMPathPoint(PMPoint(R + F, T - F)), PMPathPoint(PMPoint(R + F, B + F)),
      PMPathPoint(PMPoint(L - F, B + F)), PMPathPoint(PMPoint(L - F, T - F)), PMPathPoint(PMPoint(L + F, T + F)),
      PMPathPoint(PMPoint(L + F, B - F)), PMPathPoint(PMPoint(R - F, B - F)), PMPathPoint(PMPoint(R - F, T + F)),
      PMPathPoint(PMPoint(L + F, T + F))};
  EXPECT_EQ(r->shape.Contours()[0].points, expected);
  EXPECT_TRUE(r->shape.Contours()[0].closed);
  EXPECT_EQ(r->graphic.fill_swatch, Black());
  EXPECT_EQ(r->graphic.stroke_swatch, None());

  // With an add-on both boxes are drawn, the add-on's second.
  const auto with_addon = Encoded(qm::ItfLogistics, "1490123456789\t123456", nullptr, 0, &filled);
  // A line width of 0 would mean that the symbol has no add-on frame. The add-on is the part of
  // the data after the tab.
  ASSERT_NE(with_addon->addon_frame.line_width, 0);
  const Drawn two = Draw(qm::ItfLogistics, "1490123456789\t123456", filled);
  // Ten points mark a ring, while a filled bar has four; the third item must therefore already be
  // a bar.
  EXPECT_EQ(Path(two.shape_items[1]).points.size(), 10u);
  EXPECT_EQ(Path(two.shape_items[2]).points.size(), 10u);
  EXPECT_NE(Path(two.shape_items[3]).points.size(), 10u);
  // Comparing the distance between the two frames removes the page origin and half line width,
  // provided both lines are equally thick.
  EXPECT_NEAR(Bounds(two.shape_items[2]).left - Bounds(two.shape_items[1]).left,
              with_addon->addon_frame.left - with_addon->frame.left, kTol);
}

TEST_F(DrawSymbolTest, RoundedFrameHasQuarterCircleOuterCorners) {
  qm::SymbologyParams p = NoText(qm::Jan13);
  p.fuse_draw_outline = 0;  // rounded boxes are filled whatever the mode
  const auto s = Encoded(qm::Jan13, "490123456789:3", nullptr, 0, &p);
  // The :3 at the end of the data gives frame kind 2, the rounded one; the bearer box above is
  // kind 1.
  ASSERT_EQ(s->frame_kind, 2);
  const Drawn d = Draw(qm::Jan13, "490123456789:3", p);
  const double ox = Bounds(d.shape_items[0]).left + s->quiet_zone;
  const double oy = Bounds(d.shape_items[0]).top + s->quiet_zone;
  const double L = ox + s->frame.left, T = oy + s->frame.top, R = ox + s->frame.right, B = oy + s->frame.bottom;
  // A quarter circle drawn as one Bezier curve needs handles of about 0.5523 of its radius. The
  // outer corners run from R - F to R + F, a radius of 2 F, hence about 1.1046 F.
  const double F = s->frame.line_width / 2, k = 1.104554 * F;
  const pm::ObjectData* frame = pm::DataOf(d.shape_items[1]);
  const PMPathPointList pts = frame->shape.Contours()[0].points;
  // Nine points for the outer contour, a start and two for each of the four corners, then five for
  // the inner one, whose last point closes it.
  ASSERT_EQ(pts.size(), 14u);
  EXPECT_TRUE(frame->shape.Contours()[0].closed);
  EXPECT_EQ(frame->graphic.fill_swatch, Black());
  EXPECT_EQ(frame->graphic.stroke_swatch, None());
  auto near = [](const PMPoint& a, double x, double y) { return std::abs(a.x - x) < kTol && std::abs(a.y - y) < kTol; };
  EXPECT_TRUE(pts[0].IsCorner());
  EXPECT_TRUE(near(pts[0].anchor, L + F, T - F));
  // Top-right corner: from (R - F, T - F) round to (R + F, T + F), handles towards the corner.
  EXPECT_TRUE(near(pts[1].anchor, R - F, T - F));
  EXPECT_TRUE(near(pts[1].right, R - F + k, T - F));
  // On the side of a straight edge the handle sits on the anchor, so the edge stays straight up to
  // where the curve begins.
  EXPECT_EQ(pts[1].left, pts[1].anchor);
  EXPECT_TRUE(near(pts[2].anchor, R + F, T + F));
  EXPECT_TRUE(near(pts[2].left, R + F, T + F - k));
  EXPECT_EQ(pts[2].right, pts[2].anchor);
  EXPECT_TRUE(near(pts[5].anchor, L + F, B + F));
  EXPECT_TRUE(near(pts[5].right, L + F - k, B + F));
  // The last outer point lies on the first one, (L + F, T - F), and so closes the outer contour
  // before the path goes on to the inner one.
  EXPECT_TRUE(near(pts[8].anchor, L + F, T - F));
  EXPECT_TRUE(near(pts[8].left, L + F - k, T - F));
  // The inner contour has square corners.
  for (size_t i = 9; i < 14; ++i) EXPECT_TRUE(pts[i].IsCorner());
  // The inner contour starts at its top left, and two points later it is at the bottom right, the
  // same corners in the same places as in the square ring.
  EXPECT_TRUE(near(pts[9].anchor, L + F, T + F));
  EXPECT_TRUE(near(pts[11].anchor, R - F, B - F));
}

TEST_F(DrawSymbolTest, WhiteMarginsAddOnlyWhatTheQuietZonesLack) {
  const auto s = Encoded(qm::Jan13, "490123456789", nullptr, 0, nullptr);
  const double q = s->quiet_zone;
  const double W = s->cursor_x + 2 * q, H = s->bar_height + 2 * q;
  // The white already below the first bar: the quiet zone plus the part of the symbol's height
  // that this bar does not reach. The bottom margin counts from there, so asking for below_bars +
  // 4 adds 4.
  const double below_bars = q + s->bar_height - s->bars[0].height;
  struct Case {
    // The order is top, left, right, bottom, and it must match white_margins, because the values
    // are copied over as a block.
    double margins[4];  // top, left, right, bottom
    // How much the box should grow on each side. With q about 6.55, a left margin of 30 adds about
    // 23.45, while a margin of 3 is already covered.
    double t, l, r, b;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, 0, 0, 0},
      {{3, 3, 3, 3}, 0, 0, 0, 0},  // smaller than the quiet zone: nothing added
      {{20, 30, 0, 0}, 20 - q, 30 - q, 0, 0},
      {{0, 0, 25, below_bars + 4}, 0, 0, 25 - q, 4},
  };
  for (const Case& c : cases) {
    qm::SymbologyParams p = NoText(qm::Jan13);
    std::memcpy(p.white_margins, c.margins, sizeof c.margins);
    const Drawn d = Draw(qm::Jan13, "490123456789", p);
    const PMRect box = Bounds(d.shape_items[0]);
    EXPECT_NEAR(box.Width(), W + c.l + c.r, kTol) << c.margins[1];
    EXPECT_NEAR(box.Height(), H + c.t + c.b, kTol) << c.margins[0];
    // The grown box is centred again, so a margin on one side moves the bars and not the centre of
    // the box.
    EXPECT_NEAR(box.GetCenter().x, kX, kTol);
    EXPECT_NEAR(box.GetCenter().y, kY, kTol);
    // Removes the symbol before the next case is drawn.
    pm::DeleteItems(UIDList(d.group));
  }
}

TEST_F(DrawSymbolTest, BookCodeBoxHasExtraWidthAwayFromTheBinding) {
  const qm::SymbologyParams p = NoText(qm::JanPublication);
  const auto s = Encoded(qm::JanPublication, "9784123456787", nullptr, 0, &p);
  const double X = s->module_width, q = s->quiet_zone;
  const double W = s->cursor_x + 2 * q, H = s->bar_height + 2 * q;
  struct Case {
    int toji;
    double extra;
    double bars_from_box_left;
  };
  // With toji 0 the extra 7.05 X lies to the right, so the bars still start q inside the box. With
  // toji 1 the extra is 3.05 X and lies to the left, which pushes the bars over by as much.
  const Case cases[] = {{0, 7.05 * X, q}, {1, 3.05 * X, q + 3.05 * X}};
  for (const Case& c : cases) {
    const Drawn d = Draw(qm::JanPublication, "9784123456787", p, nullptr, c.toji);
    const PMRect box = Bounds(d.shape_items[0]);
    EXPECT_NEAR(box.Width(), W + c.extra, kTol);
    EXPECT_NEAR(box.Height(), H + 2 * X, kTol);
    EXPECT_NEAR(box.GetCenter().x, kX, kTol);
    // The bars start q (plus the extra when it lies on the left) inside the box; the extra height lies below.
    EXPECT_NEAR(Bounds(d.shape_items[1]).left - box.left, c.bars_from_box_left + s->bars[0].x, kTol);
    EXPECT_NEAR(Bounds(d.shape_items[1]).top - box.top, q + s->bars[0].y, kTol);
    pm::DeleteItems(UIDList(d.group));
  }
}

TEST_F(DrawSymbolTest, NothingToDrawLeavesTheDocumentUnchanged) {
  // Counted before the call, since a refused symbol must not leave an empty undo step behind
  // either.
  const int steps = doc_->GetDataBase()->UndoStepCount();
  EXPECT_TRUE(qm::DrawSymbol(UIDRef::gNull, kX, kY, "490123456789", nullptr, 30, 0, DefaultParams(0)).IsNull());
  EXPECT_EQ(pm::AllPageItems(doc_).Length(), 0);
  EXPECT_EQ(doc_->GetDataBase()->UndoStepCount(), steps);
  // This has to come last: doc_ must not be used once its document is closed.
  pm::CloseAllDocuments();  // no parent at all
  EXPECT_TRUE(qm::DrawSymbol(UIDRef::gNull, kX, kY, "490123456789", nullptr, 0, 0, DefaultParams(0)).IsNull());
}

TEST_F(DrawSymbolTest, AnAdjustmentThatErasesBarsDrawsNothing) {
  qm::gSettings->bar_width_adjust_percent = 1;
  // The narrowest bar, one module wide, decides. At -99 % it keeps 0.01 X and the symbol is drawn;
  // at -100 % it has no width left, and the whole symbol is refused although wider bars would
  // remain.
  const struct { double percent; bool drawn; } cases[] = {{-99, true}, {-100, false}, {-250, false}};
  for (const auto& c : cases) {
    qm::gSettings->bar_width_adjust = c.percent;
    for (int outline : {0, 1}) {
      qm::SymbologyParams p = DefaultParams(qm::Jan13);
      p.fuse_draw_outline = int16_t(outline);
      const UIDRef g = qm::DrawSymbol(UIDRef::gNull, kX, kY, "490123456789", nullptr, qm::Jan13, 0, p);
      EXPECT_EQ(!g.IsNull(), c.drawn) << c.percent << "% outline " << outline;
      if (!g.IsNull()) pm::DeleteItems(UIDList(g));
    }
  }
  // The drawn symbols were deleted above, so anything found here would be a leftover of a refused
  // one.
  EXPECT_EQ(pm::AllPageItems(doc_).Length(), 0);
}

TEST_F(DrawSymbolTest, WithTextTheSymbolIsAGroupOfShapesAndTexts) {
  // This symbol stays in the document, which is why the layer is expected to hold two items
  // further down.
  const Drawn plain = Draw(qm::Jan13, "490123456789", NoText(qm::Jan13));
  for (const UIDRef& item : plain.shape_items) EXPECT_EQ(pm::KindOf(item), pm::ItemKind::kSpline);

  const auto s = Encoded(qm::Jan13, "490123456789");
  const Drawn text = Draw(qm::Jan13, "490123456789", DefaultParams(qm::Jan13));
  ASSERT_FALSE(text.texts.IsNull());
  EXPECT_EQ(pm::ChildrenOf(text.group).Length(), 2);
  EXPECT_EQ(pm::KindOf(text.shapes), pm::ItemKind::kGroup);
  ASSERT_EQ(int(text.text_items.size()), s->glyph_count);  // one frame per character
  for (const UIDRef& item : text.text_items) EXPECT_EQ(pm::KindOf(item), pm::ItemKind::kTextFrame);
  // The whole symbol is one item on the layer.
  EXPECT_EQ(pm::ChildrenOf(layer_).Length(), 2);
  for (const UIDRef& item : text.text_items) EXPECT_EQ(pm::LayerOf(item), layer_);

  qm::SymbologyParams outlined = DefaultParams(qm::Jan13);
  // Text as outlines: a character becomes a group of shapes instead of a text frame, but there is
  // still one item per glyph.
  outlined.fuse_text_outline = 1;
  const Drawn outlines = Draw(qm::Jan13, "490123456789", outlined);
  ASSERT_EQ(int(outlines.text_items.size()), s->glyph_count);
  for (const UIDRef& item : outlines.text_items) EXPECT_EQ(pm::KindOf(item), pm::ItemKind::kGroup);
}

TEST_F(DrawSymbolTest, OneStringTextIsAnchoredByAlignment) {
  struct Case {
    int type;
    const char* data;
  };
  for (const Case& c : {Case{qm::Jan13, "490123456789"}, Case{qm::ItfLogistics, "1490123456789"}}) {
    // 0, 1 and 2 set the whole text as one string, aligned left, centred or right. The value -1,
    // used in the last test, sets it character by character.
    for (int align = 0; align <= 2; ++align) {
      qm::SymbologyParams p = DefaultParams(c.type);
      p.ocrtext_align = static_cast<short>(align);
      const auto s = Encoded(c.type, c.data, nullptr, 0, &p);
      const Drawn d = Draw(c.type, c.data, p);
      ASSERT_EQ(d.text_items.size(), 1u);
      const double ox = Bounds(d.shape_items[0]).left + s->quiet_zone;
      const double oy = Bounds(d.shape_items[0]).top + s->quiet_zone;
      double anchor;
      if (s->frame_kind != 0) {
        const qm::FrameRect& f = s->frame;
        // Framed symbols align their text to the frame instead of the bars. With left 0, right 100
        // and line width 4 the anchors are 0, 52 and 102.
        anchor = align == 0 ? f.left : align == 1 ? (f.left + f.right + f.line_width) / 2 : f.right + f.line_width / 2;
      } else {
        anchor = align == 0 ? 0 : align == 1 ? s->cursor_x / 2.0 : s->cursor_x;
      }
      anchor += ox;
      const PMRect frame = Bounds(d.text_items[0]);
      // A right-aligned frame ends 0.1 beyond its anchor, so that much is taken off before
      // comparing.
      const double edge = align == 0 ? frame.left : align == 1 ? frame.GetCenter().x : frame.right - 0.1;
      EXPECT_NEAR(edge, anchor, kTol) << c.type << " " << align;
      // All characters in one string, in the order of the glyphs, at the first glyph's size.
      std::string expected;
      for (int i = 0; i < s->glyph_count; ++i) expected += s->glyphs[i].ch[0];
      EXPECT_EQ(qmtest::FrameText(d.text_items[0]), expected);
      const pm::ObjectData* data = pm::DataOf(d.text_items[0]);
      // The height of a glyph is 0.75 of its font size, so dividing by 0.75 gives the point size.
      EXPECT_NEAR(data->details->story.attributes[0].point_size, s->glyphs[0].height / 0.75, kTol);
      EXPECT_NEAR(pm::LayoutFrameText(*data)[0].baseline, oy + s->glyphs[0].y + s->glyphs[0].height, kTol);
      pm::DeleteItems(UIDList(d.group));
    }
  }
}

// UPC-A and UPC-E glyphs start with the small number-system digit; the line still takes the size
// of the main digits, 8.33 JAN modules of 0.9354279 points set at 0.75 of the font size.
TEST_F(DrawSymbolTest, OneStringUpcLineTakesTheMainDigitsSize) {
  struct Case {
    int type;
    const char* data;
  };
  // The EAN-13 line is the comparison: all three must come out at the same size. Taking the size
  // from the first glyph, as the test above can for its types, would make the UPC lines too small.
  const Case cases[] = {{qm::UpcA, "03600029145"}, {qm::UpcE, "04210000526"}, {qm::Jan13, "490123456789"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    qm::SymbologyParams p = DefaultParams(c.type);
    p.ocrtext_align = 1;
    const auto s = Encoded(c.type, c.data, nullptr, 0, &p);
    const Drawn d = Draw(c.type, c.data, p);
    ASSERT_EQ(d.text_items.size(), 1u);
    const pm::ObjectData* data = pm::DataOf(d.text_items[0]);
    EXPECT_NEAR(data->details->story.attributes[0].point_size, 10.3894, 1e-3);
    // On the main digits' baseline (the second glyph is one of them in every case).
    const double oy = Bounds(d.shape_items[0]).top + s->quiet_zone;
    EXPECT_NEAR(pm::LayoutFrameText(*data)[0].baseline, oy + s->glyphs[1].y + s->glyphs[1].height, kTol);
  }
}

TEST_F(DrawSymbolTest, BackslashIsAYenSignOnlyPerCharacter) {
  // The printed text is the part after the tab, A\B, so the second text item is the backslash.
  const Drawn per_char = Draw(qm::Code128, "ABC\tA\\B", DefaultParams(qm::Code128));
  ASSERT_GE(per_char.text_items.size(), 3u);
  // These two bytes are the yen sign in UTF-8.
  EXPECT_EQ(qmtest::FrameText(per_char.text_items[1]), "\xC2\xA5");
  qm::SymbologyParams one = DefaultParams(qm::Code128);
  one.ocrtext_align = 1;
  const Drawn string = Draw(qm::Code128, "ABC\tA\\B", one);
  ASSERT_EQ(string.text_items.size(), 1u);
  EXPECT_EQ(qmtest::FrameText(string.text_items[0]).substr(0, 3), "A\\B");
}

TEST_F(DrawSymbolTest, OptionLinesAreLeftAlignedInTheSecondFont) {
  // The doubled backslashes leave single ones in the data. A backslash followed by r starts a new
  // line, and the one before 3000E is printed as a yen sign.
  const char* option = "ISBN978-4\\rPRICE\\3000E";
  const qm::SymbologyParams p = NoText(qm::JanPublication);
  const auto s = Encoded(qm::JanPublication, "9784123456787", option, 0, &p);
  ASSERT_EQ(s->line_count, 2);
  const Drawn d = Draw(qm::JanPublication, "9784123456787", p, option);
  ASSERT_EQ(d.text_items.size(), 2u);
  const double ox = Bounds(d.shape_items[0]).left + s->quiet_zone;
  const double oy = Bounds(d.shape_items[0]).top + s->quiet_zone;
  const pm::ObjectData* line = pm::DataOf(d.text_items[1]);
  // The literal is split because a hex escape takes in all hex digits that follow it, and 3000E
  // consists of nothing else.
  EXPECT_EQ(qmtest::FrameText(d.text_items[1]), "PRICE\xC2\xA5" "3000E");
  EXPECT_NEAR(Bounds(d.text_items[1]).left, ox + s->lines[1].x, kTol);
  EXPECT_NEAR(line->details->story.attributes[0].point_size, s->lines[1].line_height / 0.75, kTol);
  EXPECT_EQ(line->details->story.attributes[0].font_family, "IPAGothic");
  EXPECT_EQ(line->details->story.alignment, pm::ParagraphAlignment::kLeft);
  EXPECT_NEAR(pm::LayoutFrameText(*line)[0].baseline, oy + s->lines[1].y + s->lines[1].line_height, kTol);
}

TEST_F(DrawSymbolTest, WideCharactersAreCondensedToNinetyPercentOfTheirCell) {
  // A symbol built by hand, with just the fields that the text drawing needs, so that the cell
  // widths can be chosen freely.
  qm::BarSymbol s{};
  s.ocrtext_align = -1;
  s.glyph_count = 2;
  const float height = 12;
  s.glyphs[0] = qm::TextGlyph{0, 0, 2, height, {'W', 0}};   // far narrower than a W
  s.glyphs[1] = qm::TextGlyph{20, 0, 40, height, {'1', 0}};  // far wider than a 1
  UIDList texts(doc_->GetDataBase());
  // Calls the text drawing directly, without encoding or bars; the created frames are collected in
  // texts in glyph order.
  qm::DrawSymbolText(layer_, s, qm::Code39, 0, 0, false, &texts);
  ASSERT_EQ(texts.Length(), 2);
  const double size = height / 0.75;
  // MeasureText gives the width at a font size of 1, so it is multiplied by the size, here 12 /
  // 0.75 = 16.
  const double natural = qm::MeasureText(qm::SymbolFontA(), "W") * size;
  const pm::ObjectData* w = pm::DataOf(texts.GetRef(0));
  EXPECT_NEAR(w->details->story.attributes[0].x_scale, 0.9 * 2 / natural, 1e-9);
  const std::vector<pm::PlacedLine> lines = pm::LayoutFrameText(*w);
  EXPECT_NEAR(lines[0].width, 0.9 * 2, 1e-6);  // exactly 90 % of the cell
  EXPECT_NEAR(lines[0].left + lines[0].width / 2, 1, 0.06);  // centred on the cell (within the 0.1 slack)
  // Characters narrower than their cell keep their natural width: the scaling condenses but does
  // not stretch.
  EXPECT_EQ(pm::DataOf(texts.GetRef(1))->details->story.attributes[0].x_scale, 1);
}

}  // namespace
