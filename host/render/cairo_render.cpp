#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <cmath>
#include <map>

#include "host/render/render_common.h"
#include "host/sdk/text_layout.h"

namespace pm {

namespace {

void AddPath(cairo_t* cr, const std::vector<Contour>& contours);

// Glyphs of a user font face: the host's own outlines of the face at 1 point, so that 1 unit of
// font space is 1 em (cairo's font space has y downwards, like the outlines).
const cairo_user_data_key_t kFontKey = {};

cairo_status_t InitUserFont(cairo_scaled_font_t* scaled, cairo_t*, cairo_font_extents_t* extents) {
  const auto* font = static_cast<const IPMFont*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(scaled), &kFontKey));
  if (IFontInstancePtr inst = GetFontMgr()->QueryFontInstance(font, 1.0)) {
    extents->ascent = inst->GetAscent();
    extents->descent = inst->GetDescent();
    extents->height = inst->GetAscent() + inst->GetDescent();
    extents->max_x_advance = 1;
    extents->max_y_advance = 0;
  }
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t RenderUserGlyph(cairo_scaled_font_t* scaled, unsigned long glyph, cairo_t* cr,
                               cairo_text_extents_t* extents) {
  const auto* font = static_cast<const IPMFont*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(scaled), &kFontKey));
  IFontInstancePtr inst = GetFontMgr()->QueryFontInstance(font, 1.0);
  if (!inst) return CAIRO_STATUS_SUCCESS;
  extents->x_advance = inst->GetGlyphAdvance(uint32_t(glyph));
  AddPath(cr, inst->GetGlyphOutline(uint32_t(glyph)));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
  return CAIRO_STATUS_SUCCESS;
}

// One cairo font face per host face. TrueType faces are embedded as they are, opened from the same
// file so that glyph indices agree. cairo 1.16 writes CFF-based OpenType faces (OCR B among them)
// into PDF without their font object, so those are embedded as Type 3 fonts of the host's outlines;
// either way the text stays text, with its Unicode mapping. The faces live as long as the process.
cairo_font_face_t* CairoFace(const IPMFont* font) {
  static FT_Library library = nullptr;
  static std::map<const IPMFont*, cairo_font_face_t*> faces;
  auto it = faces.find(font);
  if (it != faces.end()) return it->second;
  if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
  FT_Face ft = nullptr;
  cairo_font_face_t* face = nullptr;
  if (FT_New_Face(library, font->GetFilePath().c_str(), font->GetFaceIndex(), &ft) == 0) {
    const char* format = FT_Get_Font_Format(ft);
    if (format && std::string(format) == "TrueType") {
      face = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    } else {
      FT_Done_Face(ft);
      face = cairo_user_font_face_create();
      cairo_font_face_set_user_data(face, &kFontKey, const_cast<IPMFont*>(font), nullptr);
      cairo_user_font_face_set_init_func(face, InitUserFont);
      cairo_user_font_face_set_render_glyph_func(face, RenderUserGlyph);
    }
  }
  faces[font] = face;
  return face;
}

void SetMatrix(cairo_t* cr, const cairo_matrix_t& device, const PMMatrix& m) {
  cairo_matrix_t item;
  cairo_matrix_init(&item, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_matrix_t total;
  cairo_matrix_multiply(&total, &item, &device);
  cairo_set_matrix(cr, &total);
}

void AddPath(cairo_t* cr, const std::vector<Contour>& contours) {
  cairo_new_path(cr);
  for (const Contour& c : contours) {
    const PMPathPointList& pts = c.points;
    if (pts.empty()) continue;
    cairo_move_to(cr, pts[0].anchor.x, pts[0].anchor.y);
    const size_t n = pts.size();
    const size_t segments = c.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
      const PMPathPoint& a = pts[i];
      const PMPathPoint& b = pts[(i + 1) % n];
      if (a.right == a.anchor && b.left == b.anchor)
        cairo_line_to(cr, b.anchor.x, b.anchor.y);
      else
        cairo_curve_to(cr, a.right.x, a.right.y, b.left.x, b.left.y, b.anchor.x, b.anchor.y);
    }
    if (c.closed) cairo_close_path(cr);
  }
}

