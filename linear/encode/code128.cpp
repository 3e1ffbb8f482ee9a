// Code 128 and GS1-128 (ISO/IEC 15417).
//
// The data text is first turned into a string of one byte per symbol (the symbol string), then each
// byte is drawn as its six elements. Bytes 0x20..0x7F stand for the values 0..95 (byte - 32): the
// code set B character, or in code set A the same value (0x60..0x7F are NUL..US there), or in code
// set C the digit pair of that value. Function and start characters have bytes of their own.
#include <cstring>
#include <string>

#include "linear/encode/code128.h"
#include "linear/encode/symbol_helpers.h"

namespace qm {

namespace {

// Element widths in modules, bar first, one row per symbol value as ISO/IEC 15417 Table 1 prints
// them; the last row is the stop pattern with its terminating bar.
constexpr const char* kCode128Patterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  //   0..7
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",  //   8..15
    "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",  //  16..23
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",  //  24..31
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",  //  32..39
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",  //  40..47
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",  //  48..55
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",  //  56..63
    "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",  //  64..71
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  //  72..79
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",  //  80..87
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  //  88..95
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",  //  96..103
    "211214", "211232", "2331112",                                                   // 104, 105, stop
};

constexpr bool PatternsAreWellFormed() {
  // Every symbol is 11 modules with an even number of bar modules; the stop is 13.
  for (int v = 0; v < 107; ++v) {
    int total = 0, bars = 0;
    const char* p = kCode128Patterns[v];
    for (int i = 0; p[i] != 0; ++i) {
      total += p[i] - '0';
      if (i % 2 == 0) bars += p[i] - '0';
    }
    if (total != (v == 106 ? 13 : 11) || bars % 2 != 0) return false;
  }
  return true;
}
static_assert(PatternsAreWellFormed(), "Code 128 pattern table mistyped");

// Symbol-string bytes of the values 96..106.
constexpr unsigned char kFnc3 = 0xF6;     //  96
constexpr unsigned char kFnc2 = 0xF5;     //  97
constexpr unsigned char kShift = 0xFE;    //  98
constexpr unsigned char kCodeC = 0xFA;    //  99
constexpr unsigned char kCodeB = 0xF7;    // 100, FNC4 when in code set B
constexpr unsigned char kCodeA = 0xF8;    // 101, FNC4 when in code set A
constexpr unsigned char kFnc1 = 0xF4;     // 102
constexpr unsigned char kStartA = 0xFB;   // 103
constexpr unsigned char kStartB = 0xFC;   // 104
constexpr unsigned char kStartC = 0xFD;   // 105
constexpr unsigned char kStop = 0xFF;

// The byte of a value 0..102 (the check symbol), the inverse of Code128SymbolValue.
unsigned char Code128SymbolByte(int value) {
  switch (value) {
    case 96: return kFnc3;
    case 97: return kFnc2;
    case 98: return kShift;
    case 99: return kCodeC;
    case 100: return kCodeB;
    case 101: return kCodeA;
    case 102: return kFnc1;
    default: return static_cast<unsigned char>(value + 32);
  }
}

enum CodeSet { kSetA, kSetB, kSetC };

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Set A holds the characters 0x00..0x5F, set B 0x20..0x7F.
bool SetHolds(CodeSet set, unsigned char c) { return set == kSetA ? c < 0x60 : (c >= 0x20 && c < 0x80); }

// Symbol-string byte of character c in set A or B (SetHolds must be true).
unsigned char CharacterByte(CodeSet set, unsigned char c) {
  return set == kSetA && c < 0x20 ? static_cast<unsigned char>(c + 0x60) : c;
}

// A set C digit pair is the byte of its value; the pairs 96..99 share their bytes with FNC3, FNC2,
// SHIFT and CODE C.
unsigned char PairByte(unsigned char tens, unsigned char units) {
  return Code128SymbolByte((tens - '0') * 10 + (units - '0'));
}

// Characters 32..127 of text[0, length). A Shift-JIS pair is skipped as a whole, so that its trail
// byte is not taken for a character of its own.
std::string PrintableAscii(const char* text, size_t length) {
  std::string out;
  for (size_t i = 0; i < length && text[i] != 0; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsSjisLead(c)) {
      ++i;
    } else if (c >= 0x20 && c <= 0x7F) {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Number of digits from position i on.
size_t DigitRun(const std::string& s, size_t i) {
  size_t n = 0;
  while (i + n < s.size() && IsDigit(static_cast<unsigned char>(s[i + n]))) ++n;
  return n;
}

// The first two digits of the GS1 application identifiers whose element strings have a predefined
// length (GS1 General Specifications, "element strings with predefined length"). Every other AI
// must be ended by FNC1 when another element string follows it.
bool HasPredefinedLength(const char* ai) {
  static constexpr const char* kPrefixes[] = {"00", "01", "02", "03", "04", "11", "12", "13",
                                              "14", "15", "16", "17", "18", "19", "20", "31",
                                              "32", "33", "34", "35", "36", "41"};
  for (const char* prefix : kPrefixes) {
    if (ai[0] == prefix[0] && ai[1] == prefix[1]) return true;
  }
  return false;
}

// GS1-128 text in the bracketed form "(01)...(10)...": spaces and parentheses go. An FNC1 (the byte
// kFnc1, which no data character can be) is put where a variable-length element string is followed
// by another "(" AI, because without it a reader would take the next AI as more of the value.
std::string Gs1AutomaticData(const std::string& data) {
  std::string out;
  char ai[2] = {0, 0};
  int ai_digits = 0;
  bool in_ai = false, value_open = false;
  for (char ch : data) {
    if (ch == ' ') continue;
    if (ch == '(') {
      if (value_open && !HasPredefinedLength(ai)) out += static_cast<char>(kFnc1);
      in_ai = true;
      value_open = false;
      ai[0] = ai[1] = 0;
      ai_digits = 0;
      continue;
    }
    if (ch == ')') {
      if (in_ai) value_open = true;
      in_ai = false;
      continue;
    }
    if (in_ai && ai_digits < 2) ai[ai_digits++] = ch;
    out += ch;
  }
  return out;
}

// Automatic code-set choice for plain Code 128 and GS1-128 text: set C for runs of digits, set B
// for everything else.
void AppendAutomatic(const std::string& data, bool gs1, std::string& out) {
  const size_t lead = DigitRun(data, 0);
  size_t i = 0;
  CodeSet set;
  if (gs1) {
    set = lead % 2 == 1 ? kSetB : kSetC;
    out += static_cast<char>(set == kSetB ? kStartB : kStartC);
    out += static_cast<char>(kFnc1);
  } else {
    set = lead >= 2 && lead % 2 == 0 ? kSetC : kSetB;
    out += static_cast<char>(set == kSetB ? kStartB : kStartC);
  }
  if (set == kSetB && lead % 2 == 1 && (gs1 || lead >= 3)) {
    // An odd digit run at the start: its first digit in set B, the rest pairs up in set C.
    out += data[0];
    i = 1;
  }
  while (i < data.size()) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == kFnc1) {
      out += static_cast<char>(kFnc1);
      ++i;
    } else if (set == kSetC) {
      if (DigitRun(data, i) >= 2) {
        out += static_cast<char>(PairByte(c, static_cast<unsigned char>(data[i + 1])));
        i += 2;
      } else {
        out += static_cast<char>(kCodeB);
        set = kSetB;
        out += static_cast<char>(c);
        ++i;
      }
    } else if (DigitRun(data, i) >= 4) {
      out += static_cast<char>(kCodeC);
      set = kSetC;
      out += static_cast<char>(PairByte(c, static_cast<unsigned char>(data[i + 1])));
      i += 2;
    } else {
      out += static_cast<char>(c);
      ++i;
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one character of a set A or B text at s[i]: an escape or the character itself. Returns
// the character code (may be outside 0..127) and sets `used` to the bytes consumed.
int ReadManualCharacter(const std::string& s, size_t i, size_t& used) {
  used = 1;
  if (s[i] != '\\' || i + 1 >= s.size()) return static_cast<unsigned char>(s[i]);
  const char e = s[i + 1];
  static constexpr char kControlEscapes[] = "a\ab\bf\fn\nr\rt\tv\v";
  if (std::strchr("\"'?[\\]", e) != nullptr) {
    used = 2;
    return static_cast<unsigned char>(e);
  }
  for (int k = 0; kControlEscapes[k] != 0; k += 2) {
    if (kControlEscapes[k] == e) {
      used = 2;
      return kControlEscapes[k + 1];
    }
  }
  if (e == 'x' && i + 2 < s.size() && HexValue(s[i + 2]) >= 0) {
    int code = HexValue(s[i + 2]);
    used = 3;
    if (i + 3 < s.size() && HexValue(s[i + 3]) >= 0) {
      code = code * 16 + HexValue(s[i + 3]);
      used = 4;
    }
    return code;
  }
  return '\\';  // an ordinary backslash; the next character is read normally
}

CodeSet OtherOfAB(CodeSet set) { return set == kSetA ? kSetB : kSetA; }

// Appends character c in set A or B. `shift_pending` is a "[CS]" not yet used: the SHIFT is written
// just before the character it applies to.
void AppendManualCharacter(int c, CodeSet set, bool& shift_pending, std::string& out) {
  if (c < 0 || c > 0x7F) return;
  const unsigned char ch = static_cast<unsigned char>(c);
  if (shift_pending) {
    const CodeSet shifted = OtherOfAB(set);
    if (SetHolds(shifted, ch)) {
      out += static_cast<char>(kShift);
      out += static_cast<char>(CharacterByte(shifted, ch));
      shift_pending = false;
    } else if (SetHolds(set, ch)) {
      // The other set cannot hold it (lower case after a shift from B, a control character after
      // a shift from A): a SHIFT would turn it into another character, so it stays in this set.
      out += static_cast<char>(CharacterByte(set, ch));
      shift_pending = false;
    }
    return;
  }
  if (SetHolds(set, ch)) {
    out += static_cast<char>(CharacterByte(set, ch));
  } else if (set == kSetA) {
    // Set A has no lower case and no DEL; its value for such a byte is a control character, so
    // the character is shifted into set B to read as itself.
    out += static_cast<char>(kShift);
    out += static_cast<char>(CharacterByte(kSetB, ch));
  }
  // A control character in set B gives nothing.
}

// Manual form: the text starts with "[CA]", "[CB]" or "[CC]" and sets are switched only by markers.
void AppendManual(const std::string& data, std::string& out) {
  CodeSet set = data[2] == 'A' ? kSetA : data[2] == 'B' ? kSetB : kSetC;
  out += static_cast<char>(set == kSetA ? kStartA : set == kSetB ? kStartB : kStartC);
  bool shift_pending = false;
  size_t i = 4;
  while (i < data.size()) {
    if (data[i] == '[' && i + 3 < data.size() && data[i + 3] == ']') {
      const char k = data[i + 1], n = data[i + 2];
      bool known = true;
      if (k == 'C' && (n == 'A' || n == 'B' || n == 'C')) {
        const CodeSet to = n == 'A' ? kSetA : n == 'B' ? kSetB : kSetC;
        if (to != set) out += static_cast<char>(to == kSetA ? kCodeA : to == kSetB ? kCodeB : kCodeC);
        set = to;
        shift_pending = false;
      } else if (k == 'C' && n == 'S') {
        if (set != kSetC) shift_pending = true;
      } else if (k == 'F' && n == '1') {
        out += static_cast<char>(kFnc1);
      } else if (k == 'F' && (n == '2' || n == '3')) {
        if (set != kSetC) out += static_cast<char>(n == '2' ? kFnc2 : kFnc3);
      } else if (k == 'F' && n == '4') {
        // FNC4 shares its value with the code-set change to the set the symbol is already in.
        if (set != kSetC) out += static_cast<char>(set == kSetA ? kCodeA : kCodeB);
      } else {
        known = false;
      }
      if (known) {
        i += 4;
        continue;
      }
    }
    if (set == kSetC) {
      if (DigitRun(data, i) >= 2) {
        out += static_cast<char>(PairByte(static_cast<unsigned char>(data[i]),
                                          static_cast<unsigned char>(data[i + 1])));
        i += 2;
      } else {
        ++i;  // no digit pair: dropped
      }
      continue;
    }
    size_t used = 1;
    const int c = ReadManualCharacter(data, i, used);
    AppendManualCharacter(c, set, shift_pending, out);
    i += used;
  }
}

bool StartsWithCodeSetMarker(const std::string& data) {
  return data.size() >= 4 && data[0] == '[' && data[1] == 'C' && data[3] == ']' &&
         (data[2] == 'A' || data[2] == 'B' || data[2] == 'C');
}

}  // namespace

int Code128SymbolValue(unsigned char byte) {
  if (byte >= 0x20 && byte <= 0x7F) return byte - 32;
  switch (byte) {
    case kFnc3: return 96;
    case kFnc2: return 97;
    case kShift: return 98;
    case kCodeC: return 99;
    case kCodeB: return 100;
    case kCodeA: return 101;
    case kFnc1: return 102;
    case kStartA: return 103;
    case kStartB: return 104;
    case kStartC: return 105;
    case kStop: return 106;
    default: return -1;
  }
}

int EncodeCode128Symbol(unsigned char byte, BarSymbol& symbol) {
  const int value = Code128SymbolValue(byte);
  if (value < 0) return -1;
  const float widths[5] = {0, symbol.module_width, symbol.element_width[0], symbol.element_width[1],
                           symbol.element_width[2]};
  const char* pattern = kCode128Patterns[value];
  for (int i = 0; pattern[i] != 0; ++i) {
    const float w = widths[pattern[i] - '0'];
    if (i % 2 == 0) AppendBar(symbol, symbol.cursor_x, 0, w, symbol.bar_height);
    symbol.cursor_x += w;
  }
  return value;
}

namespace {

// Modulo-103 check: the start value plus each following value weighted by its position.
int Code128CheckValue(const std::string& symbols) {
  long sum = 0;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const long value = Code128SymbolValue(static_cast<unsigned char>(symbols[i]));
    sum += value * static_cast<long>(i == 0 ? 1 : i);
  }
  return static_cast<int>(sum % 103);
}

void AppendHumanReadable(const std::string& text, BarSymbol& symbol) {
  const float x_unit = symbol.module_width;
  const float cell = 5 * x_unit;
  const float top = symbol.bar_height + (symbol.ocrtext_position + 2) * x_unit;
  const float height = (symbol.text_height_modules + symbol.ocrtext_height) * x_unit;
  float x = (symbol.cursor_x - cell * static_cast<float>(text.size())) / 2;
  for (char ch : text) {
    if (ch != ' ') AppendGlyph(symbol, x, top, cell, height, ch);
    x += cell;
  }
}

}  // namespace

std::string Code128SymbolString(const char* text, int type) {
  const char* rest = nullptr;
  const std::string data = PrintableAscii(text, static_cast<size_t>(FirstPartLength(text, &rest)));
  std::string symbols;
  if (StartsWithCodeSetMarker(data)) {
    AppendManual(data, symbols);
  } else if (type == Gs1_128) {
    AppendAutomatic(Gs1AutomaticData(data), true, symbols);
  } else {
    AppendAutomatic(data, false, symbols);
  }
  symbols += static_cast<char>(Code128SymbolByte(Code128CheckValue(symbols)));
  return symbols;
}

void EncodeCode128(const char* text, int type, BarSymbol& symbol) {
  BeginEncoding(symbol);
  if (text == nullptr) text = "";
  const std::string symbols = Code128SymbolString(text, type);
  for (char s : symbols) EncodeCode128Symbol(static_cast<unsigned char>(s), symbol);
  EncodeCode128Symbol(kStop, symbol);
  if (!symbol.fuse_ocr_text) return;
  // The printed line is the part after the tab, or the whole text when there is none.
  const char* rest = nullptr;
  FirstPartLength(text, &rest);
  const char* shown = rest != nullptr ? rest : text;
  std::string printed = PrintableAscii(shown, strnlen(shown, 255));
  if (type == Code128) {
    // The check character is printed as the byte of its value; values 95..102 (DEL and the
    // function characters) have no printable form and are left out of the line.
    const int check = Code128SymbolValue(static_cast<unsigned char>(symbols.back()));
    if (check < 95) printed += static_cast<char>(check + 32);
  }
  AppendHumanReadable(printed, symbol);
}

}  // namespace qm
