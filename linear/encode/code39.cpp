// Code 39 (ISO/IEC 16388): 43 characters of five bars and four spaces, three of the nine wide,
// between '*' start and stop, with an optional modulus-43 check character and an optional box.
#include <cstdlib>
#include <cstring>

#include "linear/encode/bar_elements.h"
#include "linear/encode/bar_symbol.h"
#include "linear/encode/data_characters.h"

namespace qm {

namespace {

struct Code39Char {
  char ch;
  const char* elements;  // bar, space, bar, ... (nine), '0' narrow, '1' wide
};

// The Code 39 character set in value order 0..42, then the start/stop character.
constexpr Code39Char kCode39Table[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
    {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
    {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"},
    {'E', "100011000"}, {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"},
    {'I', "001001100"}, {'J', "000011100"}, {'K', "100000011"}, {'L', "001000011"},
    {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"}, {'P', "001010010"},
    {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"},
    {'Y', "110010000"}, {'Z', "011010000"},
    {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
    {'*', "010010100"},
};

constexpr char kStartStop = '*';
constexpr int kCheckModulus = 43;

constexpr auto kRowOfByte = RowOfEachByte(kCode39Table, &Code39Char::ch);
static_assert(kRowOfByte[static_cast<unsigned char>(kStartStop)] == kCheckModulus);
static_assert(AreElementStrings(kCode39Table, &Code39Char::elements, '1'));

// Value 0..42 of a data character (its row), -1 for the start/stop and characters outside the set.
int CharacterValue(char ch) {
  const int row = kRowOfByte[static_cast<unsigned char>(ch)];
  return row < kCheckModulus ? row : -1;
}

const Code39Char* FindCharacter(char ch) { return RowOf(kCode39Table, kRowOfByte, static_cast<unsigned char>(ch)); }

void EncodeCode39Character(char ch, bool first, const CharacterStyle& style, BarSymbol& symbol) {
  const Code39Char* entry = FindCharacter(ch);
  if (entry == nullptr) return;
  if (!first) symbol.cursor_x += symbol.char_gap;
  const float x = symbol.cursor_x;
  const float width = AppendElements(symbol, style, entry->elements);
  if (symbol.fuse_ocr_text && static_cast<unsigned char>(ch) > 31) AppendCharacterGlyph(symbol, style, x, width, ch);
}

struct FrameOption {
  int kind = 0;  // 0 none, 1 box, 2 box with rounded corners
  double line_width_mm = 0;
};

// Line widths of the frame choices 1 to 4, and of 5 and 6 when no width follows.
constexpr double kThinFrameMm = 3.0;
constexpr double kThickFrameMm = 4.0;

// The frame option at the end of the text: after the last ':' and any spaces, a digit 1 to 6;
// 5 and 6 take their line width in millimetres from the number after the next ','.
FrameOption ParseFrameOption(const char* text) {
  FrameOption option;
  const char* colon = std::strrchr(text, ':');
  if (colon == nullptr) return option;
  const char* p = colon + 1;
  while (*p == ' ') ++p;
  if (*p < '1' || *p > '6') return option;
  const int choice = *p - '0';
  option.kind = (choice == 1 || choice == 2 || choice == 5) ? 1 : 2;
  if (choice == 5 || choice == 6) {
    const char* comma = std::strchr(p, ',');
    option.line_width_mm = comma != nullptr ? std::atof(comma + 1) : kThinFrameMm;
  } else {
    option.line_width_mm = (choice == 1 || choice == 3) ? kThinFrameMm : kThickFrameMm;
  }
  return option;
}

// Side margins inside a frame, in modules, when the type's quiet zones are all 0.
constexpr double kDefaultFrameSideModules = 18;

// Puts the encoded symbol inside its frame: the margins between bars and frame come from
// quiet_zones, the glyphs go below the frame, and the frame line stands in for the quiet zone.
void ApplyFrame(const FrameOption& option, BarSymbol& symbol) {
  double top = symbol.quiet_zones[0], left = symbol.quiet_zones[1];
  double right = symbol.quiet_zones[2], bottom = symbol.quiet_zones[3];
  if (top == 0 && left == 0 && right == 0 && bottom == 0) left = right = kDefaultFrameSideModules;
  const float module = symbol.module_width;
  const float line = static_cast<float>(option.line_width_mm * POINTS_PER_MM);
  const float dx = static_cast<float>(left) * module;
  const float dy = static_cast<float>(top) * module;
  const float vertical_margins = static_cast<float>(top + bottom) * module;

  symbol.cursor_x += static_cast<float>(left + right) * module;
  symbol.frame_kind = static_cast<int16_t>(option.kind);
  symbol.frame.line_width = line;
  symbol.frame.top = -line / 2;
  symbol.frame.left = -line / 2;
  symbol.frame.right = symbol.cursor_x + line / 2;
  symbol.frame.bottom = line / 2 + vertical_margins + symbol.bar_height;
  for (int i = 0; i < symbol.bar_count; ++i) {
    symbol.bars[i].x += dx;
    symbol.bars[i].y += dy;
  }
  for (int i = 0; i < symbol.glyph_count; ++i) {
    symbol.glyphs[i].x += dx;
    symbol.glyphs[i].y += line + vertical_margins;
  }
  symbol.bar_height += vertical_margins + symbol.quiet_zone;
  symbol.quiet_zone = line;
}

}  // namespace

int Code39FirstUncarried(const char* data, int length) {
  for (int i = 0; i < length; ++i) {
    const bool at_end = i == 0 || i == length - 1;
    if (!(CharacterValue(data[i]) >= 0 || (at_end && data[i] == kStartStop))) return i;
  }
  return -1;
}

void EncodeCode39(const char* text, BarSymbol& symbol) {
  BeginEncoding(symbol);
  char chars[kMaxDataTextBytes + 1];
  SingleByteCharacters(text, chars);
  const FrameOption frame = ParseFrameOption(chars);

  // The data ends at the first ':'; '*' only ever stands at the ends.
  char data[kMaxDataTextBytes + 1];
  int count = 0;
  int sum = 0;
  for (int i = 0; chars[i] != '\0' && chars[i] != ':'; ++i) {
    const int value = CharacterValue(chars[i]);
    if (value < 0) continue;
    data[count++] = chars[i];
    sum += value;
  }
  if (count == 0) return;  // no data: nothing to draw

  const CharacterStyle style = CharacterStyleOf(symbol);
  EncodeCode39Character(kStartStop, true, style, symbol);
  for (int i = 0; i < count; ++i) EncodeCode39Character(data[i], false, style, symbol);
  if (symbol.fuse_check_digit) EncodeCode39Character(kCode39Table[sum % kCheckModulus].ch, false, style, symbol);
  EncodeCode39Character(kStartStop, false, style, symbol);
  if (frame.kind != 0) ApplyFrame(frame, symbol);
}

}  // namespace qm