bool HasCurves(const std::vector<Contour>& contours) {
  for (const Contour& c : contours)
    for (const PMPathPoint& p : c.points)
      if (!(p.left == p.anchor) || !(p.right == p.anchor)) return true;
  return false;
}

// True for a single closed four-corner contour without curves whose corners, mapped by `m`, span an
// axis-parallel rectangle (then `*rect` is it): filled by either rule, it is that rectangle.
bool MappedRectangle(const std::vector<Contour>& contours, const PMMatrix& m, PMRect* rect) {
  if (contours.size() != 1 || !contours[0].closed || contours[0].points.size() != 4) return false;
  PMPoint q[4];
  for (int i = 0; i < 4; ++i) {
    const PMPathPoint& p = contours[0].points[size_t(i)];
    if (!(p.left == p.anchor) || !(p.right == p.anchor)) return false;
    q[i] = m.Transform(p.anchor);
  }
  const bool across = q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x;
  const bool down = q[0].x == q[1].x && q[1].y == q[2].y && q[2].x == q[3].x && q[3].y == q[0].y;
  if (!across && !down) return false;
  *rect = PMRect(std::min(q[0].x, q[2].x), std::min(q[0].y, q[2].y), std::max(q[0].x, q[2].x),
                 std::max(q[0].y, q[2].y));
  return true;
}

bool Unscaled(const PMMatrix& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1; }

// Glyphs of one face, size and scale gathered for one text-showing operation.
struct GlyphRun {
  const IPMFont* font = nullptr;
  PMReal size = 0;
  PMReal x_scale = 1;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;
};

// Paint of one opaque grey gathered for vector output. Opaque paint of one grey covers the union
// of its shapes whatever their order, so everything set in that grey from one change of grey to the
// next can go out as a few operations: the rectangles as one path, the strokes of each weight as
// one path, the glyphs of each face and size as one run. A page of barcodes then takes a handful
// of operations instead of one per bar and character (cairo's PDF surface costs time in the square
// of the operations of a page).
struct Gathered {
  bool active = false;
  PMReal grey = 0;
  std::vector<PMRect> rects;                       // pasteboard coordinates
  std::vector<std::pair<PMReal, std::vector<Contour>>> strokes;  // weight -> contours on the pasteboard
  std::vector<GlyphRun> runs;                      // origins on the pasteboard
};

struct Painter {
  const IDocument* doc;
  cairo_t* cr;
  cairo_matrix_t device;  // pasteboard -> device
  bool raster;            // text as filled outlines (exact pixels, no font rasteriser)
  bool gather = false;    // vector output: paint gathered by grey (see Gathered)
  Gathered g;

  // Paint in `grey` follows: paint gathered in another grey goes out first.
  void Grey(PMReal grey) {
    if (g.active && g.grey != grey) Flush();
    g.active = true;
    g.grey = grey;
  }

