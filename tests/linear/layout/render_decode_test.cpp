// Drawn symbols read back: DrawSymbol into the host's page model, rendered to pixels by the host's
// renderer and decoded by zxing-cpp and zbar.
#include <gtest/gtest.h>

#include "tests/linear/layout/layout_support.h"
#include "tests/support/decode.h"

namespace {

struct Case {
  int type;
  const char* data;
  int filled;             // fuse_draw_outline
  double adjust_percent;  // bar width adjustment, percent of the module
  int toji;
  const char* zxing_format;
  const char* expected;
};

class RenderDecodeTest : public qmtest::DocumentTest {};

TEST_F(RenderDecodeTest, DrawnSymbolsDecodeToTheirData) {
  const Case cases[] = {
      {qm::Jan13, "490123456789", 1, 0, 0, "EAN-13", "4901234567894"},
      {qm::Jan13, "490123456789", 1, -10, 0, "EAN-13", "4901234567894"},
      {qm::UpcA, "01234567890", 0, 0, 0, "UPC-A|EAN-13", "012345678905"},
      {qm::JanPublication, "978412345678", 1, 0, 1, "EAN-13", "9784123456784"},
      {qm::Code128, "QUILLMARK-2026", 1, 0, 0, "Code128", "QUILLMARK-2026"},
      {qm::Code128, "QUILLMARK-2026", 0, 10, 0, "Code128", "QUILLMARK-2026"},
      {qm::Code39, "AB-12", 0, 0, 0, "Code39", "AB-12H"},  // with its mod-43 check character
      {qm::ItfLogistics, "1490123456789", 1, 0, 0, "ITF", "14901234567891"},
      {qm::ItfLogistics, "1490123456789", 0, 0, 0, "ITF", "14901234567891"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    qm::gSettings->bar_width_adjust = c.adjust_percent;
    qm::gSettings->bar_width_adjust_percent = 1;
    const qm::SymbologyParams p = qmtest::DefaultParams(c.type);
    const UIDRef group = qm::DrawSymbol(UIDRef::gNull, 300, 400, c.data, nullptr, c.type, c.toji, p);
    ASSERT_FALSE(group.IsNull());
    const qmtest::GreyImage image = qmtest::RenderItem(doc_, group, 4, 10);
    const qmtest::Decoded zxing = qmtest::DecodeZxing(image, c.zxing_format);
    EXPECT_TRUE(zxing.ok);
    // zxing reports a UPC-A read as EAN-13 with a leading zero when asked for both.
    const std::string text = zxing.text.size() == 13 && std::string(c.expected).size() == 12 ? zxing.text.substr(1) : zxing.text;
    EXPECT_EQ(text, c.expected);
    const qmtest::Decoded zbar = qmtest::DecodeZbar(image);
    EXPECT_TRUE(zbar.ok);
    if (c.type == qm::UpcA && zbar.text.size() == 13)
      EXPECT_EQ(zbar.text.substr(1), c.expected);
    else
      EXPECT_EQ(zbar.text, c.expected);
    pm::DeleteItems(UIDList(group));
  }
}

// Stroked bars narrowed by a bar width reduction, read at 600 dpi (8.33 pixels per point): each
// bar is one line, so the reduction never opens a light line inside a bar of several modules.
TEST_F(RenderDecodeTest, StrokedRetailBarsNarrowedInMillimetresDecode) {
  struct Row {
    int type;
    const char* data;
    int toji;
    const char* zxing_format;
    const char* expected;  // as both readers report it
  };
  const Row rows[] = {
      {qm::Jan13, "490123456789", 0, "EAN-13", "4901234567894"},
      {qm::Jan8, "1234567", 0, "EAN-8", "12345670"},
      {qm::JanPublication, "978412345678", 1, "EAN-13", "9784123456784"},
      {qm::UpcA, "03600029145", 0, "UPC-A", "036000291452"},
      {qm::UpcE, "04210000526", 0, "UPC-E", "04252614"},
  };
  for (double adjust_mm : {-0.02, -0.05}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.expected) + " at " + std::to_string(adjust_mm) + " mm");
      qm::gSettings->bar_width_adjust = adjust_mm;
      qm::gSettings->bar_width_adjust_percent = 0;
      qm::SymbologyParams p = qmtest::DefaultParams(r.type);
      p.fuse_draw_outline = 0;
      const UIDRef group = qm::DrawSymbol(UIDRef::gNull, 300, 400, r.data, nullptr, r.type, r.toji, p);
      ASSERT_FALSE(group.IsNull());
      const qmtest::GreyImage image = qmtest::RenderItem(doc_, group, 600.0 / 72, 10);
      const qmtest::Decoded zxing = qmtest::DecodeZxing(image, r.zxing_format);
      EXPECT_TRUE(zxing.ok);
      EXPECT_EQ(zxing.text, r.expected);
      const qmtest::Decoded zbar = qmtest::DecodeZbar(image);
      EXPECT_TRUE(zbar.ok);
      // zbar reports a UPC-A with the leading zero of its EAN-13 form.
      EXPECT_EQ(r.type == qm::UpcA && zbar.text.size() == 13 ? zbar.text.substr(1) : zbar.text, r.expected);
      pm::DeleteItems(UIDList(group));
    }
  }
}

}  // namespace
