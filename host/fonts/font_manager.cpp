#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <boost/make_shared.hpp>
#include <deque>
#include <map>
#include <tuple>
#include <unordered_map>

#include "host/fonts/font_list.h"
#include "host/sdk/fonts.h"

namespace {

// Style names that fontconfig and font vendors use for the upright face of normal weight.
bool IsRegularStyleName(const std::string& s) {
  return s == "Regular" || s == "Book" || s == "Roman" || s == "Normal" || s == "Medium" || s == "Standard";
}

}  // namespace

namespace {
// Bumped by every change of the alias table, so that names looked up before are looked up again.
uint64_t gAliasGeneration = 0;
}  // namespace

// FreeType starts, and faces are opened, on first use; they are kept until the manager goes away.
struct IFontMgr::Library {
  FT_Library ft = nullptr;
  std::map<const IPMFont*, FT_Face> faces;
  // Answers given before: text frames ask for the same few fonts by name, by family and style and
  // at the same sizes thousands of times in a placement, and each search runs over every face
  // installed. The name answers hold for one generation of the alias table.
  uint64_t names_generation = 0;
  std::unordered_map<std::string, const IPMFont*> by_name;
  std::map<std::pair<std::string, std::string>, const IPMFont*> by_face;
  // Instances are immutable: one per face and size serves every caller. Kept to a small number of
  // sizes, since a preview may set text in ever other sizes.
  static constexpr size_t kKeptInstances = 256;
  std::map<std::pair<const IPMFont*, PMReal>, IFontInstancePtr> instances;
  void ForgetStaleNames() {
    if (names_generation == gAliasGeneration) return;
    by_name.clear();
    names_generation = gAliasGeneration;
  }
  FT_Face Face(const IPMFont* font) {
    if (!font) return nullptr;
    if (!ft && FT_Init_FreeType(&ft) != 0) ft = nullptr;
    if (!ft) return nullptr;
    auto it = faces.find(font);
    if (it != faces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(ft, font->GetFilePath().c_str(), font->GetFaceIndex(), &face) != 0 || !face->units_per_EM) {
      if (face) FT_Done_Face(face);
      face = nullptr;
    }
    faces[font] = face;
    return face;
  }
  ~Library() {
    for (auto& [font, face] : faces)
      if (face) FT_Done_Face(face);
    if (ft) FT_Done_FreeType(ft);
  }
};

namespace {

class FreeTypeInstance : public IFontInstance {
 public:
  FreeTypeInstance(const IPMFont* font, FT_Face face, PMReal size)
      : font_(font), face_(face), size_(size), unit_(size / face->units_per_EM) {}
  const IPMFont* GetFont() const override { return font_; }
  PMReal GetSize() const override { return size_; }
  PMReal GetAscent() const override { return face_->ascender * unit_; }
  PMReal GetDescent() const override { return -face_->descender * unit_; }
  PMReal GetAdvanceWidth(const WideString& text) const override {
    PMReal w = 0;
    for (char32_t cp : pm::CodePoints(text.Units())) w += GetGlyphAdvance(GetGlyphIndex(cp));
    return w;
  }
  uint32_t GetGlyphIndex(char32_t cp) const override { return FT_Get_Char_Index(face_, cp); }
  PMReal GetGlyphAdvance(uint32_t glyph) const override {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return PMReal(advance) * unit_;
  }
  std::vector<pm::Contour> GetGlyphOutline(uint32_t glyph) const override;

 private:
  const IPMFont* font_;
  FT_Face face_;
  PMReal size_;
  PMReal unit_;  // points per font unit
};

struct OutlineSink {
  PMReal unit;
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

std::vector<pm::Contour> FreeTypeInstance::GetGlyphOutline(uint32_t glyph) const {
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return {};
  FT_Outline_Funcs funcs{};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  OutlineSink sink{unit_, {}};
  if (FT_Outline_Decompose(&face_->glyph->outline, &funcs, &sink) != 0) return {};
  sink.Close();
  return std::move(sink.contours);
}

}  // namespace

IFontMgr::IFontMgr() : library_(std::make_unique<Library>()) {
  pm::FontList list = pm::LoadFontList();
  std::vector<std::unique_ptr<IPMFont>> found;
  for (pm::FontRecord& r : list.faces) {
    auto f = std::make_unique<IPMFont>();
    f->postscript_name_ = std::move(r.postscript_name);
    f->full_name_ = std::move(r.full_name);
    for (int form = 0; form < 2; ++form) {
      f->family_[form] = std::move(r.family[form]);
      f->style_[form] = std::move(r.style[form]);
    }
    f->file_ = std::move(r.file);
    f->face_index_ = r.face_index;
    f->weight_ = r.weight;
    f->slant_ = r.slant;
    found.push_back(std::move(f));
  }

  // One face per PostScript name (the same file may be installed under two paths).
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::tie(a->postscript_name_, a->file_) < std::tie(b->postscript_name_, b->file_);
  });
  for (auto& f : found)
    if (fonts_.empty() || fonts_.back()->postscript_name_ != f->postscript_name_) fonts_.push_back(std::move(f));
  std::sort(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
    return std::tie(a->family_[0], a->weight_, a->slant_, a->style_[0], a->postscript_name_) <
           std::tie(b->family_[0], b->weight_, b->slant_, b->style_[0], b->postscript_name_);
  });
  for (auto& f : fonts_) {
    if (families_.empty() || families_.back()->name_[0] != f->family_[0]) {
      families_.push_back(std::make_unique<IFontFamily>());
      families_.back()->name_[0] = f->family_[0];
      families_.back()->name_[1] = f->family_[1];
    }
    families_.back()->faces_.push_back(f.get());
  }

  for (const auto& f : fonts_) {
    by_postscript_name_.emplace(f->postscript_name_, f.get());
    by_full_name_.emplace(f->full_name_, f.get());
  }
  for (const auto& fam : families_)
    for (const std::string& n : fam->name_) by_family_name_.emplace(n, fam.get());

  // The default font: fontconfig's Japanese sans-serif (see DefaultFont), else the first face.
  default_font_ = QueryFontNoAlias(list.default_font);
  if (!default_font_ && !fonts_.empty()) default_font_ = fonts_.front().get();
}

