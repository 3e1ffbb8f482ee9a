// The preview panel: the symbol scaled into the panel and centred, its bearer frame, the bars as
// encoded, the characters one by one, and a preview that a reader can scan.
#include <gtest/gtest.h>

#include <vector>

#include "linear/layout/preview_panel.h"
#include "tests/linear/layout/layout_support.h"
#include "tests/support/decode.h"

namespace {

using qm::PreviewOp;

std::vector<PreviewOp> OpsOf(const qm::HostPreviewPort& port, PreviewOp::Kind kind) {
  std::vector<PreviewOp> out;
  for (const PreviewOp& op : port.ops)
    if (op.kind == kind) out.push_back(op);
  return out;
}

// The rectangles filled after the panel itself (the first fill).
std::vector<PMRect> SymbolFills(const qm::HostPreviewPort& port) {
  std::vector<PMRect> out;
  for (const PreviewOp& op : OpsOf(port, PreviewOp::kFillRect)) out.push_back(op.rect);
  if (!out.empty()) out.erase(out.begin());
  return out;
}

qmtest::GreyImage Raster(qm::QMKPrevPanelControlView& view, double dpi) {
  const pm::GreyRaster r = pm::DrawWidget(&view, dpi / 72);
  qmtest::GreyImage image(r.width, r.height);
  image.pixels = r.pixels;
  return image;
}

class PreviewPanel : public qmtest::DocumentTest {
 protected:
  void Show(const qm::BarSymbol* symbol, const PMRect& frame = PMRect(0, 0, 280, 140)) {
    qm::gSettings->preview_symbol = const_cast<qm::BarSymbol*>(symbol);
    view_.SetBBox(frame);
  }
  void TearDown() override {
    qm::gSettings->preview_symbol = nullptr;
    DocumentTest::TearDown();
  }
  qm::QMKPrevPanelControlView view_;
};

// Where the symbol with its quiet zones lands: scale from the first bar, then the quiet-zone box.
struct Landed {
  double scale;
  PMRect box;
};
Landed Land(const qm::HostPreviewPort& port, const qm::BarSymbol& symbol) {
  const PMRect first = SymbolFills(port).at(0);
  const double s = first.Height() / symbol.bars[0].height;
  const double ox = first.left - s * symbol.bars[0].x, oy = first.top - s * symbol.bars[0].y;
  const double q = symbol.quiet_zone;
  return {s, PMRect(ox - s * q, oy - s * q, ox + s * (symbol.cursor_x + q), oy + s * (symbol.bar_height + q))};
}

TEST(PreviewDraw, FitsTheInnerPanelAndCentresTheOtherWay) {
  const auto symbol = qmtest::Encoded(qm::Jan13, "4901234567894");
  struct Case {
    PMRect frame;
    bool wide;  // the panel is wider than the symbol's proportions: height decides
  } cases[] = {{PMRect(0, 0, 400, 60), true}, {PMRect(10, 20, 110, 420), false}};
  for (const Case& c : cases) {
    const Landed l = Land(qm::DrawPreview(c.frame, symbol.get(), "OCRBBU", "MS-Gothic"), *symbol);
    if (c.wide) {
      EXPECT_NEAR(l.box.top, c.frame.top + 5, 1e-3);
      EXPECT_NEAR(l.box.bottom, c.frame.bottom - 5, 1e-3);
      EXPECT_NEAR((l.box.left + l.box.right) / 2, (c.frame.left + c.frame.right) / 2, 1e-3);
    } else {
      EXPECT_NEAR(l.box.left, c.frame.left + 5, 1e-3);
      EXPECT_NEAR(l.box.right, c.frame.right - 5, 1e-3);
      EXPECT_NEAR((l.box.top + l.box.bottom) / 2, (c.frame.top + c.frame.bottom) / 2, 1e-3);
    }
  }
}

TEST(PreviewDraw, BarsAsEncodedAndEveryCharacterByItself) {
  qm::SymbologyParams params = qmtest::DefaultParams(qm::Jan13);
  params.ocrtext_align = 1;  // the page would set one centred line; the preview does not
  const auto symbol = qmtest::Encoded(qm::Jan13, "4901234567894", "AB\\rCDE", 0, &params);
  const qm::HostPreviewPort port = qm::DrawPreview(PMRect(0, 0, 280, 140), symbol.get(), "OCRBBU", "MS-Gothic");
  const std::vector<PMRect> fills = SymbolFills(port);
  ASSERT_EQ(int(fills.size()), symbol->bar_count);
  const double s = Land(port, *symbol).scale;
  for (int i = 0; i < symbol->bar_count; ++i) EXPECT_NEAR(fills[i].Width(), s * symbol->bars[i].width, 1e-4) << i;
  EXPECT_EQ(int(OpsOf(port, PreviewOp::kText).size()), symbol->glyph_count + symbol->line_count);
  EXPECT_GT(symbol->glyph_count, 13);  // the option text joins the characters
}

TEST(PreviewDraw, NothingToShowLeavesTheBorderedPanel) {
  qm::BarSymbol empty{};
  for (const qm::BarSymbol* symbol : {static_cast<const qm::BarSymbol*>(nullptr), static_cast<const qm::BarSymbol*>(&empty)}) {
    const qm::HostPreviewPort port = qm::DrawPreview(PMRect(0, 0, 100, 50), symbol, "OCRBBU", "MS-Gothic");
    EXPECT_EQ(OpsOf(port, PreviewOp::kFillRect).size(), 1u);
    EXPECT_EQ(OpsOf(port, PreviewOp::kStrokeRect).size(), 1u);
    EXPECT_TRUE(OpsOf(port, PreviewOp::kText).empty());
  }
}

TEST_F(PreviewPanel, BearerBoxIsBlackWithAWhiteInside) {
  const auto symbol = qmtest::Encoded(qm::ItfLogistics, "1490123456789");
  ASSERT_EQ(symbol->frame_kind, 1);
  Show(symbol.get(), PMRect(0, 0, 300, 100));
  const qm::HostPreviewPort port = qm::DrawPreview(view_.GetBBox(), symbol.get(), "OCRBBU", "MS-Gothic");
  const std::vector<PMRect> fills = SymbolFills(port);
  ASSERT_GE(fills.size(), 3u);
  const PMRect outer = fills[0], inner = fills[1];
  // The band between the two is the frame's line, the same width all round.
  const double band = inner.left - outer.left;
  EXPECT_GT(band, 0);
  EXPECT_NEAR(inner.top - outer.top, band, 1e-4);
  EXPECT_NEAR(outer.right - inner.right, band, 1e-4);
  const qmtest::GreyImage image = Raster(view_, 72);
  const int mid_y = int((inner.top + inner.bottom) / 2);
  EXPECT_EQ(image.at(int(outer.left + band / 2), mid_y), 0);       // the bearer's left side
  EXPECT_EQ(image.at(int(inner.left + 2), mid_y), 255);            // the white quiet zone inside it
  EXPECT_EQ(image.at(int((outer.left + outer.right) / 2), int(outer.top + band / 2)), 0);  // its top
}

TEST_F(PreviewPanel, BarWidthAdjustmentDoesNotChangeThePreview) {
  const auto symbol = qmtest::Encoded(qm::Code128, "A0098");
  Show(symbol.get());
  const qmtest::GreyImage plain = Raster(view_, 144);
  qm::gSettings->bar_width_adjust = 0.08;
  const qmtest::GreyImage adjusted = Raster(view_, 144);
  EXPECT_EQ(plain.pixels, adjusted.pixels);
  view_.Show(false);
  for (uint8_t p : Raster(view_, 72).pixels) ASSERT_EQ(p, 255);
}

TEST_F(PreviewPanel, JanPreviewAt300DpiReadsBack) {
  const auto symbol = qmtest::Encoded(qm::Jan13, "4901234567894");
  Show(symbol.get());
  const qmtest::GreyImage image = Raster(view_, 300);
  EXPECT_EQ(qmtest::DecodeZxing(image, "EAN-13").text, "4901234567894");
  EXPECT_EQ(qmtest::DecodeZbar(image).text, "4901234567894");
}

}  // namespace
