// Shared by the character-code encoders (two of five, NW-7, Code 39, Code 11, Code 93): drawing a
// character as a run of alternating narrow and wide bars and spaces, its human-readable glyph,
// and reading a data text character by character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "linear/encode/bar_symbol.h"

namespace qm {

// Longest data text read, in bytes (a text field of 256 bytes).
constexpr int kMaxDataTextBytes = 255;

// Stands for a two-byte Shift-JIS character in a single-byte text: no table of these codes has it.
constexpr char kDoubleByteCharacter = 0x01;

// Copies `text` (at most kMaxDataTextBytes bytes) into `out` one character per byte: a Shift-JIS
// pair becomes kDoubleByteCharacter, so that its trail byte (0x40..0xFC: letters, backslash) is
// never read as a character of its own. A lead byte without a partner counts the same. Returns
// the number of characters; `out` is terminated.
inline int SingleByteCharacters(const char* text, char (&out)[kMaxDataTextBytes + 1]) {
  int count = 0;
  for (int i = 0; text != nullptr && text[i] != '\0' && i < kMaxDataTextBytes;) {
    if (IsShiftJisLeadByte(static_cast<unsigned char>(text[i]))) {
      out[count++] = kDoubleByteCharacter;
      i += text[i + 1] != '\0' ? 2 : 1;
      continue;
    }
    out[count++] = text[i++];
  }
  out[count] = '\0';
  return count;
}

// The row of every byte value in a character table, found once at compile time so that a
// character costs one load rather than a search of the table: the first row whose `key` member is
// that byte, or kNoRow. The tables keep the order the standards print them in.
constexpr uint8_t kNoRow = 0xFF;

template <typename Row, std::size_t N, typename Key>
constexpr std::array<uint8_t, 256> RowOfEachByte(const Row (&table)[N], Key Row::*key) {
  static_assert(N < kNoRow, "a row number must fit a byte");
  std::array<uint8_t, 256> rows{};
  rows.fill(kNoRow);
  for (std::size_t i = N; i-- > 0;) rows[static_cast<unsigned char>(table[i].*key)] = static_cast<uint8_t>(i);
  return rows;
}

// The row of `byte` in `table` by its index `rows`, or null.
template <typename Row, std::size_t N>
const Row* RowOf(const Row (&table)[N], const std::array<uint8_t, 256>& rows, unsigned char byte) {
  const uint8_t row = rows[byte];
  return row == kNoRow ? nullptr : &table[row];
}

// Widths of the element codes of the tables: '0' narrow (the module), '1' the first wide width,
// '2' the second wide width (Code 11 only). Looked up by code & 3 rather than compared, so that
// the pattern of a character costs no branch per element.
struct ElementWidths {
  float of[3];
  float operator[](char code) const { return of[code & 3]; }
};

inline ElementWidths ElementWidthsOf(const BarSymbol& symbol) {
  return ElementWidths{{symbol.module_width, symbol.element_width[0], symbol.element_width[1]}};
}

// Longest element string of one character of these tables (Code 93's stop with its bar).
constexpr int kMaxCharacterElements = 10;

// Whether an element string holds only the codes '0' up to `highest` ('2' at most) and fits
// kMaxCharacterElements: the tables check theirs at compile time, since ElementWidths reads the
// low bits of a code only.
constexpr bool IsElementString(const char* elements, char highest = '2') {
  int n = 0;
  for (; elements[n] != '\0'; ++n) {
    if (elements[n] < '0' || elements[n] > highest) return false;
  }
  return n <= kMaxCharacterElements;
}

template <typename Row, std::size_t N>
constexpr bool AreElementStrings(const Row (&table)[N], const char* const Row::*elements, char highest = '2') {
  for (const Row& row : table) {
    if (!IsElementString(row.*elements, highest)) return false;
  }
  return true;
}

// What the characters of one symbol share, read from the record once: the element widths, the
// bar height and the cell of the human-readable characters below the bars (two modules, plus the
// user's extra distance, below them).
struct CharacterStyle {
  ElementWidths widths;
  float bar_height;
  float glyph_top;
  float glyph_height;
};

inline float CharacterGlyphTop(const BarSymbol& symbol) {
  return symbol.bar_height + (symbol.ocrtext_position + 2) * symbol.module_width;
}

inline CharacterStyle CharacterStyleOf(const BarSymbol& symbol) {
  return CharacterStyle{ElementWidthsOf(symbol), symbol.bar_height, CharacterGlyphTop(symbol),
                        (symbol.text_height_modules + symbol.ocrtext_height) * symbol.module_width};
}

// Appends bars[0], spaces[0], bars[1], spaces[1], ... from cursor_x and advances cursor_x past
// every element. `spaces` has as many entries as `bars` (the character ends with a space) or one
// fewer (it ends with its last bar). Returns the width drawn.
// The running position is kept in a local: every bar stored could alias it (all floats), so the
// compiler would reload it per element otherwise.
inline float AppendBarsAndSpaces(BarSymbol& symbol, const CharacterStyle& style, const char* bars,
                                 const char* spaces) {
  const float start = symbol.cursor_x;
  float x = start;
  AppendBars(symbol, kMaxCharacterElements, [&](auto put) {
    for (int i = 0; bars[i] != '\0'; ++i) {
      const float bar = style.widths[bars[i]];
      put(x, 0, bar, style.bar_height, true);
      x += bar;
      if (spaces[i] == '\0') continue;
      x += style.widths[spaces[i]];
    }
  });
  symbol.cursor_x = x;
  return x - start;
}

// Appends an element string read bar, space, bar, ... (always odd: it starts and ends with a bar)
// from cursor_x and advances cursor_x. Returns the width drawn.
inline float AppendElements(BarSymbol& symbol, const CharacterStyle& style, const char* elements) {
  const float start = symbol.cursor_x;
  float x = start;
  AppendBars(symbol, kMaxCharacterElements, [&](auto put) {
    for (int i = 0; elements[i] != '\0'; i += 2) {
      const float bar = style.widths[elements[i]];
      put(x, 0, bar, style.bar_height, true);
      x += bar;
      if (elements[i + 1] == '\0') break;
      x += style.widths[elements[i + 1]];
    }
  });
  symbol.cursor_x = x;
  return x - start;
}

// A module pattern ('1' dark, '0' light) as it is drawn, one bar per dark module: its length in
// modules and the places of its dark modules, worked out at compile time so that a character
// costs a step per module and a store per bar rather than a test per module.
struct DarkModules {
  uint8_t length = 0;
  uint8_t count = 0;
  uint8_t at[kMaxCharacterElements] = {};
};

constexpr DarkModules DarkModulesOf(const char* modules) {
  DarkModules d;
  for (; modules[d.length] != '\0'; ++d.length) {
    if (d.length >= kMaxCharacterElements) throw "pattern longer than kMaxCharacterElements";
    if (modules[d.length] == '1') d.at[d.count++] = d.length;
  }
  return d;
}

// Hands the dark modules of `pattern`, drawn from `x`, to the sink of AppendBars, each one bar
// `module` wide; returns the position after the pattern.
template <typename Put>
float PutDarkModules(Put& put, const DarkModules& pattern, float x, float module, float top, float height) {
  // The running position module by module, rounded to float at each step as the record holds it.
  float at[kMaxCharacterElements + 1];
  at[0] = x;
  for (int i = 0; i < pattern.length; ++i) at[i + 1] = at[i] + module;
  for (int i = 0; i < pattern.count; ++i) put(at[pattern.at[i]], top, module, height, true);
  return at[pattern.length];
}

// Appends the dark modules of `pattern` from cursor_x and advances cursor_x past the pattern.
inline void AppendDarkModules(BarSymbol& symbol, const DarkModules& pattern, float module, float top,
                              float height) {
  float x = symbol.cursor_x;
  AppendBars(symbol, kMaxCharacterElements,
             [&](auto put) { x = PutDarkModules(put, pattern, x, module, top, height); });
  symbol.cursor_x = x;
}

// The human-readable character under a character of these codes, in the character's cell.
inline void AppendCharacterGlyph(BarSymbol& symbol, const CharacterStyle& style, float x, float width, char ch) {
  AppendGlyph(symbol, x, style.glyph_top, width, style.glyph_height, ch);
}

// A symbol drawn by these helpers alone (bars on the top line at the full bar height, characters
// below them) at a changed bar_height: what encoding it again at that height would give.
inline void StandAtBarHeight(BarSymbol& symbol) {
  const float height = symbol.bar_height;
  const float glyph_top = CharacterGlyphTop(symbol);
  // Unrolled: one store per bar, otherwise held to one bar per cycle by the loop's branch.
#pragma GCC unroll 4
  for (int i = 0; i < symbol.bar_count; ++i) symbol.bars[i].height = height;
  for (int i = 0; i < symbol.glyph_count; ++i) symbol.glyphs[i].y = glyph_top;
}

}  // namespace qm
