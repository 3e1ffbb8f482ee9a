// Code 128 and GS1-128 (ISO/IEC 15417).
//
// The data text is first turned into a string of one byte per symbol (the symbol string), then each
// byte is drawn as its six elements. Bytes 0x20..0x7F stand for the values 0..95 (byte - 32): the
// code set B character, or in code set A the same value (0x60..0x7F are NUL..US there), or in code
// set C the digit pair of that value. Function and start characters have bytes of their own.
#include <cstdint>
#include <cstring>
#include <string>

#include "linear/encode/code128.h"
#include "linear/encode/data_characters.h"
#include "linear/encode/symbol_helpers.h"

namespace qm {

namespace {

// Element widths in modules, bar first, one row per symbol value as ISO/IEC 15417 Table 1 prints
// them; the last row is the stop pattern with its terminating bar.
constexpr const char* kCode128Patterns[107] = {
    // widths        value  set A    set B    set C
    "212222",     //   0   SP       SP       00
    "222122",     //   1   !        !        01
    "222221",     //   2   "        "        02
    "121223",     //   3   #        #        03
    "121322",     //   4   $        $        04
    "131222",     //   5   %        %        05
    "122213",     //   6   &        &        06
    "122312",     //   7   '        '        07
    "132212",     //   8   (        (        08
    "221213",     //   9   )        )        09
    "221312",     //  10   *        *        10
    "231212",     //  11   +        +        11
    "112232",     //  12   ,        ,        12
    "122132",     //  13   -        -        13
    "122231",     //  14   .        .        14
    "113222",     //  15   /        /        15
    "123122",     //  16   0        0        16
    "123221",     //  17   1        1        17
    "223211",     //  18   2        2        18
    "221132",     //  19   3        3        19
    "221231",     //  20   4        4        20
    "213212",     //  21   5        5        21
    "223112",     //  22   6        6        22
    "312131",     //  23   7        7        23
    "311222",     //  24   8        8        24
    "321122",     //  25   9        9        25
    "321221",     //  26   :        :        26
    "312212",     //  27   ;        ;        27
    "322112",     //  28   <        <        28
    "322211",     //  29   =        =        29
    "212123",     //  30   >        >        30
    "212321",     //  31   ?        ?        31
    "232121",     //  32   @        @        32
    "111323",     //  33   A        A        33
    "131123",     //  34   B        B        34
    "131321",     //  35   C        C        35
    "112313",     //  36   D        D        36
    "132113",     //  37   E        E        37
    "132311",     //  38   F        F        38
    "211313",     //  39   G        G        39
    "231113",     //  40   H        H        40
    "231311",     //  41   I        I        41
    "112133",     //  42   J        J        42
    "112331",     //  43   K        K        43
    "132131",     //  44   L        L        44
    "113123",     //  45   M        M        45
    "113321",     //  46   N        N        46
    "133121",     //  47   O        O        47
    "313121",     //  48   P        P        48
    "211331",     //  49   Q        Q        49
    "231131",     //  50   R        R        50
    "213113",     //  51   S        S        51
    "213311",     //  52   T        T        52
    "213131",     //  53   U        U        53
    "311123",     //  54   V        V        54
    "311321",     //  55   W        W        55
    "331121",     //  56   X        X        56
    "312113",     //  57   Y        Y        57
    "312311",     //  58   Z        Z        58
    "332111",     //  59   [        [        59
    "314111",     //  60   \        \        60
    "221411",     //  61   ]        ]        61
    "431111",     //  62   ^        ^        62
    "111224",     //  63   _        _        63
    "111422",     //  64   NUL      `        64
    "121124",     //  65   SOH      a        65
    "121421",     //  66   STX      b        66
    "141122",     //  67   ETX      c        67
    "141221",     //  68   EOT      d        68
    "112214",     //  69   ENQ      e        69
    "112412",     //  70   ACK      f        70
    "122114",     //  71   BEL      g        71
    "122411",     //  72   BS       h        72
    "142112",     //  73   HT       i        73
    "142211",     //  74   LF       j        74
    "241211",     //  75   VT       k        75
    "221114",     //  76   FF       l        76
    "413111",     //  77   CR       m        77
    "241112",     //  78   SO       n        78
    "134111",     //  79   SI       o        79
    "111242",     //  80   DLE      p        80
    "121142",     //  81   DC1      q        81
    "121241",     //  82   DC2      r        82
    "114212",     //  83   DC3      s        83
    "124112",     //  84   DC4      t        84
    "124211",     //  85   NAK      u        85
    "411212",     //  86   SYN      v        86
    "421112",     //  87   ETB      w        87
    "421211",     //  88   CAN      x        88
    "212141",     //  89   EM       y        89
    "214121",     //  90   SUB      z        90
    "412121",     //  91   ESC      {        91
    "111143",     //  92   FS       |        92
    "111341",     //  93   GS       }        93
    "131141",     //  94   RS       ~        94
    "114113",     //  95   US       DEL      95
    "114311",     //  96   FNC3     FNC3     96
    "411113",     //  97   FNC2     FNC2     97
    "411311",     //  98   SHIFT    SHIFT    98
    "113141",     //  99   CODE C   CODE C   99
    "114131",     // 100   CODE B   FNC4     CODE B
    "311141",     // 101   FNC4     CODE A   CODE A
    "411131",     // 102   FNC1
    "211412",     // 103   START A
    "211214",     // 104   START B
    "211232",     // 105   START C
    "2331112",    // 106   STOP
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

// The patterns as numbers, worked out at compile time: drawing reads one small row per symbol
// instead of parsing its text.
struct PatternWidths {
  uint8_t count;
  uint8_t width[7];
};

struct PatternTable {
  PatternWidths of_value[107] = {};
  constexpr PatternTable() {
    for (int v = 0; v < 107; ++v) {
      PatternWidths& row = of_value[v];
      for (const char* p = kCode128Patterns[v]; *p != 0; ++p) row.width[row.count++] = static_cast<uint8_t>(*p - '0');
    }
  }
};
constexpr PatternTable kPatterns;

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
bool SetHolds(CodeSet set, unsigned char c) {
  return set == kSetA ? c < 0x60 : (c >= 0x20 && c < 0x80);
}

// Symbol-string byte of character c in set A or B (SetHolds must be true).
unsigned char CharacterByte(CodeSet set, unsigned char c) {
  return set == kSetA && c < 0x20 ? static_cast<unsigned char>(c + 0x60) : c;
}

// A set C digit pair is the byte of its value; the pairs 96..99 share their bytes with FNC3, FNC2,
// SHIFT and CODE C.
unsigned char PairByte(unsigned char tens, unsigned char units) {
  return Code128SymbolByte((tens - '0') * 10 + (units - '0'));
}

// The working strings of one encoding, one set per thread. They are cleared, never freed, so
// once a thread has encoded its longest text, encoding allocates nothing more.
struct Code128Scratch {
  std::string data;     // printable characters of the data part
  std::string gs1;      // GS1 bracketed text with its FNC1 separators
  std::string symbols;  // the symbol string being drawn
  std::string printed;  // the human-readable line
};

Code128Scratch& Scratch() {
  thread_local Code128Scratch scratch;
  return scratch;
}

// Appending to a string through a pointer into room made beforehand for the most bytes that can
// come: std::string's own append checks the capacity on every byte.
struct ByteSink {
  std::string& s;
  char* at;
};

ByteSink MakeRoom(std::string& s, size_t most) {
  const size_t used = s.size();
  s.resize(used + most);
  return {s, s.data() + used};
}

void Put(ByteSink& sink, unsigned char byte) { *sink.at++ = static_cast<char>(byte); }

void Finish(ByteSink& sink) { sink.s.resize(static_cast<size_t>(sink.at - sink.s.data())); }

// The bytes a data text gives the symbol string: printable ASCII and DEL; control characters
// are written as escapes after a code-set marker.
bool IsDataByte(unsigned char c) { return c >= 0x20 && c <= 0x7F; }

// Characters 32..127 of text[0, length) into `out`. A Shift-JIS pair is skipped as a whole, so
// that its trail byte is not taken for a character of its own.
void PrintableAscii(const char* text, size_t length, std::string& out) {
  out.clear();
  ByteSink sink = MakeRoom(out, length);
  for (size_t i = 0; i < length && text[i] != 0; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsShiftJisLeadByte(c)) {
      ++i;
    } else if (IsDataByte(c)) {
      Put(sink, c);
    }
  }
  Finish(sink);
}

// Number of digits from position i on.
size_t DigitRun(const std::string& s, size_t i) {
  size_t n = 0;
  while (i + n < s.size() && IsDigit(static_cast<unsigned char>(s[i + n]))) ++n;
  return n;
}

// Whether the n characters from position i on are all digits. Looks no further, so that walking a
// long digit run pair by pair stays linear.
bool DigitsAhead(const std::string& s, size_t i, size_t n) {
  if (i + n > s.size()) return false;
  for (size_t k = 0; k < n; ++k) {
    if (!IsDigit(static_cast<unsigned char>(s[i + k]))) return false;
  }
  return true;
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
void Gs1AutomaticData(const std::string& data, std::string& out) {
  out.clear();
  ByteSink sink = MakeRoom(out, data.size());  // an FNC1 only ever replaces a "("
  char ai[2] = {0, 0};
  int ai_digits = 0;
  bool in_ai = false, value_open = false;
  for (char ch : data) {
    if (ch == ' ') continue;
    if (ch == '(') {
      if (value_open && !HasPredefinedLength(ai)) Put(sink, kFnc1);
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
    Put(sink, static_cast<unsigned char>(ch));
  }
  Finish(sink);
}

// Automatic code-set choice for plain Code 128 and GS1-128 text: set C for runs of digits, set B
// for everything else.
void AppendAutomatic(const std::string& data, bool gs1, std::string& out) {
  const size_t lead = DigitRun(data, 0);
  size_t i = 0;
  CodeSet set;
  // At most two bytes per character (a code-set change and the character), the start and an FNC1.
  ByteSink sink = MakeRoom(out, 2 * data.size() + 2);
  if (gs1) {
    set = lead % 2 == 1 ? kSetB : kSetC;
    Put(sink, set == kSetB ? kStartB : kStartC);
    Put(sink, kFnc1);
  } else {
    set = lead >= 2 && lead % 2 == 0 ? kSetC : kSetB;
    Put(sink, set == kSetB ? kStartB : kStartC);
  }
  if (set == kSetB && lead % 2 == 1 && (gs1 || lead >= 3)) {
    // An odd digit run at the start: its first digit in set B, the rest pairs up in set C.
    Put(sink, static_cast<unsigned char>(data[0]));
    i = 1;
  }
  while (i < data.size()) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == kFnc1) {
      Put(sink, kFnc1);
      ++i;
    } else if (set == kSetC) {
      if (DigitsAhead(data, i, 2)) {
        Put(sink, PairByte(c, static_cast<unsigned char>(data[i + 1])));
        i += 2;
      } else {
        Put(sink, kCodeB);
        set = kSetB;
        Put(sink, c);
        ++i;
      }
    } else if (DigitsAhead(data, i, 4)) {
      Put(sink, kCodeC);
      set = kSetC;
      Put(sink, PairByte(c, static_cast<unsigned char>(data[i + 1])));
      i += 2;
    } else {
      Put(sink, c);
      ++i;
    }
  }
  Finish(sink);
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
// just before the character it applies to. False when the character has no place in the symbol
// and nothing was appended.
bool AppendManualCharacter(int c, CodeSet set, bool& shift_pending, std::string& out) {
  if (c < 0 || c > 0x7F) return false;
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
    } else {
      return false;
    }
    return true;
  }
  if (SetHolds(set, ch)) {
    out += static_cast<char>(CharacterByte(set, ch));
  } else if (set == kSetA) {
    // Set A has no lower case and no DEL; its value for such a byte is a control character, so
    // the character is shifted into set B to read as itself.
    out += static_cast<char>(kShift);
    out += static_cast<char>(CharacterByte(kSetB, ch));
  } else {
    return false;  // a control character in set B gives nothing
  }
  return true;
}

// Manual form: the text starts with "[CA]", "[CB]" or "[CC]" and sets are switched only by markers.
// `first_dropped` (may be null) gets the position of the first character the symbol string
// leaves out (a character outside the code set in force, a lone digit in set C, a function
// character set C has not), or std::string::npos.
void AppendManual(const std::string& data, std::string& out, size_t* first_dropped = nullptr) {
  size_t dropped = std::string::npos;
  const auto drop = [&](size_t at) {
    if (dropped == std::string::npos) dropped = at;
  };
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
        const unsigned char change = to == kSetA ? kCodeA : to == kSetB ? kCodeB : kCodeC;
        if (to != set) out += static_cast<char>(change);
        set = to;
        shift_pending = false;
      } else if (k == 'C' && n == 'S') {
        if (set != kSetC) shift_pending = true;
      } else if (k == 'F' && n == '1') {
        out += static_cast<char>(kFnc1);
      } else if (k == 'F' && (n == '2' || n == '3')) {
        if (set != kSetC) out += static_cast<char>(n == '2' ? kFnc2 : kFnc3);
        else drop(i);
      } else if (k == 'F' && n == '4') {
        // FNC4 shares its value with the code-set change to the set the symbol is already in.
        if (set != kSetC) out += static_cast<char>(set == kSetA ? kCodeA : kCodeB);
        else drop(i);
      } else {
        known = false;
      }
      if (known) {
        i += 4;
        continue;
      }
    }
    if (set == kSetC) {
      if (DigitsAhead(data, i, 2)) {
        out += static_cast<char>(PairByte(static_cast<unsigned char>(data[i]),
                                          static_cast<unsigned char>(data[i + 1])));
        i += 2;
      } else {
        drop(i);  // no digit pair: left out
        ++i;
      }
      continue;
    }
    size_t used = 1;
    const int c = ReadManualCharacter(data, i, used);
    if (!AppendManualCharacter(c, set, shift_pending, out)) drop(i);
    i += used;
  }
  if (first_dropped != nullptr) *first_dropped = dropped;
}

