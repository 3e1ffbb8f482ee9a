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

// A face of a loaded list: its names are views of the text the list keeps.
struct FontRecordView {
  std::string_view postscript_name, full_name, family[2], style[2], file;
  int32_t face_index = 0, weight = kFontWeightRegular, slant = kFontSlantRoman;
};

// The list as the font manager reads it: the faces' fields are views of the cache file's text, as
// read, or of the scanned list's strings, so that loading a list copies none of them. Neither
// copied nor moved (the views point into it).
struct LoadedFontList {
  LoadedFontList() = default;
  LoadedFontList(const LoadedFontList&) = delete;
  LoadedFontList& operator=(const LoadedFontList&) = delete;

  std::vector<FontRecordView> faces;  // in fontconfig's order
  std::string_view default_font;
  // What the views point into.
  std::unique_ptr<char[]> text;
  FontList scanned;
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
