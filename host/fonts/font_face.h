// One face of a font file, opened for the font manager: what setting text needs (metrics in font
// units) and the glyph outlines. An OpenType or TrueType file is read by the host itself
// (sfnt_face.cpp); every other kind of file, and every outline, goes through FreeType, which lives
// in libpmfreetype.so so that a command that only measures text never maps it (nor zlib, libpng
// and brotli, which FreeType brings along).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sdk/page_model.h"

namespace pm {

class FontFace {
 public:
  virtual ~FontFace() = default;
  // All in font units, as FreeType gives them unscaled: the ascender above the baseline is
  // positive, the descender below it negative.
  virtual int32_t UnitsPerEm() const = 0;
  virtual int32_t Ascender() const = 0;
  virtual int32_t Descender() const = 0;
  // 0: no glyph for the code point. The advance of a glyph the face lacks is 0.
  virtual uint32_t GlyphIndex(char32_t code_point) const = 0;
  virtual int32_t GlyphAdvance(uint32_t glyph) const = 0;
  // Closed contours, the font unit scaled by `unit` (points per unit), y downwards.
  virtual std::vector<Contour> GlyphOutline(uint32_t glyph, double unit) const = 0;
};

// FreeType's face of the file; nullptr when FreeType cannot open it or it has no em size.
struct FreeTypeApi {
  std::unique_ptr<FontFace> (*open)(const std::string& file, int32_t face_index);
};

// The face through libpmfreetype.so (loaded on first use); nullptr when the library or the face
// cannot be opened.
std::unique_ptr<FontFace> OpenFreeTypeFace(const std::string& file, int32_t face_index);

// The host's own reader of an OpenType/TrueType file (a collection too), with the answers
// FreeType gives for it; outlines come from FreeType, opened on the first one asked for.
// nullptr for any file it does not read as FreeType would (not an sfnt, no Unicode character map
// of a format it reads, metrics that FreeType would take from elsewhere): that file is opened
// through FreeType.
std::unique_ptr<FontFace> OpenSfntFace(const std::string& file, int32_t face_index);

}  // namespace pm