bool StartsWithCodeSetMarker(const std::string& data) {
  return data.size() >= 4 && data[0] == '[' && data[1] == 'C' && data[3] == ']' &&
         (data[2] == 'A' || data[2] == 'B' || data[2] == 'C');
}

}  // namespace

namespace {

// Value of every byte, -1 outside the table: the encoder looks one up per symbol twice (drawing
// and check), so a table rather than a switch.
struct SymbolValueTable {
  int8_t of_byte[256] = {};
  constexpr SymbolValueTable() {
    for (int b = 0; b < 256; ++b) of_byte[b] = static_cast<int8_t>(b >= 0x20 && b <= 0x7F ? b - 32 : -1);
    constexpr unsigned char kSpecial[] = {kFnc3, kFnc2, kShift, kCodeC, kCodeB, kCodeA,
                                          kFnc1, kStartA, kStartB, kStartC, kStop};
    for (int k = 0; k < 11; ++k) of_byte[kSpecial[k]] = static_cast<int8_t>(96 + k);
  }
};
constexpr SymbolValueTable kSymbolValues;

}  // namespace

int Code128SymbolValue(unsigned char byte) { return kSymbolValues.of_byte[byte]; }

namespace {

// Drawn width of each pattern digit: 1 is one module, 2..4 the symbol's element widths.
struct PatternDigitWidths {
  float of_digit[5];
};

PatternDigitWidths PatternDigitWidthsOf(const BarSymbol& symbol) {
  return {{0, symbol.module_width, symbol.element_width[0], symbol.element_width[1],
           symbol.element_width[2]}};
}

// Lays out the pattern of a value 0..106 at `x`, hands each bar's position and width to `bar`,
// and returns the position after it.
template <class Bar>
float DrawPattern(int value, const PatternDigitWidths& widths, float x, Bar bar) {
  const PatternWidths& pattern = kPatterns.of_value[value];
  for (int i = 0; i < pattern.count; ++i) {
    const float w = widths.of_digit[pattern.width[i]];
    if (i % 2 == 0) bar(x, w);
    x += w;
  }
  return x;
}

template <class Bar>
float DrawSymbolsAndStop(const std::string& symbols, const PatternDigitWidths& widths, float x, Bar bar) {
  for (char s : symbols) {
    const int value = Code128SymbolValue(static_cast<unsigned char>(s));
    if (value >= 0) x = DrawPattern(value, widths, x, bar);
  }
  return DrawPattern(Code128SymbolValue(kStop), widths, x, bar);
}

// Draws a symbol string and the stop; the widths are looked up once for the whole string. At
// most three bars per symbol and the stop's four (AppendBars: straight into the list when it has
// room for that many).
void DrawSymbolString(const std::string& symbols, BarSymbol& symbol) {
  const PatternDigitWidths widths = PatternDigitWidthsOf(symbol);
  // Height in a local, which the stores into the bar list cannot alias.
  const float height = symbol.bar_height;
  const int most = symbols.size() < static_cast<size_t>(kMaxBars) ? 3 * static_cast<int>(symbols.size()) + 4 : kMaxBars + 1;
  float x = symbol.cursor_x;
  AppendBars(symbol, most, [&](auto put) {
    x = DrawSymbolsAndStop(symbols, widths, x, [&put, height](float bar_x, float w) { put(bar_x, 0, w, height, true); });
  });
  symbol.cursor_x = x;
}

}  // namespace

