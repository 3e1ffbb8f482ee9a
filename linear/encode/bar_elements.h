// Shared by the character-code encoders (two of five, NW-7, Code 39, Code 11, Code 93): drawing a
// character as a run of alternating narrow and wide bars and spaces, its human-readable glyph,
// and reading a data text character by character.
#pragma once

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
inline float AppendBarsAndSpaces(BarSymbol& symbol, const char* bars, const char* spaces) {
  const float start = symbol.cursor_x;
  for (int i = 0; bars[i] != '\0'; ++i) {
    const float bar = ElementWidth(symbol, bars[i]);
    AppendBar(symbol, symbol.cursor_x, 0, bar, symbol.bar_height);
    symbol.cursor_x += bar;
    if (spaces[i] == '\0') continue;
    symbol.cursor_x += ElementWidth(symbol, spaces[i]);
  }
  return symbol.cursor_x - start;
}

// Appends an element string read bar, space, bar, ... (always odd: it starts and ends with a bar)
// from cursor_x and advances cursor_x. Returns the width drawn.
inline float AppendElements(BarSymbol& symbol, const char* elements) {
  const float start = symbol.cursor_x;
  for (int i = 0; elements[i] != '\0'; ++i) {
    const float width = ElementWidth(symbol, elements[i]);
    if (i % 2 == 0) AppendBar(symbol, symbol.cursor_x, 0, width, symbol.bar_height);
    symbol.cursor_x += width;
  }
  return symbol.cursor_x - start;
}

// The human-readable character under a character of these codes: the character's cell, two
// modules (plus the user's extra distance) below the bars.
inline void AppendCharacterGlyph(BarSymbol& symbol, float x, float width, char ch) {
  const float module = symbol.module_width;
  AppendGlyph(symbol, x, symbol.bar_height + (symbol.ocrtext_position + 2) * module, width,
              (symbol.text_height_modules + symbol.ocrtext_height) * module, ch);
}

}  // namespace qm
