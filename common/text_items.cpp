#include "common/text_items.h"

#include <cstring>
#include <string_view>

#include "common/host_ops.h"
#include "common/shift_jis.h"
#include "host/os/code_page.h"

namespace qm {

namespace {

// Fonts are measured at this size and the results divided by it.
constexpr double kMeasureSize = 10;
// A text frame is this much wider than its text, so that the host never breaks the line.
constexpr double kFrameSlack = 0.1;
// The host's story holds at most this many UTF-16 units per frame.
constexpr size_t kMaxTextUnits = 255;

IFontInstancePtr FindFontOrDefault(const char* font_name) {
  IFontInstancePtr font = HostFindFont(font_name);
  if (!font) font = HostFindFont(HostDefaultFontName().c_str());
  return font;
}

// UTF-16 of the UTF-8 text: invalid sequences as U+FFFD, code points above U+FFFF as surrogate
// pairs, cut to the story's capacity without splitting a pair.
WideString WideFromUtf8(const char* utf8_text) {
  const std::u32string code_points = pm::DecodeUtf8(utf8_text != nullptr ? utf8_text : "");
  std::u16string units = pm::EncodeUtf16(code_points);
  if (units.size() > kMaxTextUnits) {
    size_t cut = kMaxTextUnits;
    if (units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;
    units.resize(cut);
  }
  return WideString(std::move(units));
}

double AdvancePerPoint(const IFontInstancePtr& font, const WideString& text) {
  return font ? font->GetAdvanceWidth(text) / kMeasureSize : 0;
}

FontHeight HeightPerPoint(const IFontInstancePtr& font) {
  if (!font) return {0, 0};
  return {font->GetAscent() / kMeasureSize, font->GetDescent() / kMeasureSize};
}

}  // namespace

double MeasureText(const char* font_name, const char* utf8_text) {
  return AdvancePerPoint(FindFontOrDefault(font_name), WideFromUtf8(utf8_text));
}

FontHeight FontHeightMetrics(const char* font_name) { return HeightPerPoint(FindFontOrDefault(font_name)); }

MeasuredText MeasureTextForFrame(const char* font_name, const char* utf8_text) {
  // The font is looked up once for the width and the height of the frame.
  return MeasureTextInFont(font_name, FindFontOrDefault(font_name), utf8_text);
}

IFontInstancePtr FontForFrame(const char* font_name) { return FindFontOrDefault(font_name); }

MeasuredText MeasureTextInFont(const char* font_name, const IFontInstancePtr& font, const char* utf8_text) {
  MeasuredText measured{font_name, font, WideFromUtf8(utf8_text), 0};
  measured.advance = AdvancePerPoint(measured.font, measured.text);
  return measured;
}

UIDRef NewMeasuredTextItem(const UIDRef& parent, const MeasuredText& measured, double x, double baseline_y,
                           double size, double x_scale, int alignment, bool to_outlines, double tracking) {
  const double w = measured.advance * size * x_scale;
  double left = x;
  if (alignment == kAlignCenter) left = x - (w + kFrameSlack) / 2;
  if (alignment == kAlignRight) left = x - w;

  const FontHeight metrics = HeightPerPoint(measured.font);
  const PMPoint top_left(left, baseline_y - size * metrics.ascent);
  const PMPoint bottom_right(left + w + kFrameSlack, baseline_y + size * metrics.descent);
  // The frame, its text and its style in one command: a placement makes tens of thousands.
  const HostTextStyle style{measured.font_name, size, x_scale, tracking, alignment};
  UIDRef frame;
  if (HostNewTextFrame(parent, top_left, bottom_right, measured.text, style, &frame) != kSuccess)
    return UIDRef::gNull;
  if (!to_outlines) return frame;

  const UIDList outlines = HostCreateOutlines(frame);
  return HostGroup(outlines);
}

UIDRef NewTextItem(const UIDRef& parent, const char* font_name, const char* utf8_text, double x,
                   double baseline_y, double size, double x_scale, int alignment, bool to_outlines,
                   double tracking) {
  return NewMeasuredTextItem(parent, MeasureTextForFrame(font_name, utf8_text), x, baseline_y, size, x_scale,
                             alignment, to_outlines, tracking);
}

std::string Utf8FromShiftJis(const char* bytes, size_t length, bool yen_for_backslash) {
  if (bytes == nullptr) return {};
  length = strnlen(bytes, length);
  std::u32string text = pm::DecodeCodePage932(std::string_view(bytes, length));
  if (yen_for_backslash)
    for (char32_t& c : text)
      if (c == U'\\') c = U'\u00A5';
  return pm::EncodeUtf8(text);
}

std::string ShiftJisFromUtf8(const std::string& utf8) { return pm::EncodeCodePage932(pm::DecodeUtf8(utf8)); }

namespace {
constexpr unsigned char kFullWidthLead = 0x82, kSymbolLead = 0x81;
}  // namespace

std::string AsciiFromFullWidth(const char* text) {
  std::string out;
  for (size_t i = 0; text != nullptr && text[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!IsShiftJisLeadByte(c) || text[i + 1] == '\0') {
      out += text[i];
      continue;
    }
    const unsigned char t = static_cast<unsigned char>(text[i + 1]);
    if (c == kFullWidthLead && t >= 0x4F && t <= 0x58) out += char('0' + (t - 0x4F));
    else if (c == kFullWidthLead && t >= 0x60 && t <= 0x79) out += char('A' + (t - 0x60));
    else if (c == kFullWidthLead && t >= 0x81 && t <= 0x9A) out += char('a' + (t - 0x81));
    else if (c == kSymbolLead && t == 0x40) out += ' ';
    else if (c == kSymbolLead && (t == 0x7C || t == 0x5D)) out += '-';  // full-width hyphen-minus, hyphen
    else out.append(text + i, 2);
    ++i;
  }
  return out;
}

}  // namespace qm
