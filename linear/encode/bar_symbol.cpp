#include "linear/encode/bar_symbol.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace qm {

namespace {

// Clears the bytes [from, to) of the record: fields in declaration order, whatever the padding.
void ClearRange(BarSymbol* symbol, size_t from, size_t to) {
  std::memset(reinterpret_cast<unsigned char*>(symbol) + from, 0, to - from);
}

}  // namespace

BarSymbol* NewBarSymbol() {
  auto* symbol = static_cast<BarSymbol*>(std::malloc(sizeof(BarSymbol)));
  if (symbol == nullptr) return nullptr;
  ClearRange(symbol, 0, offsetof(BarSymbol, glyphs));
  ClearRange(symbol, offsetof(BarSymbol, glyphs) + sizeof symbol->glyphs, offsetof(BarSymbol, bars));
  ClearRange(symbol, offsetof(BarSymbol, bars) + sizeof symbol->bars, sizeof(BarSymbol));
  return symbol;
}

void FreeBarSymbol(BarSymbol* symbol) { std::free(symbol); }

void BeginEncoding(BarSymbol& symbol) {
  symbol.cursor_x = 0;
  symbol.bar_count = 0;
  symbol.glyph_count = 0;
  symbol.line_count = 0;
  symbol.overflowed = 0;
}

}  // namespace qm
