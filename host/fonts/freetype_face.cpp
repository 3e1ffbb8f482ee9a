// libpmfreetype.so: faces opened by FreeType, for the files the host's own reader leaves alone and
// for every glyph outline. One FreeType library serves the process; it is started by the first
// face and stays until the process ends.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include "host/fonts/font_face.h"

namespace {

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library ft = nullptr;
    return FT_Init_FreeType(&ft) == 0 ? ft : nullptr;
  }();
  return library;
}

struct OutlineSink {
  double unit;
  std::vector<pm::Contour> contours;
  PMPoint Map(const FT_Vector* v) const { return {v->x * unit, -v->y * unit}; }  // y downwards
  void Close() {
    if (contours.empty()) return;
    PMPathPointList& pts = contours.back().points;
    // FreeType emits the closing segment; fold its end point into the start point.
    if (pts.size() > 1 && pts.back().anchor == pts.front().anchor) {
      pts.front().left = pts.back().left;
      pts.pop_back();
    }
    if (pts.size() < 2) contours.pop_back();
  }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  s->Close();
  s->contours.push_back(pm::Contour{{PMPathPoint(s->Map(to))}, true});
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  if (!s->contours.empty()) s->contours.back().points.push_back(PMPathPoint(s->Map(to)));
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  if (s->contours.empty()) return 0;
  PMPathPointList& pts = s->contours.back().points;
  pts.back().right = s->Map(c1);
  const PMPoint p = s->Map(to);
  pts.push_back(PMPathPoint(p, s->Map(c2), p));
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* s = static_cast<OutlineSink*>(user);
  if (s->contours.empty()) return 0;
  // A quadratic segment is the cubic whose handles lie 2/3 of the way to the control point.
  const PMPoint p0 = s->contours.back().points.back().anchor, q = s->Map(control), p1 = s->Map(to);
  PMPathPointList& pts = s->contours.back().points;
  pts.back().right = PMPoint(p0.x + 2.0 / 3 * (q.x - p0.x), p0.y + 2.0 / 3 * (q.y - p0.y));
  pts.push_back(PMPathPoint(p1, PMPoint(p1.x + 2.0 / 3 * (q.x - p1.x), p1.y + 2.0 / 3 * (q.y - p1.y)), p1));
  return 0;
}

class FreeTypeFace : public pm::FontFace {
 public:
  explicit FreeTypeFace(FT_Face face) : face_(face) {}
  ~FreeTypeFace() override { FT_Done_Face(face_); }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  int32_t UnitsPerEm() const override { return face_->units_per_EM; }
  int32_t Ascender() const override { return face_->ascender; }
  int32_t Descender() const override { return face_->descender; }
  uint32_t GlyphIndex(char32_t cp) const override { return FT_Get_Char_Index(face_, cp); }
  int32_t GlyphAdvance(uint32_t glyph) const override {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return int32_t(advance);
  }
  std::vector<pm::Contour> GlyphOutline(uint32_t glyph, double unit) const override {
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
      return {};
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    OutlineSink sink{unit, {}};
    if (FT_Outline_Decompose(&face_->glyph->outline, &funcs, &sink) != 0) return {};
    sink.Close();
    return std::move(sink.contours);
  }

 private:
  FT_Face face_;
};

std::unique_ptr<pm::FontFace> Open(const std::string& file, int32_t face_index) {
  FT_Library ft = Library();
  FT_Face face = nullptr;
  if (!ft || FT_New_Face(ft, file.c_str(), face_index, &face) != 0) return nullptr;
  if (!face->units_per_EM) {
    FT_Done_Face(face);
    return nullptr;
  }
  return std::make_unique<FreeTypeFace>(face);
}

const pm::FreeTypeApi kApi = {Open};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* PmFreeTypeApi() { return &kApi; }
