#include "host/render/paint_walk.h"

#include <algorithm>

namespace pm {

namespace {

bool Unscaled(const PMMatrix& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1; }

// Paint of the current grey, held until the grey changes.
struct Gathered {
  bool active = false;
  PMReal grey = 0;
  std::vector<PMRect> rects;
  std::vector<std::pair<PMReal, std::vector<Contour>>> strokes;  // weight -> contours on the pasteboard
  std::vector<GlyphRun> runs;                                     // origins on the pasteboard
};

// Gathered paint goes out once this many rectangles or glyphs are held, so that a page of ten
// thousand symbols never holds all its shapes twice; the few operations per grey become a few per
// so many shapes.
constexpr size_t kGatherLimit = 8192;

struct Walker {
  const IDocument* doc;
  IDataBase* db;
  PaintSink* sink;
  Gathered g;
  bool sent = false;  // the sink's grey is `sent_grey`
  PMReal sent_grey = 0;
  FaceCache faces;  // the document does not change during the walk

  void Grey(PMReal grey) {
    if (g.active && g.grey != grey) Flush();
    if (!sent || sent_grey != grey) sink->Grey(grey);
    sent = true;
    sent_grey = grey;
    g.active = true;
    g.grey = grey;
  }

  void Flush() {
    if (!g.active) return;
    if (!g.rects.empty()) sink->Rectangles(g.rects);
    for (const auto& [weight, contours] : g.strokes) sink->Stroke(contours, PMMatrix(), weight);
    for (const GlyphRun& run : g.runs) sink->Glyphs(run);
    g.active = false;
    g.rects.clear();
    g.strokes.clear();
    g.runs.clear();
  }

  std::vector<Contour>& StrokesOfWeight(PMReal weight) {
    for (auto& [w, contours] : g.strokes)
      if (w == weight) return contours;
    g.strokes.emplace_back(weight, std::vector<Contour>{});
    return g.strokes.back().second;
  }

  GlyphRun& RunOf(const PlacedGlyph& pg) {
    for (GlyphRun& r : g.runs)
      if (r.font == pg.font && r.size == pg.size && r.x_scale == pg.x_scale) return r;
    g.runs.push_back(GlyphRun{pg.font, pg.size, pg.x_scale, PMMatrix(), {}});
    return g.runs.back();
  }

  void Item(UID uid, const PMMatrix& parent_to_pasteboard) { PaintItem(db, uid, parent_to_pasteboard, *this); }

  void Spline(const ObjectData& d, const PMMatrix& m) {
    PMRect corners;
    const bool four_corners = d.shape.IsRectangle(&corners);
    PMReal grey;
    if (SwatchGrey(doc, d.graphic.fill_swatch, &grey)) {
      Grey(grey);
      PMRect rect;
      if (four_corners ? MappedCorners(corners, m, &rect) : MappedRectangle(d.shape.Contours(), m, &rect)) {
        g.rects.push_back(rect);
        if (g.rects.size() >= kGatherLimit) Flush();
      } else {
        Flush();
        Grey(grey);
        sink->Fill(d.shape.Contours(), m, d.fill_rule);
      }
    }
    if (d.graphic.stroke_weight > 0 && SwatchGrey(doc, d.graphic.stroke_swatch, &grey)) {
      Grey(grey);
      if (Unscaled(m)) {
        // Unscaled, the weight is the weight on the pasteboard.
        std::vector<Contour>& out = StrokesOfWeight(d.graphic.stroke_weight);
        for (Contour& c : d.shape.Contours()) {
          for (PMPathPoint& p : c.points) {
            m.TransformPoint(&p.anchor);
            m.TransformPoint(&p.left);
            m.TransformPoint(&p.right);
          }
          out.push_back(std::move(c));
        }
      } else {
        Flush();
        Grey(grey);
        sink->Stroke(d.shape.Contours(), m, d.graphic.stroke_weight);
      }
    }
  }

  // Glyphs of an unscaled frame join the gathered runs; a scaled frame's runs go out on their own,
  // in its coordinates.
  void Text(const ObjectData& d, const PMMatrix& m) {
    const bool gather = Unscaled(m);
    for (const PlacedLine& line : LayoutFrameText(d, &faces)) {
      for (const PlacedGlyph& pg : line.glyphs) {
        if (!pg.font) continue;
        PMReal grey = 0;
        if (pg.fill_swatch != kInvalidUID && !SwatchGrey(doc, pg.fill_swatch, &grey)) continue;  // None
        Grey(grey);
        if (gather) {
          std::vector<RunGlyph>& glyphs = RunOf(pg).glyphs;
          glyphs.push_back(RunGlyph{pg.glyph, pg.code_point, m.Transform(pg.origin)});
          if (glyphs.size() >= kGatherLimit) Flush();
        } else {
          GlyphRun run{pg.font, pg.size, pg.x_scale, m, {RunGlyph{pg.glyph, pg.code_point, pg.origin}}};
          Flush();
          Grey(grey);
          sink->Glyphs(run);
        }
      }
    }
  }
};

}  // namespace

// The rectangle the corners q[0..3], in order, span when they lie on an axis-parallel one.
bool SpannedRectangle(const PMPoint (&q)[4], PMRect* rect) {
  const bool across = q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x;
  const bool down = q[0].x == q[1].x && q[1].y == q[2].y && q[2].x == q[3].x && q[3].y == q[0].y;
  if (!across && !down) return false;
  *rect = PMRect(std::min(q[0].x, q[2].x), std::min(q[0].y, q[2].y), std::max(q[0].x, q[2].x),
                 std::max(q[0].y, q[2].y));
  return true;
}

bool MappedRectangle(const std::vector<Contour>& contours, const PMMatrix& m, PMRect* rect) {
  if (contours.size() != 1 || !contours[0].closed || contours[0].points.size() != 4) return false;
  PMPoint q[4];
  for (int i = 0; i < 4; ++i) {
    const PMPathPoint& p = contours[0].points[size_t(i)];
    if (!(p.left == p.anchor) || !(p.right == p.anchor)) return false;
    q[i] = m.Transform(p.anchor);
  }
  return SpannedRectangle(q, rect);
}

bool MappedCorners(const PMRect& corners, const PMMatrix& m, PMRect* rect) {
  const PMPoint q[4] = {m.Transform(PMPoint(corners.left, corners.top)), m.Transform(PMPoint(corners.right, corners.top)),
                        m.Transform(PMPoint(corners.right, corners.bottom)),
                        m.Transform(PMPoint(corners.left, corners.bottom))};
  return SpannedRectangle(q, rect);
}

void WalkPaint(const IDocument* document, const RenderOptions& options, PaintSink* sink) {
  Walker w{document, GetDataBase(document), sink, {}, false, 0, {}};
  const UIDList roots = RenderRoots(document, options);
  // The roots mostly share one parent (a layer): its matrix is found once for all of them.
  UID parent = kInvalidUID;
  PMMatrix parent_to_pasteboard;
  for (UID uid : roots.UIDs()) {
    const ObjectData* d = w.db->Get(uid);
    if (!d) continue;
    if (parent == kInvalidUID || d->parent != parent) {
      parent = d->parent;
      parent_to_pasteboard = InnerToPasteboardMatrix(ParentOf(UIDRef(w.db, uid)));
    }
    w.Item(uid, parent_to_pasteboard);
  }
  w.Flush();
}

}  // namespace pm
