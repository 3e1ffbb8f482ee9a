#include <algorithm>
#include <boost/make_shared.hpp>
#include <deque>
#include <map>
#include <tuple>
#include <unordered_map>

#include "host/fonts/font_face.h"
#include "host/fonts/font_list.h"
#include "host/plugin/host_module.h"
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

// Faces are opened on first use and kept until the manager goes away.
struct IFontMgr::Library {
  std::map<const IPMFont*, std::unique_ptr<pm::FontFace>> faces;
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
  const pm::FontFace* Face(const IPMFont* font) {
    if (!font) return nullptr;
    auto it = faces.find(font);
    if (it != faces.end()) return it->second.get();
    std::unique_ptr<pm::FontFace> face = pm::OpenSfntFace(font->GetFilePath(), font->GetFaceIndex());
    if (!face) face = pm::OpenFreeTypeFace(font->GetFilePath(), font->GetFaceIndex());
    return faces.emplace(font, std::move(face)).first->second.get();
  }
};

namespace {

class FaceInstance : public IFontInstance {
 public:
  FaceInstance(const IPMFont* font, const pm::FontFace* face, PMReal size)
      : font_(font), face_(face), size_(size), unit_(size / face->UnitsPerEm()) {}
  const IPMFont* GetFont() const override { return font_; }
  PMReal GetSize() const override { return size_; }
  PMReal GetAscent() const override { return face_->Ascender() * unit_; }
  PMReal GetDescent() const override { return -face_->Descender() * unit_; }
  PMReal GetAdvanceWidth(const WideString& text) const override {
    PMReal w = 0;
    for (char32_t cp : pm::CodePoints(text.Units())) w += GetGlyphAdvance(GetGlyphIndex(cp));
    return w;
  }
  uint32_t GetGlyphIndex(char32_t cp) const override { return face_->GlyphIndex(cp); }
  PMReal GetGlyphAdvance(uint32_t glyph) const override { return PMReal(face_->GlyphAdvance(glyph)) * unit_; }
  std::vector<pm::Contour> GetGlyphOutline(uint32_t glyph) const override {
    return face_->GlyphOutline(glyph, unit_);
  }

 private:
  const IPMFont* font_;
  const pm::FontFace* face_;
  PMReal size_;
  PMReal unit_;  // points per font unit
};

}  // namespace

IFontMgr::IFontMgr() : library_(std::make_unique<Library>()) {
  pm::FontList list = pm::LoadFontList();
  // Every container at its final size from the start: a command builds the manager once, and
  // growing them step by step (copies, rehashes) cost more than filling them.
  const size_t n = list.faces.size();
  std::vector<std::unique_ptr<IPMFont>> found;
  found.reserve(n);
  fonts_.reserve(n);
  by_postscript_name_.reserve(n);
  by_full_name_.reserve(n);
  by_family_name_.reserve(n);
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
  const pm::FontFace* face = library_->Face(font);
  if (!face) return {};
  if (library_->instances.size() >= Library::kKeptInstances) library_->instances.clear();
  return library_->instances.emplace(key, boost::make_shared<FaceInstance>(font, face, size)).first->second;
}

// Kept until the process ends and never taken down: its few thousand blocks (every face's names,
// the lookups) would otherwise be freed one by one on the way out of every command.
IFontMgr* GetFontMgr() {
  static IFontMgr* const manager = new IFontMgr;
  return manager;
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

namespace pm {

std::unique_ptr<FontFace> OpenFreeTypeFace(const std::string& file, int32_t face_index) {
  std::string error;
  const auto* api = static_cast<const FreeTypeApi*>(LoadHostModule("libpmfreetype.so", "PmFreeTypeApi", &error));
  return api ? api->open(file, face_index) : nullptr;
}

}  // namespace pm
