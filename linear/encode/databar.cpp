// GS1 DataBar Omnidirectional, Truncated, Stacked, Stacked Omnidirectional and Limited
// (ISO/IEC 24724), the dispatch of all six DataBar types, and the pieces they share with
// DataBar Expanded (databar_expanded.cpp).
#include <cstdint>
#include <cstring>

#include "linear/encode/bar_symbol.h"
#include "linear/encode/data_characters.h"
#include "linear/encode/databar_parts.h"

namespace qm {

namespace {

// DataBar Omnidirectional outside characters (left of the left finder, right of the right one).
constexpr DataBarCharGroup kOuterGroups[] = {
    {0, 12, 4, 8, 1, 161, 1},
    {161, 10, 6, 6, 3, 80, 10},
    {961, 8, 8, 4, 5, 31, 34},
    {2015, 6, 10, 3, 6, 10, 70},
    {2715, 4, 12, 1, 8, 1, 126},
};

// DataBar Omnidirectional inside characters (next to the centre of the symbol).
constexpr DataBarCharGroup kInnerGroups[] = {
    {0, 5, 10, 2, 7, 4, 84},
    {336, 7, 8, 4, 5, 20, 35},
    {1036, 9, 6, 6, 3, 48, 10},
    {1516, 11, 4, 8, 1, 81, 1},
};

// The outside characters' odd elements have no narrow-element rule, the inside characters' do.
constexpr auto kOuterWidths =
    DataBarBuildWidthTable<DataBarOddSets(kOuterGroups), DataBarEvenSets(kOuterGroups)>(kOuterGroups, false);
constexpr auto kInnerWidths =
    DataBarBuildWidthTable<DataBarOddSets(kInnerGroups), DataBarEvenSets(kInnerGroups)>(kInnerGroups, true);

// DataBar Limited characters (tens of thousands of element sets: worked out per encode).
constexpr DataBarCharGroup kLimitedGroups[] = {
    {0, 17, 9, 6, 3, 6538, 28},
    {183064, 13, 13, 5, 4, 875, 728},
    {820064, 9, 17, 3, 6, 28, 6454},
    {1000776, 15, 11, 5, 4, 2415, 203},
    {1491021, 11, 15, 4, 5, 203, 2408},
    {1979845, 19, 7, 8, 1, 17094, 1},
    {1996939, 7, 19, 1, 8, 1, 16632},
};

// The nine DataBar Omnidirectional finder patterns, five elements each, as the standard prints
// them for the left finder (the right finder is drawn mirrored).
constexpr int kOmniFinders[9][5] = {
    {3, 8, 2, 1, 1}, {3, 5, 5, 1, 1}, {3, 3, 7, 1, 1}, {3, 1, 9, 1, 1}, {2, 7, 4, 1, 1},
    {2, 5, 6, 1, 1}, {2, 3, 8, 1, 1}, {1, 5, 7, 1, 1}, {1, 3, 9, 1, 1},
};

// Checksum weights of the 4 x 8 Omnidirectional elements: 3^k mod 79.
constexpr int kOmniWeights[32] = {
    1,  3,  9,  27, 2,  6,  18, 54, 4,  12, 36, 29, 8,  24, 72, 58,
    16, 48, 65, 37, 32, 17, 51, 74, 64, 34, 23, 69, 49, 68, 46, 59,
};

// Checksum weights of the 2 x 14 Limited elements: 3^k mod 89.
constexpr int kLimitedWeights[28] = {
    1,  3,  9,  27, 81, 65, 17, 51, 64, 14, 42, 37, 22, 66,
    20, 60, 2,  6,  18, 54, 73, 41, 34, 13, 39, 28, 84, 74,
};

constexpr int64_t kOmniLeftDivisor = 4537077;  // splits the value into the left and right pairs
constexpr int kOmniPairDivisor = 1597;         // splits a pair into its outside and inside character
constexpr int64_t kLimitedDivisor = 2013571;   // splits a Limited value into its two characters
constexpr int64_t kLimitedMaxValue = 1999999999999;

constexpr int kOmniElements = 46;
constexpr int kLimitedElements = 46;

// The item number of types 20, 21, 23 to 25 may follow the GTIN's application identifier.
constexpr char kGtinIdentifier[] = "(01)";
constexpr int kGtinIdentifierLength = 4;

// Item number of types 20, 21, 23 to 25: a leading "(01)" skipped, then the first 13 digits (the
// check digit is the reader's to compute); fewer digits make a smaller number.
int64_t ItemNumberValue(const char* text) {
  if (std::strncmp(text, kGtinIdentifier, kGtinIdentifierLength) == 0) text += kGtinIdentifierLength;
  // The digits read as they come, other bytes skipped: no copy of the text is needed.
  int64_t value = 0;
  for (int digits = 0; *text != 0 && digits < 13; ++text) {
    if (*text < '0' || *text > '9') continue;
    value = value * 10 + (*text - '0');
    ++digits;
  }
  return value;
}

// The 46 element widths of DataBar Omnidirectional (also Truncated and both Stacked forms),
// starting with the light left guard element.
void OmniElements(int64_t value, int* e) {
  const int64_t left_pair = value / kOmniLeftDivisor;
  const int64_t right_pair = value % kOmniLeftDivisor;
  const int64_t chars[4] = {left_pair / kOmniPairDivisor, left_pair % kOmniPairDivisor,
                            right_pair / kOmniPairDivisor, right_pair % kOmniPairDivisor};
  int w[4][8];
  DataBarTableWidths(chars[0], kOuterGroups, 5, kOuterWidths, false, w[0]);
  DataBarTableWidths(chars[1], kInnerGroups, 4, kInnerWidths, true, w[1]);
  DataBarTableWidths(chars[2], kOuterGroups, 5, kOuterWidths, false, w[2]);
  DataBarTableWidths(chars[3], kInnerGroups, 4, kInnerWidths, true, w[3]);

  int checksum = 0;
  for (int c = 0; c < 4; ++c)
    for (int j = 0; j < 8; ++j) checksum += kOmniWeights[8 * c + j] * w[c][j];
  checksum %= 79;
  // Checksums 8 and 72 would give finder pairs that are not used, so the values above skip them.
  if (checksum >= 8) ++checksum;
  if (checksum >= 72) ++checksum;
  const int left_finder = checksum / 9;
  const int right_finder = checksum % 9;

  e[0] = e[1] = 1;
  for (int j = 0; j < 8; ++j) {
    e[2 + j] = w[0][j];
    e[15 + j] = w[1][7 - j];  // characters right of a finder read right to left
    e[23 + j] = w[3][j];
    e[36 + j] = w[2][7 - j];
  }
  for (int j = 0; j < 5; ++j) {
    e[10 + j] = kOmniFinders[left_finder][j];
    e[31 + j] = kOmniFinders[right_finder][4 - j];
  }
  e[44] = e[45] = 1;
}

// The Limited check characters: 89 patterns of 14 elements, 18 modules, indexed by the
// checksum modulo 89. Each is six odd and six even elements of 8 modules followed by 1, 1.
constexpr int kLimitedChecks[89][14] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 1, 1},  // 0
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 2, 1, 1},  // 1
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 1, 1, 1},  // 2
    {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 3, 2, 1, 1},  // 3
    {1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 3, 1, 1, 1},  // 4
    {1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 3, 1, 1, 1},  // 5
    {1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 3, 2, 1, 1},  // 6
    {1, 1, 1, 1, 1, 2, 1, 1, 1, 2, 3, 1, 1, 1},  // 7
    {1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 3, 1, 1, 1},  // 8
    {1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 3, 1, 1, 1},  // 9
    {1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1},  // 10
    {1, 1, 1, 2, 1, 1, 1, 1, 1, 2, 3, 1, 1, 1},  // 11
    {1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 3, 1, 1, 1},  // 12
    {1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 3, 1, 1, 1},  // 13
    {1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1},  // 14
    {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1},  // 15
    {1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 3, 1, 1, 1},  // 16
    {1, 2, 1, 1, 1, 1, 1, 2, 1, 1, 3, 1, 1, 1},  // 17
    {1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 3, 1, 1, 1},  // 18
    {1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1},  // 19
    {1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1},  // 20
    {1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 3, 1, 1},  // 21
    {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1},  // 22
    {1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 2, 1, 1, 1},  // 23
    {1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 2, 2, 1, 1},  // 24
    {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1},  // 25
    {1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 2, 1, 1, 1},  // 26
    {1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 2, 2, 1, 1},  // 27
    {1, 1, 1, 1, 1, 2, 1, 1, 2, 2, 2, 1, 1, 1},  // 28
    {1, 1, 1, 1, 1, 2, 1, 2, 2, 1, 2, 1, 1, 1},  // 29
    {1, 1, 1, 1, 1, 3, 1, 1, 2, 1, 2, 1, 1, 1},  // 30
    {1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 2, 2, 1, 1},  // 31
    {1, 1, 1, 2, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1},  // 32
    {1, 1, 1, 2, 1, 1, 1, 2, 2, 1, 2, 1, 1, 1},  // 33
    {1, 1, 1, 2, 1, 2, 1, 1, 2, 1, 2, 1, 1, 1},  // 34
    {1, 1, 1, 3, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1},  // 35
    {1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 2, 2, 1, 1},  // 36
    {1, 2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1},  // 37
    {1, 2, 1, 1, 1, 1, 1, 2, 2, 1, 2, 1, 1, 1},  // 38
    {1, 2, 1, 1, 1, 2, 1, 1, 2, 1, 2, 1, 1, 1},  // 39
    {1, 2, 1, 2, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1},  // 40
    {1, 3, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1},  // 41
    {1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 3, 1, 1},  // 42
    {1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 2, 1, 1},  // 43
    {1, 1, 1, 1, 1, 1, 1, 2, 3, 1, 1, 2, 1, 1},  // 44
    {1, 1, 1, 2, 1, 1, 1, 1, 3, 1, 1, 2, 1, 1},  // 45
    {1, 2, 1, 1, 1, 1, 1, 1, 3, 1, 1, 2, 1, 1},  // 46
    {1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 2, 3, 1, 1},  // 47
    {1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 2, 2, 1, 1},  // 48
    {1, 1, 1, 1, 1, 1, 2, 1, 1, 3, 2, 1, 1, 1},  // 49
    {1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1},  // 50
    {1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 2, 1, 1},  // 51
    {1, 1, 1, 2, 1, 1, 2, 1, 1, 2, 2, 1, 1, 1},  // 52
    {1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 2, 1, 1, 1},  // 53
    {1, 1, 1, 2, 1, 2, 2, 1, 1, 1, 2, 1, 1, 1},  // 54
    {1, 1, 1, 3, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1},  // 55
    {1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 2, 2, 1, 1},  // 56
    {1, 2, 1, 1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 1},  // 57
    {1, 2, 1, 2, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1},  // 58
    {1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2, 3, 1, 1},  // 59
    {1, 1, 1, 1, 2, 1, 1, 1, 1, 2, 2, 2, 1, 1},  // 60
    {1, 1, 1, 1, 2, 1, 1, 1, 1, 3, 2, 1, 1, 1},  // 61
    {1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 2, 2, 1, 1},  // 62
    {1, 1, 1, 1, 2, 1, 1, 2, 1, 2, 2, 1, 1, 1},  // 63
    {1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 2, 2, 1, 1},  // 64
    {1, 2, 1, 1, 2, 1, 1, 1, 1, 1, 2, 2, 1, 1},  // 65
    {1, 2, 1, 1, 2, 1, 1, 1, 1, 2, 2, 1, 1, 1},  // 66
    {1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 1},  // 67
    {1, 2, 1, 1, 2, 2, 1, 1, 1, 1, 2, 1, 1, 1},  // 68
    {1, 2, 1, 2, 2, 1, 1, 1, 1, 1, 2, 1, 1, 1},  // 69
    {1, 3, 1, 1, 2, 1, 1, 1, 1, 1, 2, 1, 1, 1},  // 70
    {1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 3, 1, 1},  // 71
    {1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1},  // 72
    {1, 1, 2, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1, 1},  // 73
    {1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 2, 2, 1, 1},  // 74
    {1, 1, 2, 1, 1, 1, 1, 2, 1, 2, 2, 1, 1, 1},  // 75
    {1, 1, 2, 1, 1, 1, 1, 3, 1, 1, 2, 1, 1, 1},  // 76
    {1, 1, 2, 1, 1, 2, 1, 1, 1, 1, 2, 2, 1, 1},  // 77
    {1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 2, 1, 1, 1},  // 78
    {1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1},  // 79
    {2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1},  // 80
    {2, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1, 1},  // 81
    {2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 2, 1, 1},  // 82
    {2, 1, 1, 1, 1, 1, 1, 2, 1, 2, 2, 1, 1, 1},  // 83
    {2, 1, 1, 1, 1, 1, 1, 3, 1, 1, 2, 1, 1, 1},  // 84
    {2, 1, 1, 1, 1, 2, 1, 1, 1, 2, 2, 1, 1, 1},  // 85
    {2, 1, 1, 1, 1, 2, 1, 2, 1, 1, 2, 1, 1, 1},  // 86
    {2, 1, 1, 2, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1},  // 87
    {2, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 2, 1, 1},  // 88
};

