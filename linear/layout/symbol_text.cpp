#include "linear/layout/symbol_text.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "common/host_ops.h"
#include "common/text_items.h"
#include "linear/settings/quillmark_settings.h"

namespace qm {

namespace {

constexpr const char* kDefaultFontA = "OCRBBU";
constexpr const char* kDefaultFontB = "MS-Gothic";
// A character box of height h is set in a font of size h / 0.75 with its baseline at the bottom.
constexpr double kEmPerBox = 0.75;
// Per-character text is condensed so that it fills at most 90 % of its cell.
constexpr double kMaxCellFill = 0.9;

double GlyphFontSize(const TextGlyph& glyph) { return glyph.height / kEmPerBox; }

bool IsDoubleByte(const TextGlyph& glyph) { return IsShiftJisLeadByte(static_cast<unsigned char>(glyph.ch[0])); }

int GlyphBytes(const TextGlyph& glyph) { return IsDoubleByte(glyph) ? 2 : 1; }

// All glyph characters as one string, as the one-string line shows them (0x5C stays a backslash).
std::string GlyphString(const BarSymbol& symbol) {
  std::string bytes;
  for (int i = 0; i < symbol.glyph_count; ++i) bytes.append(symbol.glyphs[i].ch, size_t(GlyphBytes(symbol.glyphs[i])));
  return Utf8FromShiftJis(bytes.data(), bytes.size(), false);
}

// Where the one-string line is anchored, in bar-area coordinates: its left edge, centre or right
// edge by ocrtext_align 0, 1, 2, against the bearer frame when there is one.
double OneStringAnchor(const BarSymbol& symbol) {
  const int align = symbol.ocrtext_align;
  if (symbol.frame_kind != 0) {
    const FrameRect& f = symbol.frame;
    if (align == 0) return f.left;
    if (align == 1) return (f.left + f.right + f.line_width) / 2;
    return f.right + f.line_width / 2;
  }
  if (align == 0) return 0;
  if (align == 1) return symbol.cursor_x / 2.0;
  return symbol.cursor_x;
}

void Collect(const UIDRef& item, UIDList* texts) {
  if (!item.IsNull() && texts != nullptr) texts->Append(item);
}

// The glyph whose size and baseline the one-string line takes: the first one, except that the
// UPC-A and UPC-E encoders put the small number-system digit first; the line then takes the
// full-size digit that follows it.
const TextGlyph& OneStringSizeGlyph(const BarSymbol& symbol, int type) {
  const bool small_digit_first = (type == UpcA || type == UpcE) && symbol.fuse_ocr_text != 0 && symbol.glyph_count > 1;
  return symbol.glyphs[small_digit_first ? 1 : 0];
}

void DrawOneString(const UIDRef& parent, const BarSymbol& symbol, int type, double ox, double oy, bool to_outlines,
                   UIDList* texts) {
  const TextGlyph& first = OneStringSizeGlyph(symbol, type);
  const double size = GlyphFontSize(first);
  const std::string text = GlyphString(symbol);
  const double baseline = oy + first.y + kEmPerBox * size;
  const int alignment = symbol.ocrtext_align + 1;  // 1 left, 2 centre, 3 right
  Collect(NewTextItem(parent, SymbolFontA(), text.c_str(), ox + OneStringAnchor(symbol), baseline, size, 1,
                      alignment, to_outlines, symbol.ocrtext_tracking),
          texts);
}

// The measurement of one character cell in a font found before. A batch sets the same few digits
// in the same font in every symbol: each is converted and measured once and kept, by the font it
// was measured in (the kept record holds the font, so another font never takes its address).
const MeasuredText& MeasuredCharacter(const char* font_name, const IFontInstancePtr& font, const TextGlyph& glyph,
                                      bool double_byte) {
  struct Kept {
    IFontInstancePtr font;
    char ch[2];
    MeasuredText measured;
  };
  thread_local Kept kept[64];
  const int bytes = double_byte ? 2 : 1;
  Kept& k = kept[static_cast<unsigned char>(glyph.ch[bytes - 1]) % std::size(kept)];
  const bool same = k.font == font && k.font && k.ch[0] == glyph.ch[0] && (!double_byte || k.ch[1] == glyph.ch[1]) &&
                    (double_byte || k.ch[1] == 0);
  if (!same) {
    // Japanese fonts show the single-byte 0x5C as the yen sign; the character is set so here.
    const std::string ch = Utf8FromShiftJis(glyph.ch, size_t(bytes), !double_byte);
    k.measured = MeasureTextInFont(font_name, font, ch.c_str());
    k.font = font;
    k.ch[0] = glyph.ch[0];
    k.ch[1] = double_byte ? glyph.ch[1] : 0;
  }
  k.measured.font_name = font_name;
  return k.measured;
}

void DrawCharacters(const UIDRef& parent, const BarSymbol& symbol, double ox, double oy, bool to_outlines,
                    UIDList* texts) {
  // Each of the two fonts is looked up once per symbol, not once per character.
  const char* font_a = SymbolFontA();
  const char* font_b = SymbolFontB();
  IFontInstancePtr found_a, found_b;
  for (int i = 0; i < symbol.glyph_count; ++i) {
    const TextGlyph& glyph = symbol.glyphs[i];
    const double size = GlyphFontSize(glyph);
    const bool double_byte = IsDoubleByte(glyph);
    const char* font = double_byte ? font_b : font_a;
    IFontInstancePtr& found = double_byte ? found_b : found_a;
    if (!found) found = FontForFrame(font);
    // Measured once, for the condensing and for the frame.
    const MeasuredText& measured = MeasuredCharacter(font, found, glyph, double_byte);
    const double natural = measured.advance * size;
    double scale = 1;
    if (natural > 0) scale = std::min(1.0, kMaxCellFill * glyph.width / natural);
    if (!(scale > 0)) scale = 1;  // a cell of no width cannot be condensed into
    Collect(NewMeasuredTextItem(parent, measured, ox + glyph.x + glyph.width / 2.0, oy + glyph.y + glyph.height,
                                size, scale, kAlignCenter, to_outlines, 0),
            texts);
  }
}

void DrawOptionLines(const UIDRef& parent, const BarSymbol& symbol, double ox, double oy, bool to_outlines,
                     UIDList* texts) {
  const int count = std::clamp<int>(symbol.line_count, 0, kMaxTextLines);
  for (int i = 0; i < count; ++i) {
    const TextLine& line = symbol.lines[i];
    const std::string text = Utf8FromShiftJis(line.text, kTextLineBytes, true);
    Collect(NewTextItem(parent, SymbolFontB(), text.c_str(), ox + line.x, oy + line.y + line.line_height,
                        line.line_height / kEmPerBox, 1, kAlignLeft, to_outlines, 0),
            texts);
  }
}

}  // namespace

const char* SymbolFontA() { return gSettings != nullptr ? gSettings->barcode_fontA : kDefaultFontA; }
const char* SymbolFontB() { return gSettings != nullptr ? gSettings->barcode_fontB : kDefaultFontB; }

void DrawSymbolText(const UIDRef& parent, const BarSymbol& symbol, int type, double ox, double oy, bool to_outlines,
                    UIDList* texts) {
  if (symbol.glyph_count > 0) {
    const int align = symbol.ocrtext_align;
    // Alignments other than 0, 1 and 2 have no anchor of their own; the characters then stay
    // where the encoder placed them, one by one.
    if (align >= 0 && align <= 2)
      DrawOneString(parent, symbol, type, ox, oy, to_outlines, texts);
    else
      DrawCharacters(parent, symbol, ox, oy, to_outlines, texts);
  }
  DrawOptionLines(parent, symbol, ox, oy, to_outlines, texts);
}

}  // namespace qm
