// NW-7 (Codabar): sixteen data characters and four start/stop characters, each four bars and
// three spaces of two widths, with an optional modulus-16 check character.
#include "linear/encode/bar_elements.h"
#include "linear/encode/bar_symbol.h"
#include "linear/encode/data_characters.h"

namespace qm {

namespace {

struct Nw7Char {
  char ch;
  int value;
  const char* bars;    // four bars, '0' narrow, '1' wide
  const char* spaces;  // the three spaces between them
};

// The Codabar table. The Japanese alternatives share a row with their letter: the yen sign
// (byte 0x5C) is '$', and t, n, *, e are the start/stop characters a, b, c, d. Readers report the
// start/stop characters as A to D, which are taken as well. The first row of a value is the one
// chosen for a check character.
constexpr Nw7Char kNw7Table[] = {
    {'0', 0, "0001", "001"},  {'1', 1, "0010", "001"},  {'2', 2, "0001", "010"},
    {'3', 3, "1000", "100"},  {'4', 4, "0100", "001"},  {'5', 5, "1000", "001"},
    {'6', 6, "0001", "100"},  {'7', 7, "0010", "100"},  {'8', 8, "0100", "100"},
    {'9', 9, "1000", "010"},  {'-', 10, "0010", "010"}, {'$', 11, "0100", "010"},
    {'\\', 11, "0100", "010"}, {':', 12, "1011", "000"}, {'/', 13, "1101", "000"},
    {'.', 14, "1110", "000"}, {'+', 15, "0111", "000"},
    {'a', 16, "0100", "011"}, {'t', 16, "0100", "011"}, {'A', 16, "0100", "011"},
    {'b', 17, "0001", "110"}, {'n', 17, "0001", "110"}, {'B', 17, "0001", "110"},
    {'c', 18, "0001", "011"}, {'*', 18, "0001", "011"}, {'C', 18, "0001", "011"},
    {'d', 19, "0010", "011"}, {'e', 19, "0010", "011"}, {'D', 19, "0010", "011"},
};

// The default start and stop character.
constexpr char kDefaultStartStop = 'a';
// The check character makes the sum of all values, start and stop included, a multiple of 16.
constexpr int kCheckModulus = 16;

constexpr auto kRowOfByte = RowOfEachByte(kNw7Table, &Nw7Char::ch);
static_assert(AreElementStrings(kNw7Table, &Nw7Char::bars, '1') && AreElementStrings(kNw7Table, &Nw7Char::spaces, '1'));

const Nw7Char* FindCharacter(char ch) { return RowOf(kNw7Table, kRowOfByte, static_cast<unsigned char>(ch)); }

const Nw7Char* FindValue(int value) {
  for (const Nw7Char& entry : kNw7Table) {
    if (entry.value == value) return &entry;
  }
  return nullptr;
}

// Values 16 and up are the start/stop characters, below them the data characters.
constexpr int kFirstStartStopValue = 16;

bool IsStartStop(char ch) {
  const Nw7Char* entry = FindCharacter(ch);
  return entry != nullptr && entry->value >= kFirstStartStopValue;
}

bool IsDataCharacter(char ch) {
  const Nw7Char* entry = FindCharacter(ch);
  return entry != nullptr && entry->value < kFirstStartStopValue;
}

// Draws one character; returns its value, or -1 when it is not in the table (nothing drawn).
int EncodeNw7Character(char ch, bool first, const CharacterStyle& style, BarSymbol& symbol) {
  const Nw7Char* entry = FindCharacter(ch);
  if (entry == nullptr) return -1;
  if (!first) symbol.cursor_x += symbol.char_gap;
  const float x = symbol.cursor_x;
  const float width = AppendBarsAndSpaces(symbol, style, entry->bars, entry->spaces);
  if (symbol.fuse_ocr_text && static_cast<unsigned char>(ch) > ' ') AppendCharacterGlyph(symbol, style, x, width, ch);
  return entry->value;
}

}  // namespace

int Nw7FirstUncarried(const char* data, int length) {
  for (int i = 0; i < length; ++i) {
    const bool at_end = i == 0 || i == length - 1;
    if (!(IsDataCharacter(data[i]) || (at_end && IsStartStop(data[i])))) return i;
  }
  return -1;
}

void EncodeNw7(const char* text, BarSymbol& symbol) {
  BeginEncoding(symbol);
  char chars[kMaxDataTextBytes + 1];
  const int length = SingleByteCharacters(text, chars);

  int begin = 0, end = length;
  char start = kDefaultStartStop, stop = kDefaultStartStop;
  if (begin < end && IsStartStop(chars[begin])) start = chars[begin++];
  if (begin < end && IsStartStop(chars[end - 1])) stop = chars[--end];

  // A start/stop character inside the data would end the symbol there for a scanner, which would
  // then read other data: only the sixteen data characters are kept (the check refuses the rest).
  char data[kMaxDataTextBytes + 1];
  int count = 0;
  for (int i = begin; i < end; ++i) {
    if (IsDataCharacter(chars[i])) data[count++] = chars[i];
  }
  if (count == 0) return;  // no data: nothing to draw

  const CharacterStyle style = CharacterStyleOf(symbol);
  int sum = EncodeNw7Character(start, true, style, symbol);
  for (int i = 0; i < count; ++i) sum += EncodeNw7Character(data[i], false, style, symbol);
  if (symbol.fuse_check_digit) {
    sum += FindCharacter(stop)->value;
    const Nw7Char* check = FindValue((kCheckModulus - sum % kCheckModulus) % kCheckModulus);
    EncodeNw7Character(check->ch, false, style, symbol);
  }
  EncodeNw7Character(stop, false, style, symbol);
}

}  // namespace qm
