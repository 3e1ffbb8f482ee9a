// Pieces shared by the GS1 DataBar encoders (databar.cpp, databar_expanded.cpp): the standard's
// value-to-widths routine, module rows and their drawing, and the human-readable line.
#pragma once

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

// One row of modules, 1 = dark.
struct DataBarModules {
  int count;
  uint8_t dark[kDataBarMaxModules];
};

// The element widths (in modules) of one character value: `elements` widths summing to `modules`,
// none wider than `widest`. With `narrow_required` the combinations without a one-module element
// are not counted (ISO/IEC 24724's value-to-widths routine with its "no narrow" switch cleared).
void DataBarValueWidths(int value, int modules, int elements, int widest, bool narrow_required, int* widths);

// Widths of one character of `elements` odd and `elements` even elements, interleaved odd first:
// the value's group among `groups` (ascending first values), then its odd and even parts.
void DataBarCharacterWidths(int64_t value, const DataBarCharGroup* groups, int group_count, int elements,
                            bool odd_values_vary_fastest, bool odd_narrow_required, int* widths);

// Appends `count` element widths to a module row; the first element gets the colour `dark_first`.
void AppendElements(DataBarModules& row, const int* widths, int count, bool dark_first);

// One BarRect per run of dark modules, from x0 (points) at row top y with height h.
void DrawModuleRow(BarSymbol& symbol, const DataBarModules& row, float x0, float y, float h);

// Human-readable line under the bars: the data text as typed without any "[F1]", one 4.5 X cell
// per character, centred on cursor_x, below bar_height.
void AppendDataBarText(const char* text, BarSymbol& symbol);

// Type 22: the bit field, characters, finder sequence, rows and separators of DataBar Expanded.
void EncodeDataBarExpanded(const char* text, BarSymbol& symbol);

}  // namespace qm
