#include <cairo-ft.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "host/os/file_replace.h"
#include "host/render/eps_file.h"
#include "host/render/paint_walk.h"
#include "host/render/png_file.h"
#include "host/render/render_module.h"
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

// One cairo font face per host face and use. For EPS every face is a FreeType face, which cairo's
// PostScript surface embeds as a font (TrueType as Type 42, CFF-based OpenType such as OCR B as a
// Type 1 font of the same outlines). Rasters take TrueType faces as they are, opened from the same
// file so that glyph indices agree, and CFF-based faces as user fonts of the host's own outlines.
// The faces live as long as the process.
cairo_font_face_t* CairoFace(const IPMFont* font, bool for_eps = false) {
  static FT_Library library = nullptr;
  static std::map<std::pair<const IPMFont*, bool>, cairo_font_face_t*> faces;
  auto it = faces.find({font, for_eps});
  if (it != faces.end()) return it->second;
  if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
  FT_Face ft = nullptr;
  cairo_font_face_t* face = nullptr;
  if (FT_New_Face(library, font->GetFilePath().c_str(), font->GetFaceIndex(), &ft) == 0) {
    const char* format = FT_Get_Font_Format(ft);
    if (for_eps || (format && std::string(format) == "TrueType")) {
      face = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    } else {
      FT_Done_Face(ft);
      face = cairo_user_font_face_create();
      cairo_font_face_set_user_data(face, &kFontKey, const_cast<IPMFont*>(font), nullptr);
      cairo_user_font_face_set_init_func(face, InitUserFont);
      cairo_user_font_face_set_render_glyph_func(face, RenderUserGlyph);
    }
  }
  faces[{font, for_eps}] = face;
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

// Rasters: every item drawn as it is, straight-edged shapes without anti-aliasing.
struct Painter {
  const IDocument* doc;
  cairo_t* cr;
  cairo_matrix_t device;  // pasteboard -> device

  void Item(UID uid, const PMMatrix& parent_to_pasteboard) {
    PaintItem(GetDataBase(doc), uid, parent_to_pasteboard, *this);
  }

  void Spline(const ObjectData& d, const PMMatrix& m) {
    SetMatrix(cr, device, m);
    const std::vector<Contour> contours = d.shape.Contours();
    AddPath(cr, contours);
    // Straight-edged shapes are set without anti-aliasing: neighbouring bars and modules then meet
    // without light seams between them, which readers would take for spaces. Curves keep their
    // smooth edges.
    const bool crisp = !HasCurves(contours);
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
    for (size_t k = from; k < to; ++k)
      glyphs.push_back(cairo_glyph_t{line.glyphs[k].glyph, line.glyphs[k].origin.x, line.glyphs[k].origin.y});
    cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
  }
};

// EPS: the shared walk's operations on cairo's PostScript surface. cairo writes a grey source as
// grey (setgray), so black stays in the black ink.
struct CairoSink : PaintSink {
  cairo_t* cr;
  cairo_matrix_t device;  // pasteboard -> device
  std::vector<const IPMFont*> fonts;  // in the order of first use, which is the order cairo numbers them in

  void Grey(PMReal grey) override { cairo_set_source_rgb(cr, grey, grey, grey); }

  void Rectangles(const std::vector<PMRect>& rects) override {
    SetMatrix(cr, device, PMMatrix());
    cairo_new_path(cr);
    // Corners as points, not cairo_rectangle's corner and size: cairo rounds each point to its grid
    // once, where a size would be rounded apart from the corner it is added to, and rectangles that
    // share an edge would then miss each other by a grid step.
    for (const PMRect& r : rects) {
      cairo_move_to(cr, r.left, r.top);
      cairo_line_to(cr, r.right, r.top);
      cairo_line_to(cr, r.right, r.bottom);
      cairo_line_to(cr, r.left, r.bottom);
      cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }

  void Fill(const std::vector<Contour>& contours, const PMMatrix& m, FillRule rule) override {
    SetMatrix(cr, device, m);
    AddPath(cr, contours);
    cairo_set_fill_rule(cr, rule == FillRule::kEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }

  void Stroke(const std::vector<Contour>& contours, const PMMatrix& m, PMReal weight) override {
    SetMatrix(cr, device, m);
    AddPath(cr, contours);
    cairo_set_line_width(cr, weight);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
  }

  void Glyphs(const GlyphRun& run) override {
    cairo_font_face_t* face = CairoFace(run.font, true);
    if (!face) return;
    if (run.glyphs.empty()) return;
    if (std::find(fonts.begin(), fonts.end(), run.font) == fonts.end()) fonts.push_back(run.font);
    SetMatrix(cr, device, run.to_pasteboard);
    cairo_set_font_face(cr, face);
    cairo_matrix_t fm;
    cairo_matrix_init(&fm, run.size * run.x_scale, 0, 0, run.size, 0, 0);
    cairo_set_font_matrix(cr, &fm);
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
    for (const RunGlyph& g : run.glyphs) {
      const std::string ch = CodePointToUTF8(g.code_point);
      glyphs.push_back(cairo_glyph_t{g.glyph, g.origin.x, g.origin.y});
      clusters.push_back(cairo_text_cluster_t{int(ch.size()), 1});
      utf8 += ch;
    }
    cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), glyphs.data(), int(glyphs.size()), clusters.data(),
                           int(clusters.size()), cairo_text_cluster_flags_t(0));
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

void InitDevice(cairo_matrix_t* device, const PMRect& area, PMReal scale) {
  cairo_matrix_init(device, scale, 0, 0, scale, -area.left * scale, -area.top * scale);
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

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// cairo's PostScript, then its boxes and font names made fit for placing (eps_file.h).
bool WriteEps(const IDocument* doc, const std::string& path, const RenderOptions& options, std::string* error) {
  const PMRect area = RenderArea(doc, options);
  std::string eps;
  cairo_surface_t* surface = cairo_ps_surface_create_for_stream(AppendToString, &eps, area.Width(), area.Height());
  cairo_ps_surface_set_eps(surface, 1);
  cairo_t* cr = cairo_create(surface);
  SetUpContext(cr, true);
  CairoSink sink;
  sink.cr = cr;
  InitDevice(&sink.device, area, 1.0);
  // cairo turns the page over about its height rounded up to whole points: the page's top edge is
  // moved down by what the rounding added, so that the page fills the box from its origin.
  sink.device.y0 += std::ceil(area.Height()) - area.Height();
  RenderOptions one = options;
  if (one.item.IsNull() && one.page < 0) one.page = 0;
  WalkPaint(doc, one, &sink);
  cairo_show_page(cr);
  if (!Finish(cr, surface, path, error)) return false;
  std::vector<std::string> names;
  for (const IPMFont* font : sink.fonts) names.push_back(font->GetFontName());
  const std::string placeable = PlaceableEps(eps, area.Width(), area.Height(), names);
  return ReplaceFileContents(path, placeable, error);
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
  Painter p{doc, cr, {}};
  InitDevice(&p.device, area, pixels_per_point);
  const UIDList roots = RenderRoots(doc, options);
  for (UID uid : roots.UIDs()) p.Item(uid, InnerToPasteboardMatrix(ParentOf(UIDRef(GetDataBase(doc), uid))));
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace

bool WriteEpsFile(const IDocument* document, const std::string& path, const RenderOptions& options,
                  std::string* error) {
  return WriteEps(document, path, options, error);
}

// Grey (one bit a pixel where every pixel is black or white) with its resolution: see png_file.h.
bool WritePngFile(const IDocument* document, const std::string& path, const RenderOptions& options,
                  std::string* error) {
  const PMRect area = RenderArea(document, options);
  const double w = std::ceil(area.Width() * options.dpi / 72.0 - 1e-9), h = std::ceil(area.Height() * options.dpi / 72.0 - 1e-9);
  if (w > kMaxRasterSide || h > kMaxRasterSide) {
    if (error)
      *error = path + ": the page is " + std::to_string(int64_t(w)) + " x " + std::to_string(int64_t(h)) +
               " pixels at that resolution; at most " + std::to_string(kMaxRasterSide) + " a side are drawn";
    return false;
  }
  const std::string png = GreyPng(RasterGrey(document, options, options.dpi / 72.0), options.dpi);
  return ReplaceFileContents(path, png, error);
}

GreyRaster RasterGrey(const IDocument* document, const RenderOptions& options, PMReal pixels_per_point) {
  GreyRaster out;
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