void LimitedElements(int64_t value, int* e) {
  int left[14], right[14];
  DataBarCharacterWidths(value / kLimitedDivisor, kLimitedGroups, 7, 7, false, false, left);
  DataBarCharacterWidths(value % kLimitedDivisor, kLimitedGroups, 7, 7, false, false, right);
  int checksum = 0;
  for (int j = 0; j < 14; ++j) checksum += kLimitedWeights[j] * left[j] + kLimitedWeights[14 + j] * right[j];
  checksum %= 89;
  e[0] = e[1] = 1;
  for (int j = 0; j < 14; ++j) {
    e[2 + j] = left[j];
    e[16 + j] = kLimitedChecks[checksum][j];
    e[30 + j] = right[j];
  }
  e[44] = e[45] = 1;
}

// A one-row symbol light first: its bars at y = 0 and its width.
void DrawSingleRow(BarSymbol& symbol, const int* elements, int count) {
  const int modules = DrawElementRow(symbol, elements, count, false, 0, symbol.bar_height);
  symbol.cursor_x = modules * symbol.module_width;
}

// A row of a stacked Omnidirectional symbol as bits, bit i = module i, 1 = dark: both rows are
// 50 modules, so every separator rule is a few operations on one word instead of a pass over a
// byte per module.
struct StackedRow {
  uint64_t dark = 0;
  int count = 0;
};

