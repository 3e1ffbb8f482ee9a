#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "host/os/file_replace.h"
#include "host/render/render_module.h"
#include "host/sdk/widgets.h"

namespace pm {

namespace {

class CairoPort : public IGraphicsPort, public IViewPort {
 public:
  explicit CairoPort(cairo_t* cr) : cr_(cr) {}
  IGraphicsPort* GetGraphicsPort() override { return this; }

  void gsave() override {
    cairo_save(cr_);
    fonts_.push_back(font_);
  }
  void grestore() override {
    cairo_restore(cr_);
    if (!fonts_.empty()) {
      font_ = fonts_.back();
      fonts_.pop_back();
    }
  }
  void setgray(PMReal g) override {
    g = std::clamp(g, 0.0, 1.0);
    cairo_set_source_rgb(cr_, g, g, g);
  }
  void setlinewidth(PMReal w) override { cairo_set_line_width(cr_, w); }
  void concat(const PMMatrix& m) override {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_transform(cr_, &c);
  }
  void rectfill(const PMRect& r) override {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
    cairo_fill(cr_);
  }
  void rectstroke(const PMRect& r) override {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
    cairo_stroke(cr_);
  }
  void newpath() override { cairo_new_path(cr_); }
  void moveto(PMReal x, PMReal y) override { cairo_move_to(cr_, x, y); }
  void lineto(PMReal x, PMReal y) override { cairo_line_to(cr_, x, y); }
  void curveto(PMReal x1, PMReal y1, PMReal x2, PMReal y2, PMReal x3, PMReal y3) override {
    cairo_curve_to(cr_, x1, y1, x2, y2, x3, y3);
  }
  void closepath() override { cairo_close_path(cr_); }
  void fill() override {
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
  }
  void eofill() override {
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr_);
  }
  void selectfont(const IPMFont* font, PMReal size) override {
    font_ = (font && size > 0) ? GetFontMgr()->QueryFontInstance(font, size) : IFontInstancePtr();
  }
  void show(PMReal x, PMReal y, const WideString& text) override {
    if (!font_) return;
    // The host's own outlines, so that a preview's text lands on the same pixels as a page's.
    PMReal pen = x;
    for (char32_t cp : CodePoints(text.Units())) {
      const uint32_t glyph = font_->GetGlyphIndex(cp);
      cairo_save(cr_);
      cairo_translate(cr_, pen, y);
      cairo_new_path(cr_);
      for (const Contour& c : font_->GetGlyphOutline(glyph)) {
        if (c.points.empty()) continue;
        cairo_move_to(cr_, c.points[0].anchor.x, c.points[0].anchor.y);
        for (size_t i = 0; i < c.points.size(); ++i) {
          const PMPathPoint& a = c.points[i];
          const PMPathPoint& b = c.points[(i + 1) % c.points.size()];
          cairo_curve_to(cr_, a.right.x, a.right.y, b.left.x, b.left.y, b.anchor.x, b.anchor.y);
        }
        cairo_close_path(cr_);
      }
      cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr_);
      cairo_restore(cr_);
      pen += font_->GetGlyphAdvance(glyph);
    }
  }

 private:
  cairo_t* cr_;
  IFontInstancePtr font_;
  std::vector<IFontInstancePtr> fonts_;
};

// Draws the view into `cr`, whose user space is `pixels_per_point` per point with the view's frame
// at the origin, on white.
void DrawViewInto(cairo_t* cr, CControlView* view, PMReal pixels_per_point) {
  const PMRect box = view->GetBBox();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, pixels_per_point, pixels_per_point);
  cairo_translate(cr, -box.left, -box.top);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  CairoPort port(cr);
  view->Draw(&port, nullptr);
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  if (text.size() < s.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - s.size() + i])) != s[i]) return false;
  return true;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool WriteWidgetImageFile(CControlView* view, const std::string& path, PMReal dpi, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (!view) return fail("no view to draw");
  if (!(dpi > 0)) return fail("resolution must be above 0");
  const PMRect box = view->GetBBox();
  cairo_surface_t* surface = nullptr;
  std::string bytes;  // the image file
  const bool png = EndsWithNoCase(path, ".png");
  const PMReal scale = png ? dpi / 72.0 : 1.0;
  if (png) {
    const double wide = std::ceil(box.Width() * scale - 1e-9), high = std::ceil(box.Height() * scale - 1e-9);
    if (wide > kMaxRasterSide || high > kMaxRasterSide)
      return fail("the image would be " + std::to_string(int64_t(wide)) + " x " + std::to_string(int64_t(high)) +
                  " pixels; at most " + std::to_string(kMaxRasterSide) + " a side are drawn");
    const int w = std::max(1, int(wide));
    const int h = std::max(1, int(high));
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  } else if (EndsWithNoCase(path, ".svg")) {
    surface = cairo_svg_surface_create_for_stream(AppendBytes, &bytes, std::max(1.0, box.Width()),
                                                  std::max(1.0, box.Height()));
  } else {
    return fail("unknown image format (use .png or .svg)");
  }
  cairo_t* cr = cairo_create(surface);
  DrawViewInto(cr, view, scale);
  cairo_destroy(cr);
  cairo_status_t status = png ? cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes) : CAIRO_STATUS_SUCCESS;
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(status));
  // Into a new file renamed over the old one once whole (file_replace.h).
  return ReplaceFileContents(path, bytes, error);
}

GreyRaster RasterWidget(CControlView* view, PMReal pixels_per_point, bool antialias) {
  GreyRaster out;
  if (!view || !(pixels_per_point > 0)) return out;
  const PMRect box = view->GetBBox();
  const int w = std::max(1, int(std::ceil(box.Width() * pixels_per_point - 1e-9)));
  const int h = std::max(1, int(std::ceil(box.Height() * pixels_per_point - 1e-9)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  if (!antialias) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  DrawViewInto(cr, view, pixels_per_point);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  out.width = w;
  out.height = h;
  out.pixels.resize(size_t(w) * h);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) out.pixels[size_t(y) * w + x] = uint8_t((row[x] >> 8) & 0xFF);
  }
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace pm
