// Japan Post customer barcode (カスタマバーコード): a four-state symbol of start, 20 body
// characters, a modulo-19 check character and stop, three bars per character.
#include "linear/encode/japan_post.h"

#include "linear/encode/bar_elements.h"
#include "linear/encode/data_characters.h"

namespace qm {

namespace {

// Bar states: 3 long, 2 ascender (upper half-long), 1 descender (lower half-long), 0 timing.
struct JapanPostCharacter {
  unsigned char byte;  // '0'..'9', '-', or the control codes CC1..CC8 as 0x11..0x18
  int value;
  const char* bars;
};

// The character table of the customer barcode, digits, hyphen and the control codes CC1..CC8.
constexpr JapanPostCharacter kJapanPostCharacters[] = {
    {'0', 0, "300"},   {'1', 1, "330"},   {'2', 2, "312"},   {'3', 3, "132"},
    {'4', 4, "321"},   {'5', 5, "303"},   {'6', 6, "123"},   {'7', 7, "231"},
    {'8', 8, "213"},   {'9', 9, "033"},   {'-', 10, "030"},  {0x11, 11, "120"},
    {0x12, 12, "102"}, {0x13, 13, "210"}, {0x14, 14, "012"}, {0x15, 15, "201"},
    {0x16, 16, "021"}, {0x17, 17, "003"}, {0x18, 18, "333"},
};

constexpr JapanPostCharacter kJapanPostStart = {0x02, -1, "31"};
constexpr JapanPostCharacter kJapanPostStop = {0x03, -1, "13"};

// Control codes CC1..CC3 (a letter's group) follow CC1; CC4 fills the body.
constexpr unsigned char kCc1 = 0x11, kCc4 = 0x14;

constexpr auto kRowOfByte = RowOfEachByte(kJapanPostCharacters, &JapanPostCharacter::byte);

const JapanPostCharacter* FindCharacter(unsigned char byte) {
  if (byte == kJapanPostStart.byte) return &kJapanPostStart;
  if (byte == kJapanPostStop.byte) return &kJapanPostStop;
  return RowOf(kJapanPostCharacters, kRowOfByte, byte);
}

bool IsBodyCharacter(unsigned char c) { return (c >= '0' && c <= '9') || c == '-'; }
// A letter is a control code and a digit: A..J = CC1 0..9, K..T = CC2 0..9, U..Z = CC3 0..5.
bool IsLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

int JapanPostFirstUncarried(const char* data, int length) {
  for (int i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (!IsBodyCharacter(c) && !IsLetter(c)) return i;
  }
  return -1;
}

int JapanPostBodyPositions(const char* text) {
  int positions = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (IsShiftJisLeadByte(*p)) {
      if (p[1] == 0) break;
      ++p;
    } else {
      positions += IsBodyCharacter(*p) ? 1 : IsLetter(*p) ? 2 : 0;
    }
  }
  return positions;
}

int JapanPostCheckValue(const unsigned char body[kJapanPostBodyLength]) {
  int sum = 0;
  for (int i = 0; i < kJapanPostBodyLength; ++i) {
    const JapanPostCharacter* c = FindCharacter(body[i]);
    if (c != nullptr && c->value >= 0) sum += c->value;
  }
  return (19 - sum % 19) % 19;
}

unsigned char JapanPostCheckByte(int value) {
  for (const JapanPostCharacter& c : kJapanPostCharacters) {
    if (c.value == value) return c.byte;
  }
  return 0;
}

void JapanPostBody(const char* text, unsigned char body[kJapanPostBodyLength]) {
  unsigned char work[kJapanPostBodyLength + 1];
  int n = 0;
  for (const char* p = text; *p != 0 && n < kJapanPostBodyLength; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (IsShiftJisLeadByte(c)) {
      // A two-byte character is not part of the symbol; its trail byte may look like a letter.
      if (p[1] == 0) break;
      ++p;
    } else if (IsBodyCharacter(c)) {
      work[n++] = c;
    } else if (IsLetter(c)) {
      const int index = c - 'A';
      work[n++] = static_cast<unsigned char>(kCc1 + index / 10);
      work[n++] = static_cast<unsigned char>('0' + index % 10);  // lands in work[20] when cut
    }
  }
  for (int i = 0; i < kJapanPostBodyLength; ++i) body[i] = i < n ? work[i] : kCc4;
}

namespace {

// Top and height of a bar of each state, in units of X from the symbol's top: the long bar and
// the ascender start at the top, the descender and the timing bar 2 X below it.
struct StateBars {
  float top[4];
  float height[4];
};

StateBars StateBarsOf(float x_unit) {
  return StateBars{{2 * x_unit, 2 * x_unit, 0, 0}, {2 * x_unit, 4 * x_unit, 4 * x_unit, 6 * x_unit}};
}

constexpr int kMaxCharacterBars = 3;

constexpr bool IsStateString(const char* bars) {
  int n = 0;
  for (; bars[n] != 0; ++n) {
    if (bars[n] < '0' || bars[n] > '3') return false;
  }
  return n <= kMaxCharacterBars;
}

constexpr bool AreStateStrings() {
  for (const JapanPostCharacter& c : kJapanPostCharacters) {
    if (!IsStateString(c.bars)) return false;
  }
  return IsStateString(kJapanPostStart.bars) && IsStateString(kJapanPostStop.bars);
}
static_assert(AreStateStrings());

}  // namespace

int EncodeJapanPostCharacter(unsigned char byte, bool first, BarSymbol& symbol) {
  const JapanPostCharacter* c = FindCharacter(byte);
  if (c == nullptr) return -1;
  const float x_unit = symbol.module_width;
  const StateBars states = StateBarsOf(x_unit);
  // The position in a local, which the stores into the bar list cannot alias.
  float x = symbol.cursor_x;
  if (!first) x += symbol.char_gap;
  AppendBars(symbol, kMaxCharacterBars, [&](auto put) {
    for (int i = 0; c->bars[i] != 0; ++i) {
      const int state = c->bars[i] - '0';
      put(x, states.top[state], x_unit, states.height[state], true);
      x += c->bars[i + 1] != 0 ? 2 * x_unit : x_unit;
    }
  });
  symbol.cursor_x = x;
  return c->value;
}

void EncodeJapanPost(const char* text, BarSymbol& symbol) {
  BeginEncoding(symbol);
  unsigned char body[kJapanPostBodyLength];
  JapanPostBody(text != nullptr ? text : "", body);
  EncodeJapanPostCharacter(kJapanPostStart.byte, true, symbol);
  for (unsigned char b : body) EncodeJapanPostCharacter(b, false, symbol);
  EncodeJapanPostCharacter(JapanPostCheckByte(JapanPostCheckValue(body)), false, symbol);
  EncodeJapanPostCharacter(kJapanPostStop.byte, false, symbol);
}

}  // namespace qm