uint64_t LowBits(int n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

bool ModuleDark(uint64_t row, int i) { return (row >> i) & 1; }

// Appends `count` element widths; the first element gets the colour `dark_first`. Modules past
// the 63rd are dropped (no stacked row comes near them), so that a run's end is always a bit.
void AppendStackedElements(StackedRow& row, const int* widths, int count, bool dark_first) {
  bool dark = dark_first;
  for (int i = 0; i < count; ++i, dark = !dark) {
    const int width = widths[i] < 0 ? 0 : widths[i];
    if (dark && row.count < 63) row.dark |= LowBits(width) << row.count;
    row.count += width;
  }
  if (row.count > 63) row.count = 63;
  row.dark &= LowBits(row.count);
}

// Keeps the first and last four separator modules light, as the standard asks beside the guards.
uint64_t ClearSeparatorEnds(uint64_t separator, int count) {
  if (count <= 8) return 0;
  return separator & ~LowBits(4) & LowBits(count - 4);
}

// The separator over the modules `where`, where the complement does not do: light over a dark
// row module, and over a light one the opposite of the separator module before, so that the
// dark separator modules alternate with light ones. Each run of light row modules in `where`
// thus alternates on its own, starting dark unless the module before it (outside `where`) is.
uint64_t Alternate(uint64_t row, uint64_t separator, uint64_t where) {
  constexpr uint64_t kEvenModules = 0x5555555555555555ull;
  uint64_t result = separator & ~where;
  const uint64_t light = where & ~row;
  for (uint64_t edges = light ^ (light << 1); edges != 0; edges &= edges - 1) {
    const int start = __builtin_ctzll(edges);
    edges &= edges - 1;
    const int end = edges == 0 ? 64 : __builtin_ctzll(edges);
    const bool before_dark = start > 0 && !ModuleDark(where, start - 1) && ModuleDark(separator, start - 1);
    const uint64_t parity = (start % 2 == 0) != before_dark ? kEvenModules : ~kEvenModules;
    result |= (LowBits(end) & ~LowBits(start)) & parity;
  }
  return result;
}

// Above or below a finder pattern the complement would merge with the finder's wide light
// element, so there the dark separator modules alternate with light ones instead.
uint64_t BreakUpOverFinder(uint64_t row, uint64_t separator, int count, int first, int last) {
  if (last > count) last = count;
  if (first >= last) return separator;
  return Alternate(row, separator, LowBits(last) & ~LowBits(first));
}

// Under the right finder of pattern 3 (bar 1, space 1, bar 9, space 1, bar 3) the alternation
// leaves one dark separator module alone over the narrow space between the wide bars; it
// belongs one module to the right, over the start of the three-module bar.
uint64_t MoveIsolatedModuleOverFinder3(uint64_t bottom, uint64_t separator) {
  // "101111111110111" read from module 17 on, as bits.
  constexpr uint64_t kFinder3Reversed = 0b111011111111101;
  if (((bottom >> 17) & LowBits(15)) != kFinder3Reversed) return separator;
  return (separator & ~(uint64_t{1} << 28)) | (uint64_t{1} << 29);
}

// The separator of a two-row Stacked symbol: where the rows agree it is their complement, where
// they differ it alternates.
uint64_t StackedSeparator(const StackedRow& top, const StackedRow& bottom) {
  const uint64_t in_row = LowBits(top.count) & ~uint64_t{1};
  const uint64_t differ = (top.dark ^ bottom.dark) & in_row;
  const uint64_t complement = ~top.dark & in_row & ~differ;
  return ClearSeparatorEnds(Alternate(0, complement, differ), top.count);
}

void DrawStackedRow(BarSymbol& symbol, uint64_t row, float x0, float y, float h) {
  DrawModuleWords(symbol, &row, 1, x0, y, h);
}

void DrawStacked(BarSymbol& symbol, const int* e, bool omnidirectional) {
  // Top row: the left half with a right guard; bottom row: a left guard and the right half,
  // which begins with a dark element.
  static constexpr int kGuard[2] = {1, 1};
  StackedRow top, bottom;
  AppendStackedElements(top, e, 23, false);
  AppendStackedElements(top, kGuard, 2, true);
  AppendStackedElements(bottom, kGuard, 2, true);
  AppendStackedElements(bottom, e + 23, 23, true);

  const float h = symbol.bar_height;
  if (!omnidirectional) {
    DrawStackedRow(symbol, top.dark, 0, 0, h * 5 / 13);
    DrawStackedRow(symbol, StackedSeparator(top, bottom), 0, h * 5 / 13, h / 13);
    DrawStackedRow(symbol, bottom.dark, 0, h * 6 / 13, h * 7 / 13);
  } else {
    uint64_t upper = ClearSeparatorEnds(~top.dark & LowBits(top.count), top.count);
    upper = BreakUpOverFinder(top.dark, upper, top.count, 18, 33);  // the left finder: top modules 18 to 32
    uint64_t lower = ClearSeparatorEnds(~bottom.dark & LowBits(bottom.count), bottom.count);
    lower = BreakUpOverFinder(bottom.dark, lower, bottom.count, 17, 32);  // the right finder: 17 to 31 below
    lower = MoveIsolatedModuleOverFinder3(bottom.dark, lower);
    // The middle separator row alternates, one module each, inside the four light end modules.
    constexpr uint64_t kOddModules = 0xAAAAAAAAAAAAAAAAull;
    const uint64_t middle = top.count > 9 ? kOddModules & LowBits(top.count - 4) & ~LowBits(5) : 0;
    DrawStackedRow(symbol, top.dark, 0, 0, h * 33 / 69);
    DrawStackedRow(symbol, upper, 0, h * 33 / 69, h / 69);
    DrawStackedRow(symbol, middle, 0, h * 34 / 69, h / 69);
    DrawStackedRow(symbol, lower, 0, h * 35 / 69, h / 69);
    DrawStackedRow(symbol, bottom.dark, 0, h * 36 / 69, h * 33 / 69);
  }
  symbol.cursor_x = (top.count > bottom.count ? top.count : bottom.count) * symbol.module_width;
}

}  // namespace

