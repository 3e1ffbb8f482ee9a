#include "linear/ui/horz_line_view.h"

namespace qm {

namespace {
// A one-point line centred on y, drawn as a filled band (the port has no stroke of paths).
void HorizontalLine(IGraphicsPort* g, PMReal left, PMReal right, PMReal y) {
  g->rectfill(PMRect(left, y - 0.5, right, y + 0.5));
}
}  // namespace

void QMKHorzLineControlView::Draw(IViewPort* port, SysRgn region) {
  PanelView::Draw(port, region);
  if (!IsVisible()) return;
  AGMGraphicsContext context(port, this);
  IGraphicsPort* g = context.GetGraphicsPort();
  if (g == nullptr) return;
  const PMRect frame = GetBBox();
  const PMReal y = (frame.top + frame.bottom) / 2;
  g->gsave();
  g->setlinewidth(1);
  g->setgray(0.5);
  HorizontalLine(g, frame.left, frame.right, y);
  g->setgray(1);
  HorizontalLine(g, frame.left, frame.right, y + 1);
  g->grestore();
}

}  // namespace qm
