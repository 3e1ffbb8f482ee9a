#include "linear/encode/bar_symbol.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace qm {

namespace {

// Zero-fills the bytes [From, To) of the record (fields in declaration order, whatever the
// padding) in pieces of at most 64 bytes: GCC turns a longer memset of a known size into
// "rep stos", whose start-up alone costs more than the few vector stores these pieces become.
template <size_t From, size_t To>
void ClearRange(BarSymbol& symbol) {
  auto* bytes = reinterpret_cast<unsigned char*>(&symbol);
  if constexpr (To - From > 64) {
    std::memset(bytes + From, 0, 64);
    ClearRange<From + 64, To>(symbol);
  } else {
    std::memset(bytes + From, 0, To - From);
  }
}

constexpr size_t kGlyphsEnd = offsetof(BarSymbol, glyphs) + sizeof BarSymbol::glyphs;
constexpr size_t kBarsEnd = offsetof(BarSymbol, bars) + sizeof BarSymbol::bars;

}  // namespace

BarSymbol* NewBarSymbol() {
  auto* symbol = static_cast<BarSymbol*>(std::malloc(sizeof(BarSymbol)));
  if (symbol == nullptr) return nullptr;
  ClearRange<0, offsetof(BarSymbol, glyphs)>(*symbol);
  ClearRange<kGlyphsEnd, offsetof(BarSymbol, bars)>(*symbol);
  ClearRange<kBarsEnd, sizeof(BarSymbol)>(*symbol);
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

void ClearSymbolFields(BarSymbol& symbol) {
  ClearRange<0, offsetof(BarSymbol, glyphs)>(symbol);
  symbol.bar_count = 0;
  symbol.line_count = 0;
  symbol.overflowed = 0;
}

}  // namespace qm