int DataBarItemFirstUncarried(const char* data, int length) {
  int i = length >= kGtinIdentifierLength && std::strncmp(data, kGtinIdentifier, kGtinIdentifierLength) == 0
              ? kGtinIdentifierLength
              : 0;
  for (; i < length; ++i)
    if (!IsDataDigit(data[i])) return i;
  return -1;
}

void DataBarCharacterWidths(int64_t value, const DataBarCharGroup* groups, int group_count, int elements,
                            bool odd_values_vary_fastest, bool odd_narrow_required, int* widths) {
  const DataBarGroupValue v = DataBarSplitValue(value, groups, group_count, odd_values_vary_fastest);
  const DataBarCharGroup& group = groups[v.group];
  int odd[8], even[8];
  DataBarTabledValueWidths(v.odd, group.odd_modules, elements, group.odd_widest, odd_narrow_required, odd);
  DataBarTabledValueWidths(v.even, group.even_modules, elements, group.even_widest, !odd_narrow_required, even);
  for (int i = 0; i < elements; ++i) {
    widths[2 * i] = odd[i];
    widths[2 * i + 1] = even[i];
  }
}

namespace {

// Sets modules [from, from + n) of a row dark.
void SetDarkRun(DataBarModules& row, int from, int n) {
  while (n > 0) {
    const int bit = from % 64;
    const int take = n < 64 - bit ? n : 64 - bit;
    row.dark[from / 64] |= (take == 64 ? ~uint64_t{0} : (uint64_t{1} << take) - 1) << bit;
    from += take;
    n -= take;
  }
}

// The bars of runs between edges (module positions where the colour changes, light before the
// row), taken two at a time, through `append`.
template <class Append>
void ForEachDarkRun(const uint64_t* words, int word_count, Append append) {
  uint64_t carry = 0;  // the last module of the word before
  int start = -1;
  for (int w = 0; w < word_count; ++w) {
    for (uint64_t edges = words[w] ^ (words[w] << 1 | carry); edges != 0; edges &= edges - 1) {
      const int at = 64 * w + __builtin_ctzll(edges);
      if (start < 0) {
        start = at;
      } else {
        append(start, at - start);
        start = -1;
      }
    }
    carry = words[w] >> 63;
  }
}

// ForEachDarkRun of one word whose last module is light (every run ends inside it): the edges
// come in pairs, so no state is carried from edge to edge.
template <class Append>
void ForEachDarkRunInWord(uint64_t word, Append append) {
  for (uint64_t edges = word ^ (word << 1); edges != 0;) {
    const int start = __builtin_ctzll(edges);
    edges &= edges - 1;
    const int end = __builtin_ctzll(edges);
    edges &= edges - 1;
    append(start, end - start);
  }
}

}  // namespace

