// The numeric two-width symbologies: Industrial, IATA, Matrix and weighted 2 of 5, Interleaved
// 2 of 5, and the single ITF logistics symbol (ITF-6, ITF-14, ITF-16) in its bearer box.
#include <array>
#include <cstdint>
#include <cstring>

#include "linear/encode/bar_elements.h"
#include "linear/encode/bar_symbol.h"
#include "linear/encode/symbol_helpers.h"

namespace qm {

namespace {

// Start and stop are codes 2 and 3 of every table.
constexpr char kStartCode = 2;
constexpr char kStopCode = 3;

// One character: its bars and the spaces after them, '0' narrow, '1' wide. A character whose
// space list is one shorter than its bar list ends with its last bar.
struct TwoOfFiveChar {
  char ch;
  const char* bars;
  const char* spaces;
};

// Industrial 2 of 5: the five elements of the 2-of-5 digit code (weights 1-2-4-7-parity) are
// all bars, separated by narrow spaces.
constexpr TwoOfFiveChar kIndustrialTable[] = {
    {'0', "00110", "0000"}, {'1', "10001", "0000"}, {'2', "01001", "0000"},
    {'3', "11000", "0000"}, {'4', "00101", "0000"}, {'5', "10100", "0000"},
    {'6', "01100", "0000"}, {'7', "00011", "0000"}, {'8', "10010", "0000"},
    {'9', "01010", "0000"},
    {kStartCode, "110", "00"},
    {kStopCode, "101", "00"},
};

// IATA 2 of 5: Industrial digits with a two-bar start and stop.
constexpr TwoOfFiveChar kIataTable[] = {
    {'0', "00110", "0000"}, {'1', "10001", "0000"}, {'2', "01001", "0000"},
    {'3', "11000", "0000"}, {'4', "00101", "0000"}, {'5', "10100", "0000"},
    {'6', "01100", "0000"}, {'7', "00011", "0000"}, {'8', "10010", "0000"},
    {'9', "01010", "0000"},
    {kStartCode, "00", "0"},
    {kStopCode, "10", "0"},
};

// Interleaved 2 of 5: a digit's pattern is drawn either as five bars or as the five spaces
// interleaved with the bars of the digit before it (see EncodeItfPair); the table gives the bar
// form. The start is narrow bar, narrow space, narrow bar, narrow space.
constexpr TwoOfFiveChar kItfTable[] = {
    {'0', "00110", ""}, {'1', "10001", ""}, {'2', "01001", ""}, {'3', "11000", ""},
    {'4', "00101", ""}, {'5', "10100", ""}, {'6', "01100", ""}, {'7', "00011", ""},
    {'8', "10010", ""}, {'9', "01010", ""},
    {kStartCode, "00", "00"},
    {kStopCode, "10", "0"},
};

// Matrix 2 of 5: the 2-of-5 digit code over bar, space, bar, space, bar.
constexpr TwoOfFiveChar kMatrixTable[] = {
    {'0', "010", "01"}, {'1', "101", "00"}, {'2', "001", "10"}, {'3', "100", "10"},
    {'4', "011", "00"}, {'5', "110", "00"}, {'6', "010", "10"}, {'7', "001", "01"},
    {'8', "100", "01"}, {'9', "000", "11"},
    {kStartCode, "100", "00"},
    {kStopCode, "100", "00"},
};

// 2 of 5 with three bars and two spaces, the two wide elements weighted 7-4-2-1-0 over bar,
// space, bar, space, bar (0 is written 7 + 4).
constexpr TwoOfFiveChar kWeightedTable[] = {
    {'0', "100", "10"}, {'1', "001", "01"}, {'2', "011", "00"}, {'3', "010", "01"},
    {'4', "001", "10"}, {'5', "000", "11"}, {'6', "010", "10"}, {'7', "101", "00"},
    {'8', "100", "01"}, {'9', "110", "00"},
    {kStartCode, "11", "0"},
    {kStopCode, "01", "1"},
};

constexpr auto kIndustrialRows = RowOfEachByte(kIndustrialTable, &TwoOfFiveChar::ch);
constexpr auto kIataRows = RowOfEachByte(kIataTable, &TwoOfFiveChar::ch);
constexpr auto kItfRows = RowOfEachByte(kItfTable, &TwoOfFiveChar::ch);
constexpr auto kMatrixRows = RowOfEachByte(kMatrixTable, &TwoOfFiveChar::ch);
constexpr auto kWeightedRows = RowOfEachByte(kWeightedTable, &TwoOfFiveChar::ch);

template <std::size_t N>
constexpr bool IsTwoOfFiveTable(const TwoOfFiveChar (&table)[N]) {
  return AreElementStrings(table, &TwoOfFiveChar::bars, '1') && AreElementStrings(table, &TwoOfFiveChar::spaces, '1');
}
static_assert(IsTwoOfFiveTable(kIndustrialTable) && IsTwoOfFiveTable(kIataTable) && IsTwoOfFiveTable(kItfTable) &&
              IsTwoOfFiveTable(kMatrixTable) && IsTwoOfFiveTable(kWeightedTable));

// The table of a type with its row of each byte, chosen once per symbol.
struct TwoOfFiveCode {
  const TwoOfFiveChar* rows = nullptr;
  const std::array<uint8_t, 256>* row_of_byte = nullptr;
};

template <std::size_t N>
TwoOfFiveCode CodeOf(const TwoOfFiveChar (&table)[N], const std::array<uint8_t, 256>& rows) {
  return TwoOfFiveCode{table, &rows};
}

TwoOfFiveCode CodeOf(int type) {
  switch (type) {
    case Industrial2of5: return CodeOf(kIndustrialTable, kIndustrialRows);
    case Iata2of5Fixed17:
    case Iata2of5: return CodeOf(kIataTable, kIataRows);
    case Matrix2of5: return CodeOf(kMatrixTable, kMatrixRows);
    case Itf:
    case ItfLogistics: return CodeOf(kItfTable, kItfRows);
    case Weighted2of5: return CodeOf(kWeightedTable, kWeightedRows);
    default: return TwoOfFiveCode{};
  }
}

bool IsInterleaved(int type) { return type == Itf || type == ItfLogistics; }

// What every character of one symbol is drawn with.
struct TwoOfFivePen {
  int type;
  bool interleaved;
  TwoOfFiveCode code;
  CharacterStyle style;
};

TwoOfFivePen PenOf(int type, const BarSymbol& symbol) {
  return TwoOfFivePen{type, IsInterleaved(type), CodeOf(type), CharacterStyleOf(symbol)};
}

const TwoOfFiveChar* FindCharacter(char ch, const TwoOfFivePen& pen) {
  if (pen.code.rows == nullptr) return nullptr;
  const uint8_t row = (*pen.code.row_of_byte)[static_cast<unsigned char>(ch)];
  return row == kNoRow ? nullptr : &pen.code.rows[row];
}

// Longest digit string handled: every digit of a 255-byte data text, plus a leading '0' and a
// check digit.
constexpr int kMaxDataDigits = 255;
constexpr int kDigitBufferBytes = kMaxDataDigits + 3;

// Makes `digits` exactly `width` long: '0's in front when shorter, the surplus cut off the end.
int PadOrCutLeft(char* digits, int count, int width) {
  if (count < width) {
    std::memmove(digits + (width - count), digits, count);
    std::memset(digits, '0', width - count);
  }
  digits[width] = '\0';
  return width;
}

int PrependZero(char* digits, int count) {
  std::memmove(digits + 1, digits, count + 1);
  digits[0] = '0';
  return count + 1;
}

int AppendCheckDigit(char* digits, int count) {
  digits[count] = static_cast<char>('0' + Gs1Mod10CheckDigit(digits, count));
  digits[count + 1] = '\0';
  return count + 1;
}

// Digits of an ITF logistics symbol before its check digit: ITF-6 for up to 6 digits given,
// ITF-14 for 7 to 14, ITF-16 beyond. A check digit in the data is cut off with the surplus.
int LogisticsDataLength(int count) {
  if (count <= 6) return 5;
  if (count <= 14) return 13;
  return 15;
}

// The digits to encode; returns their count, 0 when the text holds no digit at all (an empty
// text draws nothing rather than a symbol of padding and check digit only).
int PrepareDigits(const char* text, int type, bool compute_check, char (&digits)[kDigitBufferBytes]) {
  const int length = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  int count = CollectDigits(text, length, kMaxDataDigits, digits);
  if (count == 0) return 0;
  switch (type) {
    case Iata2of5Fixed17:
      if (compute_check) return AppendCheckDigit(digits, PadOrCutLeft(digits, count, 16));
      return PadOrCutLeft(digits, count, 17);
    case Itf:
      // Interleaving needs an even number of digits, check digit included.
      if (compute_check) {
        if (count % 2 == 0) count = PrependZero(digits, count);
        return AppendCheckDigit(digits, count);
      }
      if (count % 2 == 1) count = PrependZero(digits, count);
      return count;
    case ItfLogistics:
      return AppendCheckDigit(digits, PadOrCutLeft(digits, count, LogisticsDataLength(count)));
    default:
      return compute_check ? AppendCheckDigit(digits, count) : count;
  }
}

// Draws one character of the non-interleaved types (and the ITF start and stop). Types with a
// character gap leave it before every character but the first.
void EncodeCharacter(char ch, const TwoOfFivePen& pen, bool first, BarSymbol& symbol) {
  const TwoOfFiveChar* entry = FindCharacter(ch, pen);
  if (entry == nullptr) return;
  if (!first && !pen.interleaved) symbol.cursor_x += symbol.char_gap;
  const float x = symbol.cursor_x;
  const float width = AppendBarsAndSpaces(symbol, pen.style, entry->bars, entry->spaces);
  if (symbol.fuse_ocr_text && ch >= '0' && ch <= '9') AppendCharacterGlyph(symbol, pen.style, x, width, ch);
}

// Glyph box of the ITF logistics digits: wider cells set further down, clear of the bearer bar.
constexpr float kLogisticsGlyphModules = 4.5f;
constexpr float kLogisticsGlyphDropModules = 6;

// Draws two digits interleaved: the first digit's pattern gives the five bars, the second's the
// five spaces after them.
void EncodeItfPair(char first, char second, const TwoOfFivePen& pen, BarSymbol& symbol) {
  const TwoOfFiveChar* bars = FindCharacter(first, pen);
  const TwoOfFiveChar* spaces = FindCharacter(second, pen);
  if (bars == nullptr || spaces == nullptr) return;
  const float x = symbol.cursor_x;
  const float width = AppendBarsAndSpaces(symbol, pen.style, bars->bars, spaces->bars);
  if (!symbol.fuse_ocr_text) return;
  const float module = symbol.module_width;
  const float height = pen.style.glyph_height;
  if (pen.type == ItfLogistics) {
    // Placed across the box afterwards (LayoutLogisticsGlyphs).
    const float top = symbol.bar_height + (symbol.ocrtext_position + kLogisticsGlyphDropModules) * module;
    const float cell = kLogisticsGlyphModules * module;
    AppendGlyph(symbol, x, top, cell, height, first);
    AppendGlyph(symbol, x, top, cell, height, second);
    return;
  }
  AppendCharacterGlyph(symbol, pen.style, x, width / 2, first);
  AppendCharacterGlyph(symbol, pen.style, x + width / 2, width / 2, second);
}

// Light margin between the bearer box and the bars, on either side, in modules.
constexpr float kLogisticsMarginModules = 11;
// Bearer bar width in modules.
constexpr float kBearerModules = 5;

// The closed bearer box of an ITF logistics symbol; its line runs half outside the bars' top and
// bottom, so the bearer bars touch the bars.
void CloseLogisticsBox(BarSymbol& symbol) {
  const float module = symbol.module_width;
  symbol.cursor_x += kLogisticsMarginModules * module;
  const float half_line = kBearerModules * module / 2;
  symbol.frame_kind = 1;
  symbol.frame.line_width = kBearerModules * module;
  symbol.frame.top = -half_line;
  symbol.frame.left = -half_line;
  symbol.frame.right = symbol.cursor_x + half_line;
  symbol.frame.bottom = symbol.bar_height + half_line;
}

// Whether the printed digits leave a blank cell before digit `position` (counted from 1): the
// ITF-6 sets its check digit apart, ITF-14 and ITF-16 print their digits in groups.
bool LogisticsGroupStartsAt(int digit_count, int position) {
  switch (digit_count) {
    case 6: return position == 6;
    case 14: return position == 4 || position == 9 || position == 14;
    case 16: return position == 6 || position == 11 || position == 16;
    default: return false;
  }
}

// Centres the printed digits (with their group spaces) under the box.
void LayoutLogisticsGlyphs(BarSymbol& symbol, int digit_count) {
  const float cell = kLogisticsGlyphModules * symbol.module_width;
  const int cells = digit_count + ((digit_count == 14 || digit_count == 16) ? 3 : 1);
  float x = (symbol.cursor_x - cell * cells) / 2;
  for (int i = 0; i < symbol.glyph_count; ++i) {
    if (LogisticsGroupStartsAt(digit_count, i + 1)) x += cell;
    symbol.glyphs[i].x = x;
    x += cell;
  }
}

// The layout takes bar_height as the symbol's height: make room below the box for the digits.
constexpr float kLogisticsQuietZoneModules = 10;
constexpr float kLogisticsTextRoomModules = 8;

void ReserveLogisticsTextRoom(BarSymbol& symbol) {
  const float module = symbol.module_width;
  symbol.quiet_zone = kLogisticsQuietZoneModules * module;
  const float needed = symbol.text_height_modules * module + kLogisticsTextRoomModules * module;
  if (needed > symbol.quiet_zone) symbol.bar_height += needed - symbol.quiet_zone;
}

}  // namespace

void EncodeTwoOfFive(const char* text, int type, BarSymbol& symbol) {
  BeginEncoding(symbol);
  if (type < Industrial2of5 || type > ItfLogistics) return;
  char digits[kDigitBufferBytes];
  const int count = PrepareDigits(text, type, symbol.fuse_check_digit != 0, digits);
  if (count == 0) return;

  if (type == ItfLogistics) symbol.cursor_x = kLogisticsMarginModules * symbol.module_width;
  const TwoOfFivePen pen = PenOf(type, symbol);
  EncodeCharacter(kStartCode, pen, true, symbol);
  if (pen.interleaved) {
    for (int i = 0; i + 1 < count; i += 2) EncodeItfPair(digits[i], digits[i + 1], pen, symbol);
  } else {
    for (int i = 0; i < count; ++i) EncodeCharacter(digits[i], pen, false, symbol);
  }
  EncodeCharacter(kStopCode, pen, false, symbol);

  if (type != ItfLogistics) return;
  CloseLogisticsBox(symbol);
  if (symbol.fuse_ocr_text) LayoutLogisticsGlyphs(symbol, count);
  ReserveLogisticsTextRoom(symbol);
}

}  // namespace qm
