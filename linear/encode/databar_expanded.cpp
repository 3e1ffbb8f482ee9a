// GS1 DataBar Expanded and Expanded Stacked (ISO/IEC 24724): the AI text, the bit field with the
// compressed and general-purpose encodation methods, the 12-bit symbol characters with their
// check character and finder sequence, and the rows with their separator bands.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "linear/encode/bar_symbol.h"
#include "linear/encode/data_characters.h"
#include "linear/encode/databar_parts.h"
#include "linear/encode/symbol_helpers.h"

namespace qm {

namespace {

// Character groups of the Expanded symbol characters (value 0..4095).
constexpr DataBarCharGroup kExpandedGroups[] = {
    {0, 12, 5, 7, 2, 87, 4},
    {348, 10, 7, 5, 4, 52, 20},
    {1388, 8, 9, 4, 5, 30, 52},
    {2948, 6, 11, 3, 6, 10, 104},
    {3988, 4, 13, 1, 8, 1, 204},
};

constexpr auto kExpandedWidths =
    DataBarBuildWidthTable<DataBarOddSets(kExpandedGroups), DataBarEvenSets(kExpandedGroups)>(kExpandedGroups, true);

// Finder patterns A to F, in the orientation of an odd-numbered finder (A1, B1, ...).
constexpr int kExpandedFinders[6][5] = {
    {1, 8, 4, 1, 1}, {3, 6, 4, 1, 1}, {3, 4, 6, 1, 1}, {3, 2, 8, 1, 1}, {2, 6, 5, 1, 1}, {2, 2, 9, 1, 1},
};

enum : int8_t { A, B, C, D, E, F };

// The finder sequences by number of finders (2 to 11); position parity gives the 1/2 suffix.
constexpr int8_t kFinderSequences[10][11] = {
    {A, A},
    {A, B, B},
    {A, C, B, D},
    {A, E, B, D, C},
    {A, E, B, D, D, F},
    {A, E, B, D, E, F, F},
    {A, A, B, B, C, C, D, D},
    {A, A, B, B, C, C, D, E, E},
    {A, A, B, B, C, C, D, E, F, F},
    {A, A, B, B, C, D, D, E, E, F, F},
};

constexpr int kMaxSymbolChars = 22;  // the check character and at most 21 data characters
constexpr int kMaxDataBits = (kMaxSymbolChars - 1) * 12;
constexpr int kMinSymbolChars = 4;
constexpr char kFnc1 = 0x1D;  // internal mark for FNC1 in the element string

// ISO 646 characters of the general-purpose encodation beyond letters and digits, in the order
// of their 8-bit values 232..252.
constexpr char kIsoPunctuation[] = "!\"%&'()*+,-./:;<=>?_ ";

// AIs whose element strings have a predefined length (no FNC1 after them), by their first two
// digits, with the length of their value.
struct PredefinedLength {
  int prefix;
  int value_length;
};
constexpr PredefinedLength kPredefinedLengths[] = {
    {0, 18}, {1, 14}, {2, 14}, {3, 14}, {4, 16}, {11, 6}, {12, 6}, {13, 6}, {14, 6}, {15, 6}, {16, 6},
    {17, 6}, {18, 6}, {19, 6}, {20, 2}, {31, 6}, {32, 6}, {33, 6}, {34, 6}, {35, 6}, {36, 6}, {41, 13},
};

struct BitField {
  int count = 0;
  uint8_t bits[kMaxDataBits + 32] = {};
  void Put(int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
      if (count < static_cast<int>(sizeof bits)) bits[count] = static_cast<uint8_t>((value >> i) & 1);
      ++count;
    }
  }
  void Set(int position, int bit) { bits[position] = static_cast<uint8_t>(bit); }
  int Value(int position, int width) const {
    int value = 0;
    for (int i = 0; i < width; ++i) value = value * 2 + bits[position + i];
    return value;
  }
};

// The element string: AI digits and values with FNC1 marks, parentheses removed.
struct ElementString {
  int count = 0;
  char chars[512] = {};
  void Push(char c) {
    if (count < static_cast<int>(sizeof chars)) chars[count] = c;
    ++count;
  }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumericChar(char c) { return IsDigit(c) || c == kFnc1; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAlphanumericChar(char c) {
  return IsNumericChar(c) || IsUpper(c) || c == '*' || c == ',' || c == '-' || c == '.' || c == '/';
}
int PunctuationIndex(char c) {
  const char* p = std::strchr(kIsoPunctuation, c);
  return (c != 0 && p) ? static_cast<int>(p - kIsoPunctuation) : -1;
}
bool IsIsoChar(char c) { return IsNumericChar(c) || IsUpper(c) || IsLower(c) || PunctuationIndex(c) >= 0; }

// Length of an AI in parentheses at p ("(" 2 to 4 digits ")"), 0 when p is not one.
int AiMarkLength(const char* p) {
  if (p[0] != '(') return 0;
  int digits = 0;
  while (digits < 5 && IsDigit(p[1 + digits])) ++digits;
  if (digits < 2 || digits > 4 || p[1 + digits] != ')') return 0;
  return digits + 2;
}

// The value length of an AI of predefined length, 0 for a variable-length AI.
int PredefinedValueLength(const char* ai) {
  const int prefix = (ai[0] - '0') * 10 + (ai[1] - '0');
  for (const PredefinedLength& p : kPredefinedLengths)
    if (p.prefix == prefix) return p.value_length;
  return 0;
}

// Turns the data text into its element string. A value of variable length that runs into the
// next AI gets the FNC1 the text left out, since the scanner could not tell where it ended.
// Returns false for a character the symbology cannot encode, and for a value of a predefined-
// length AI that is shorter or longer than its AI says: the scanner would cut the element
// string elsewhere and read other data.
bool ParseAiText(const char* text, ElementString& out) {
  int fixed_length = -1;  // value length the current AI needs; 0 variable, -1 no AI yet
  int value_start = 0;
  auto field_is_complete = [&] { return fixed_length <= 0 || out.count - value_start == fixed_length; };
  for (const char* p = text; *p;) {
    // The first byte tells most characters apart before a call does.
    if (p[0] == '[' && std::strncmp(p, "[F1]", 4) == 0) {
      if (!field_is_complete()) return false;
      // A leading FNC1 is implied by the symbology; two in a row say nothing more.
      if (out.count > 0 && out.chars[out.count - 1] != kFnc1) out.Push(kFnc1);
      fixed_length = -1;
      p += 4;
      continue;
    }
    if (const int mark = AiMarkLength(p)) {
      if (!field_is_complete()) return false;
      if (fixed_length == 0 && out.count > 0 && out.chars[out.count - 1] != kFnc1) out.Push(kFnc1);
      for (int i = 1; i < mark - 1; ++i) out.Push(p[i]);
      fixed_length = PredefinedValueLength(p + 1);
      value_start = out.count;
      p += mark;
      continue;
    }
    if (!IsIsoChar(*p) || *p == kFnc1) return false;
    out.Push(*p++);
  }
  if (!field_is_complete()) return false;
  while (out.count > 0 && out.chars[out.count - 1] == kFnc1) --out.count;  // nothing to end
  return out.count <= static_cast<int>(sizeof out.chars);
}

}  // namespace

int DataBarExpandedFirstUncarried(const char* data, int length) {
  for (int i = 0; i < length;) {
    if (i + 4 <= length && std::strncmp(data + i, "[F1]", 4) == 0) {
      i += 4;
    } else if (const int mark = AiMarkLength(data + i); mark > 0 && i + mark <= length) {
      i += mark;
    } else if (IsIsoChar(data[i]) && data[i] != kFnc1) {
      ++i;
    } else {
      return i;
    }
  }
  return -1;
}

namespace {

// Digits of a fixed-length field "(ai)" + `length` digits at p; returns the end or null.
const char* FixedField(const char* p, const char* ai, int length, char* digits) {
  const int ai_length = static_cast<int>(std::strlen(ai));
  if (std::strncmp(p, ai, ai_length) != 0) return nullptr;
  p += ai_length;
  for (int i = 0; i < length; ++i) {
    if (!IsDigit(p[i])) return nullptr;
    digits[i] = p[i];
  }
  digits[length] = 0;
  return p + length;
}

int DigitsValue(const char* digits, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (digits[i] - '0');
  return value;
}

// The GTIN without indicator and check digit: digits 2 to 13 in four 10-bit groups of three.
void PutGtinBody(BitField& bits, const char* gtin) {
  for (int i = 1; i < 13; i += 3) bits.Put(DigitsValue(gtin + i, 3), 10);
}

struct Layout {
  int segment_width;  // pairs per row, 0 = one row
};

// The number of data bits the symbol will carry for `bits` bits of content: whole characters,
// at least the standard's minimum, and no stacked last row holding a single character.
int TargetBits(int bits, const Layout& layout) {
  int chars = (bits + 11) / 12;
  if (chars < kMinSymbolChars - 1) chars = kMinSymbolChars - 1;
  if (layout.segment_width > 0) {
    const int per_row = 2 * layout.segment_width;
    if ((chars + 1) % per_row == 1 && chars + 1 > per_row) ++chars;
  }
  return chars * 12;
}

enum class Mode { Numeric, Alphanumeric, Iso646 };

int RunLength(const ElementString& s, int from, bool (*in_set)(char)) {
  int n = 0;
  while (from + n < s.count && in_set(s.chars[from + n])) ++n;
  return n;
}

// True when one of s[from, from + span) needs ISO 646 mode.
bool IsoOnlyWithin(const ElementString& s, int from, int span) {
  for (int i = from; i < s.count && i < from + span; ++i)
    if (!IsAlphanumericChar(s.chars[i])) return true;
  return false;
}

int NumericValue(char c) { return c == kFnc1 ? 10 : c - '0'; }

// The general-purpose encodation under way: the next character of the element string and the
// mode it is read in. Each step of a mode encodes one character (or pair) or latches to another mode.
struct GeneralPurpose {
  const ElementString& s;
  BitField& bits;
  const Layout& layout;
  int i = 0;
  Mode mode = Mode::Numeric;