void AppendElements(DataBarModules& row, const int* widths, int count, bool dark_first) {
  bool dark = dark_first;
  for (int i = 0; i < count; ++i, dark = !dark) {
    const int room = kDataBarMaxModules - row.count;
    const int width = widths[i] < 0 ? 0 : widths[i] < room ? widths[i] : room;
    if (dark) SetDarkRun(row, row.count, width);
    row.count += width;
  }
}

// A row holds at most one run per two modules. The positions are copied into the lambdas: the
// stores into the bar list could alias anything they held by reference.
void DrawModuleWords(BarSymbol& symbol, const uint64_t* words, int word_count, float x0, float y, float h) {
  const float x = symbol.module_width;
  AppendBars(symbol, 32 * word_count, [=](auto put) {
    const auto run = [=, &put](int start, int length) { put(x0 + start * x, y, length * x, h, true); };
    if (word_count == 1 && words[0] >> 63 == 0) {
      ForEachDarkRunInWord(words[0], run);
    } else {
      ForEachDarkRun(words, word_count, run);
    }
  });
}

int DrawElementRow(BarSymbol& symbol, const int* elements, int count, bool dark_first, float y, float h) {
  const float x = symbol.module_width;
  int modules = 0;
  // At most one bar per dark element.
  AppendBars(symbol, count / 2 + 1, [&](auto put) {
    int run_start = 0, run_length = 0;
    for (int i = 0; i < count; ++i) {
      const int room = kDataBarMaxModules - modules;
      const int width = elements[i] < 0 ? 0 : elements[i] < room ? elements[i] : room;
      if (width == 0) continue;
      if ((i % 2 == 1) != dark_first) {
        if (run_length == 0) run_start = modules;
        run_length += width;
      } else if (run_length > 0) {
        put(0 + run_start * x, y, run_length * x, h, true);
        run_length = 0;
      }
      modules += width;
    }
    if (run_length > 0) put(0 + run_start * x, y, run_length * x, h, true);
  });
  return modules;
}

