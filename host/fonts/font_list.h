// The faces the host knows, as the fontconfig scan finds them and the font-list cache keeps them.
#pragma once

#include <cstdint>
#include <string>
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

// The fontconfig scan, in libpmfontscan.so: the entry "PmFontScanApi" returns this table.
struct FontScanApi {
  bool (*scan)(FontList* out, std::string* error);
};

// The list from the cache when it is there and every input is unchanged, else from a scan, after
// which the cache is rewritten. Faces opened by FreeType later come from these records alone.
FontList LoadFontList();

// Separate steps, for the cache's own checks. The cache file is `path`.
bool ReadFontCache(const std::string& path, FontList* out);
bool WriteFontCache(const std::string& path, const FontList& list, int64_t scan_started_ns);
std::string FontCachePath();  // "" when there is no cache folder (no XDG_CACHE_HOME nor HOME)

}  // namespace pm
