// Where the host sets the characters of a text frame: the same layout serves the renderers and the
// conversion to outlines, so outlines lie exactly where the text was.
#pragma once

#include <vector>

#include "host/sdk/fonts.h"
#include "host/sdk/page_model.h"

namespace pm {

struct PlacedGlyph {
  const IPMFont* font = nullptr;
  PMReal size = 0;
  PMReal x_scale = 1;
  uint32_t glyph = 0;
  char32_t code_point = 0;
  PMPoint origin;  // on the baseline, in the frame's inner coordinates
  UID fill_swatch = kInvalidUID;
};

struct PlacedLine {
  std::vector<PlacedGlyph> glyphs;
  PMReal baseline = 0;
  PMReal left = 0;
  PMReal width = 0;
  std::u32string text;
};

// Lines end at CR, LF or U+2029. The first baseline lies the line's largest ascent below the top of
// the frame, the next ones 1.2 times the largest point size lower. Each character advances by its
// glyph's advance times the horizontal scale plus tracking / 1000 em. Alignment places the line in
// the frame's width; text that does not fit is still set (it runs over the frame's edge).
std::vector<PlacedLine> LayoutFrameText(const ObjectData& frame);

// The face and instance last found for a character record. A walk over a document that does not
// change while it runs lays out tens of thousands of frames mostly in one or two shared records:
// it keeps one of these across them and asks the font manager once per change of record.
struct FaceCache {
  const CharAttributes* attributes = nullptr;
  const IPMFont* font = nullptr;
  IFontInstancePtr instance;
};
// LayoutFrameText with the faces taken from `cache` where its record is the character's.
std::vector<PlacedLine> LayoutFrameText(const ObjectData& frame, FaceCache* cache);

}  // namespace pm