  void Flush() {
    if (!g.active) return;
    SetMatrix(cr, device, PMMatrix());
    cairo_set_source_rgb(cr, g.grey, g.grey, g.grey);
    if (!g.rects.empty()) {
      // All in one direction, so that under the non-zero rule the path covers their union.
      cairo_new_path(cr);
      for (const PMRect& r : g.rects) cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr);
    }
    for (const auto& [weight, contours] : g.strokes) {
      AddPath(cr, contours);
      cairo_set_line_width(cr, weight);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      cairo_stroke(cr);
    }
    for (const GlyphRun& run : g.runs) {
      cairo_font_face_t* face = CairoFace(run.font);
      if (!face) continue;
      cairo_set_font_face(cr, face);
      cairo_matrix_t fm;
      cairo_matrix_init(&fm, run.size * run.x_scale, 0, 0, run.size, 0, 0);
      cairo_set_font_matrix(cr, &fm);
      cairo_show_text_glyphs(cr, run.utf8.data(), int(run.utf8.size()), run.glyphs.data(), int(run.glyphs.size()),
                             run.clusters.data(), int(run.clusters.size()), cairo_text_cluster_flags_t(0));
    }
    g = Gathered{};
  }

  std::vector<Contour>& StrokesOfWeight(PMReal weight) {
    for (auto& [w, contours] : g.strokes)
      if (w == weight) return contours;
    g.strokes.emplace_back(weight, std::vector<Contour>{});
    return g.strokes.back().second;
  }

  GlyphRun& RunOf(const PlacedGlyph& g0) {
    for (GlyphRun& r : g.runs)
      if (r.font == g0.font && r.size == g0.size && r.x_scale == g0.x_scale) return r;
    g.runs.push_back(GlyphRun{g0.font, g0.size, g0.x_scale, {}, {}, {}});
    return g.runs.back();
  }

  // The spline's fill in `grey`: gathered when it is a rectangle.
  void GatherFill(const ObjectData& d, const PMMatrix& m, PMReal grey) {
    Grey(grey);
    PMRect rect;
    if (MappedRectangle(d.contours, m, &rect)) {
      g.rects.push_back(rect);
      return;
    }
    SetMatrix(cr, device, m);
    AddPath(cr, d.contours);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_set_fill_rule(cr, d.fill_rule == FillRule::kEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }

  // The spline's stroke in `grey`: gathered when the item is not scaled (the weight is then the
  // weight on the pasteboard).
  void GatherStroke(const ObjectData& d, const PMMatrix& m, PMReal grey) {
    Grey(grey);
    if (Unscaled(m)) {
      std::vector<Contour>& out = StrokesOfWeight(d.graphic.stroke_weight);
      for (Contour c : d.contours) {
        for (PMPathPoint& p : c.points) {
          m.TransformPoint(&p.anchor);
          m.TransformPoint(&p.left);
          m.TransformPoint(&p.right);
        }
        out.push_back(std::move(c));
      }
      return;
    }
    SetMatrix(cr, device, m);
    AddPath(cr, d.contours);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_set_line_width(cr, d.graphic.stroke_weight);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
  }

  void Item(UID uid, const PMMatrix& parent_to_pasteboard) {
    const ObjectData* d = GetDataBase(doc)->Get(uid);
    if (!d) return;
    const PMMatrix m = d->inner_to_parent.Then(parent_to_pasteboard);
    switch (d->kind) {
      case ItemKind::kGroup:
        for (UID c : d->children) Item(c, m);
        break;
      case ItemKind::kSpline:
        Spline(*d, m);
        break;
      case ItemKind::kTextFrame:
        Text(*d, m);
        break;
      default:
        break;
    }
  }

  void Spline(const ObjectData& d, const PMMatrix& m) {
    if (gather) {
      PMReal grey;
      if (SwatchGrey(doc, d.graphic.fill_swatch, &grey)) GatherFill(d, m, grey);
      if (d.graphic.stroke_weight > 0 && SwatchGrey(doc, d.graphic.stroke_swatch, &grey)) GatherStroke(d, m, grey);
      return;
    }
    SetMatrix(cr, device, m);
    AddPath(cr, d.contours);
    // On a raster, straight-edged shapes are set without anti-aliasing: neighbouring bars and
    // modules then meet without light seams between them, which readers would take for spaces.
    // Curves keep their smooth edges.
    const bool crisp = raster && !HasCurves(d.contours);
    if (crisp) {
      cairo_save(cr);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    PMReal grey;
    if (SwatchGrey(doc, d.graphic.fill_swatch, &grey)) {
      cairo_set_source_rgb(cr, grey, grey, grey);
      cairo_set_fill_rule(cr, d.fill_rule == FillRule::kEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_fill_preserve(cr);
    }
    if (d.graphic.stroke_weight > 0 && SwatchGrey(doc, d.graphic.stroke_swatch, &grey)) {
      cairo_set_source_rgb(cr, grey, grey, grey);
      cairo_set_line_width(cr, d.graphic.stroke_weight);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    if (crisp) cairo_restore(cr);
  }

  void Text(const ObjectData& d, const PMMatrix& m) {
    if (gather && Unscaled(m)) {
      GatherText(d, m);
      return;
    }
    if (gather) Flush();  // set on its own below, in the grey of its own runs
    SetMatrix(cr, device, m);
    for (const PlacedLine& line : LayoutFrameText(d)) {
      size_t i = 0;
      while (i < line.glyphs.size()) {
        // A run of glyphs set alike becomes one text-showing operation.
        const PlacedGlyph& first = line.glyphs[i];
        size_t j = i;
        while (j < line.glyphs.size() && line.glyphs[j].font == first.font && line.glyphs[j].size == first.size &&
               line.glyphs[j].x_scale == first.x_scale && line.glyphs[j].fill_swatch == first.fill_swatch)
          ++j;
        Run(line, i, j);
        i = j;
      }
    }
  }

  void GatherText(const ObjectData& d, const PMMatrix& m) {
    for (const PlacedLine& line : LayoutFrameText(d)) {
      for (const PlacedGlyph& pg : line.glyphs) {
        if (!CairoFace(pg.font)) continue;
        PMReal grey = 0;
        if (pg.fill_swatch != kInvalidUID && !SwatchGrey(doc, pg.fill_swatch, &grey)) continue;  // None
        Grey(grey);
        GlyphRun& run = RunOf(pg);
        const std::string ch = CodePointToUTF8(pg.code_point);
        const PMPoint at = m.Transform(pg.origin);
        run.glyphs.push_back(cairo_glyph_t{pg.glyph, at.x, at.y});
        run.clusters.push_back(cairo_text_cluster_t{int(ch.size()), 1});
        run.utf8 += ch;
      }
    }
  }

  void Run(const PlacedLine& line, size_t from, size_t to) {
    const PlacedGlyph& g0 = line.glyphs[from];
    cairo_font_face_t* face = CairoFace(g0.font);
    if (!face) return;
    PMReal grey = 0;
    if (g0.fill_swatch != kInvalidUID && !SwatchGrey(doc, g0.fill_swatch, &grey)) return;  // None
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_set_font_face(cr, face);
    cairo_matrix_t fm;
    cairo_matrix_init(&fm, g0.size * g0.x_scale, 0, 0, g0.size, 0, 0);
    cairo_set_font_matrix(cr, &fm);
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
    for (size_t k = from; k < to; ++k) {
      const PlacedGlyph& g = line.glyphs[k];
      const std::string ch = CodePointToUTF8(g.code_point);
      glyphs.push_back(cairo_glyph_t{g.glyph, g.origin.x, g.origin.y});
      clusters.push_back(cairo_text_cluster_t{int(ch.size()), 1});
      utf8 += ch;
    }
    cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), glyphs.data(), int(glyphs.size()), clusters.data(),
                           int(clusters.size()), cairo_text_cluster_flags_t(0));
  }

  void RunAsOutlines(const PlacedLine& line, size_t from, size_t to) {
    cairo_matrix_t frame;
    cairo_get_matrix(cr, &frame);
    IFontInstancePtr inst = GetFontMgr()->QueryFontInstance(line.glyphs[from].font, line.glyphs[from].size);
    if (!inst) return;
    for (size_t k = from; k < to; ++k) {
      const PlacedGlyph& g = line.glyphs[k];
      cairo_matrix_t glyph;
      cairo_matrix_init(&glyph, g.x_scale, 0, 0, 1, g.origin.x, g.origin.y);
      cairo_matrix_t total;
      cairo_matrix_multiply(&total, &glyph, &frame);
      cairo_set_matrix(cr, &total);
      AddPath(cr, inst->GetGlyphOutline(g.glyph));
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr);
    }
    cairo_set_matrix(cr, &frame);
  }
};

