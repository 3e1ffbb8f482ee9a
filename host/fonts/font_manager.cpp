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
bool IsRegularStyleName(std::string_view s) {
  return s == "Regular" || s == "Book" || s == "Roman" || s == "Normal" || s == "Medium" || s == "Standard";
}

using Record = pm::FontRecordView;
constexpr size_t kNone = size_t(-1);

// Faces are listed by family name, then weight, slant, style name and PostScript name.
auto FontOrder(const Record& f) { return std::tie(f.family[0], f.weight, f.slant, f.style[0], f.postscript_name); }

// Whether record i is the one face of its PostScript name (the same file may be installed under two
// paths): of the records of that name, the first by file path, then by place in the list.
bool IsKept(const pm::LoadedFontList& list, size_t i) {
  const Record r = list.Face(i);
  for (size_t j = 0; j < list.Size(); ++j) {
    if (j == i || list.PostScriptName(j) != r.postscript_name) continue;
    const std::string_view file = list.Face(j).file;
    if (file < r.file || (file == r.file && j < i)) return false;
  }
  return true;
}

// The face first in font order of those `match` accepts (kNone when none): the answer the list of
// all faces gives, found without making that list.
template <class Match>
size_t FirstInFontOrder(const pm::LoadedFontList& list, Match match) {
  size_t best = kNone;
  Record first;
  for (size_t i = 0; i < list.Size(); ++i) {
    const Record r = list.Face(i);
    if (match(r) && (best == kNone || FontOrder(r) < FontOrder(first)) && IsKept(list, i)) {
      best = i;
      first = r;
    }
  }
  return best;
}

}  // namespace

namespace {
// Bumped by every change of the alias table, so that names looked up before are looked up again.
uint64_t gAliasGeneration = 0;
}  // namespace

// Faces are opened on first use and kept until the manager goes away.
struct IFontMgr::Library {
  pm::LoadedFontList list;
  std::vector<std::unique_ptr<IPMFont>> made;  // by record, on first use
  // The families and their faces, made when they are first enumerated.
  bool families_made = false;
  std::vector<std::unique_ptr<IFontFamily>> families;
  bool default_found = false;
  const IPMFont* default_font = nullptr;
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
  pm::LoadFontList(&library_->list);
  library_->made.resize(library_->list.Size());
}

IFontMgr::~IFontMgr() = default;

const IPMFont* IFontMgr::Face(size_t record) const {
  if (record == kNone) return nullptr;
  std::unique_ptr<IPMFont>& made = library_->made[record];
  if (!made) {
    const Record r = library_->list.Face(record);
    made = std::make_unique<IPMFont>();
    made->postscript_name_ = r.postscript_name;
    made->full_name_ = r.full_name;
    for (int form = 0; form < 2; ++form) {
      made->family_[form] = r.family[form];
      made->style_[form] = r.style[form];
    }
    made->file_ = r.file;
    made->face_index_ = r.face_index;
    made->weight_ = r.weight;
    made->slant_ = r.slant;
  }
  return made.get();
}

void IFontMgr::MakeFamilies() const {
  Library& lib = *library_;
  if (lib.families_made) return;
  lib.families_made = true;
  std::vector<Record> records(lib.list.Size());
  for (size_t i = 0; i < records.size(); ++i) records[i] = lib.list.Face(i);
  // One face per PostScript name (see IsKept), then all in font order.
  std::vector<size_t> order(records.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::tie(records[a].postscript_name, records[a].file, a) <
           std::tie(records[b].postscript_name, records[b].file, b);
  });
  std::vector<size_t> kept;
  kept.reserve(order.size());
  for (size_t i : order)
    if (kept.empty() || records[kept.back()].postscript_name != records[i].postscript_name) kept.push_back(i);
  std::sort(kept.begin(), kept.end(),
            [&](size_t a, size_t b) { return FontOrder(records[a]) < FontOrder(records[b]); });
  for (size_t i : kept) {
    const IPMFont* f = Face(i);
    if (lib.families.empty() || lib.families.back()->name_[0] != f->family_[0]) {
      lib.families.push_back(std::make_unique<IFontFamily>());
      lib.families.back()->name_[0] = f->family_[0];
      lib.families.back()->name_[1] = f->family_[1];
    }
    lib.families.back()->faces_.push_back(f);
  }
}

int32_t IFontMgr::GetNumFamilies() const {
  MakeFamilies();
  return int32_t(library_->families.size());
}

const IFontFamily* IFontMgr::GetFontFamily(int32_t i) const {
  MakeFamilies();
  return library_->families.at(size_t(i)).get();
}

const IPMFont* IFontMgr::QueryFontNoAlias(std::string_view name) const {
  if (name.empty()) return nullptr;
  const pm::LoadedFontList& list = library_->list;
  // The face of the PostScript name, else the first face of the full name.
  for (size_t i = 0; i < list.Size(); ++i)
    if (list.PostScriptName(i) == name && IsKept(list, i)) return Face(i);
  if (const size_t i = FirstInFontOrder(list, [&](const Record& r) { return r.full_name == name; }); i != kNone)
    return Face(i);
  // The first family (families in name order) with the name in either form: a family's second
  // form is that of its first face.
  std::string_view family;
  bool found = false;
  for (size_t i = 0; i < list.Size(); ++i) {
    const Record r = list.Face(i);
    if (r.family[0] != name && r.family[1] != name) continue;
    if (found && !(r.family[0] < family)) continue;
    const std::string_view candidate = r.family[0];
    const size_t first = FirstInFontOrder(list, [&](const Record& f) { return f.family[0] == candidate; });
    if (first != kNone && (candidate == name || list.Face(first).family[1] == name)) {
      family = candidate;
      found = true;
    }
  }
  if (!found) return nullptr;
  std::vector<std::pair<size_t, Record>> faces;
  for (size_t i = 0; i < list.Size(); ++i)
    if (const Record r = list.Face(i); r.family[0] == family && IsKept(list, i)) faces.emplace_back(i, r);
  std::sort(faces.begin(), faces.end(),
            [](const auto& a, const auto& b) { return FontOrder(a.second) < FontOrder(b.second); });
  // The family's regular face: an upright face with a regular style name, else the upright face
  // nearest to regular weight, else the first face.
  for (const auto& [i, r] : faces)
    if (r.slant == pm::kFontSlantRoman && IsRegularStyleName(r.style[0])) return Face(i);
  const std::pair<size_t, Record>* best = nullptr;
  for (const auto& f : faces)
    if (f.second.slant == pm::kFontSlantRoman &&
        (!best || std::abs(f.second.weight - pm::kFontWeightRegular) <
                      std::abs(best->second.weight - pm::kFontWeightRegular)))
      best = &f;
  return Face(best ? best->first : faces.front().first);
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
    found = Face(FirstInFontOrder(library_->list, [&](const Record& r) {
      return (r.family[0] == family || r.family[1] == family) && r.style[form] == style;
    }));
  library_->by_face.emplace(key, found);
  return found;
}

const IPMFont* IFontMgr::GetDefaultFont() const {
  // Fontconfig's Japanese sans-serif (see DefaultFont), else the first face.
  Library& lib = *library_;
  if (!lib.default_found) {
    lib.default_font = QueryFontNoAlias(lib.list.Text(lib.list.default_font));
    if (!lib.default_font) lib.default_font = Face(FirstInFontOrder(lib.list, [](const Record&) { return true; }));
    lib.default_found = true;
  }
  return lib.default_font;
}

const std::string& IFontMgr::GetDefaultFontName() const {
  static const std::string none;
  const IPMFont* font = GetDefaultFont();
  return font ? font->GetFontName() : none;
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