namespace {

// Calls each(c0, c1) for the characters of the human-readable line, at most 256: the data text
// without any "[F1]", a Shift-JIS pair as one character (c1 its trail byte, else 0). Returns how
// many there were.
template <class Each>
int ForEachTextCharacter(const char* text, Each each) {
  int count = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p && count < 256; ++count) {
    // The first byte tells most characters apart before a call does.
    while (p[0] == '[' && std::strncmp(reinterpret_cast<const char*>(p), "[F1]", 4) == 0) p += 4;
    if (!*p) break;
    const bool pair = IsShiftJisLeadByte(p[0]) && p[1];
    each(static_cast<char>(p[0]), pair ? static_cast<char>(p[1]) : char{0});
    p += pair ? 2 : 1;
  }
  return count;
}

}  // namespace

namespace {

// The number of bytes of `text` (at most `most`) when each is a character of the line by itself
// (ASCII other than '['), else -1: the line of a GS1 item number is such a text.
int SingleByteLineLength(const char* text, int most) {
  int n = 0;
  bool single = true;
  for (; n < most && text[n] != 0; ++n) single &= text[n] != '[' && static_cast<unsigned char>(text[n]) < 0x80;
  return single ? n : -1;
}

// Line geometry shared by both ways of laying out the human-readable line.
struct DataBarLine {
  float cell, top, height;
};

void PutLineGlyph(TextGlyph& g, const DataBarLine& line, float x, char c0, char c1) {
  g.x = x;
  g.y = line.top;
  g.width = line.cell;
  g.height = line.height;
  g.ch[0] = c0;
  g.ch[1] = c1;
}

}  // namespace

