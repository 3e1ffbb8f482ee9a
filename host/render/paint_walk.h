// The walk over a page that the vector writers (PDF, EPS) share. Opaque paint of one grey covers
// the union of its shapes whatever their order, so everything set in one grey from one change of
// grey to the next goes out as a few operations: the rectangles as one path, the strokes of each
// weight as one path, the glyphs of each face and size as one run. A page of barcodes then takes a
// handful of operations instead of one per bar and character.
#pragma once

#include <vector>

#include "host/render/render_common.h"
#include "host/sdk/text_layout.h"

namespace pm {

struct RunGlyph {
  uint32_t glyph = 0;
  char32_t code_point = 0;
  PMPoint origin;  // on the baseline, in the run's coordinates
};

// Glyphs of one face, size and horizontal scale; `to_pasteboard` maps the run's coordinates (y
// downwards, like the pasteboard's) to the pasteboard.
struct GlyphRun {
  const IPMFont* font = nullptr;
  PMReal size = 0;
  PMReal x_scale = 1;
  PMMatrix to_pasteboard;
  std::vector<RunGlyph> glyphs;
};

// What a writer does with the paint. Coordinates are the pasteboard's (y downwards); every
// operation paints in the grey of the last Grey call.
class PaintSink {
 public:
  virtual ~PaintSink() = default;
  virtual void Grey(PMReal grey) = 0;  // 0 black .. 1 white
  // Filled under the non-zero rule, all wound alike: their union.
  virtual void Rectangles(const std::vector<PMRect>& rects) = 0;
  virtual void Fill(const std::vector<Contour>& contours, const PMMatrix& to_pasteboard, FillRule rule) = 0;
  // Butt caps, miter joins; `weight` in the contours' own units.
  virtual void Stroke(const std::vector<Contour>& contours, const PMMatrix& to_pasteboard, PMReal weight) = 0;
  virtual void Glyphs(const GlyphRun& run) = 0;
};

// Walks the page or item the options name, back to front, into `sink`.
void WalkPaint(const IDocument* document, const RenderOptions& options, PaintSink* sink);

// True for a single closed four-corner contour without curves whose corners, mapped by `m`, span an
// axis-parallel rectangle (then `*rect` is it): filled by either rule, it is that rectangle.
bool MappedRectangle(const std::vector<Contour>& contours, const PMMatrix& m, PMRect* rect);
// The same for the four-corner form of a spline (SplineShape::IsRectangle).
bool MappedCorners(const PMRect& corners, const PMMatrix& m, PMRect* rect);

}  // namespace pm
