// Option-text layout: the free text attached to a linear symbol becomes character glyphs or whole
// text lines, and the symbol is moved or enlarged to make room for them.
//
// Types other than the book/magazine code (type 2) set the text as centred lines above the bars.
// Type 2 lays out what the book and magazine wizards compose: ISBN and price lines beside or below
// the symbol, or a line of fixed character cells beside it, chosen by suffix codes ":A" or ":PA".
#include "linear/layout/option_text.h"

#include <algorithm>
#include <cstring>

#include "common/text_items.h"
#include "linear/encode/bar_symbol.h"
#include "linear/layout/symbol_text.h"

namespace qm {

namespace {

constexpr unsigned char kCarriageReturn = 0x0D;
constexpr int kMaxMeasuredLines = 8;
constexpr size_t kOptionTextBytes = 255;

// Character boxes of height h are set in a font of size h / 0.75 (Japanese fonts' em square).
constexpr double kEmPerBox = 0.75;
// Advance of a single-byte option character, in text heights: 0.75, on book codes 0.8.
constexpr double kCellAdvance = 0.75;
constexpr double kBookCellAdvance = 0.8;

// Fixed-cell layout of type 2 (narrow quiet zone): cell pitch and line pitch in modules.
constexpr double kFixedCellPitch = 7.6;
constexpr double kFixedLinePitch = 14;
constexpr double kFixedCellGapRight = 11;  // from the symbol to the first cell, text on the right
constexpr double kFixedCellGapLeft = 7;    // from the last cell to the symbol, text on the left
constexpr double kFixedCellMaxQuietModules = 20;

// Text block of type 2 beside the symbol: distance to the bars in modules.
constexpr double kBlockGapLeft = 25.2;
constexpr double kBlockGapRight = 29.2;
// Text block of type 2 below the symbol: distance below the bars in modules.
constexpr double kBlockGapBelow = 30;

bool IsLead(unsigned char c) { return IsSjisLead(c); }

// A lead byte at the end of the text has no partner; it ends the text like the decoding does.
bool IsPair(const char* text, size_t i) {
  return IsLead(static_cast<unsigned char>(text[i])) && text[i + 1] != 0;
}

struct Suffix {
  int alignment = 1;  // A: 0 top, 1 centred, 2 bottom, 3 below the first cell row
  int placement = 0;  // P: 0, 1 beside the symbol; 2, 3 below it
};

bool IsCode(char c) { return c >= '0' && c <= '3'; }

// The book and magazine wizards end their option texts with ":A" or ":PA".
Suffix CutSuffixCodes(char* text) {
  Suffix suffix;
  size_t length = std::strlen(text);
  if (length >= 2 && text[length - 2] == ':') {
    if (IsCode(text[length - 1])) suffix.alignment = text[length - 1] - '0';
    length -= 2;
    text[length] = 0;
  }
  if (length >= 3 && text[length - 3] == ':') {
    if (IsCode(text[length - 2])) suffix.placement = text[length - 2] - '0';
    if (IsCode(text[length - 1])) suffix.alignment = text[length - 1] - '0';
    length -= 3;
    text[length] = 0;
  }
  return suffix;
}

// Widths of the first lines (split at CR) from the cell advance; returns the number of lines
// left after trailing empty lines are dropped (at least 1).
int MeasureLinesByCells(const char* text, double cw, double widths[kMaxMeasuredLines]) {
  std::fill(widths, widths + kMaxMeasuredLines, 0.0);
  int line = 0;
  for (size_t i = 0; text[i] != 0; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == kCarriageReturn) {
      if (++line >= kMaxMeasuredLines) break;
      continue;
    }
    if (IsLead(c)) {
      if (text[i + 1] == 0) break;
      widths[line] += 2 * cw;
      ++i;
    } else if (c >= 0x20) {
      widths[line] += cw;
    }
  }
  int n = std::min(line + 1, kMaxMeasuredLines);
  while (n > 1 && widths[n - 1] == 0) --n;
  return n;
}

// The text of line `index` (split at CR), bytes [begin, end).
bool FindLine(const char* text, int index, size_t* begin, size_t* end) {
  size_t i = 0;
  for (int line = 0; line < index; ++line) {
    while (text[i] != 0 && static_cast<unsigned char>(text[i]) != kCarriageReturn) i += IsPair(text, i) ? 2 : 1;
    if (text[i] == 0) return false;
    ++i;
  }
  size_t e = i;
  while (text[e] != 0 && static_cast<unsigned char>(text[e]) != kCarriageReturn) e += IsPair(text, e) ? 2 : 1;
  *begin = i;
  *end = e;
  return true;
}

// Appends a glyph; past the capacity it is dropped (the symbol itself stays whole).
void AddGlyph(BarSymbol& symbol, double x, double y, double width, double height, char c0, char c1) {
  if (symbol.glyph_count < 0 || symbol.glyph_count >= kMaxGlyphs) return;
  TextGlyph& g = symbol.glyphs[symbol.glyph_count++];
  g.x = static_cast<float>(x);
  g.y = static_cast<float>(y);
  g.width = static_cast<float>(width);
  g.height = static_cast<float>(height);
  g.ch[0] = c0;
  g.ch[1] = IsLead(static_cast<unsigned char>(c0)) ? c1 : 0;
}

// Opens a text line; past the capacity nothing is opened.
void OpenLine(BarSymbol& symbol, double x, double y, double width, double height) {
  if (symbol.line_count < 0 || symbol.line_count >= kMaxTextLines) return;
  TextLine& line = symbol.lines[symbol.line_count++];
  line.x = static_cast<float>(x);
  line.y = static_cast<float>(y);
  line.font_size = static_cast<float>(width);  // holds the line's measured width
  line.line_height = static_cast<float>(height);
  line.text[0] = 0;
}

// Appends one character (one or two bytes) to the last line; a character that no longer fits
// its 79 bytes is left off.
void AppendToLastLine(BarSymbol& symbol, const char* ch, size_t bytes) {
  if (symbol.line_count <= 0) return;
  char* text = symbol.lines[symbol.line_count - 1].text;
  const size_t length = strnlen(text, kTextLineBytes - 1);
  if (length + bytes > kTextLineBytes - 1) return;
  std::memcpy(text + length, ch, bytes);
  text[length + bytes] = 0;
}

void MoveSymbolRight(BarSymbol& symbol, int glyphs_before, double s) {
  for (int i = 0; i < symbol.bar_count; ++i) symbol.bars[i].x += static_cast<float>(s);
  for (int i = 0; i < glyphs_before; ++i) symbol.glyphs[i].x += static_cast<float>(s);
}

void MoveSymbolDown(BarSymbol& symbol, double d) {
  const float df = static_cast<float>(d);
  for (int i = 0; i < symbol.bar_count; ++i) symbol.bars[i].y += df;
  for (int i = 0; i < symbol.glyph_count; ++i) symbol.glyphs[i].y += df;
  for (FrameRect* frame : {&symbol.frame, &symbol.addon_frame}) {
    if (frame->line_width == 0) continue;
    frame->top += df;
    frame->bottom += df;
  }
}

// Type 2, narrow quiet zone: one fixed cell per printable ASCII byte beside the symbol.
void LayoutFixedCells(const char* text, int barcode_toji, double X, double lh, BarSymbol& symbol) {
  const int glyphs_before = symbol.glyph_count;
  const double pitch = kFixedCellPitch * X;
  const double start_x = barcode_toji != 0 ? symbol.cursor_x + kFixedCellGapRight * X : 0;
  double x = start_x, y = 0, largest_x = start_x;
  for (size_t i = 0; text[i] != 0; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == kCarriageReturn) {
      x = start_x;
      y += kFixedLinePitch * X;
      continue;
    }
    // A space, a control byte or a byte of a double-byte or katakana character keeps its cell empty.
    // The trail byte of a pair may lie in 0x40..0x7E; it is part of the pair, never a character.
    if (IsPair(text, i)) {
      x += pitch;
      ++i;
    } else if (c >= 0x21 && c <= 0x7F) {
      AddGlyph(symbol, x, y, pitch, lh, text[i], 0);
    }
    x += pitch;
    largest_x = std::max(largest_x, x);
  }
  if (barcode_toji != 0) {
    // An option text that was only a suffix code leaves the symbol as it is.
    if (text[0] != 0) symbol.cursor_x = static_cast<float>(largest_x);
    return;
  }
  const double s = largest_x + kFixedCellGapLeft * X;
  symbol.cursor_x += static_cast<float>(s);
  MoveSymbolRight(symbol, glyphs_before, s);
}

}  // namespace

