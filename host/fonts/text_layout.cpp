/*
 * Turns the story of a text frame into lines of placed glyphs. The text is split into lines of
 * code points, each tied to its attributes; then one pass finds fonts, advances and the tallest
 * ascent, and a line's glyphs are moved to their final place once its width is known. Lines break
 * at line-end characters alone, so a line may run past the frame's edges. A FaceCache carries the
 * last resolved font from one glyph to the next.
 */
#include "host/sdk/text_layout.h"

#include <algorithm>

namespace pm {

namespace {

bool IsLineEnd(char16_t u) { return u == 0x0D || u == 0x0A || u == 0x2029; }

struct CharInfo {
  char32_t cp;
  const CharAttributes* attrs;
};

// Splits the story into lines of code points, each with the attributes of its first code unit.
std::vector<std::vector<CharInfo>> SplitLines(const Story& story) {
  static const CharAttributes kDefault;
  std::vector<std::vector<CharInfo>> lines(1);
  const std::u16string& u = story.text.Units();
  for (size_t i = 0; i < u.size(); ++i) {
    const CharAttributes* a = i < story.attributes.size() ? &story.attributes[i] : &kDefault;
    if (IsLineEnd(u[i])) {
      // CR LF is one line end.
      if (u[i] == 0x0D && i + 1 < u.size() && u[i + 1] == 0x0A) ++i;
      // A line end at the very end of the text leaves an empty last line, and an empty story still
      // gives one line.
      lines.emplace_back();
      continue;
    }
    char32_t cp = u[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its partner
      // becomes U+FFFD below.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t(u[i + 1]) - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    lines.back().push_back(CharInfo{cp, a});
  }
  return lines;
}

}  // namespace

std::vector<PlacedLine> LayoutFrameText(const ObjectData& frame) {
  FaceCache cache;
  return LayoutFrameText(frame, &cache);
}

namespace {

void FindFace(const CharAttributes& attrs, FaceCache* cache) {
  // Compares addresses, not values, so a cache may be used only while the attributes it last saw
  // stay alive and unchanged.
  if (cache->attributes == &attrs) return;
  cache->font = ResolveFace(attrs.font_family, attrs.font_style);
  cache->instance = GetFontMgr()->QueryFontInstance(cache->font, attrs.point_size);
  cache->attributes = &attrs;
}

}  // namespace

std::vector<PlacedLine> LayoutFrameText(const ObjectData& frame, FaceCache* cache) {
  std::vector<PlacedLine> out;
  if (frame.kind != ItemKind::kTextFrame) return out;
  static const CharAttributes kDefault;
  const PMRect& box = frame.details->bounds;
  PMReal baseline = box.top;
  bool first = true;
  PMReal previous_size = kDefault.point_size;
  const std::vector<std::vector<CharInfo>> lines = SplitLines(frame.details->story);
  out.reserve(lines.size());
  for (const auto& chars : lines) {
    PlacedLine line;
    line.glyphs.reserve(chars.size());
    PMReal ascent = 0, max_size = 0;
    PMReal x = 0;
    for (const CharInfo& c : chars) {
      FindFace(*c.attrs, cache);
      const IFontInstancePtr& inst = cache->instance;
      PlacedGlyph g;
      g.font = cache->font;
      g.size = c.attrs->point_size;
      g.x_scale = c.attrs->x_scale;
      g.code_point = c.cp;
      g.fill_swatch = c.attrs->fill_swatch;
      g.origin = PMPoint(x, 0);
      PMReal advance = 0;
      if (inst) {
        g.glyph = inst->GetGlyphIndex(c.cp);
        advance = inst->GetGlyphAdvance(g.glyph) * g.x_scale;
        ascent = std::max(ascent, inst->GetAscent());
      }
      max_size = std::max(max_size, g.size);
      // Tracking counts thousandths of the point size and ignores x_scale: 50 at size 12 adds 0.6,
      // after the last glyph too.
      x += advance + c.attrs->tracking / 1000.0 * g.size;
      line.glyphs.push_back(g);
      line.text.push_back(c.cp);
    }
    if (max_size == 0) max_size = previous_size;  // an empty line keeps the pitch of the one before
    if (first) {
      // A first line without glyphs has no ascent, so the default font supplies one.
      if (ascent == 0)
        if (IFontInstancePtr inst = GetFontMgr()->QueryFontInstance(GetFontMgr()->GetDefaultFont(), max_size))
          ascent = inst->GetAscent();
      baseline = box.top + ascent;
      first = false;
    } else {
      // The pitch follows the largest size on this line: 12 gives 14.4.
      baseline += 1.2 * max_size;
    }
    previous_size = max_size;
    line.width = x;
    line.baseline = baseline;
    switch (frame.details->story.alignment) {
      case ParagraphAlignment::kLeft: line.left = box.left; break;
      case ParagraphAlignment::kCenter: line.left = box.left + (box.Width() - x) / 2; break;
      case ParagraphAlignment::kRight: line.left = box.right - x; break;
    }
    for (PlacedGlyph& g : line.glyphs) g.origin = PMPoint(line.left + g.origin.x, baseline);
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace pm
