// The linear symbol record and the entry points of the linear encoders.
//
// A BarSymbol is one plain, pointer-free block: allocate it zero-filled, SizeSymbol, EncodeSymbol,
// then read it. Encoders only append to it; layout and drawing only read it.
#pragma once

#include <cstdint>

#include "common/shift_jis.h"
#include "common/units.h"

namespace qm {

constexpr int kMaxBars = 1236;
constexpr int kMaxGlyphs = 256;
constexpr int kMaxTextLines = 4;
constexpr int kTextLineBytes = 80;

enum SymbologyType : int16_t {
  Jan13 = 0,
  Jan8 = 1,
  JanPublication = 2,
  UpcA = 3,
  UpcE = 4,
  AddOn5 = 5,
  Industrial2of5 = 6,
  Iata2of5Fixed17 = 7,
  Iata2of5 = 8,
  Matrix2of5 = 9,
  Itf = 10,
  Weighted2of5 = 11,
  ItfLogistics = 12,
  Nw7 = 13,
  Code39 = 14,
  Code11 = 15,
  Code93 = 16,
  Code128 = 17,
  Gs1_128 = 18,
  JapanPostCustomer = 19,
  DataBarOmni = 20,
  DataBarLimited = 21,
  DataBarExpanded = 22,
  DataBarTruncated = 23,
  DataBarStacked = 24,
  DataBarStackedOmni = 25,
};
constexpr int kSymbologyCount = 26;

struct BarRect {
  float x, y, width, height;
};

struct TextGlyph {
  float x, y, width, height;
  char ch[2];  // one Shift-JIS character; ch[1] counts only after a lead byte
};

struct TextLine {
  float x, y;  // the line's top left
  float width;  // the line's measured width in barcode_fontB; drawing does not use it
  float line_height;
  char text[kTextLineBytes];
};

struct FrameRect {
  float top, left, right, bottom, line_width;
};

struct BarSymbol {
  float cursor_x;
  float min_height_ratio;
  float quiet_zone_modules;
  float min_char_gap;
  float char_gap_ratio;
  int16_t fuse_ocr_text;
  int16_t fuse_check_digit;
  int16_t fuse_trunc_height;
  float el_trunc_height;
  float el_size_ratio;
  float el_width_ratio1, el_width_ratio2, el_width_ratio3;
  int16_t segment_width;
  float ocrtext_position;
  float ocrtext_height;
  int16_t ocrtext_align;
  float ocrtext_tracking;
  double quiet_zones[4];  // top, left, right, bottom, in modules
  int16_t frame_kind;     // 0 none, 1 box, 2 box with rounded outer corners
  FrameRect frame;
  FrameRect addon_frame;
  float module_width;
  float element_width[3];
  float bar_height;
  float char_gap;
  float quiet_zone;
  float text_height_modules;
  int16_t glyph_count;
  TextGlyph glyphs[kMaxGlyphs];
  int16_t bar_count;
  BarRect bars[kMaxBars];
  int16_t line_count;
  TextLine lines[kMaxTextLines];
  // Set when an encoder tried to append past a capacity; EncodeSymbol then empties the symbol,
  // because a cut-off barcode would scan as other data.
  int16_t overflowed;
};

// Appends one dark rectangle / one human-readable character. At capacity nothing is written,
// `overflowed` is set and false is returned. Inline: every encoder calls them once per element.
inline bool AppendBar(BarSymbol& symbol, float x, float y, float width, float height) {
  if (symbol.bar_count < 0 || symbol.bar_count >= kMaxBars) {
    symbol.overflowed = 1;
    return false;
  }
  symbol.bars[symbol.bar_count++] = BarRect{x, y, width, height};
  return true;
}

inline bool AppendGlyph(BarSymbol& symbol, float x, float y, float width, float height, char c0, char c1 = 0) {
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

// Appends the bars that `draw` hands to the sink it is called with: put(x, y, width, height, dark)
// appends one bar when `dark` holds. `most` bounds the number of put calls. With room for that
// many the bars go straight into the list, the count in a local (a store into the list could
// otherwise alias it, so it would be reloaded per bar) and a light element costs a store that
// the next bar overwrites, not a branch; without room each goes through AppendBar.
template <typename Draw>
inline void AppendBars(BarSymbol& symbol, int most, Draw draw) {
  const int count = symbol.bar_count;
  if (count < 0 || count > kMaxBars - most) {
    draw([&symbol](float x, float y, float width, float height, bool dark) {
      if (dark) AppendBar(symbol, x, y, width, height);
    });
    return;
  }
  BarRect* next = symbol.bars + count;
  draw([&next](float x, float y, float width, float height, bool dark) {
    *next = BarRect{x, y, width, height};
    next += dark;
  });
  symbol.bar_count = static_cast<int16_t>(next - symbol.bars);
}

// A fresh record, as SizeSymbol takes it: every field zero except the entries of `glyphs` and
// `bars` (25 KB of the record's 26), which are written before they are read: the encoders, the
// layout and the drawing read each list up to its count only. Clearing them would cost more than
// encoding most symbols. nullptr when there is no memory; free with FreeBarSymbol (std::free).
BarSymbol* NewBarSymbol();
void FreeBarSymbol(BarSymbol* symbol);
struct BarSymbolFree {
  void operator()(BarSymbol* symbol) const { FreeBarSymbol(symbol); }
};

// Resets the lists and the running position, as every encoder does first.
void BeginEncoding(BarSymbol& symbol);

// Zero-fills every field before the glyph list (the geometry and the settings SizeSymbol copies
// in, padding included) and empties the lists, without touching their entries.
void ClearSymbolFields(BarSymbol& symbol);

int SizeSymbol(int type, BarSymbol& symbol, double el_size_ratio, double el_trunc_height,
               int fuse_ocr_text, int fuse_check_digit, int fuse_trunc_height,
               const double width_ratios[3], double char_gap_ratio, int segment_width,
               double ocrtext_position, double ocrtext_height, int ocrtext_align,
               double ocrtext_tracking, const double quiet_zones[4]);

// option_text may be null. barcode_toji is the binding direction handed to the option-text layout.
int EncodeSymbol(const char* data_text, const char* option_text, int type, int barcode_toji,
                 BarSymbol& symbol);

// Per-family encoders, one file each. Each starts with BeginEncoding and appends.
void EncodeJanUpc(const char* text, int type, BarSymbol& symbol);        // types 0..5   jan_upc.cpp
void EncodeTwoOfFive(const char* text, int type, BarSymbol& symbol);     // types 6..11  two_of_five.cpp
void EncodeItfLogistics(const char* text, BarSymbol& symbol);            // type 12      itf_logistics.cpp
void EncodeNw7(const char* text, BarSymbol& symbol);                     // type 13      nw7.cpp
void EncodeCode39(const char* text, BarSymbol& symbol);                  // type 14      code39.cpp
void EncodeCode11(const char* text, BarSymbol& symbol);                  // type 15      code11.cpp
void EncodeCode93(const char* text, BarSymbol& symbol);                  // type 16      code93.cpp
void EncodeCode128(const char* text, int type, BarSymbol& symbol);       // types 17, 18 code128.cpp
void EncodeJapanPost(const char* text, BarSymbol& symbol);               // type 19      japan_post.cpp
void EncodeDataBar(const char* text, int type, BarSymbol& symbol);       // types 20..25 databar.cpp

}  // namespace qm
