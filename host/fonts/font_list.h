// The faces the host knows, as the fontconfig scan finds them and the font-list cache keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Weights and slants are on fontconfig's scale.
constexpr int32_t kFontWeightRegular = 80;
constexpr int32_t kFontSlantRoman = 0;

struct FontRecord {
  std::string postscript_name, full_name, family[2], style[2], file;
  int32_t face_index = 0, weight = kFontWeightRegular, slant = kFontSlantRoman;
};

struct FontList {
  std::vector<FontRecord> faces;  // plain scalable faces, in fontconfig's order
  std::string default_font;       // PostScript name of fontconfig's Japanese sans-serif match
  // Every file and folder whose change can change the list: the configuration files and folders
  // fontconfig read or would read, and the font folders (missing ones included).
  std::vector<std::string> inputs;
};

// A face of a loaded list, its names as views of the text the list keeps.
struct FontRecordView {
  std::string_view postscript_name, full_name, family[2], style[2], file;
  int32_t face_index = 0, weight = kFontWeightRegular, slant = kFontSlantRoman;
};

// Where a text is in a loaded list's text.
struct FontTextPlace {
  uint32_t at = 0, size = 0;
};

// A face of a loaded list: where its names are.
struct FontRecordPlace {
  FontTextPlace names[7];  // PostScript name, full name, families, styles, file
  int32_t face_index = 0, weight = kFontWeightRegular, slant = kFontSlantRoman;
};

// The list as the font manager reads it: one text (the cache file as read, or the scanned list
// written out as the cache writes it) and where each face's names are in it, so that loading a
// list copies no name and keeps a small record per face. Neither copied nor moved.
struct LoadedFontList {
  LoadedFontList() = default;
  LoadedFontList(const LoadedFontList&) = delete;
  LoadedFontList& operator=(const LoadedFontList&) = delete;

  size_t Size() const { return faces.size(); }  // faces in fontconfig's order
  FontRecordView Face(size_t i) const {
    const FontRecordPlace& f = faces[i];
    FontRecordView v;
    v.postscript_name = Text(f.names[0]);
    v.full_name = Text(f.names[1]);
    v.family[0] = Text(f.names[2]);
    v.family[1] = Text(f.names[3]);
    v.style[0] = Text(f.names[4]);
    v.style[1] = Text(f.names[5]);
    v.file = Text(f.names[6]);
    v.face_index = f.face_index;
    v.weight = f.weight;
    v.slant = f.slant;
    return v;
  }
  std::string_view PostScriptName(size_t i) const { return Text(faces[i].names[0]); }
  std::string_view Text(FontTextPlace p) const { return std::string_view(text.get() + p.at, p.size); }

  std::unique_ptr<char[]> text;
  std::vector<FontRecordPlace> faces;
  FontTextPlace default_font;
};

// The fontconfig scan, in libpmfontscan.so: the entry "PmFontScanApi" returns this table.
struct FontScanApi {
  bool (*scan)(FontList* out, std::string* error);
};

// The list from the cache when it is there and every input is unchanged, else from a scan, after
// which the cache is rewritten. Faces opened by FreeType later come from these records alone.
FontList LoadFontList();
void LoadFontList(LoadedFontList* out);  // the same, into an empty `out`

// Separate steps, for the cache's own checks. The cache file is `path`.
bool ReadFontCache(const std::string& path, FontList* out);
bool WriteFontCache(const std::string& path, const FontList& list, int64_t scan_started_ns);
std::string FontCachePath();  // "" when there is no cache folder (no XDG_CACHE_HOME nor HOME)

}  // namespace pm
