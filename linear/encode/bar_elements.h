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

// Width of one element code of the tables: '0' narrow (the module), '1' the first wide width,
// '2' the second wide width (Code 11 only).
inline float ElementWidth(const BarSymbol& symbol, char code) {
  switch (code) {
    case '1': return symbol.element_width[0];
    case '2': return symbol.element_width[1];
    default: return symbol.module_width;
  }
}

// Appends bars[0], spaces[0], bars[1], spaces[1], ... from cursor_x and advances cursor_x past
// every element. `spaces` has as many entries as `bars` (the character ends with a space) or one
// fewer (it ends with its last bar). Returns the width drawn.
// The running position and the record's sizes are kept in locals: every bar stored could alias
// them (all floats), so the compiler would reload them per element otherwise.
inline float AppendBarsAndSpaces(BarSymbol& symbol, const char* bars, const char* spaces) {
  const float start = symbol.cursor_x;
  const float height = symbol.bar_height;
  float x = start;
  for (int i = 0; bars[i] != '\0'; ++i) {
    const float bar = ElementWidth(symbol, bars[i]);
    AppendBar(symbol, x, 0, bar, height);
    x += bar;
    if (spaces[i] == '\0') continue;
    x += ElementWidth(symbol, spaces[i]);
  }
  symbol.cursor_x = x;
  return x - start;
}

// Appends an element string read bar, space, bar, ... (always odd: it starts and ends with a bar)
// from cursor_x and advances cursor_x. Returns the width drawn.
inline float AppendElements(BarSymbol& symbol, const char* elements) {
  const float start = symbol.cursor_x;
  const float height = symbol.bar_height;
  float x = start;
  for (int i = 0; elements[i] != '\0'; ++i) {
    const float width = ElementWidth(symbol, elements[i]);
    if (i % 2 == 0) AppendBar(symbol, x, 0, width, height);
    x += width;
  }
  symbol.cursor_x = x;
  return x - start;
}

// The human-readable character under a character of these codes: the character's cell, two
// modules (plus the user's extra distance) below the bars.
inline void AppendCharacterGlyph(BarSymbol& symbol, float x, float width, char ch) {
  const float module = symbol.module_width;
  AppendGlyph(symbol, x, symbol.bar_height + (symbol.ocrtext_position + 2) * module, width,
              (symbol.text_height_modules + symbol.ocrtext_height) * module, ch);
}

}  // namespace qm