void LayoutOptionText(const char* decoded_option_text, int type, int barcode_toji, BarSymbol& symbol) {
  if (decoded_option_text == nullptr) return;
  char text[kOptionTextBytes + 2] = {};
  std::strncpy(text, decoded_option_text, kOptionTextBytes);

  const bool book = type == JanPublication;
  const double X = symbol.module_width;
  const double Hs = symbol.text_height_modules;
  const double q = symbol.quiet_zone;
  const double lh = Hs * X;
  double lg = 3 * X;
  const double cw = (book ? kBookCellAdvance : kCellAdvance) * Hs * X;

  Suffix suffix;
  bool line_mode_all = false;  // Lg
  if (book) {
    suffix = CutSuffixCodes(text);
    // An ISBN-13 text ("ISBN978-...") is all lines; an ISBN-10 one ("ISBN4-...") starts with
    // two rows of character glyphs.
    line_mode_all = text[5] != '-';
    if (std::strncmp(text, "ISBN", 4) == 0) lg = 15 * X;
  }

  double widths[kMaxMeasuredLines];
  const int n = MeasureLinesByCells(text, cw, widths);
  if (book) {
    const char* font_b = SymbolFontB();
    for (int k = line_mode_all ? 0 : 2; k < n; ++k) {
      size_t begin = 0, end = 0;
      if (!FindLine(text, k, &begin, &end)) continue;
      const std::string utf8 = Utf8FromShiftJis(text + begin, end - begin, true);
      widths[k] = MeasureText(font_b, utf8.c_str()) * X * Hs / kEmPerBox;
    }
  }
  double M = 0;
  for (int k = 0; k < n; ++k) M = std::max(M, widths[k]);
  auto width_of_line = [&](int index) { return index < kMaxMeasuredLines ? widths[index] : 0.0; };

  const int glyphs_before = symbol.glyph_count;
  double start_x = 0, start_y = 0;
  if (!book) {
    const double D = 6 * X + (n * (lh + lg) - lg) - (q - symbol.frame.line_width);
    if (D > 0) {
      symbol.bar_height += static_cast<float>(D);
      MoveSymbolDown(symbol, D);
    }
    start_x = (symbol.cursor_x - widths[0]) / 2;
    start_y = 3 * X - q;
  } else if (suffix.placement < 2 && symbol.quiet_zone_modules < kFixedCellMaxQuietModules) {
    LayoutFixedCells(text, barcode_toji, X, lh, symbol);
    return;
  } else if (suffix.placement < 2) {
    const double e = line_mode_all ? 2 * X : 0;
    double T = n * (lh + lg) - lg + e;
    if (!line_mode_all && n > 2) T += lg / 2;
    switch (suffix.alignment) {
      case 0: start_y = e; break;
      case 1: start_y = (symbol.bar_height - T) / 2; break;
      case 2: start_y = symbol.bar_height - T; break;
      default: start_y = 2 * cw; break;
    }
    if (barcode_toji == 0) {
      start_x = 0;
      const double s = M + kBlockGapLeft * X;
      symbol.cursor_x += static_cast<float>(s);
      MoveSymbolRight(symbol, glyphs_before, s);
    } else {
      start_x = symbol.cursor_x + kBlockGapRight * X;
      symbol.cursor_x += static_cast<float>(kBlockGapRight * X + M);
    }
  } else {
    double T = n * (lh + lg);
    if (!line_mode_all && n > 2) T += lg / 2;
    T -= q;
    const double old_height = symbol.bar_height;
    symbol.bar_height = static_cast<float>(old_height + kBlockGapBelow * X + T);
    start_y = old_height + kBlockGapBelow * X;
    start_x = 0;
    if (M > symbol.cursor_x) {
      if (barcode_toji == 0) MoveSymbolRight(symbol, glyphs_before, M - symbol.cursor_x);
      symbol.cursor_x = static_cast<float>(M);
    }
  }

  // Emission: character glyphs, or whole lines once in line mode.
  bool line_mode = line_mode_all;
  int line = 0;
  double x = start_x, y = start_y;
  if (line_mode) OpenLine(symbol, start_x, start_y, width_of_line(0), lh);
  for (size_t i = 0; text[i] != 0; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == kCarriageReturn) {
      ++line;
      y += lh + lg;
      if (book) {
        if (!line_mode_all && line == 2) {
          line_mode = true;
          y += lg / 2;
        }
        x = start_x;
        if (line_mode) OpenLine(symbol, start_x, y, width_of_line(line), lh);
      } else {
        x = (symbol.cursor_x - width_of_line(line)) / 2;
      }
      continue;
    }
    const bool pair = IsLead(c);
    if (pair && text[i + 1] == 0) break;
    if (line_mode) {
      AppendToLastLine(symbol, text + i, pair ? 2 : 1);
    } else if (c == ' ') {
      x += cw;
    } else if (pair) {
      AddGlyph(symbol, x, y, 2 * cw, lh, text[i], text[i + 1]);
      x += 2 * cw;
    } else {
      AddGlyph(symbol, x, y, cw, lh, text[i], 0);
      x += cw;
    }
    if (pair) ++i;
  }
}

}  // namespace qm
