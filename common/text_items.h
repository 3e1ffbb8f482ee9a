// Text frames and text measurement of both plug-ins: every human-readable character and every
// option-text line becomes one text frame made by NewTextItem.
#pragma once

#include <cstddef>
#include <string>

#include "host/sdk/fonts.h"
#include "host/sdk/uid.h"
#include "host/sdk/wide_string.h"

namespace qm {

// Advance width of the UTF-8 text per point of size in the named font (retried once with the
// host's default font name); 0 when no font can be had.
double MeasureText(const char* font_name, const char* utf8_text);

struct FontHeight {
  double ascent;   // above the baseline, per point of size
  double descent;  // below the baseline, per point of size, positive
};
// Ascent and descent of the named font (same retry); both 0 when no font can be had.
FontHeight FontHeightMetrics(const char* font_name);

// One text frame under `parent` holding `utf8_text` set in `font_name` at `size` points with the
// given horizontal scale (1 = 100 %) and tracking, its baseline at `baseline_y` and `x` its left
// edge (alignment 1), centre (2) or right edge (3). The frame is 0.1 point wider than the text and
// exactly as tall as the font's ascent and descent. With `to_outlines` the frame is replaced by its
// outlines and the result is their group. UIDRef::gNull when a host step fails.
UIDRef NewTextItem(const UIDRef& parent, const char* font_name, const char* utf8_text, double x,
                   double baseline_y, double size, double x_scale, int alignment, bool to_outlines,
                   double tracking);

// A text measured for a frame: the font found for its name, the text in UTF-16 as the frame holds
// it, and its advance per point of size. A caller that needs the width before it makes the frame
// (the per-character condensing) measures once for both.
struct MeasuredText {
  const char* font_name;
  IFontInstancePtr font;
  WideString text;
  double advance;  // per point of size, as MeasureText gives it
};
MeasuredText MeasureTextForFrame(const char* font_name, const char* utf8_text);
// The font MeasureTextForFrame finds for the name (retried with the host's default font name).
IFontInstancePtr FontForFrame(const char* font_name);
// MeasureTextForFrame in a font FontForFrame found for `font_name` before: frames of one symbol in
// one font look it up once.
MeasuredText MeasureTextInFont(const char* font_name, const IFontInstancePtr& font, const char* utf8_text);
// NewTextItem of a measured text.
UIDRef NewMeasuredTextItem(const UIDRef& parent, const MeasuredText& measured, double x, double baseline_y,
                           double size, double x_scale, int alignment, bool to_outlines, double tracking);

// Code page 932 bytes (the first `length` bytes, stopping at a NUL) as UTF-8. With
// `yen_for_backslash` the single-byte 0x5C is shown as the yen sign U+00A5, as the Japanese
// fonts of the documents' machines show it.
std::string Utf8FromShiftJis(const char* bytes, size_t length, bool yen_for_backslash);
// What a Japanese input method gives, as the plain characters it stands for: full-width digits,
// letters, space and hyphen-minus (code page 932) become ASCII; everything else stays.
std::string AsciiFromFullWidth(const char* text);
// A UTF-8 text as code page 932 (a character it cannot hold becomes '?'), for a dialog's widgets.
std::string ShiftJisFromUtf8(const std::string& utf8);

}  // namespace qm
