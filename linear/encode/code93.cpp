// Code 93: 47 characters of nine modules (three bars, three spaces), always with the two
// modulus-47 check characters C and K.
#include <array>

#include "linear/encode/bar_elements.h"
#include "linear/encode/bar_symbol.h"
#include "linear/encode/data_characters.h"

namespace qm {

namespace {

struct Code93Char {
  char ch;
  const char* modules;  // nine modules, '1' dark
};

// The shift characters ($), (%), (/), (+) of full-ASCII Code 93, written in the data text as
// the control codes 0x11 to 0x14.
constexpr char kShiftDollar = 0x11;
constexpr char kShiftPercent = 0x12;
constexpr char kShiftSlash = 0x13;
constexpr char kShiftPlus = 0x14;

// The Code 93 table in value order 0..46.
constexpr Code93Char kCode93Table[] = {
    {'0', "100010100"}, {'1', "101001000"}, {'2', "101000100"}, {'3', "101000010"},
    {'4', "100101000"}, {'5', "100100100"}, {'6', "100100010"}, {'7', "101010000"},
    {'8', "100010010"}, {'9', "100001010"},
    {'A', "110101000"}, {'B', "110100100"}, {'C', "110100010"}, {'D', "110010100"},
    {'E', "110010010"}, {'F', "110001010"}, {'G', "101101000"}, {'H', "101100100"},
    {'I', "101100010"}, {'J', "100110100"}, {'K', "100011010"}, {'L', "101011000"},
    {'M', "101001100"}, {'N', "101000110"}, {'O', "100101100"}, {'P', "100010110"},
    {'Q', "110110100"}, {'R', "110110010"}, {'S', "110101100"}, {'T', "110100110"},
    {'U', "110010110"}, {'V', "110011010"}, {'W', "101101100"}, {'X', "101100110"},
    {'Y', "100110110"}, {'Z', "100111010"},
    {'-', "100101110"}, {'.', "111010100"}, {' ', "111010010"}, {'$', "111001010"},
    {'/', "101101110"}, {'+', "101110110"}, {'%', "110101110"},
    {kShiftDollar, "100100110"}, {kShiftPercent, "111011010"}, {kShiftSlash, "111010110"},
    {kShiftPlus, "100110010"},
};
constexpr int kCode93Values = 47;

constexpr const char* kStartModules = "101011110";
// The stop character with the termination bar after it.
constexpr const char* kStopModules = "1010111101";

// C weighs the data 1, 2, ... from the right, starting again after 20; K weighs the data and C
// 1, 2, ... from the right, starting again after 15.
constexpr int kCWeightCycle = 20;
constexpr int kKWeightCycle = 15;

constexpr auto kRowOfByte = RowOfEachByte(kCode93Table, &Code93Char::ch);
static_assert(sizeof kCode93Table / sizeof kCode93Table[0] == kCode93Values);

// The value of a character is its row; -1 outside the set.
int CharacterValue(char ch) {
  const uint8_t row = kRowOfByte[static_cast<unsigned char>(ch)];
  return row == kNoRow ? -1 : row;
}

// The patterns in drawing form, in value order, then the start and the stop.
constexpr auto kPatterns = [] {
  std::array<DarkModules, kCode93Values> patterns{};
  for (int i = 0; i < kCode93Values; ++i) patterns[i] = DarkModulesOf(kCode93Table[i].modules);
  return patterns;
}();
constexpr DarkModules kStartPattern = DarkModulesOf(kStartModules);
constexpr DarkModules kStopPattern = DarkModulesOf(kStopModules);

void AppendModules(BarSymbol& symbol, const DarkModules& pattern) {
  AppendDarkModules(symbol, pattern, symbol.module_width, 0, symbol.bar_height);
}

void EncodeCode93Value(int value, const CharacterStyle& style, BarSymbol& symbol) {
  const Code93Char& entry = kCode93Table[value];
  const float x = symbol.cursor_x;
  AppendModules(symbol, kPatterns[value]);
  const float width = symbol.cursor_x - x;
  // The shift characters and the space print nothing.
  if (symbol.fuse_ocr_text && static_cast<unsigned char>(entry.ch) > ' ') {
    AppendCharacterGlyph(symbol, style, x, width, entry.ch);
  }
}

// The weight steps up and starts again rather than being a remainder: a loop this short costs
// more to vectorise (which GCC does to the remainder form) than it saves.
int WeightedSum(const int* values, int count, int weight_cycle) {
  int sum = 0;
  int weight = 1;
  for (int i = count - 1; i >= 0; --i) {
    sum += weight * values[i];
    weight = weight == weight_cycle ? 1 : weight + 1;
  }
  return sum;
}

// The start and stop codes as a data text may write them at its ends.
constexpr char kStartCode = 0x02;
constexpr char kStopCode = 0x03;

// Whether full ASCII gives the shift character and the one after it a meaning: ($), (%) and (+)
// shift the letters A to Z, (/) the letters A to O and Z. Anything else after a shift reads as
// nothing, and a reader refuses the symbol.
bool ShiftsCharacter(char shift, char next) {
  if (next < 'A' || next > 'Z') return false;
  return shift != kShiftSlash || next <= 'O' || next == 'Z';
}

bool IsShift(char ch) { return ch == kShiftDollar || ch == kShiftPercent || ch == kShiftSlash || ch == kShiftPlus; }

}  // namespace

int Code93FirstUncarried(const char* data, int length) {
  for (int i = 0; i < length; ++i) {
    const bool start = i == 0 && data[i] == kStartCode;
    const bool stop = i == length - 1 && data[i] == kStopCode;
    if (!(CharacterValue(data[i]) >= 0 || start || stop)) return i;
    if (IsShift(data[i])) {
      if (i + 1 >= length || !ShiftsCharacter(data[i], data[i + 1])) return i;
      ++i;  // the shifted letter
    }
  }
  return -1;
}

void EncodeCode93(const char* text, BarSymbol& symbol) {
  BeginEncoding(symbol);
  char chars[kMaxDataTextBytes + 1];
  SingleByteCharacters(text, chars);
  // One value per data character, then C (for K's sum).
  int values[kMaxDataTextBytes + 1];
  int count = 0;
  for (int i = 0; chars[i] != '\0'; ++i) {
    const int value = CharacterValue(chars[i]);
    if (value >= 0) values[count++] = value;
  }
  if (count == 0) return;  // no data: nothing to draw

  const CharacterStyle style = CharacterStyleOf(symbol);
  AppendModules(symbol, kStartPattern);
  for (int i = 0; i < count; ++i) EncodeCode93Value(values[i], style, symbol);
  const int check_c = WeightedSum(values, count, kCWeightCycle) % kCode93Values;
  values[count] = check_c;
  const int check_k = WeightedSum(values, count + 1, kKWeightCycle) % kCode93Values;
  EncodeCode93Value(check_c, style, symbol);
  EncodeCode93Value(check_k, style, symbol);
  AppendModules(symbol, kStopPattern);
}

}  // namespace qm
