#include <gtest/gtest.h>

#include "host/sdk/widgets.h"

namespace {

// A panel like a preview: white with a black border, a black square under a transform, a text.
class TestPanel : public PanelView {
 public:
  void Draw(IViewPort* port, SysRgn region) override {
    PanelView::Draw(port, region);
    AGMGraphicsContext gc(port, this);
    IGraphicsPort* g = gc.GetGraphicsPort();
    const PMRect f = GetBBox();
    g->setgray(1);
    g->rectfill(f);
    g->setgray(0);
    g->setlinewidth(1);
    g->rectstroke(f);
    g->gsave();
    g->concat(PMMatrix(2, 0, 0, 2, f.left + 10, f.top + 10));  // 2x about the panel's corner + 10
    g->rectfill(PMRect(0, 0, 5, 5));
    g->grestore();
    g->selectfont(GetFontMgr()->QueryFont("OCRBBU"), 10);
    g->show(f.left + 40, f.top + 30, WideString(u"8"));
  }
};

int Dark(const pm::GreyRaster& r, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += r.pixels[size_t(y) * r.width + x] < 128;
  return n;
}

TEST(Widgets, PanelDrawsThroughItsGraphicsPortIntoTheRaster) {
  TestPanel panel;
  panel.SetBBox(PMRect(100, 200, 160, 240));  // widget coordinates need not start at 0
  const pm::GreyRaster r = pm::DrawWidget(&panel, 2);
  ASSERT_EQ(r.width, 120);
  ASSERT_EQ(r.height, 80);
  EXPECT_EQ(Dark(r, 20, 20, 40, 40), 400);  // the square: 10 points at 2 px per point
  EXPECT_EQ(Dark(r, 42, 20, 78, 40), 0);
  EXPECT_GT(Dark(r, 0, 0, 120, 1), 100);   // the border's top line
  EXPECT_GT(Dark(r, 80, 30, 100, 62), 30);  // the character
  panel.Invalidate();
  EXPECT_EQ(panel.InvalidationCount(), 1);
}

}  // namespace
