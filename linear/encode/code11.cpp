// Code 11: digits and '-', three bars and two spaces each, drawn with equal character widths,
// always followed by one modulus-11 check character.
#include "linear/encode/bar_elements.h"
#include "linear/encode/bar_symbol.h"
#include "linear/encode/data_characters.h"

namespace qm {

namespace {

struct Code11Char {
  char ch;
  int value;
  const char* elements;  // bar, space, bar, space, bar: '0' narrow, '1' wide, '2' wider
};

// The characters with a single wide element (0, 9, -) draw it with the second, wider width, so
// that every character is about as wide as those with two wide elements.
constexpr Code11Char kCode11Table[] = {
    {'0', 0, "00002"}, {'1', 1, "10001"}, {'2', 2, "01001"}, {'3', 3, "11000"},
    {'4', 4, "00101"}, {'5', 5, "10100"}, {'6', 6, "01100"}, {'7', 7, "00011"},
    {'8', 8, "10010"}, {'9', 9, "20000"}, {'-', 10, "00200"},
    {'*', -1, "00110"},
};

constexpr char kStartStop = '*';
constexpr int kCheckModulus = 11;

constexpr auto kRowOfByte = RowOfEachByte(kCode11Table, &Code11Char::ch);
static_assert(AreElementStrings(kCode11Table, &Code11Char::elements));

const Code11Char* FindCharacter(char ch) { return RowOf(kCode11Table, kRowOfByte, static_cast<unsigned char>(ch)); }

// The check character: weights n + 1 for the first of n characters down to 2 for the last, so
// that the sum with the check character at weight 1 is a multiple of 11. A '-' counts with its
// table value 10.
char CheckCharacter(const char* data, int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += (count + 1 - i) * FindCharacter(data[i])->value;
  const int check = (kCheckModulus - sum % kCheckModulus) % kCheckModulus;
  return check == 10 ? '-' : static_cast<char>('0' + check);
}

void EncodeCode11Character(char ch, bool first, const CharacterStyle& style, BarSymbol& symbol) {
  const Code11Char* entry = FindCharacter(ch);
  if (entry == nullptr) return;
  if (!first) symbol.cursor_x += symbol.char_gap;
  const float x = symbol.cursor_x;
  const float width = AppendElements(symbol, style, entry->elements);
  if (symbol.fuse_ocr_text && static_cast<unsigned char>(ch) > ' ') AppendCharacterGlyph(symbol, style, x, width, ch);
}

// Digits and '-': the characters with a value.
bool IsDataCharacter(char ch) {
  const Code11Char* entry = FindCharacter(ch);
  return entry != nullptr && entry->value >= 0;
}

}  // namespace

int Code11FirstUncarried(const char* data, int length) {
  for (int i = 0; i < length; ++i) {
    const bool at_end = i == 0 || i == length - 1;
    if (!(IsDataCharacter(data[i]) || (at_end && data[i] == kStartStop))) return i;
  }
  return -1;
}

void EncodeCode11(const char* text, BarSymbol& symbol) {
  BeginEncoding(symbol);
  char chars[kMaxDataTextBytes + 1];
  SingleByteCharacters(text, chars);
  char data[kMaxDataTextBytes + 1];
  int count = 0;
  for (int i = 0; chars[i] != '\0'; ++i) {
    if (IsDataCharacter(chars[i])) data[count++] = chars[i];
  }
  if (count == 0) return;  // no data: nothing to draw

  const CharacterStyle style = CharacterStyleOf(symbol);
  EncodeCode11Character(kStartStop, true, style, symbol);
  for (int i = 0; i < count; ++i) EncodeCode11Character(data[i], false, style, symbol);
  EncodeCode11Character(CheckCharacter(data, count), false, style, symbol);
  EncodeCode11Character(kStartStop, false, style, symbol);
}

}  // namespace qm
