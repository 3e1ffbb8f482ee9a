#include "linear/encode/bar_symbol.h"

namespace qm {

bool AppendBar(BarSymbol& symbol, float x, float y, float width, float height) {
  if (symbol.bar_count < 0 || symbol.bar_count >= kMaxBars) {
    symbol.overflowed = 1;
    return false;
  }
  symbol.bars[symbol.bar_count++] = BarRect{x, y, width, height};
  return true;
}

bool AppendGlyph(BarSymbol& symbol, float x, float y, float width, float height, char c0, char c1) {
  if (symbol.glyph_count < 0 || symbol.glyph_count >= kMaxGlyphs) {
    symbol.overflowed = 1;
    return false;
  }
  TextGlyph& g = symbol.glyphs[symbol.glyph_count++];
  g.x = x;
  g.y = y;
  g.width = width;
  g.height = height;
  g.ch[0] = c0;
  g.ch[1] = IsShiftJisLeadByte(static_cast<unsigned char>(c0)) ? c1 : 0;
  return true;
}

void BeginEncoding(BarSymbol& symbol) {
  symbol.cursor_x = 0;
  symbol.bar_count = 0;
  symbol.glyph_count = 0;
  symbol.line_count = 0;
  symbol.overflowed = 0;
}

}  // namespace qm