void SetUpContext(cairo_t* cr, bool antialias) {
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  if (!antialias) cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
  if (!antialias) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
}

// Draws one page (or the item) with the area's top-left at the device origin, `scale` device units
// per point. With `gather` (vector output), paint is gathered by grey into few operations.
void DrawArea(const IDocument* doc, cairo_t* cr, const RenderOptions& options, const PMRect& area, PMReal scale,
              bool raster, bool gather) {
  Painter p{doc, cr, {}, raster, gather, {}};
  cairo_matrix_init(&p.device, scale, 0, 0, scale, -area.left * scale, -area.top * scale);
  const UIDList roots = RenderRoots(doc, options);
  for (UID uid : roots.UIDs()) {
    const UIDRef r(GetDataBase(doc), uid);
    p.Item(uid, InnerToPasteboardMatrix(ParentOf(r)));
  }
  p.Flush();
  cairo_identity_matrix(cr);
}

bool Finish(cairo_t* cr, cairo_surface_t* surface, const std::string& path, std::string* error) {
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

bool WriteVector(const IDocument* doc, const std::string& path, const RenderOptions& options, bool eps,
                 std::string* error) {
  const PMRect first = RenderArea(doc, options);
  cairo_surface_t* surface = eps ? cairo_ps_surface_create(path.c_str(), first.Width(), first.Height())
                                 : cairo_pdf_surface_create(path.c_str(), first.Width(), first.Height());
  if (eps) cairo_ps_surface_set_eps(surface, 1);
  cairo_t* cr = cairo_create(surface);
  SetUpContext(cr, true);
  const bool all_pages = !eps && options.item.IsNull() && options.page < 0;
  const int count = all_pages ? doc->PageCount() : 1;
  for (int i = 0; i < count; ++i) {
    RenderOptions one = options;
    if (all_pages) one.page = i;
    const PMRect area = RenderArea(doc, one);
    if (!eps) cairo_pdf_surface_set_size(surface, area.Width(), area.Height());
    DrawArea(doc, cr, one, area, 1.0, false, true);
    cairo_show_page(cr);
  }
  return Finish(cr, surface, path, error);
}

cairo_surface_t* RasterSurface(const IDocument* doc, const RenderOptions& options, PMReal pixels_per_point) {
  const PMRect area = RenderArea(doc, options);
  const int w = std::max(1, int(std::ceil(area.Width() * pixels_per_point - 1e-9)));
  const int h = std::max(1, int(std::ceil(area.Height() * pixels_per_point - 1e-9)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  SetUpContext(cr, options.antialias);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  DrawArea(doc, cr, options, area, pixels_per_point, true, false);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace

std::string SvgDocument(const IDocument* document, const RenderOptions& options);

bool WriteDocument(const IDocument* document, const std::string& path, const RenderOptions& options,
                   std::string* error) {
  if (!document) {
    if (error) *error = "no document";
    return false;
  }
  switch (FormatForPath(path)) {
    case OutputFormat::kPdf:
      return WriteVector(document, path, options, false, error);
    case OutputFormat::kEps:
      return WriteVector(document, path, options, true, error);
    case OutputFormat::kPng: {
      cairo_surface_t* surface = RasterSurface(document, options, options.dpi / 72.0);
      const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
      cairo_surface_destroy(surface);
      if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = path + ": " + cairo_status_to_string(status);
        return false;
      }
      return true;
    }
    case OutputFormat::kSvg: {
      const std::string svg = SvgDocument(document, options);
      FILE* f = std::fopen(path.c_str(), "wb");
      if (!f) {
        if (error) *error = path + ": cannot be written";
        return false;
      }
      const bool ok = std::fwrite(svg.data(), 1, svg.size(), f) == svg.size();
      if (std::fclose(f) != 0 || !ok) {
        if (error) *error = path + ": cannot be written";
        return false;
      }
      return true;
    }
    case OutputFormat::kUnknown:
      break;
  }
  if (error) *error = path + ": unknown output format (use .pdf, .svg, .eps or .png)";
  return false;
}

GreyRaster RenderGrey(const IDocument* document, const RenderOptions& options, PMReal pixels_per_point) {
  GreyRaster out;
  if (!document || !(pixels_per_point > 0)) return out;
  cairo_surface_t* surface = RasterSurface(document, options, pixels_per_point);
  out.width = cairo_image_surface_get_width(surface);
  out.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  out.pixels.resize(size_t(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < out.width; ++x) {
      const uint32_t px = row[x];
      // Only grey is drawn, so the channels agree; take their mean all the same.
      out.pixels[size_t(y) * out.width + x] = uint8_t((((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF)) / 3);
    }
  }
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace pm
