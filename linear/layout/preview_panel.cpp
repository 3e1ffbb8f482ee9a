#include "linear/layout/preview_panel.h"

#include <algorithm>
#include <string>

#include "common/shift_jis.h"
#include "common/text_items.h"
#include "linear/layout/draw_symbol.h"
#include "linear/layout/symbol_text.h"
#include "linear/settings/quillmark_settings.h"

namespace qm {

namespace {

constexpr double kInset = 5;
// A character box of height h is set in a font of size h / 0.75 with its baseline at the bottom.
constexpr double kEmPerBox = 0.75;
// Fonts are looked up at this size; advances scale with the size.
constexpr double kLookupSize = 10;

// Where BarSymbol coordinates land in the widget: origin + scale × c.
struct Placement {
  double scale, ox, oy;
  PMPoint At(double x, double y) const { return {ox + scale * x, oy + scale * y}; }
};

Placement Fit(const PMRect& inner, const BarSymbol& symbol) {
  const double q = symbol.quiet_zone;
  const double width = 2 * q + symbol.cursor_x;
  const double height = 2 * q + symbol.bar_height;
  const double s = std::min(inner.Width() / width, inner.Height() / height);
  return {s, (inner.left + inner.right) / 2 - (s * width / 2 - s * q),
          (inner.top + inner.bottom) / 2 - (s * height / 2 - s * q)};
}

IFontInstancePtr FindFontOrDefault(const char* name) {
  IFontInstancePtr font = HostFindFont(name);
  if (!font) font = HostFindFont(HostDefaultFontName().c_str());
  return font;
}

struct PreviewFonts {
  IFontInstancePtr a, b;
};

std::string NameOf(const IFontInstancePtr& font) { return font->GetFont()->GetFontName(); }

void DrawFrames(HostPreviewPort& port, const BarSymbol& symbol, const Placement& p) {
  if (symbol.frame_kind != 1 && symbol.frame_kind != 2) return;
  for (const FrameRect* frame : {&symbol.frame, &symbol.addon_frame}) {
    if (frame->line_width == 0) continue;
    const PMPoint lt = p.At(frame->left, frame->top), rb = p.At(frame->right, frame->bottom);
    const double h = p.scale * frame->line_width / 2;
    PreviewSetGrey(port, 0);
    if (symbol.frame_kind == 1)
      PreviewFillRect(port, PMRect(lt.x - h, lt.y - h, rb.x + h, rb.y + h));
    else
      PreviewFillPath(port, {pm::Contour{RoundedFrameOutline(lt.x, lt.y, rb.x, rb.y, h), true}});
    PreviewSetGrey(port, 1);
    PreviewFillRect(port, PMRect(lt.x + h, lt.y + h, rb.x - h, rb.y - h));
  }
}

void DrawBars(HostPreviewPort& port, const BarSymbol& symbol, const Placement& p) {
  PreviewSetGrey(port, 0);
  for (int i = 0; i < symbol.bar_count; ++i) {
    const BarRect& b = symbol.bars[i];
    PreviewFillRect(port, PMRect(p.At(b.x, b.y), p.At(b.x + b.width, b.y + b.height)));
  }
}

// Each character at its encoder position (the preview sets no one-string line).
void DrawCharacters(HostPreviewPort& port, const BarSymbol& symbol, const Placement& p, const PreviewFonts& fonts) {
  for (int i = 0; i < std::min<int>(symbol.glyph_count, kMaxGlyphs); ++i) {
    const TextGlyph& glyph = symbol.glyphs[i];
    const bool double_byte = IsShiftJisLeadByte(static_cast<unsigned char>(glyph.ch[0]));
    const IFontInstancePtr& font = double_byte ? fonts.b : fonts.a;
    const double size = p.scale * glyph.height / kEmPerBox;
    const WideString text = WideString::FromUTF8(Utf8FromShiftJis(glyph.ch, double_byte ? 2 : 1, !double_byte));
    const double advance = font->GetAdvanceWidth(text) * size / kLookupSize;
    const PMPoint centre = p.At(glyph.x + glyph.width / 2, glyph.y + glyph.height);
    PreviewSetFont(port, NameOf(font), size);
    PreviewShowText(port, PMPoint(centre.x - advance / 2, centre.y), text);
  }
}

void DrawOptionLines(HostPreviewPort& port, const BarSymbol& symbol, const Placement& p, const PreviewFonts& fonts) {
  for (int i = 0; i < std::clamp<int>(symbol.line_count, 0, kMaxTextLines); ++i) {
    const TextLine& line = symbol.lines[i];
    PreviewSetFont(port, NameOf(fonts.b), p.scale * line.line_height / kEmPerBox);
    PreviewShowText(port, p.At(line.x, line.y + line.line_height),
                    WideString::FromUTF8(Utf8FromShiftJis(line.text, kTextLineBytes, true)));
  }
}

}  // namespace

HostPreviewPort DrawPreview(const PMRect& frame, const BarSymbol* symbol, const char* font_a, const char* font_b) {
  HostPreviewPort port = HostOpenPreviewPort(frame);
  PreviewSave(port);
  PreviewSetGrey(port, 1);
  PreviewFillRect(port, frame);
  PreviewSetGrey(port, 0);
  PreviewStrokeRect(port, frame, 1);
  const PMRect inner(frame.left + kInset, frame.top + kInset, frame.right - kInset, frame.bottom - kInset);
  const PreviewFonts fonts{FindFontOrDefault(font_a), FindFontOrDefault(font_b)};
  if (symbol != nullptr && symbol->bar_count > 0 && fonts.a && fonts.b && !inner.IsEmpty()) {
    const Placement p = Fit(inner, *symbol);
    DrawFrames(port, *symbol, p);
    DrawBars(port, *symbol, p);
    PreviewSetGrey(port, 0);
    DrawCharacters(port, *symbol, p, fonts);
    DrawOptionLines(port, *symbol, p, fonts);
  }
  PreviewRestore(port);
  return port;
}

void QMKPrevPanelControlView::Draw(IViewPort* port, SysRgn region) {
  PanelView::Draw(port, region);
  if (!IsVisible()) return;
  const BarSymbol* symbol = gSettings != nullptr ? gSettings->preview_symbol : nullptr;
  AGMGraphicsContext context(port, this);
  HostDrawPreviewPort(context.GetViewPort(), DrawPreview(GetBBox(), symbol, SymbolFontA(), SymbolFontB()));
}

}  // namespace qm
