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

// A lead byte at the end of the text has no partner; it ends the text like the decoding does.
bool IsPair(const char* text, size_t i) {
  return IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != 0;
}

// Suffix code A: where a text block beside the symbol stands against the bars.
enum BlockAlignment : int { kAlignTop = 0, kAlignCentre = 1, kAlignBottom = 2, kAlignBelowFirstCells = 3 };
// Suffix code P: codes 0 and 1 set the text beside the symbol, 2 and 3 below it.
constexpr int kPlacementBeside = 0;
constexpr int kFirstPlacementBelow = 2;

struct Suffix {
  int alignment = kAlignCentre;
  int placement = kPlacementBeside;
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
    if (IsShiftJisLeadByte(c)) {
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
  g.ch[1] = IsShiftJisLeadByte(static_cast<unsigned char>(c0)) ? c1 : 0;
}

// Opens a text line; past the capacity nothing is opened.
void OpenLine(BarSymbol& symbol, double x, double y, double width, double height) {
  if (symbol.line_count < 0 || symbol.line_count >= kMaxTextLines) return;
  TextLine& line = symbol.lines[symbol.line_count++];
  line.x = static_cast<float>(x);
  line.y = static_cast<float>(y);
  line.width = static_cast<float>(width);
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

// The option text of one symbol with what its layout measures once: the copy the suffix codes
// are cut from, the pitches, the line widths and the largest of them (M).
struct OptionText {
  char text[kOptionTextBytes + 2] = {};
  bool book = false;          // type 2: the book and magazine wizards' texts
  bool line_mode_all = false;  // Lg: every line a TextLine, not only the third and later ones
  Suffix suffix;
  double X = 0, q = 0, lh = 0, lg = 0, cw = 0;
  double widths[kMaxMeasuredLines] = {};
  int n = 0;
  double M = 0;
  int glyphs_before = 0;  // the glyphs that move with the symbol
};

// Where the option text goes, and so how the symbol makes room for it.
enum class OptionPlacement {
  kAboveBars,    // types other than 2: centred lines above the bars, the symbol enlarged upwards
  kFixedCells,   // type 2 beside a narrow quiet zone: one fixed cell per character
  kBlockBeside,  // type 2: a text block left or right of the bars
  kBlockBelow,   // type 2: a text block below the bars
};

// The top left corner of the first line.
struct TextStart {
  double x = 0, y = 0;
};

// A book text's third and later lines are TextLines (all of them when Lg is set).
constexpr int kFirstLineModeLine = 2;

double WidthOfLine(const OptionText& o, int index) { return index < kMaxMeasuredLines ? o.widths[index] : 0.0; }

// The lines set as TextLines are measured in barcode_fontB instead of by cells.
void MeasureTextLines(OptionText& o, double Hs) {
  const char* font_b = SymbolFontB();
  for (int k = o.line_mode_all ? 0 : kFirstLineModeLine; k < o.n; ++k) {
    size_t begin = 0, end = 0;
    if (!FindLine(o.text, k, &begin, &end)) continue;
    const std::string utf8 = Utf8FromShiftJis(o.text + begin, end - begin, true);
    o.widths[k] = MeasureText(font_b, utf8.c_str()) * o.X * Hs / kEmPerBox;
  }
}

void ReadOptionText(const char* decoded_option_text, int type, const BarSymbol& symbol, OptionText& o) {
  std::strncpy(o.text, decoded_option_text, kOptionTextBytes);
  o.book = type == JanPublication;
  o.X = symbol.module_width;
  const double Hs = symbol.text_height_modules;
  o.q = symbol.quiet_zone;
  o.lh = Hs * o.X;
  o.lg = 3 * o.X;
  o.cw = (o.book ? kBookCellAdvance : kCellAdvance) * Hs * o.X;
  if (o.book) {
    o.suffix = CutSuffixCodes(o.text);
    // An ISBN-13 text ("ISBN978-...") is all lines; an ISBN-10 one ("ISBN4-...") starts with
    // two rows of character glyphs.
    o.line_mode_all = o.text[5] != '-';
    if (std::strncmp(o.text, "ISBN", 4) == 0) o.lg = 15 * o.X;
  }
  o.n = MeasureLinesByCells(o.text, o.cw, o.widths);
  if (o.book) MeasureTextLines(o, Hs);
  for (int k = 0; k < o.n; ++k) o.M = std::max(o.M, o.widths[k]);
  o.glyphs_before = symbol.glyph_count;
}

OptionPlacement ChoosePlacement(const OptionText& o, const BarSymbol& symbol) {
  if (!o.book) return OptionPlacement::kAboveBars;
  if (o.suffix.placement >= kFirstPlacementBelow) return OptionPlacement::kBlockBelow;
  if (symbol.quiet_zone_modules < kFixedCellMaxQuietModules) return OptionPlacement::kFixedCells;
  return OptionPlacement::kBlockBeside;
}

// A text whose third and later lines are TextLines sets them half a line gap lower.
double LineModeDrop(const OptionText& o) {
  return !o.line_mode_all && o.n > kFirstLineModeLine ? o.lg / 2 : 0.0;
}

TextStart PlaceAboveBars(const OptionText& o, BarSymbol& symbol) {
  const double X = o.X;
  const double D = 6 * X + (o.n * (o.lh + o.lg) - o.lg) - (o.q - symbol.frame.line_width);
  if (D > 0) {
    symbol.bar_height += static_cast<float>(D);
    MoveSymbolDown(symbol, D);
  }
  return TextStart{(symbol.cursor_x - o.widths[0]) / 2, 3 * X - o.q};
}

double BlockBesideTop(const OptionText& o, double T, double e, const BarSymbol& symbol) {
  switch (o.suffix.alignment) {
    case kAlignTop: return e;
    case kAlignCentre: return (symbol.bar_height - T) / 2;
    case kAlignBottom: return symbol.bar_height - T;
    default: return 2 * o.cw;  // kAlignBelowFirstCells
  }
}

TextStart PlaceBlockBeside(const OptionText& o, int barcode_toji, BarSymbol& symbol) {
  const double e = o.line_mode_all ? 2 * o.X : 0;
  const double T = o.n * (o.lh + o.lg) - o.lg + e + LineModeDrop(o);
  TextStart start{0, BlockBesideTop(o, T, e, symbol)};
  if (barcode_toji == 0) {
    const double s = o.M + kBlockGapLeft * o.X;
    symbol.cursor_x += static_cast<float>(s);
    MoveSymbolRight(symbol, o.glyphs_before, s);
  } else {
    start.x = symbol.cursor_x + kBlockGapRight * o.X;
    symbol.cursor_x += static_cast<float>(kBlockGapRight * o.X + o.M);
  }
  return start;
}

TextStart PlaceBlockBelow(const OptionText& o, int barcode_toji, BarSymbol& symbol) {
  const double T = o.n * (o.lh + o.lg) + LineModeDrop(o) - o.q;
  const double old_height = symbol.bar_height;
  symbol.bar_height = static_cast<float>(old_height + kBlockGapBelow * o.X + T);
  if (o.M > symbol.cursor_x) {
    if (barcode_toji == 0) MoveSymbolRight(symbol, o.glyphs_before, o.M - symbol.cursor_x);
    symbol.cursor_x = static_cast<float>(o.M);
  }
  return TextStart{0, old_height + kBlockGapBelow * o.X};
}

// Where the next character of the emission goes, and whether it joins a text line.
struct Pen {
  double x = 0, y = 0;
  int line = 0;
  bool line_mode = false;
};

void StartNextLine(const OptionText& o, const TextStart& start, Pen& pen, BarSymbol& symbol) {
  ++pen.line;
  pen.y += o.lh + o.lg;
  if (!o.book) {
    pen.x = (symbol.cursor_x - WidthOfLine(o, pen.line)) / 2;
    return;
  }
  if (!o.line_mode_all && pen.line == kFirstLineModeLine) {
    pen.line_mode = true;
    pen.y += o.lg / 2;
  }
  pen.x = start.x;
  if (pen.line_mode) OpenLine(symbol, start.x, pen.y, WidthOfLine(o, pen.line), o.lh);
}

// One character (one byte, or two when `pair`): a glyph, a space, or bytes of the last line.
void EmitCharacter(const OptionText& o, const char* ch, bool pair, Pen& pen, BarSymbol& symbol) {
  if (pen.line_mode) {
    AppendToLastLine(symbol, ch, pair ? 2 : 1);
  } else if (ch[0] == ' ') {
    pen.x += o.cw;
  } else {
    const double width = pair ? 2 * o.cw : o.cw;
    AddGlyph(symbol, pen.x, pen.y, width, o.lh, ch[0], pair ? ch[1] : 0);
    pen.x += width;
  }
}

// Emission: character glyphs, or whole lines once in line mode.
void EmitOptionText(const OptionText& o, const TextStart& start, BarSymbol& symbol) {
  Pen pen{start.x, start.y, 0, o.line_mode_all};
  if (pen.line_mode) OpenLine(symbol, start.x, start.y, WidthOfLine(o, 0), o.lh);
  for (size_t i = 0; o.text[i] != 0; ++i) {
    const unsigned char c = static_cast<unsigned char>(o.text[i]);
    if (c == kCarriageReturn) {
      StartNextLine(o, start, pen, symbol);
      continue;
    }
    const bool pair = IsShiftJisLeadByte(c);
    if (pair && o.text[i + 1] == 0) break;
    EmitCharacter(o, o.text + i, pair, pen, symbol);
    if (pair) ++i;
  }
}

}  // namespace

void LayoutOptionText(const char* decoded_option_text, int type, int barcode_toji, BarSymbol& symbol) {
  if (decoded_option_text == nullptr) return;
  OptionText o;
  ReadOptionText(decoded_option_text, type, symbol, o);
  TextStart start;
  switch (ChoosePlacement(o, symbol)) {
    case OptionPlacement::kAboveBars: start = PlaceAboveBars(o, symbol); break;
    case OptionPlacement::kFixedCells: LayoutFixedCells(o.text, barcode_toji, o.X, o.lh, symbol); return;
    case OptionPlacement::kBlockBeside: start = PlaceBlockBeside(o, barcode_toji, symbol); break;
    case OptionPlacement::kBlockBelow: start = PlaceBlockBelow(o, barcode_toji, symbol); break;
  }
  EmitOptionText(o, start, symbol);
}

}  // namespace qm
