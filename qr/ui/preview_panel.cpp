#include "qr/ui/preview_panel.h"

#include <algorithm>
#include <string>

#include "common/host_ops.h"
#include "common/text_items.h"
#include "qr/encode/qr_matrix.h"
#include "qr/layout/qr_layout.h"
#include "qr/settings/moirette_settings.h"

namespace qm {

namespace {

constexpr double kInset = 5;
// The first data-text baseline lies this many cells below the symbol's quiet zone, as placed.
constexpr double kFirstTextBaselineCells = 6;

// The drawing in cells: the symbol row and both text blocks.
struct PreviewCells {
  double side;    // one symbol with its quiet zones
  double row;     // all symbols side by side
  double width;   // the row, or the widest text line when that is wider
  double option;  // text block above
  double text;    // text block below
  double height;
};

PreviewCells MeasureCells(const QrMatrix& first, int count) {
  PreviewCells c{};
  c.side = first.size + 2 * kQrQuietZoneModules;
  c.row = count * c.side;
  c.width = std::max(c.row, kQrTextLineCells * std::max(first.option_width, first.text_width));
  c.option = QrTextBlockCells(first.option_line_count);
  c.text = QrTextBlockCells(first.text_line_count);
  c.height = c.side + c.option + c.text;
  return c;
}

// Every run of dark modules in a row, then every run in a column: each dark module is covered
// twice, so two neighbours never leave an anti-aliased seam between them, and the area is exactly
// that of the dark modules.
void DrawModules(IGraphicsPort& g, const QrMatrix& m, double left, double top, double cell) {
  for (int along_rows = 0; along_rows < 2; ++along_rows)
    for (int line = 0; line < m.size; ++line)
      for (int start = 0; start < m.size;) {
        auto dark = [&](int i) { return along_rows ? m.cells[i][line] != 0 : m.cells[line][i] != 0; };
        if (!dark(start)) {
          ++start;
          continue;
        }
        int end = start;
        while (end < m.size && dark(end)) ++end;
        if (along_rows)
          g.rectfill(PMRect(left + start * cell, top + line * cell, left + end * cell, top + (line + 1) * cell));
        else
          g.rectfill(PMRect(left + line * cell, top + start * cell, left + (line + 1) * cell, top + end * cell));
        start = end;
      }
}

IFontInstancePtr PreviewFont(const char* name) {
  IFontInstancePtr font = HostFindFont(name);
  return font ? font : HostFindFont(HostDefaultFontName().c_str());
}

// The lines of one table centred on centre_x, the first baseline at `baseline`, one line pitch of
// 4 cells apart; lines without characters keep their place.
void DrawLines(IGraphicsPort& g, const char* text, const int16_t* starts, const int16_t* lengths, int count,
               double centre_x, double baseline, double cell, const IFontInstancePtr& font) {
  const double size = kQrTextLineCells * cell;
  g.selectfont(font->GetFont(), size);
  for (int i = 0; i < count; ++i) {
    if (starts[i] < 0 || lengths[i] == 0) continue;
    const WideString line = WideString::FromUTF8(Utf8FromShiftJis(text + starts[i], size_t(lengths[i]), false));
    const double width = font->GetAdvanceWidth(line) * size / font->GetSize();
    g.show(centre_x - width / 2, baseline + size * i, line);
  }
}

void DrawSet(IGraphicsPort& g, const PMRect& inner, MoiretteSettings& s) {
  QrMatrix& first = s.preview_set[0];
  SplitQrTextLines(first, s.barcode_text, s.barcode_option_text, s.qr_showhrtext != 0, s.barcode_font);
  const PreviewCells c = MeasureCells(first, s.preview_set_count);
  const double cell = std::min(inner.Width() / c.width, inner.Height() / c.height);
  const double centre_x = (inner.left + inner.right) / 2;
  const double top = (inner.top + inner.bottom) / 2 - c.height * cell / 2;
  const double symbol_top = top + c.option * cell;
  const double row_left = centre_x - c.row * cell / 2;
  const double quiet = kQrQuietZoneModules * cell;
  g.setgray(0);
  for (int i = 0; i < s.preview_set_count; ++i)
    DrawModules(g, s.preview_set[i], row_left + i * c.side * cell + quiet, symbol_top + quiet, cell);
  const IFontInstancePtr font = PreviewFont(s.barcode_font);
  if (!font) return;
  DrawLines(g, s.barcode_option_text, first.option_line_starts, first.option_line_lengths, first.option_line_count,
            centre_x, top + kQrTextLineCells * cell, cell, font);
  DrawLines(g, s.barcode_text, first.text_line_starts, first.text_line_lengths, first.text_line_count, centre_x,
            symbol_top + c.side * cell + kFirstTextBaselineCells * cell, cell, font);
}

}  // namespace

void DrawQrPreview(IGraphicsPort& g, const PMRect& frame, MoiretteSettings* s) {
  g.gsave();
  g.setgray(1);
  g.rectfill(frame);
  g.setgray(0);
  g.setlinewidth(1);
  g.rectstroke(frame);
  const PMRect inner(frame.left + kInset, frame.top + kInset, frame.right - kInset, frame.bottom - kInset);
  const bool has_symbol = s != nullptr && s->preview_set != nullptr && s->preview_set_count > 0 &&
                          s->preview_set[0].size > 0;
  if (has_symbol && inner.Width() > 0 && inner.Height() > 0) DrawSet(g, inner, *s);
  g.grestore();
}

void MOIRPrevPanelControlView::Draw(IViewPort* port, SysRgn region) {
  PanelView::Draw(port, region);
  if (!IsVisible()) return;
  AGMGraphicsContext context(port, this);
  IGraphicsPort* g = context.GetGraphicsPort();
  if (g != nullptr) DrawQrPreview(*g, GetBBox(), gMoiretteSettings);
}

}  // namespace qm