  void Latch(int value, int width, Mode to) {
    bits.Put(value, width);
    mode = to;
  }
  void PutCharacter(int value, int width, int length = 1) {
    bits.Put(value, width);
    i += length;
  }
};

// FNC1 in alphanumeric or ISO 646 mode: its 5-bit value, and the encodation returns to numeric.
void PutFnc1(GeneralPurpose& g) {
  g.Latch(15, 5, Mode::Numeric);
  ++g.i;
}

void PutNumericStep(GeneralPurpose& g) {
  const ElementString& s = g.s;
  const char c = s.chars[g.i];
  const bool pair = g.i + 1 < s.count && IsNumericChar(c) && IsNumericChar(s.chars[g.i + 1]) &&
                    !(c == kFnc1 && s.chars[g.i + 1] == kFnc1);
  if (pair) {
    g.PutCharacter(11 * NumericValue(c) + NumericValue(s.chars[g.i + 1]) + 8, 7, 2);
  } else if (g.i + 1 == s.count && IsDigit(c)) {
    // A lone last digit: 4 bits when only 4 to 6 bits are left in the last character,
    // otherwise paired with FNC1.
    const int left = TargetBits(g.bits.count + 4, g.layout) - g.bits.count;
    if (left >= 4 && left <= 6) {
      g.PutCharacter(NumericValue(c) + 1, 4);
    } else {
      g.PutCharacter(11 * NumericValue(c) + 10 + 8, 7);
    }
  } else {
    g.Latch(0, 4, Mode::Alphanumeric);
  }
}

// The 6-bit values 58..62 of the alphanumeric set's punctuation "*,-./".
int AlphanumericPunctuationValue(char c) { return c == '*' ? 58 : c == ',' ? 59 : c == '-' ? 60 : c == '.' ? 61 : 62; }

void PutAlphanumericStep(GeneralPurpose& g) {
  const ElementString& s = g.s;
  const char c = s.chars[g.i];
  const int numeric_run = RunLength(s, g.i, IsNumericChar);
  if (c == kFnc1) {
    PutFnc1(g);
  } else if (numeric_run >= 6 || (numeric_run >= 4 && g.i + numeric_run == s.count)) {
    g.Latch(0, 3, Mode::Numeric);
  } else if (IsDigit(c)) {
    g.PutCharacter(c - '0' + 5, 5);
  } else if (IsUpper(c)) {
    g.PutCharacter(c - 'A' + 32, 6);
  } else if (IsAlphanumericChar(c)) {
    g.PutCharacter(AlphanumericPunctuationValue(c), 6);
  } else {
    g.Latch(4, 5, Mode::Iso646);
  }
}

void PutIso646Step(GeneralPurpose& g) {
  const ElementString& s = g.s;
  const char c = s.chars[g.i];
  const int numeric_run = RunLength(s, g.i, IsNumericChar);
  const int alpha_run = RunLength(s, g.i, IsAlphanumericChar);
  if (c == kFnc1) {
    PutFnc1(g);
  } else if (numeric_run >= 4 && !IsoOnlyWithin(s, g.i, 10)) {
    // Numeric pays only when no ISO 646 character soon forces the long latch back.
    g.Latch(0, 3, Mode::Numeric);
  } else if (alpha_run >= 10 || (alpha_run >= 5 && g.i + alpha_run == s.count)) {
    g.Latch(4, 5, Mode::Alphanumeric);
  } else if (IsDigit(c)) {
    g.PutCharacter(c - '0' + 5, 5);
  } else if (IsUpper(c)) {
    g.PutCharacter(c - 'A' + 64, 7);
  } else if (IsLower(c)) {
    g.PutCharacter(c - 'a' + 90, 7);
  } else {
    g.PutCharacter(232 + PunctuationIndex(c), 8);
  }
}

// Padding: leave numeric mode when a latch fits, then repeat the 5-bit ISO 646 latch. Fewer
// than 4 bits in numeric mode are no numeric value and stay 0.
void PutPadding(Mode mode, BitField& bits, const Layout& layout) {
  const int target = TargetBits(bits.count, layout);
  if (mode == Mode::Numeric && target - bits.count < 4) {
    while (bits.count < target) bits.Put(0, 1);
    return;
  }
  if (mode == Mode::Numeric) bits.Put(0, 4);
  for (int k = 0; bits.count < target; ++k) bits.Put((0x04 >> (4 - k % 5)) & 1, 1);
}

// General-purpose encodation of the element string, numeric mode first, then the padding.
void PutGeneralPurpose(const ElementString& s, BitField& bits, const Layout& layout) {
  GeneralPurpose g{s, bits, layout};
  while (g.i < s.count) {
    switch (g.mode) {
      case Mode::Numeric: PutNumericStep(g); break;
      case Mode::Alphanumeric: PutAlphanumericStep(g); break;
      case Mode::Iso646: PutIso646Step(g); break;
    }
    if (bits.count > kMaxDataBits) return;
  }
  PutPadding(g.mode, bits, layout);
}

// A valid GTIN-14 value after "(01)": 14 digits with a correct check digit.
bool ReadGtin(const char* text, char* gtin, const char** rest) {
  const char* end = FixedField(text, "(01)", 14, gtin);
  if (!end) return false;
  if (Gs1Mod10CheckDigit(gtin, 13) != gtin[13] - '0') return false;
  *rest = end;
  return true;
}

// Date YYMMDD as the standard's 16-bit value; -1 when the month or day is not a date.
int CompressedDate(const char* d) {
  const int yy = DigitsValue(d, 2), mm = DigitsValue(d + 2, 2), dd = DigitsValue(d + 4, 2);
  if (mm < 1 || mm > 12 || dd > 31) return -1;
  return yy * 384 + (mm - 1) * 32 + dd;
}

// Tries the compressed methods for "(01)" with indicator 9 and a weight (and date) field that
// end the text. Returns true and fills `bits` (after the linkage flag) when one applies.
bool PutCompressedWeight(const char* gtin, const char* rest, BitField& bits) {
  if (gtin[0] != '9') return false;
  char weight[8], date[8];
  if (const char* end = FixedField(rest, "(3103)", 6, weight); end && !*end) {
    const int w = DigitsValue(weight, 6);
    if (w > 32767) return false;
    bits.Put(0x4, 4);  // 0100
    PutGtinBody(bits, gtin);
    bits.Put(w, 15);
    return true;
  }
  for (int pounds_decimals : {2, 3}) {
    const char* ai = pounds_decimals == 2 ? "(3202)" : "(3203)";
    if (const char* end = FixedField(rest, ai, 6, weight); end && !*end) {
      const int w = DigitsValue(weight, 6);
      const int encoded = pounds_decimals == 2 ? w : w + 10000;
      if (w > (pounds_decimals == 2 ? 9999 : 22767)) return false;
      bits.Put(0x5, 4);  // 0101
      PutGtinBody(bits, gtin);
      bits.Put(encoded, 15);
      return true;
    }
  }
  // 310n / 320n followed by one of the dates 11, 13, 15, 17.
  const bool kilograms = std::strncmp(rest, "(310", 4) == 0;
  const bool pounds = std::strncmp(rest, "(320", 4) == 0;
  if (!kilograms && !pounds) return false;
  if (!IsDigit(rest[4]) || rest[5] != ')') return false;
  const int decimals = rest[4] - '0';
  const char* after_weight = rest + 6;
  for (int i = 0; i < 6; ++i) {
    if (!IsDigit(after_weight[i])) return false;
    weight[i] = after_weight[i];
  }
  const int w = DigitsValue(weight, 6);
  if (w > 99999) return false;
  const char* date_field = after_weight + 6;
  static constexpr const char* kDateAis[4] = {"(11)", "(13)", "(15)", "(17)"};
  for (int k = 0; k < 4; ++k) {
    if (const char* end = FixedField(date_field, kDateAis[k], 6, date); end && !*end) {
      const int compressed_date = CompressedDate(date);
      if (compressed_date < 0) return false;
      bits.Put(0x38 | (k << 1) | (pounds ? 1 : 0), 7);  // 0111 + date AI + unit
      PutGtinBody(bits, gtin);
      bits.Put(decimals * 100000 + w, 20);
      bits.Put(compressed_date, 16);
      return true;
    }
  }
  return false;
}

// The whole bit field (linkage flag included). False when the text cannot be encoded.
bool BuildBitField(const char* text, const Layout& layout, BitField& bits) {
  bits.Put(0, 1);  // linkage flag: no composite component
  char gtin[16];
  const char* rest = nullptr;
  const bool has_gtin = ReadGtin(text, gtin, &rest);
  if (has_gtin && PutCompressedWeight(gtin, rest, bits)) return bits.count <= kMaxDataBits;

  ElementString data;
  int vls_position;
  if (has_gtin) {
    // Method 1: "(01)" with the indicator digit in 4 bits, then the other AIs.
    bits.Put(1, 1);
    vls_position = bits.count;
    bits.Put(0, 2);
    bits.Put(gtin[0] - '0', 4);
    PutGtinBody(bits, gtin);
    if (std::strncmp(rest, "[F1]", 4) == 0) rest += 4;  // the GTIN has a predefined length
    if (!ParseAiText(rest, data)) return false;
  } else {
    bits.Put(0, 2);  // method 00: general-purpose data only
    vls_position = bits.count;
    bits.Put(0, 2);
    // Without data the symbol would carry nothing but padding.
    if (!ParseAiText(text, data) || data.count == 0) return false;
  }
  PutGeneralPurpose(data, bits, layout);
  if (bits.count > kMaxDataBits) return false;
  // Variable length symbol field: parity and size class of the character count.
  const int symbol_chars = bits.count / 12 + 1;
  bits.Set(vls_position, symbol_chars % 2);
  bits.Set(vls_position + 1, symbol_chars > 14 ? 1 : 0);
  return true;
}

// The odd value is the offset in the group divided by T_even; the odd widths need a narrow element.
void CharacterWidths(int value, int* widths) {
  DataBarTableWidths(value, kExpandedGroups, 5, kExpandedWidths, false, widths);
}

// 3^k mod 211: the weight of element k of the checksum, for the 8 elements of each of the
// weight rows a symbol of kMaxSymbolChars characters reaches. A table: the checksum asks for one
// weight per element of every character.
constexpr int kChecksumWeightCount = 8 * 2 * kMaxSymbolChars;

struct ChecksumWeightTable {
  int w[kChecksumWeightCount] = {};
  constexpr ChecksumWeightTable() {
    int power = 1;
    for (int k = 0; k < kChecksumWeightCount; ++k, power = power * 3 % 211) w[k] = power;
  }
};
constexpr ChecksumWeightTable kChecksumWeights;
// The highest weight row: the right character beside an F finder in an odd finder position.
static_assert(8 * (2 * (2 * F + 1)) + 7 < kChecksumWeightCount);

int ChecksumWeight(int k) { return kChecksumWeights.w[k]; }

// Weight row of the character at symbol position p (0 = check character, not weighted): the
// rows run A1 right, A2 left, A2 right, B1 left, ... by the finder the character stands beside.
int WeightRow(const int8_t* sequence, int p) {
  const int finder = p / 2;
  const int type = 2 * sequence[finder] + finder % 2;
  return p % 2 == 0 ? 2 * type - 1 : 2 * type;
}

struct ExpandedSymbol {
  int char_count;
  int finder_count;
  int widths[kMaxSymbolChars][8];
  const int8_t* sequence;
};

bool BuildSymbol(const BitField& bits, ExpandedSymbol& sym) {
  const int data_chars = bits.count / 12;
  sym.char_count = data_chars + 1;
  if (sym.char_count < kMinSymbolChars || sym.char_count > kMaxSymbolChars) return false;
  sym.finder_count = (sym.char_count + 1) / 2;
  sym.sequence = kFinderSequences[sym.finder_count - 2];
  int checksum = 0;
  for (int p = 1; p < sym.char_count; ++p) {
    CharacterWidths(bits.Value((p - 1) * 12, 12), sym.widths[p]);
    const int row = WeightRow(sym.sequence, p);
    for (int j = 0; j < 8; ++j) checksum += ChecksumWeight(8 * row + j) * sym.widths[p][j];
  }
  checksum %= 211;
  CharacterWidths(211 * (sym.char_count - 4) + checksum, sym.widths[0]);
  return true;
}

// The 21 (or, for a last lone character, 13) elements of pair k in reading order.
int PairElements(const ExpandedSymbol& sym, int k, int* out) {
  int n = 0;
  for (int j = 0; j < 8; ++j) out[n++] = sym.widths[2 * k][j];
  const int* finder = kExpandedFinders[sym.sequence[k]];
  for (int j = 0; j < 5; ++j) out[n++] = k % 2 == 0 ? finder[j] : finder[4 - j];
  if (2 * k + 1 < sym.char_count)
    for (int j = 0; j < 8; ++j) out[n++] = sym.widths[2 * k + 1][7 - j];
  return n;
}

// Offsets of the finder modules in a row built by BuildRow, for the separator treatment.
struct RowFinders {
  int count;
  int start[11];
  int light_left;  // separator modules kept light at the left end (one more in a shifted row)
  bool mirrored;   // the row is drawn right to left
};

// The elements of one row: left guard, pairs [first, last), right guard; returns their number. With an even number of pairs per row
// every row would start with the same colour, so the standard reads the even-numbered rows right
// to left: they are mirrored module for module. Only a partial last row in an even position
// with an odd number of pairs stays unmirrored and starts with a two-module light guard element.
// With an odd number of pairs per row the rows alternate in colour and all read left to right.
constexpr int kMaxRowElements = 2 + 21 * 11 + 2;

int RowElements(const ExpandedSymbol& sym, int row_index, int first, int last, int per_row, int* elements,
                RowFinders& finders) {
  const int in_row = last - first;
  const bool even_numbered = row_index % 2 == 1;
  const bool partial_last = last == sym.finder_count && in_row < per_row;
  const bool shifted = even_numbered && partial_last && per_row % 2 == 0 && in_row % 2 == 1;
  const bool mirrored = even_numbered && per_row % 2 == 0 && !shifted;

  int n = 0;
  elements[n++] = shifted ? 2 : 1;
  elements[n++] = 1;
  int module = elements[0] + 1;
  finders.count = 0;
  finders.light_left = shifted ? 5 : 4;
  for (int k = first; k < last; ++k) {
    int pair[21];
    const int m = PairElements(sym, k, pair);
    finders.start[finders.count++] = module + 17;  // after the 17-module left character
    for (int j = 0; j < m; ++j) {
      elements[n++] = pair[j];
      module += pair[j];
    }
  }
  elements[n++] = 1;
  elements[n++] = 1;
  finders.mirrored = mirrored;
  return n;
}

// The pairs keep the colours they have in a one-row symbol: an odd-numbered pair starts dark.
bool RowStartsDark(int first) { return first % 2 == 1; }

void Mirror(DataBarModules& row) {
  for (int i = 0, j = row.count - 1; i < j; ++i, --j) {
    const bool t = ModuleDark(row, i);
    SetModule(row, i, ModuleDark(row, j));
    SetModule(row, j, t);
  }
}

// The separator next to a row, in the row's reading direction: its complement with light ends,
// and over each finder the dark modules of the complement alternate with light ones so the
// finder stays recognisable.
void SeparatorFor(const DataBarModules& row, const RowFinders& finders, DataBarModules& sep) {
  sep = DataBarModules{};
  sep.count = row.count;
  for (int i = 0; i < row.count; ++i) SetModule(sep, i, !ModuleDark(row, i));
  for (int f = 0; f < finders.count; ++f) {
    for (int i = finders.start[f]; i < finders.start[f] + 15 && i < row.count; ++i)
      SetModule(sep, i, !ModuleDark(row, i) && !(i > 0 && ModuleDark(sep, i - 1)));
  }
  for (int i = 0; i < finders.light_left && i < sep.count; ++i) SetModule(sep, i, false);
  for (int i = 0; i < 4 && i < sep.count; ++i) SetModule(sep, sep.count - 1 - i, false);
}

}  // namespace

void EncodeDataBarExpanded(const char* text, BarSymbol& symbol) {
  const Layout layout{symbol.segment_width > 0 ? symbol.segment_width : 0};
  BitField bits;
  ExpandedSymbol sym;
  if (!BuildBitField(text, layout, bits) || !BuildSymbol(bits, sym)) return;

  const float x = symbol.module_width;
  const float h = symbol.bar_height;
  const int pairs = sym.finder_count;
  const int per_row = layout.segment_width > 0 ? layout.segment_width : pairs;
  const int rows = (pairs + per_row - 1) / per_row;
  const float pitch = h + 3 * x;
  float widest = 0;
  RowFinders finders{};
  int elements[kMaxRowElements];
  if (rows == 1) {
    // One row has no separators and is never mirrored: its bars come straight from its elements.
    const int n = RowElements(sym, 0, 0, pairs, per_row, elements, finders);
    const int modules = DrawElementRow(symbol, elements, n, RowStartsDark(0), 0 * pitch, h);
    symbol.cursor_x = modules * x > widest ? modules * x : widest;
    return;
  }
  DataBarModules previous_separator{}, current{}, separator{};
  for (int r = 0; r < rows; ++r) {
    const int first = r * per_row;
    const int last = first + per_row < pairs ? first + per_row : pairs;
    const int n = RowElements(sym, r, first, last, per_row, elements, finders);
    current = DataBarModules{};
    AppendElements(current, elements, n, RowStartsDark(first));
    SeparatorFor(current, finders, separator);
    if (finders.mirrored) {
      Mirror(current);
      Mirror(separator);
    }
    const float y = r * pitch;
    DrawModuleRow(symbol, current, 0, y, h);
    if (r > 0) {
      // The band between two rows: the upper row's separator, an alternating row, the lower's.
      DataBarModules middle{};
      middle.count = previous_separator.count > separator.count ? previous_separator.count : separator.count;
      for (int i = 5; i < middle.count - 4; i += 2) SetModule(middle, i, true);
      DrawModuleRow(symbol, previous_separator, 0, y - 3 * x, x);
      DrawModuleRow(symbol, middle, 0, y - 2 * x, x);
      DrawModuleRow(symbol, separator, 0, y - x, x);
    }
    if (current.count * x > widest) widest = current.count * x;
    previous_separator = separator;
  }
  symbol.cursor_x = widest;
  if (rows > 1) symbol.bar_height = pitch * rows - 3 * x;
}

}  // namespace qm
