// Text frames: where NewTextItem puts the frame and the text, what the story holds, outlines, and
// the code page 932 conversion of the characters.
#include <gtest/gtest.h>

#include <string>

#include "common/host_ops.h"
#include "common/text_items.h"
#include "host/sdk/text_layout.h"

namespace {

class TextItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_ = pm::NewDocument("text", 400, 300);
    layer_ = doc_->GetActiveLayer();
  }
  void TearDown() override { pm::CloseAllDocuments(); }
  IDocument* doc_ = nullptr;
  UIDRef layer_;
};

TEST_F(TextItemsTest, FrameIsAnchoredByAlignmentAndHoldsTheBaseline) {
  const double size = 12, scale = 0.8, x = 100, baseline = 50;
  const double w = qm::MeasureText("OCRBBU", "49123") * size * scale;
  const qm::FontHeight metrics = qm::FontHeightMetrics("OCRBBU");
  ASSERT_GT(w, 0);
  ASSERT_GT(metrics.ascent, 0);
  ASSERT_GT(metrics.descent, 0);
  const double expected_left[] = {x, x - (w + 0.1) / 2, x - w};
  for (int alignment = 1; alignment <= 3; ++alignment) {
    const UIDRef frame = qm::NewTextItem(layer_, "OCRBBU", "49123", x, baseline, size, scale, alignment, false, 0);
    ASSERT_FALSE(frame.IsNull());
    const PMRect bounds = pm::BoundsInParent(frame);
    EXPECT_NEAR(bounds.left, expected_left[alignment - 1], 1e-9) << alignment;
    EXPECT_NEAR(bounds.Width(), w + 0.1, 1e-9);
    EXPECT_NEAR(bounds.top, baseline - size * metrics.ascent, 1e-9);
    EXPECT_NEAR(bounds.bottom, baseline + size * metrics.descent, 1e-9);
    // The host sets the line on exactly the requested baseline, and it fits the frame.
    const std::vector<pm::PlacedLine> lines = pm::LayoutFrameText(*pm::DataOf(frame));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].baseline, baseline, 1e-9);
    EXPECT_NEAR(lines[0].width, w, 1e-9);
    EXPECT_GE(lines[0].left, bounds.left - 1e-9);
    EXPECT_LE(lines[0].left + lines[0].width, bounds.right + 1e-9);
    EXPECT_EQ(int(pm::DataOf(frame)->details->story.alignment), alignment - 1);
  }
}

TEST_F(TextItemsTest, TextBecomesUtf16CutAt255Units) {
  struct Case {
    std::string utf8;
    std::u16string expected;
  };
  const Case cases[] = {
      {"A\xF0\x9F\x98\x80" "B", u"A\U0001F600B"},  // above U+FFFF: a surrogate pair
      {"A\xFF" "B", u"A\uFFFDB"},                   // not UTF-8: the replacement character
      {std::string(300, 'A'), std::u16string(255, u'A')},
      {std::string(254, 'A') + "\xF0\x9F\x98\x80", std::u16string(254, u'A')},  // a pair is not split
  };
  for (const Case& c : cases) {
    const UIDRef frame = qm::NewTextItem(layer_, "MS-Gothic", c.utf8.c_str(), 0, 20, 10, 1, 1, false, 0);
    ASSERT_FALSE(frame.IsNull());
    EXPECT_EQ(pm::DataOf(frame)->details->story.text.Units(), c.expected);
  }
}

TEST_F(TextItemsTest, OutlinesAreGroupedInPlaceOfTheFrame) {
  const UIDRef group = qm::NewTextItem(layer_, "OCRBBU", "12", 10, 20, 10, 1, 1, true, 0);
  ASSERT_FALSE(group.IsNull());
  EXPECT_EQ(pm::KindOf(group), pm::ItemKind::kGroup);
  const UIDList outlines = pm::ChildrenOf(group);
  ASSERT_EQ(outlines.Length(), 2);
  EXPECT_EQ(pm::DataOf(outlines.GetRef(0))->details->names->outline_of, "1");
  EXPECT_EQ(pm::DataOf(outlines.GetRef(1))->details->names->outline_of, "2");
  // Nothing but the group is left on the layer.
  EXPECT_EQ(pm::ChildrenOf(layer_).Length(), 1);
}

TEST_F(TextItemsTest, UnknownFontsMeasureWithTheDefaultFont) {
  const std::string fallback = qm::HostDefaultFontName();
  EXPECT_GT(qm::MeasureText("NoSuchFont-XYZ", "ABC"), 0);
  EXPECT_DOUBLE_EQ(qm::MeasureText("NoSuchFont-XYZ", "ABC"), qm::MeasureText(fallback.c_str(), "ABC"));
  EXPECT_DOUBLE_EQ(qm::FontHeightMetrics("NoSuchFont-XYZ").ascent, qm::FontHeightMetrics(fallback.c_str()).ascent);
  // Per point of size: the advance of "ABC" at 10 points is ten times the measure.
  IFontInstancePtr font = qm::HostFindFont("OCRBBU");
  ASSERT_TRUE(font);
  EXPECT_DOUBLE_EQ(qm::MeasureText("OCRBBU", "ABC") * 10, font->GetAdvanceWidth(WideString(u"ABC")));
}

TEST(ShiftJisText, ConvertsEveryCharacterAndShowsTheYenSign) {
  struct Case {
    std::string bytes;
    bool yen;
    std::string expected;
  };
  const Case cases[] = {
      {"\\", true, "\xC2\xA5"},                        // the single-byte backslash as U+00A5
      {"\\", false, "\\"},
      {"\xB1", true, "\xEF\xBD\xB1"},                  // half-width katakana A, U+FF71
      {"\x83\x5C", true, "\xE3\x82\xBD"},              // a trail byte 0x5C is no backslash
      {"\x82\xA0" "A", false, "\xE3\x81\x82" "A"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qm::Utf8FromShiftJis(c.bytes.data(), c.bytes.size(), c.yen), c.expected) << c.bytes;
}

}  // namespace