int EncodeCode128Symbol(unsigned char byte, BarSymbol& symbol) {
  const int value = Code128SymbolValue(byte);
  if (value < 0) return -1;
  const float height = symbol.bar_height;
  symbol.cursor_x = DrawPattern(value, PatternDigitWidthsOf(symbol), symbol.cursor_x,
                                [&](float x, float w) { AppendBar(symbol, x, 0, w, height); });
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
  const int first = symbol.glyph_count;
  if (first < 0 || static_cast<long>(first) + static_cast<long>(text.size()) > kMaxGlyphs) {
    // No room for the line: AppendGlyph marks the overflow.
    for (char ch : text) {
      if (ch != ' ') AppendGlyph(symbol, x, top, cell, height, ch);
      x += cell;
    }
    return;
  }
  TextGlyph* glyph = symbol.glyphs + first;
  for (char ch : text) {
    if (ch != ' ') {
      // Printable ASCII only: no lead byte, no second byte.
      glyph->x = x;
      glyph->y = top;
      glyph->width = cell;
      glyph->height = height;
      glyph->ch[0] = ch;
      glyph->ch[1] = 0;
      ++glyph;
    }
    x += cell;
  }
  symbol.glyph_count = static_cast<int16_t>(glyph - symbol.glyphs);
}

}  // namespace

