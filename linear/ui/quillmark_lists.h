// List texts of Quillmark's dialogs whose indices are stored values: the symbology list (index =
// SymbologyType), the DataBar Expanded segment list (index = segment_width) and the unit list of
// the bar width adjustment (index = bar_width_adjust_percent).
#pragma once

#include "host/sdk/dialog_resources.h"
#include "linear/encode/bar_symbol.h"

namespace qm {

inline constexpr LocalText kSymbologyNames[] = {
    {"JAN-13 (EAN-13)", "JAN-13 (EAN-13)"},
    {"JAN-8 (EAN-8)", "JAN-8 (EAN-8)"},
    {"書籍・雑誌JAN", "Book and magazine JAN"},
    {"UPC-A", "UPC-A"},
    {"UPC-E", "UPC-E"},
    {"アドオン5桁", "5-digit add-on"},
    {"インダストリアル 2of5", "Industrial 2 of 5"},
    {"IATA 2of5 (17桁固定)", "IATA 2 of 5 (17 digits)"},
    {"IATA 2of5", "IATA 2 of 5"},
    {"マトリックス 2of5", "Matrix 2 of 5"},
    {"ITF (インターリーブド 2of5)", "Interleaved 2 of 5"},
    {"ウェイト付き 2of5", "Weighted 2 of 5"},
    {"ITF物流シンボル", "ITF logistics symbol"},
    {"NW-7 (Codabar)", "NW-7 (Codabar)"},
    {"Code 39", "Code 39"},
    {"Code 11", "Code 11"},
    {"Code 93", "Code 93"},
    {"Code 128", "Code 128"},
    {"GS1-128", "GS1-128"},
    {"郵便カスタマバーコード", "Japan Post customer barcode"},
    {"GS1データバー標準型", "GS1 DataBar Omnidirectional"},
    {"GS1データバー限定型", "GS1 DataBar Limited"},
    {"GS1データバー拡張型", "GS1 DataBar Expanded"},
    {"GS1データバー切り詰め型", "GS1 DataBar Truncated"},
    {"GS1データバー二層型", "GS1 DataBar Stacked"},
    {"GS1データバー全方向二層型", "GS1 DataBar Stacked Omnidirectional"},
};
static_assert(sizeof kSymbologyNames / sizeof kSymbologyNames[0] == kSymbologyCount);

// Finder-pattern groups per row of a stacked DataBar Expanded symbol; 0 is one row. Eleven groups
// hold the longest symbol (22 characters), so more would never stack.
inline constexpr LocalText kSegmentCounts[] = {
    {"1段", "One row"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"},   {"5", "5"},
    {"6", "6"},         {"7", "7"}, {"8", "8"}, {"9", "9"}, {"10", "10"}, {"11", "11"},
};

inline constexpr LocalText kBarWidthUnits[] = {{"mm", "mm"}, {"%", "%"}};

}  // namespace qm
