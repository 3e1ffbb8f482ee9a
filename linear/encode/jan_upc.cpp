// JAN/EAN and UPC family: JAN-13, JAN-8, the publication form of JAN-13 (book code with its
// second row, magazine code with its 5-digit add-on), UPC-A, UPC-E and the 5-digit add-on.
//
// Every dark module is its own BarRect one module wide, its top one module below the symbol top.
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>

#include "linear/encode/bar_elements.h"
#include "linear/encode/bar_symbol.h"
#include "linear/encode/symbol_helpers.h"

namespace qm {

namespace {

// Number sets A (odd parity), B (even parity) and C (right half) of ISO/IEC 15420, with the guard
// and auxiliary patterns under the character codes 1 to 7 ('1' dark, '0' light module).
struct ElementRow {
  char code;
  int value;
  const char* set_a;
  const char* set_b;
  const char* set_c;
};

constexpr char kNormalGuard = 1, kEndGuard = 2, kCentreGuard = 3, kUpcEStartGuard = 4,
               kUpcEEndGuard = 5, kAddOnStart = 6, kAddOnDelineator = 7;

constexpr ElementRow kElements[] = {
    {kNormalGuard, 0, "0000101", "0000101", "0000101"},  // four light modules, then the guard
    {kEndGuard, 0, "101", "101", "101"},
    {kCentreGuard, 0, "01010", "01010", "01010"},
    {kUpcEStartGuard, 0, "101", "101", "101"},
    {kUpcEEndGuard, 0, "010101", "010101", "010101"},
    {kAddOnStart, 0, "1011", "1011", "1011"},
    {kAddOnDelineator, 0, "01", "01", "01"},
    //       set A      set B      set C
    {'0', 0, "0001101", "0100111", "1110010"},
    {'1', 1, "0011001", "0110011", "1100110"},
    {'2', 2, "0010011", "0011011", "1101100"},
    {'3', 3, "0111101", "0100001", "1000010"},
    {'4', 4, "0100011", "0011101", "1011100"},
    {'5', 5, "0110001", "0111001", "1001110"},
    {'6', 6, "0101111", "0000101", "1010000"},
    {'7', 7, "0111011", "0010001", "1000100"},
    {'8', 8, "0110111", "0001001", "1001000"},
    {'9', 9, "0001011", "0010111", "1110100"},
};

// Sets of digits 2 to 7 of a JAN-13, selected by the leading digit ('O' set A, 'E' set B).
constexpr const char* kLeadingDigitParity[10] = {
    "OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE",
    "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO",
};

// Sets of the six UPC-E digits, selected by the check digit, number system 0. Number system 1
// uses the complement of each pattern.
constexpr const char* kUpcEParity[10] = {
    "EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
    "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE",
};

// Sets of the five add-on digits, selected by the add-on checksum.
constexpr const char* kAddOnParity[10] = {
    "EEOOO", "EOEOO", "EOOEO", "EOOOE", "OEEOO",
    "OOEEO", "OOOEE", "OEOEO", "OEOOE", "OOEOE",
};

// The three sets of each row of kElements, in the order of NumberSet.
using RowPatterns = std::array<DarkModules, 3>;

constexpr auto kPatterns = [] {
  std::array<RowPatterns, std::size(kElements)> patterns{};
  for (std::size_t i = 0; i < std::size(kElements); ++i) {
    patterns[i] = {DarkModulesOf(kElements[i].set_a), DarkModulesOf(kElements[i].set_b),
                   DarkModulesOf(kElements[i].set_c)};
  }
  return patterns;
}();

enum class NumberSet { A, B, C };

// Bar and text geometry of one kind of symbol of the family.
enum class SymbolKind { Jan13UpcA, Jan8UpcE, Publication, AddOn };

constexpr int kMaxInputDigits = 32;   // digits read from a data text
constexpr int kMaxPartDigits = 63;    // digits kept of each part of a publication text
constexpr int kAddOnPartDigits = 10;  // a longer second part is a second row (book code)
constexpr double kGlyphModules = 7;   // a human-readable digit cell is one character wide

NumberSet SetOf(char parity_letter) { return parity_letter == 'O' ? NumberSet::A : NumberSet::B; }

int DigitValue(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }

// The table holds the codes 1 to 7, then the digits: a row is found by its code's place.
constexpr int kFirstDigitRow = 7;
static_assert(kElements[0].code == 1 && kElements[kFirstDigitRow - 1].code == 7);
static_assert(kElements[kFirstDigitRow].code == '0' && kElements[kFirstDigitRow + 9].code == '9');

// The row of a character code in kElements, -1 for none.
int RowOfCode(char code) {
  if (code >= '0' && code <= '9') return kFirstDigitRow + (code - '0');
  if (code >= 1 && code < kFirstDigitRow + 1) return code - 1;
  return -1;
}

double TextBoxHeight(const BarSymbol& s) {
  return (s.text_height_modules + s.ocrtext_height) * s.module_width;
}

// Top of the digit glyphs below the bars of a JAN-13, JAN-8, UPC-A or UPC-E.
double GlyphTopBelowBars(const BarSymbol& s) {
  return s.bar_height - (s.text_height_modules + 1 - s.ocrtext_position) * s.module_width;
}

// What the characters of one row of bars share, worked out once from the record's sizes: the
// bars' top and heights (long for the guards and the UPC-A outer digits), and the digit glyphs'
// cell.
struct RowGeometry {
  SymbolKind kind;
  float module;
  float bar_top;
  float short_height, long_height;
  float glyph_top, glyph_width, glyph_height;
};

RowGeometry RowGeometryOf(const BarSymbol& s, SymbolKind kind) {
  const double x_module = s.module_width;
  const double h = s.bar_height;
  double top = x_module;
  double short_height = h, long_height = h;
  double glyph_top = GlyphTopBelowBars(s);
  switch (kind) {
    case SymbolKind::Jan13UpcA:
      long_height = h - 6.25 * x_module;
      short_height = h - 11.25 * x_module;
      break;
    case SymbolKind::Jan8UpcE:
      long_height = h - 6.39 * x_module;
      short_height = h - 11.33 * x_module;
      break;
    case SymbolKind::Publication: break;
    case SymbolKind::AddOn: {
      // The add-on's digits stand above its bars, which end where the main symbol's bars end.
      const double text_room =
          s.fuse_ocr_text ? (s.text_height_modules + 1 - s.ocrtext_position) * x_module : 0;
      top += text_room;
      short_height = long_height = h - 11.25 * x_module - text_room;
      glyph_top = (s.ocrtext_position + 1) * x_module;
      break;
    }
  }
  return RowGeometry{kind,
                     s.module_width,
                     static_cast<float>(top),
                     static_cast<float>(short_height),
                     static_cast<float>(long_height),
                     static_cast<float>(glyph_top),
                     static_cast<float>(kGlyphModules * x_module),
                     static_cast<float>(TextBoxHeight(s))};
}

// One character of a row as it is drawn: its set, its code, and whether its bars are long (the
// guards, and the outer digits of UPC-A).
struct RowCharacter {
  NumberSet set;
  char code;
  bool long_bar;
};

// The characters of one row in drawing order: at most the three guards and twelve digits of a
// JAN-13 or UPC-A.
constexpr int kMaxRowCharacters = 15;

struct RowCharacters {
  int count = 0;
  RowCharacter at[kMaxRowCharacters];