namespace {

// The symbol string of the data part text[0, length).
void SymbolStringOfPart(const char* text, size_t length, int type, Code128Scratch& scratch, std::string& symbols) {
  const std::string& data = scratch.data;
  PrintableAscii(text, length, scratch.data);
  symbols.clear();
  if (StartsWithCodeSetMarker(data)) {
    AppendManual(data, symbols);
  } else if (type == Gs1_128) {
    Gs1AutomaticData(data, scratch.gs1);
    AppendAutomatic(scratch.gs1, true, symbols);
  } else {
    AppendAutomatic(data, false, symbols);
  }
  symbols += static_cast<char>(Code128SymbolByte(Code128CheckValue(symbols)));
}

}  // namespace

int Code128FirstUncarried(const char* data, int length) {
  for (int i = 0; i < length; ++i)
    if (!IsDataByte(static_cast<unsigned char>(data[i]))) return i;
  // In the manual form a character must also have a place in the code set in force.
  const std::string text(data, static_cast<size_t>(length));
  if (!StartsWithCodeSetMarker(text)) return -1;
  std::string symbols;
  size_t dropped = std::string::npos;
  AppendManual(text, symbols, &dropped);
  return dropped == std::string::npos ? -1 : static_cast<int>(dropped);
}

void Code128SymbolString(const char* text, int type, std::string& symbols) {
  const char* rest = nullptr;
  const int length = FirstPartLength(text, &rest);
  SymbolStringOfPart(text, static_cast<size_t>(length), type, Scratch(), symbols);
}

