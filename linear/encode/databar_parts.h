// Pieces shared by the GS1 DataBar encoders (databar.cpp, databar_expanded.cpp): the standard's
// value-to-widths routine, module rows and their drawing, and the human-readable line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "linear/encode/bar_symbol.h"

namespace qm {

// Widest row of any DataBar type: 22 Expanded characters of 17 modules, 11 finders of 15, guards.
constexpr int kDataBarMaxModules = 22 * 17 + 11 * 15 + 4;

// A group of character values that share one module split between odd and even elements
// (ISO/IEC 24724 tables of the DataBar character sets).
struct DataBarCharGroup {
  int64_t first_value;  // G_sum: the smallest value of the group
  int odd_modules, even_modules;
  int odd_widest, even_widest;
  int odd_count, even_count;  // T_odd, T_even: combinations in use
};

// One row of modules as bits, bit i % 64 of word i / 64 = module i, 1 = dark; the bits past
// `count` are 0. One spare bit past the widest row, so that the end of a run is always a bit.
constexpr int kDataBarRowWords = (kDataBarMaxModules + 1 + 63) / 64;

struct DataBarModules {
  int count;
  uint64_t dark[kDataBarRowWords];
};

inline bool ModuleDark(const DataBarModules& row, int i) { return (row.dark[i / 64] >> (i % 64)) & 1; }

inline void SetModule(DataBarModules& row, int i, bool dark) {
  const uint64_t bit = uint64_t{1} << (i % 64);
  row.dark[i / 64] = dark ? row.dark[i / 64] | bit : row.dark[i / 64] & ~bit;
}

// The element widths (in modules) of one character value: `elements` widths summing to `modules`,
// none wider than `widest`. With `narrow_required` the combinations without a one-module element
// are not counted (ISO/IEC 24724's value-to-widths routine with its "no narrow" switch cleared).
// constexpr so that the small character sets can be tabulated at compile time.
// Pascal's triangle as far as the characters' module counts reach (at most 26 modules per
// element group): the value-to-widths routine asks for thousands of coefficients per symbol.
inline constexpr int kBinomialRows = 32;

struct DataBarBinomialTable {
  int64_t c[kBinomialRows][kBinomialRows] = {};
  constexpr DataBarBinomialTable() {
    for (int n = 0; n < kBinomialRows; ++n) {
      c[n][0] = 1;
      for (int r = 1; r <= n; ++r) c[n][r] = c[n - 1][r - 1] + (r < n ? c[n - 1][r] : 0);
    }
  }
};
inline constexpr DataBarBinomialTable kBinomials;

constexpr int64_t DataBarBinomial(int n, int r) {
  if (r < 0 || n < r) return 0;
  if (n < kBinomialRows) return kBinomials.c[n][r];
  int64_t result = 1;
  for (int i = 1; i <= r; ++i) result = result * (n - r + i) / i;
  return result;
}

// The routine's count of element sets for the elements after the current one: `m` modules left
// for `rest` elements, none wider than `widest`; with `needs_narrow` (no one-module element so
// far and one required) the sets without one are not counted. Like the standard's routine it
// takes off `rest` times the sets whose first element is too wide, not the exact number.
constexpr int DataBarSetsAfter(int m, int rest, bool needs_narrow, int widest) {
  int64_t combinations = DataBarBinomial(m - 1, rest - 1);
  if (needs_narrow && m - rest >= rest) combinations -= DataBarBinomial(m - rest - 1, rest - 1);
  if (rest > 1) {
    // The sum over the too wide first widths w of C(m - w - 1, rest - 2), a column of Pascal's
    // triangle from row rest - 2 on, is one coefficient (the hockey-stick identity).
    const int64_t too_wide = m - (rest - 1) > widest ? DataBarBinomial(m - widest - 1, rest - 1) : 0;
    combinations -= too_wide * rest;
  } else if (m > widest) {
    --combinations;
  }
  return static_cast<int>(combinations);
}

// The widths of a value from a `sets_after(m, rest, needs_narrow)` count: each element takes the
// smallest width whose sets of the later elements reach past what is left of the value.
template <class Width, class SetsAfter>
constexpr void DataBarUnrankWidths(int value, int modules, int elements, bool narrow_required,
                                   SetsAfter sets_after, Width* widths) {
  int n = modules;
  bool narrow_seen = false;  // an element before this one is one module wide
  int bar = 0;
  for (; bar < elements - 1; ++bar) {
    const int rest = elements - bar - 1;  // elements still to place after this one
    int width = 1;
    int combinations = 0;
    for (;; ++width) {
      combinations = sets_after(n - width, rest, narrow_required && !narrow_seen && width > 1);
      value -= combinations;
      // Every later element needs at least one module: a value out of range stops here.
      if (value < 0 || width >= n - rest) break;
    }
    if (value < 0) value += combinations;
    n -= width;
    if (width == 1) narrow_seen = true;
    widths[bar] = static_cast<Width>(width);
  }
  widths[bar] = static_cast<Width>(n);
}

template <class Width>
constexpr void DataBarValueWidths(int value, int modules, int elements, int widest, bool narrow_required,
                                 Width* widths) {
  DataBarUnrankWidths(
      value, modules, elements, narrow_required,
      [widest](int m, int rest, bool needs_narrow) { return DataBarSetsAfter(m, rest, needs_narrow, widest); },
      widths);
}

// DataBarSetsAfter of every case the DataBar Limited characters reach (elements of at most 8
// modules, at most 7 elements, fewer than kBinomialRows modules), worked out at compile time:
// Limited's element sets are too many to tabulate, and the routine asks for a count per width.
inline constexpr int kDataBarTabledWidest = 8;
inline constexpr int kDataBarTabledElements = 7;

struct DataBarSetCountTable {
  int c[kDataBarTabledWidest + 1][kBinomialRows][kDataBarTabledElements][2] = {};
  constexpr DataBarSetCountTable() {
    for (int widest = 0; widest <= kDataBarTabledWidest; ++widest)
      for (int m = 0; m < kBinomialRows; ++m)
        for (int rest = 1; rest < kDataBarTabledElements; ++rest)
          for (int needs_narrow = 0; needs_narrow < 2; ++needs_narrow)
            c[widest][m][rest][needs_narrow] = DataBarSetsAfter(m, rest, needs_narrow != 0, widest);
  }
};
inline constexpr DataBarSetCountTable kDataBarSetCounts;

// DataBarValueWidths with the counts from kDataBarSetCounts where they reach.
inline void DataBarTabledValueWidths(int value, int modules, int elements, int widest, bool narrow_required,
                                     int* widths) {
  if (widest < 0 || widest > kDataBarTabledWidest || modules >= kBinomialRows || elements > kDataBarTabledElements) {
    DataBarValueWidths(value, modules, elements, widest, narrow_required, widths);
    return;
  }
  const auto& counts = kDataBarSetCounts.c[widest];
  DataBarUnrankWidths(
      value, modules, elements, narrow_required,
      [&counts](int m, int rest, bool needs_narrow) { return counts[m][rest][needs_narrow]; }, widths);
}

// A character value split into its group and the values of its odd and even elements.
struct DataBarGroupValue {
  int group;
  int odd, even;
};

// The value's group among `groups` (ascending first values), then its odd and even parts.
constexpr DataBarGroupValue DataBarSplitValue(int64_t value, const DataBarCharGroup* groups, int group_count,
                                              bool odd_values_vary_fastest) {
  int g = group_count - 1;
  while (g > 0 && value < groups[g].first_value) --g;
  const DataBarCharGroup& group = groups[g];
  const int64_t offset = value - group.first_value;
  if (odd_values_vary_fastest)
    return {g, static_cast<int>(offset % group.odd_count), static_cast<int>(offset / group.odd_count)};
  return {g, static_cast<int>(offset / group.even_count), static_cast<int>(offset % group.even_count)};
}

// Characters of four odd and four even elements (DataBar Omnidirectional and Expanded) have a few
// hundred odd and even element sets per character set: all of them, worked out once at compile
// time, replace the value-to-widths routine on every encode. Rows: the groups' sets one after another.
constexpr int kDataBarMaxGroups = 8;

template <int OddRows, int EvenRows>
struct DataBarWidthTable {
  int odd_first[kDataBarMaxGroups] = {}, even_first[kDataBarMaxGroups] = {};  // each group's first row
  uint8_t odd[OddRows][4] = {}, even[EvenRows][4] = {};
};

template <std::size_t G>
constexpr int DataBarOddSets(const DataBarCharGroup (&groups)[G]) {
  int rows = 0;
  for (const DataBarCharGroup& group : groups) rows += group.odd_count;
  return rows;
}

template <std::size_t G>
constexpr int DataBarEvenSets(const DataBarCharGroup (&groups)[G]) {
  int rows = 0;
  for (const DataBarCharGroup& group : groups) rows += group.even_count;
  return rows;
}

template <int OddRows, int EvenRows, std::size_t G>
constexpr DataBarWidthTable<OddRows, EvenRows> DataBarBuildWidthTable(const DataBarCharGroup (&groups)[G],
                                                                      bool odd_narrow_required) {
  static_assert(G <= kDataBarMaxGroups);
  DataBarWidthTable<OddRows, EvenRows> table;
  int odd_row = 0, even_row = 0;
  for (std::size_t g = 0; g < G; ++g) {
    const DataBarCharGroup& group = groups[g];
    table.odd_first[g] = odd_row;
    table.even_first[g] = even_row;
    for (int v = 0; v < group.odd_count; ++v)
      DataBarValueWidths(v, group.odd_modules, 4, group.odd_widest, odd_narrow_required, table.odd[odd_row++]);
    for (int v = 0; v < group.even_count; ++v)
      DataBarValueWidths(v, group.even_modules, 4, group.even_widest, !odd_narrow_required, table.even[even_row++]);
  }
  return table;
}

// The eight widths of a four-element-pair character from its set's table, interleaved odd first.
template <int OddRows, int EvenRows>
void DataBarTableWidths(int64_t value, const DataBarCharGroup* groups, int group_count,
                        const DataBarWidthTable<OddRows, EvenRows>& table, bool odd_values_vary_fastest,
                        int* widths) {
  const DataBarGroupValue v = DataBarSplitValue(value, groups, group_count, odd_values_vary_fastest);
  const uint8_t* odd = table.odd[table.odd_first[v.group] + v.odd];
  const uint8_t* even = table.even[table.even_first[v.group] + v.even];
  for (int i = 0; i < 4; ++i) {
    widths[2 * i] = odd[i];
    widths[2 * i + 1] = even[i];
  }
}

// Widths of one character of `elements` odd and `elements` even elements, interleaved odd first:
// the value's group among `groups` (ascending first values), then its odd and even parts.
void DataBarCharacterWidths(int64_t value, const DataBarCharGroup* groups, int group_count, int elements,
                            bool odd_values_vary_fastest, bool odd_narrow_required, int* widths);

// The bars of a row straight from its element widths, as DrawModuleRow draws them from the
// module row AppendElements would build (at x = 0): one bar per run of dark modules, an element
// of no width joining the runs beside it. Returns the row's width in modules.
int DrawElementRow(BarSymbol& symbol, const int* elements, int count, bool dark_first, float y, float h);

// Appends `count` element widths to a module row; the first element gets the colour `dark_first`.
void AppendElements(DataBarModules& row, const int* widths, int count, bool dark_first);

// One BarRect per run of dark modules of `word_count` words of modules as in DataBarModules, from
// x0 (points) at row top y with height h.
void DrawModuleWords(BarSymbol& symbol, const uint64_t* words, int word_count, float x0, float y, float h);

inline void DrawModuleRow(BarSymbol& symbol, const DataBarModules& row, float x0, float y, float h) {
  DrawModuleWords(symbol, row.dark, row.count / 64 + 1, x0, y, h);
}

// Human-readable line under the bars: the data text as typed without any "[F1]", one 4.5 X cell
// per character, centred on cursor_x, below bar_height.
void AppendDataBarText(const char* text, BarSymbol& symbol);

// Type 22: the bit field, characters, finder sequence, rows and separators of DataBar Expanded.
void EncodeDataBarExpanded(const char* text, BarSymbol& symbol);

}  // namespace qm