IFontMgr::~IFontMgr() = default;

const IPMFont* IFontMgr::QueryFontNoAlias(const std::string& name) const {
  if (name.empty()) return nullptr;
  if (auto it = by_postscript_name_.find(name); it != by_postscript_name_.end()) return it->second;
  if (auto it = by_full_name_.find(name); it != by_full_name_.end()) return it->second;
  if (auto it = by_family_name_.find(name); it != by_family_name_.end()) {
    const IFontFamily* fam = it->second;
    // The family's regular face: an upright face with a regular style name, else the upright face
    // nearest to regular weight, else the first face.
    for (const IPMFont* f : fam->faces_)
      if (f->slant_ == pm::kFontSlantRoman && IsRegularStyleName(f->style_[0])) return f;
    const IPMFont* best = nullptr;
    for (const IPMFont* f : fam->faces_)
      if (f->slant_ == pm::kFontSlantRoman &&
          (!best || std::abs(f->weight_ - pm::kFontWeightRegular) < std::abs(best->weight_ - pm::kFontWeightRegular)))
        best = f;
    return best ? best : fam->faces_.front();
  }
  return nullptr;
}

const IPMFont* IFontMgr::QueryFont(const std::string& name) const {
  library_->ForgetStaleNames();
  const auto known = library_->by_name.find(name);
  if (known != library_->by_name.end()) return known->second;
  const IPMFont* found = QueryFontNoAlias(name);
  if (!found)
    for (const pm::FontAlias& a : pm::FontAliases())
      if (name == a.name) {
        found = QueryFontNoAlias(a.target);
        break;
      }
  library_->by_name.emplace(name, found);
  return found;
}

const IPMFont* IFontMgr::QueryFace(const std::string& family, const std::string& style) const {
  const auto key = std::make_pair(family, style);
  const auto known = library_->by_face.find(key);
  if (known != library_->by_face.end()) return known->second;
  const IPMFont* found = nullptr;
  // First form before second: "OCR B Inverted" also calls itself "Regular" in its second form.
  for (int form = 0; form < 2 && !found; ++form)
    for (const auto& f : fonts_)
      if ((f->family_[0] == family || f->family_[1] == family) && f->style_[form] == style) {
        found = f.get();
        break;
      }
  library_->by_face.emplace(key, found);
  return found;
}

const std::string& IFontMgr::GetDefaultFontName() const {
  static const std::string none;
  return default_font_ ? default_font_->GetFontName() : none;
}

IFontInstancePtr IFontMgr::QueryFontInstance(const IPMFont* font, PMReal size) const {
  if (!font || !(size > 0)) return {};
  const auto key = std::make_pair(font, size);
  const auto known = library_->instances.find(key);
  if (known != library_->instances.end()) return known->second;
  FT_Face face = library_->Face(font);
  if (!face) return {};
  if (library_->instances.size() >= Library::kKeptInstances) library_->instances.clear();
  return library_->instances.emplace(key, boost::make_shared<FreeTypeInstance>(font, face, size)).first->second;
}

IFontMgr* GetFontMgr() {
  static IFontMgr manager;
  return &manager;
}

namespace pm {

namespace {
std::vector<FontAlias>& AliasTable() {
  // OCR-B and MS Gothic of the Windows machines, set here in the Debian packages fonts-ocr-b and
  // fonts-ipafont-gothic.
  static std::vector<FontAlias> table = {
      {"OCRBBU", "OCR B"},
      {"MS-Gothic", "IPAGothic"},
  };
  return table;
}
std::deque<std::string>& AliasStrings() {
  static std::deque<std::string> strings;  // stable addresses for the table's pointers
  return strings;
}
}  // namespace

const std::vector<FontAlias>& FontAliases() { return AliasTable(); }

void SetFontAlias(const std::string& name, const std::string& target) {
  ++gAliasGeneration;
  auto& strings = AliasStrings();
  auto keep = [&](const std::string& s) {
    for (const std::string& k : strings)
      if (k == s) return k.c_str();
    strings.push_back(s);
    return strings.back().c_str();
  };
  const char* n = keep(name);
  const char* t = keep(target);
  for (FontAlias& a : AliasTable())
    if (name == a.name) {
      a.target = t;
      return;
    }
  AliasTable().push_back(FontAlias{n, t});
}

const IPMFont* ResolveFace(const std::string& family, const std::string& style) {
  IFontMgr* mgr = GetFontMgr();
  if (const IPMFont* f = mgr->QueryFace(family, style)) return f;
  if (const IPMFont* f = mgr->QueryFont(family)) return f;
  return mgr->GetDefaultFont();
}

}  // namespace pm