  void Add(NumberSet set, char code, bool long_bar = false) { at[count++] = RowCharacter{set, code, long_bar}; }
  void AddGuard(char code) { Add(NumberSet::A, code, true); }
};

// Appends the dark modules of every character of `row` from cursor_x and, for each digit not
// drawn with long bars, its glyph. The bars of the whole row go into the list in one run.
void AppendRow(BarSymbol& s, const RowGeometry& g, const RowCharacters& row) {
  // The geometry in locals: a glyph stored could alias it otherwise.
  const float module = g.module, top = g.bar_top, short_height = g.short_height, long_height = g.long_height;
  const bool glyphs = s.fuse_ocr_text && g.kind != SymbolKind::Publication;
  // The module is a float and the position a few hundred modules at most, so their sum is exact
  // in double: stepping in float gives the positions the double sums rounded to float would.
  float x = s.cursor_x;
  AppendBars(s, row.count * kMaxCharacterElements, [&](auto put) {
    for (int i = 0; i < row.count; ++i) {
      const RowCharacter& c = row.at[i];
      const int pattern_row = RowOfCode(c.code);
      if (pattern_row < 0) continue;
      const float start_x = x;
      x = PutDarkModules(put, kPatterns[pattern_row][static_cast<int>(c.set)], x, module, top,
                         c.long_bar ? long_height : short_height);
      if (glyphs && c.code > 32 && !c.long_bar) AppendGlyph(s, start_x, g.glyph_top, g.glyph_width, g.glyph_height, c.code);
    }
  });
  s.cursor_x = x;
}

// ---- JAN-13, JAN-8 and the publication row ----

// `data_digits` data digits followed by the check digit, from the digits of text[0, length):
// missing digits read as 0; the check digit is the one given, or computed when asked for.
void ReadDigitsWithCheck(const char* text, int length, int data_digits, bool compute_check,
                         char* out) {
  // Twelve zeros follow the digits given; an empty text also lacks the 13th, which reads as 0 too.
  char digits[kMaxInputDigits + 14];
  const int n = CollectDigits(text, length, kMaxInputDigits, digits);
  std::memset(digits + n, '0', 13);
  std::memcpy(out, digits, data_digits + 1);
  out[data_digits + 1] = '\0';
  if (compute_check) out[data_digits] = static_cast<char>('0' + Gs1Mod10CheckDigit(out, data_digits));
}

// Frame option at the end of a JAN-13 or JAN-8 text: ":" then a digit 1 to 6, and for 5 and 6
// optionally "," and the line width in millimetres. Returns the frame digit, 0 for none.
int ReadFrameOption(const char* text, double* line_width_mm) {
  const char* colon = std::strrchr(text, ':');
  if (colon == nullptr) return 0;
  const char* p = colon + 1;
  while (*p == ' ') ++p;
  if (*p < '1' || *p > '6') return 0;
  const int option = *p - '0';
  *line_width_mm = (option == 2 || option == 4) ? 4.0 : 3.0;
  if (option >= 5) {
    const char* comma = std::strchr(p, ',');
    if (comma != nullptr) {
      // The width is read by the C atof rules: leading white space, an optional sign, 0 when
      // there is no number.
      const char* q = comma + 1;
      while (*q == ' ' || (*q >= '\t' && *q <= '\r')) ++q;
      if (*q == '+') ++q;
      double value = 0;
      const auto result = std::from_chars(q, q + std::strlen(q), value);
      *line_width_mm = result.ec == std::errc() ? value : 0;
    }
  }
  return option;
}

// Start guard, the digits of a JAN-13 (type 0 and the publication row) or JAN-8, centre and end guard.
void AppendJanBars(BarSymbol& s, const char* digits, int type, SymbolKind kind) {
  RowCharacters row;
  row.AddGuard(kNormalGuard);
  if (type == Jan8) {
    for (int i = 0; i < 4; ++i) row.Add(NumberSet::A, digits[i]);
    row.AddGuard(kCentreGuard);
    for (int i = 4; i < 8; ++i) row.Add(NumberSet::C, digits[i]);
  } else {
    // The leading digit is not drawn: it selects the sets of the next six.
    const char* parity = kLeadingDigitParity[DigitValue(digits[0])];
    for (int i = 1; i <= 6; ++i) row.Add(SetOf(parity[i - 1]), digits[i]);
    row.AddGuard(kCentreGuard);
    for (int i = 7; i <= 12; ++i) row.Add(NumberSet::C, digits[i]);
  }
  row.AddGuard(kEndGuard);
  AppendRow(s, RowGeometryOf(s, kind), row);
}

void ShiftContent(BarSymbol& s, double dx, double dy) {
  for (int i = 0; i < s.bar_count; ++i) {
    s.bars[i].x = static_cast<float>(s.bars[i].x + dx);
    s.bars[i].y = static_cast<float>(s.bars[i].y + dy);
  }
  for (int i = 0; i < s.glyph_count; ++i) {
    s.glyphs[i].x = static_cast<float>(s.glyphs[i].x + dx);
    s.glyphs[i].y = static_cast<float>(s.glyphs[i].y + dy);
  }
}

// Puts a box (frame digit 1, 2, 5) or a box with rounded corners (3, 4, 6) around the symbol.
void ApplyFrame(BarSymbol& s, int option, double line_width_mm) {
  const double x_module = s.module_width;
  double top = s.quiet_zones[0], left = s.quiet_zones[1], right = s.quiet_zones[2],
         bottom = s.quiet_zones[3];
  if (top == 0 && left == 0 && right == 0 && bottom == 0) {
    left = right = 14.14;
    top = 1;
    bottom = s.text_height_modules + 4;
  }
  const double line = line_width_mm * POINTS_PER_MM;
  const double text_band = s.text_height_modules + 2;
  const double grow = (bottom - text_band + top - 1) * x_module;

  s.frame_kind = (option == 3 || option == 4 || option == 6) ? 2 : 1;
  // The four light modules in front of the start guard count towards the left margin.
  s.cursor_x = static_cast<float>(s.cursor_x + (right + left - 4) * x_module);
  s.frame.line_width = static_cast<float>(line);
  s.frame.left = static_cast<float>(-line / 2);
  s.frame.top = static_cast<float>(-line / 2);
  s.frame.right = static_cast<float>(s.cursor_x + line / 2);
  s.frame.bottom = static_cast<float>(line / 2 + grow + s.bar_height);
  ShiftContent(s, (left - 4) * x_module, (top - 1) * x_module);
  s.bar_height = static_cast<float>(s.bar_height + grow);
  s.quiet_zone = static_cast<float>(line);
}

void EncodeJan(const char* text, int type, BarSymbol& s) {
  BeginEncoding(s);
  const int data_digits = type == Jan8 ? 7 : 12;
  const char* colon = std::strchr(text, ':');
  const int length = colon ? static_cast<int>(colon - text) : static_cast<int>(std::strlen(text));
  char digits[14];
  ReadDigitsWithCheck(text, length, data_digits, s.fuse_check_digit != 0, digits);

  double line_width_mm = 0;
  const int frame_option = ReadFrameOption(text, &line_width_mm);
  const SymbolKind kind = type == Jan8 ? SymbolKind::Jan8UpcE : SymbolKind::Jan13UpcA;
  if (type == Jan13 && s.fuse_ocr_text) {
    // The leading digit is printed left of the start guard, ahead of the others in reading order.
    AppendGlyph(s, static_cast<float>(-5 * s.module_width), static_cast<float>(GlyphTopBelowBars(s)),
                static_cast<float>(kGlyphModules * s.module_width), static_cast<float>(TextBoxHeight(s)),
                digits[0]);
  }
  AppendJanBars(s, digits, type, kind);
  if (frame_option != 0) ApplyFrame(s, frame_option, line_width_mm);
}

// One JAN-13 row of the publication form: full-height bars, the 13 digits spread under the symbol.
void EncodePublicationRow(const char* part_digits, BarSymbol& s) {
  BeginEncoding(s);
  char digits[14];
  ReadDigitsWithCheck(part_digits, static_cast<int>(std::strlen(part_digits)), 12,
                      s.fuse_check_digit != 0, digits);
  AppendJanBars(s, digits, Jan13, SymbolKind::Publication);

  const double x_module = s.module_width;
  if (s.fuse_ocr_text) {
    // 13 cells of 7 modules over the 96 modules of the symbol: the 5 spare modules go between them.
    const double pitch = (kGlyphModules + 5.0 / 12) * x_module;
    const double top = s.bar_height + (s.ocrtext_position + 2) * x_module;
    for (int i = 0; i < 13; ++i) {
      AppendGlyph(s, static_cast<float>(3.5 * x_module + i * pitch), static_cast<float>(top),
                  static_cast<float>(kGlyphModules * x_module), static_cast<float>(TextBoxHeight(s)),
                  digits[i]);
    }
  }
  const double text_room = (s.text_height_modules + 4) * x_module;
  if (text_room > s.quiet_zone) s.bar_height = static_cast<float>(s.bar_height + text_room - s.quiet_zone);
}

void EncodeUpc(const char* text, int type, BarSymbol& s);

// A second record sized with the same parameters as `first`.
std::unique_ptr<BarSymbol, BarSymbolFree> NewSymbolSizedLike(const BarSymbol& first, int type) {
  std::unique_ptr<BarSymbol, BarSymbolFree> second(NewBarSymbol());
  if (!second) return second;
  const double ratios[3] = {first.el_width_ratio1, first.el_width_ratio2, first.el_width_ratio3};
  SizeSymbol(type, *second, first.el_size_ratio, first.el_trunc_height, first.fuse_ocr_text,
             first.fuse_check_digit, first.fuse_trunc_height, ratios, first.char_gap_ratio,
             first.segment_width, first.ocrtext_position, first.ocrtext_height, first.ocrtext_align,
             first.ocrtext_tracking, first.quiet_zones);
  return second;
}

// Bottom of the first bar of a row, where the bars of the record end.
double BarsBottom(const BarSymbol& s) {
  return s.bar_count > 0 ? s.bars[0].y + s.bars[0].height : 0;
}

// Book code: the second row goes 29 modules below the first row's bars.
void AppendSecondRow(const char* part_digits, BarSymbol& s) {
  auto row = NewSymbolSizedLike(s, JanPublication);
  if (!row) return;
  EncodePublicationRow(part_digits, *row);
  const double c = BarsBottom(s) + 29 * s.module_width;
  for (int i = 0; i < row->bar_count; ++i) {
    const BarRect& b = row->bars[i];
    AppendBar(s, b.x, static_cast<float>(b.y + c), b.width, b.height);
  }
  for (int i = 0; i < row->glyph_count; ++i) {
    const TextGlyph& g = row->glyphs[i];
    AppendGlyph(s, g.x, static_cast<float>(g.y + c), g.width, g.height, g.ch[0], g.ch[1]);
  }
  s.bar_height = static_cast<float>(s.bar_height + c);
}

// Magazine code: the add-on stands 7 modules right of the symbol, its bars ending with the symbol's.
void AppendAddOn(const char* part_digits, BarSymbol& s) {
  auto addon = NewSymbolSizedLike(s, AddOn5);
  if (!addon) return;
  // Encoded as EncodeSymbol would (no option text; the add-on never needs the height retry), but
  // without the check for bars without height: these bars get the main symbol's height below.
  EncodeUpc(part_digits, AddOn5, *addon);
  const double d = 7 * s.module_width + s.cursor_x;
  const double main_top = s.bar_count > 0 ? s.bars[0].y : 0;
  const double main_height = s.bar_count > 0 ? s.bars[0].height : 0;
  for (int i = 0; i < addon->bar_count; ++i) {
    const BarRect& b = addon->bars[i];
    AppendBar(s, static_cast<float>(b.x + d), b.y, b.width,
              static_cast<float>(main_height - (b.y - main_top)));
  }
  for (int i = 0; i < addon->glyph_count; ++i) {
    const TextGlyph& g = addon->glyphs[i];
    AppendGlyph(s, static_cast<float>(g.x + d), g.y, g.width, g.height, g.ch[0], g.ch[1]);
  }
  s.cursor_x = static_cast<float>(s.cursor_x + 7 * s.module_width + addon->cursor_x);
}

void EncodeJanPublication(const char* text, BarSymbol& s) {
  const char* rest = nullptr;
  char first[kMaxPartDigits + 1];
  char second[kMaxPartDigits + 1] = "";
  CollectDigits(text, FirstPartLength(text, &rest), kMaxPartDigits, first);
  if (rest != nullptr) {
    const char* ignored = nullptr;
    CollectDigits(rest, FirstPartLength(rest, &ignored), kMaxPartDigits, second);
  }
  const int second_digits = static_cast<int>(std::strlen(second));

  if (second_digits > 0 && second_digits <= kAddOnPartDigits) {
    // A magazine code is at least 15 mm high, so that the add-on's digits fit above its bars.
    const double minimum = 15 * s.el_size_ratio * POINTS_PER_MM;
    if (minimum > s.bar_height) s.bar_height = static_cast<float>(minimum);
  }
  EncodePublicationRow(first, s);
  if (second_digits > kAddOnPartDigits) AppendSecondRow(second, s);
  if (second_digits > 0 && second_digits <= kAddOnPartDigits) AppendAddOn(second, s);
}

// ---- UPC-A, UPC-E and the add-on ----

// The six UPC-E digits of an 11-digit UPC-A number N M1..M5 P1..P5 with number system 0 or 1, by
// the zero-suppression rules of the standard. False when the number has no UPC-E form.
bool CompressToUpcE(const char* upc_a, char* six) {
  const char* m = upc_a + 1;  // M1..M5
  const char* p = upc_a + 6;  // P1..P5
  auto zeros = [](const char* from, int count) {
    for (int i = 0; i < count; ++i) {
      if (from[i] != '0') return false;
    }
    return true;
  };
  auto set = [six](char a, char b, char c, char d, char e, char f) {
    const char digits[6] = {a, b, c, d, e, f};
    std::memcpy(six, digits, 6);
    six[6] = '\0';
  };
  if (zeros(p, 4) && p[4] >= '5') {
    set(m[0], m[1], m[2], m[3], m[4], p[4]);
  } else if (m[4] == '0' && zeros(p, 4)) {
    set(m[0], m[1], m[2], m[3], p[4], '4');
  } else if (zeros(m + 3, 2) && zeros(p, 3)) {
    set(m[0], m[1], m[2], p[3], p[4], '3');
  } else if (zeros(m + 3, 2) && zeros(p, 2) && p[2] != '0' && m[2] <= '2') {
    set(m[0], m[1], p[2], p[3], p[4], m[2]);
  } else {
    return false;
  }
  return true;
}

// The small digits outside the bars of UPC-A and UPC-E: number system at the left, check digit at the right.
constexpr double kSmallGlyphScale = 0.67;

double SmallGlyphHeightModules(const BarSymbol& s) {
  return kSmallGlyphScale * (s.text_height_modules + s.ocrtext_height);
}

void AppendSmallGlyph(BarSymbol& s, double x, char digit) {
  const double t = SmallGlyphHeightModules(s);
  const double x_module = s.module_width;
  const double top = s.bar_height - (t + 1 - s.ocrtext_position) * x_module;
  AppendGlyph(s, static_cast<float>(x), static_cast<float>(top),
              static_cast<float>(kSmallGlyphScale * kGlyphModules * x_module),
              static_cast<float>(t * x_module), digit);
}

// ISO/IEC 15420 quiet zones: UPC-A 9 modules on either side, UPC-E 9 on the left and 7 on the
// right. The box leaves the 7 modules of the type's quiet zone beyond the symbol's extent; the
// extent of a UPC-A ends, and that of a UPC-E begins, this much further out.
constexpr double kUpcExtraQuietModules = 2;

void EncodeUpcA(const char* digits, BarSymbol& s) {
  char number[13];
  std::memcpy(number, digits, 12);
  number[12] = '\0';
  if (s.fuse_check_digit) number[11] = static_cast<char>('0' + Gs1Mod10CheckDigit(number, 11));
  const double x_module = s.module_width;
  // The left small digit ends 2 modules before the first dark module (after 4 light ones).
  if (s.fuse_ocr_text) AppendSmallGlyph(s, -2.69 * x_module, number[0]);
  RowCharacters row;
  row.AddGuard(kNormalGuard);
  for (int i = 0; i < 6; ++i) row.Add(NumberSet::A, number[i], i == 0);
  row.AddGuard(kCentreGuard);
  for (int i = 6; i < 11; ++i) row.Add(NumberSet::C, number[i]);
  row.Add(NumberSet::C, number[11], true);
  row.AddGuard(kEndGuard);
  AppendRow(s, RowGeometryOf(s, SymbolKind::Jan13UpcA), row);
  if (s.fuse_ocr_text) AppendSmallGlyph(s, s.cursor_x + 2 * x_module, number[11]);
  // The box gives the type's 7 modules beyond the end; UPC-A asks 9 on the right.
  s.cursor_x = static_cast<float>(s.cursor_x + kUpcExtraQuietModules * x_module);
}

void EncodeUpcE(const char* digits, BarSymbol& s) {
  char six[7];
  char check = digits[6];
  char number_system = '0';
  if (s.fuse_check_digit) {
    char upc_a[12];
    std::memcpy(upc_a, digits, 11);
    upc_a[11] = '\0';
    number_system = upc_a[0];
    // Only number systems 0 and 1 have a UPC-E form; a number that cannot be zero-suppressed has
    // none either. Either way a symbol would scan as another product: nothing is drawn.
    if ((number_system != '0' && number_system != '1') || !CompressToUpcE(upc_a, six)) return;
    check = static_cast<char>('0' + Gs1Mod10CheckDigit(upc_a, 11));
  } else {
    std::memcpy(six, digits, 6);
    six[6] = '\0';
  }
  const char* parity = kUpcEParity[DigitValue(check)];
  const double x_module = s.module_width;
  if (s.fuse_ocr_text) AppendSmallGlyph(s, -6.69 * x_module, number_system);
  RowCharacters row;
  row.AddGuard(kUpcEStartGuard);
  for (int i = 0; i < 6; ++i) {
    NumberSet set = SetOf(parity[i]);
    if (number_system == '1') set = set == NumberSet::A ? NumberSet::B : NumberSet::A;
    row.Add(set, six[i]);
  }
  row.AddGuard(kUpcEEndGuard);
  AppendRow(s, RowGeometryOf(s, SymbolKind::Jan8UpcE), row);
  if (s.fuse_ocr_text) AppendSmallGlyph(s, s.cursor_x + 2 * x_module, check);
  // The box gives the type's 7 modules before the start; UPC-E asks 9 on the left. Bars and
  // digits move together, so the digits keep their place at the bars.
  const float shift = static_cast<float>(kUpcExtraQuietModules * x_module);
  for (int i = 0; i < s.bar_count; ++i) s.bars[i].x += shift;
  for (int i = 0; i < s.glyph_count; ++i) s.glyphs[i].x += shift;
  s.cursor_x += shift;
}

// Add-on checksum: the digits weighted 3, 9, 3, 9, 3 from the left, modulo 10.
int AddOnChecksum(const char* five) {
  int sum = 0;
  for (int i = 0; i < 5; ++i) sum += DigitValue(five[i]) * (i % 2 == 0 ? 3 : 9);
  return sum % 10;
}

void EncodeAddOn(const char* digits, BarSymbol& s) {
  const int selector = s.fuse_check_digit ? AddOnChecksum(digits) : DigitValue(digits[5]);
  const char* parity = kAddOnParity[selector];
  RowCharacters row;
  row.Add(NumberSet::A, kAddOnStart);
  for (int i = 0; i < 5; ++i) {
    if (i > 0) row.Add(NumberSet::A, kAddOnDelineator);
    row.Add(SetOf(parity[i]), digits[i]);
  }
  AppendRow(s, RowGeometryOf(s, SymbolKind::AddOn), row);
}

void EncodeUpc(const char* text, int type, BarSymbol& s) {
  BeginEncoding(s);
  char digits[kMaxInputDigits + 13];
  const int n = CollectDigits(text, static_cast<int>(std::strlen(text)), kMaxInputDigits, digits);
  // Missing digits read as 0: at least twelve zeros follow what was given.
  std::memset(digits + n, '0', 12);
  digits[n + 12] = '\0';
  if (type == UpcA) EncodeUpcA(digits, s);
  if (type == UpcE) EncodeUpcE(digits, s);
  if (type == AddOn5) EncodeAddOn(digits, s);
}

// A fixed bar height below what the guards and digits of the family take (11.25 modules, and
// the add-on's digits above its bars) leaves bars of no or negative height.
// Every bar is looked at, without a branch per bar: almost every symbol has none such.
bool HasBarWithoutHeight(const BarSymbol& s) {
  bool found = false;
#pragma GCC unroll 4
  for (int i = 0; i < s.bar_count; ++i) found |= !(s.bars[i].height > 0);
  return found;
}

}  // namespace

void EncodeJanUpc(const char* text, int type, BarSymbol& symbol) {
  if (text == nullptr) text = "";
  switch (type) {
    case Jan13: case Jan8: EncodeJan(text, type, symbol); break;
    case JanPublication: EncodeJanPublication(text, symbol); break;
    case UpcA: case UpcE: case AddOn5: EncodeUpc(text, type, symbol); break;
    default: BeginEncoding(symbol); break;
  }
  // Such a symbol cannot be scanned and would draw its bars upside down over the digits: it is
  // not drawn at all.
  if (HasBarWithoutHeight(symbol)) {
    symbol.bar_count = 0;
    symbol.glyph_count = 0;
  }
}

}  // namespace qm