void AppendDataBarText(const char* text, BarSymbol& symbol) {
  if (!symbol.fuse_ocr_text) return;
  const float x = symbol.module_width;
  const DataBarLine line{4.5f * x, symbol.bar_height + (symbol.ocrtext_position + 2) * x,
                         (symbol.text_height_modules + symbol.ocrtext_height) * x};
  const int first = symbol.glyph_count;
  if (first < 0) {
    // A broken list: AppendGlyph marks the overflow.
    ForEachTextCharacter(text, [&](char c0, char c1) { AppendGlyph(symbol, 0, line.top, line.cell, line.height, c0, c1); });
    return;
  }
  // A glyph past the list's capacity is not written and marks the overflow, as AppendGlyph does;
  // the line is centred on all its characters all the same.
  const int room = kMaxGlyphs - first;
  const int single_bytes = SingleByteLineLength(text, 256);
  if (single_bytes >= 0) {
    // The count is known before the first glyph: each gets its final place at once.
    const float left = (symbol.cursor_x - line.cell * single_bytes) / 2;
    const int written = single_bytes < room ? single_bytes : room;
    if (written < single_bytes) symbol.overflowed = 1;
    for (int i = 0; i < written; ++i) PutLineGlyph(symbol.glyphs[first + i], line, left + i * line.cell, text[i], 0);
    symbol.glyph_count = static_cast<int16_t>(first + written);
    return;
  }
  // One pass: the glyphs get their offsets in the line first, and the line's left end, which
  // depends on how many characters there are, once all are known.
  int i = 0;
  const int count = ForEachTextCharacter(text, [&](char c0, char c1) {
    if (i >= room) {
      symbol.overflowed = 1;
      return;
    }
    PutLineGlyph(symbol.glyphs[first + i], line, i * line.cell, c0, c1);
    ++i;
  });
  const float left = (symbol.cursor_x - line.cell * count) / 2;
  for (int k = first; k < first + i; ++k) symbol.glyphs[k].x = left + symbol.glyphs[k].x;
  symbol.glyph_count = static_cast<int16_t>(first + i);
}

void EncodeDataBar(const char* text, int type, BarSymbol& symbol) {
  BeginEncoding(symbol);
  if (!text) text = "";
  int e[kOmniElements];
  switch (type) {
    case DataBarOmni:
    case DataBarTruncated:
      OmniElements(ItemNumberValue(text), e);
      DrawSingleRow(symbol, e, kOmniElements);
      break;
    case DataBarStacked:
    case DataBarStackedOmni:
      OmniElements(ItemNumberValue(text), e);
      DrawStacked(symbol, e, type == DataBarStackedOmni);
      break;
    case DataBarLimited: {
      // Limited holds item numbers with indicator 0 or 1 only. A larger number replaced by the
      // largest one would scan as another item, so nothing is drawn instead.
      const int64_t value = ItemNumberValue(text);
      if (value > kLimitedMaxValue) return;
      LimitedElements(value, e);
      DrawSingleRow(symbol, e, kLimitedElements);
      break;
    }
    case DataBarExpanded:
      EncodeDataBarExpanded(text, symbol);
      if (symbol.bar_count == 0) return;
      break;
    default:
      return;
  }
  AppendDataBarText(text, symbol);
}

}  // namespace qm
