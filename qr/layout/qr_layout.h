// QR symbols as page items: a set encoded from one data text, laid out side by side with the
// quiet zones, every dark module a filled rectangle of its own, the option text centred above and
// the human-readable text (the data text) centred below, all in one group.
//
// Lengths are points, x to the right and y downwards, in the coordinates of the parent item.
// Texts are code page 932 bytes as the settings hold them (escapes not yet resolved).
#pragma once

#include "host/sdk/uid.h"

namespace qm {

struct QrMatrix;

// Point size of the text lines and their pitch, in cells: every line is set at 4 cells, and a
// text block is one line pitch per line plus half a line of air.
constexpr double kQrTextLineCells = 4;
constexpr double kQrTextBlockAirCells = 2;
// The quiet zone of ISO/IEC 18004: 4 modules on every side.
constexpr int kQrQuietZoneModules = 4;

// Fills the option-text table of `record` from `option_text` (when it is not empty) and the
// human-readable table from `data_text` (when `show_text` is set): line starts and lengths and the
// width of the widest line per point of size in `font_name` (nullptr: the settings' barcode_font).
// Lines end at CR, LF, CR LF, LF CR and at the escapes backslash-r and backslash-n (one of each
// letter in a row make one break); at most 64 lines, the rest of the text is ignored. Returns the
// number of option-text lines.
int SplitQrTextLines(QrMatrix& record, const char* data_text, const char* option_text, bool show_text,
                     const char* font_name = nullptr);

// Height in cells of a drawn text block of `lines` lines (0 for none).
double QrTextBlockCells(int lines);

// Whether modules of `cell` points inset by `inset` on each side can be drawn: a finite cell above
// 0, a finite inset, and a shrink of less than half a cell (otherwise the modules would have no
// area, or be turned inside out into squares again, and the symbol would not read). Measuring and
// drawing take the same decision.
bool QrModulesDrawable(double cell, double inset);

// Encodes `data_text` into a set (level and mode letters, version 0 automatic, `count` symbols, 0
// automatic) and draws it centred on (centre_x, centre_y) under `parent` (UIDRef::gNull: the
// active layer) with cells of `cell` points, every dark module inset by `inset` on each side (a
// negative inset enlarges it). The group of the shapes, or of the shape group and the text group;
// UIDRef::gNull when the encoder gave no symbol, the modules are not drawable (QrModulesDrawable),
// the set would reach beyond the page geometry's single precision, or the host refused a module. The text lines are set in the settings'
// barcode_font; while place_progress is 1 a progress bar counts the module columns.
UIDRef PlaceQrSymbol(const UIDRef& parent, double centre_x, double centre_y, double cell, double inset,
                     bool show_text, const char* data_text, const char* option_text, char level, char mode,
                     int version, int count);
// The same with the text lines set in `font_name` (nullptr: the settings' barcode_font).
UIDRef PlaceQrSymbolInFont(const UIDRef& parent, double centre_x, double centre_y, double cell, double inset,
                           bool show_text, const char* data_text, const char* option_text, char level, char mode,
                           int version, int count, const char* font_name);

}  // namespace qm
