// Fonts of a PDF: the glyphs a document shows, face by face, and the font objects that embed each
// face as a subset (hb-subset) with its widths and a ToUnicode map.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/sdk/fonts.h"

namespace pm {

// One face as the content streams use it: shown by glyph index (CID = glyph index, Identity-H),
// widths in thousandths of an em.
struct PdfFontUse {
  int number = 0;                            // /F<number> in the resources
  std::map<uint32_t, char32_t> code_points;  // glyph -> the character it was shown for
  std::map<uint32_t, int> widths;            // glyph -> advance, 1/1000 em
};

class PdfFonts {
 public:
  // The face's use, made on first sight.
  PdfFontUse& Use(const IPMFont* font);
  // The width a glyph advances by (1/1000 em), noted for the font's /W array.
  int Width(const IPMFont* font, PdfFontUse& use, uint32_t glyph, char32_t code_point);
  bool empty() const { return uses_.empty(); }
  // The faces in the order of their numbers.
  std::vector<std::pair<const IPMFont*, const PdfFontUse*>> Faces() const;

 private:
  std::map<const IPMFont*, PdfFontUse> uses_;
};

// A font's objects, to be written as numbered objects: the first is the Type 0 font the resources
// name. `first_number` is the number of that first object.
struct PdfObject {
  std::string dictionary;  // without the stream; for a stream, its dictionary less /Length
  std::string stream;      // stream data (already encoded as the dictionary says), empty for none
  bool is_stream = false;
};
std::vector<PdfObject> FontObjects(const IPMFont* font, const PdfFontUse& use, int first_number);

}  // namespace pm

namespace pm {
// The zlib-format deflate of `data` (a FlateDecode stream's data) at a libdeflate level (1 fastest .. 12); empty on failure.
std::string Deflate(const std::string& data, int level);
}  // namespace pm