std::string Code128SymbolString(const char* text, int type) {
  std::string symbols;
  Code128SymbolString(text, type, symbols);
  return symbols;
}

void EncodeCode128(const char* text, int type, BarSymbol& symbol) {
  BeginEncoding(symbol);
  if (text == nullptr) text = "";
  Code128Scratch& scratch = Scratch();
  const std::string& symbols = scratch.symbols;
  const char* rest = nullptr;
  const int length = FirstPartLength(text, &rest);
  SymbolStringOfPart(text, static_cast<size_t>(length), type, scratch, scratch.symbols);
  DrawSymbolString(symbols, symbol);
  if (!symbol.fuse_ocr_text) return;
  // The printed line is the part after the tab, or the whole text when there is none.
  const char* shown = rest != nullptr ? rest : text;
  std::string& printed = scratch.printed;
  PrintableAscii(shown, strnlen(shown, 255), printed);
  if (type == Code128) {
    // The check character is printed as the byte of its value; values 95..102 (DEL and the
    // function characters) have no printable form and are left out of the line.
    const int check = Code128SymbolValue(static_cast<unsigned char>(symbols.back()));
    if (check < 95) printed += static_cast<char>(check + 32);
  }
  AppendHumanReadable(printed, symbol);
}

}  // namespace qm
