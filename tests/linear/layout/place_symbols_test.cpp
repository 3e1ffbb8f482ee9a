// The generation run: one centred symbol, serial batches on a grid with a counter, cancel, undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_field.h"
#include "host/os/beep.h"
#include "linear/layout/place_symbols.h"
#include "tests/linear/layout/layout_support.h"
#include "tests/support/decode.h"

namespace {

class PlaceSymbolsTest : public qmtest::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    pm::SetProgressCancelAfter(-1);
    Select(qm::Code128, "A0098");
  }
  void TearDown() override {
    pm::SetProgressCancelAfter(-1);
    DocumentTest::TearDown();
  }
  qm::SymbologyParams& Params() { return qm::CurrentParams(*qm::gSettings); }
  void Select(int type, const char* data, const char* option = "") {
    qm::gSettings->barcode_type = static_cast<short>(type);
    qm::CopyTextField(Params().barcode_text, data);
    qm::CopyTextField(Params().option_text, option);
  }
  void Batch(int count, int step = 1) {
    qm::gSettings->serial_mode = 1;
    qm::gSettings->WIZ_QMK_COUNT = count;
    qm::gSettings->WIZ_QMK_STEP = step;
  }
  // The placed symbols, in placing order.
  std::vector<UIDRef> Symbols() const {
    std::vector<UIDRef> out;
    const UIDList items = pm::ChildrenOf(layer_);
    for (int32_t i = 0; i < items.Length(); ++i) out.push_back(items.GetRef(i));
    return out;
  }
  // The invisible box of a placed symbol: the first shape of its shape group.
  static PMRect Box(const UIDRef& symbol) {
    UIDRef shapes = symbol;
    const UIDList children = pm::ChildrenOf(symbol);
    if (children.Length() == 2 && pm::KindOf(children.GetRef(0)) == pm::ItemKind::kGroup) shapes = children.GetRef(0);
    return pm::BoundsInParent(pm::ChildrenOf(shapes).GetRef(0));
  }
  std::string Decode(const UIDRef& symbol) const {
    return qmtest::DecodeZxing(qmtest::RenderItem(doc_, symbol, 3, 10), "Code128").text;
  }
  // Texts of the symbol's text frames, joined.
  static std::string Texts(const UIDRef& symbol) {
    std::vector<UIDRef> all;
    qmtest::Flatten(symbol, &all);
    std::string text;
    for (const UIDRef& item : all)
      if (pm::KindOf(item) == pm::ItemKind::kTextFrame) text += qmtest::FrameText(item);
    return text;
  }
  int UndoSteps() const { return doc_->GetDataBase()->UndoStepCount(); }
};

TEST_F(PlaceSymbolsTest, OneSymbolIsCentredInThePlacementArea) {
  Select(qm::Jan13, "490123456789");
  const int steps = UndoSteps();
  EXPECT_EQ(qm::PlaceSymbols(), 0);
  const std::vector<UIDRef> symbols = Symbols();
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_NEAR(Box(symbols[0]).GetCenter().x, 595 / 2.0, 1e-4);
  EXPECT_NEAR(Box(symbols[0]).GetCenter().y, 842 / 2.0, 1e-4);
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(doc_->GetDataBase()->UndoStepName(), "Quillmark");
}

TEST_F(PlaceSymbolsTest, DataCounterRunsInAWorkingCopy) {
  struct Case {
    const char* start;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"A0098", {"A0098", "A0099", "A0100"}},
      {"99", {"99", "00"}},
      {"X12345678901", {"X12345678901", "X12345678902"}},
      {"X10999999999", {"X10999999999", "X10000000000"}},
  };
  for (const Case& c : cases) {
    Select(qm::Code128, c.start);
    Batch(int(c.expected.size()));
    EXPECT_EQ(qm::PlaceSymbols(), 0);
    const std::vector<UIDRef> symbols = Symbols();
    ASSERT_EQ(symbols.size(), c.expected.size());
    for (size_t i = 0; i < symbols.size(); ++i) EXPECT_EQ(Decode(symbols[i]), c.expected[i]) << c.start;
    EXPECT_STREQ(Params().barcode_text, c.start);
    for (const UIDRef& s : symbols) pm::DeleteItems(UIDList(s));
  }
}

TEST_F(PlaceSymbolsTest, OptionCounterLeavesTheDataAlone) {
  Select(qm::Code128, "ABC", "LOT01");
  Params().fuse_ocr_text = 0;
  qm::gSettings->WIZ_QMK_SERIAL = 1;
  Batch(3);
  EXPECT_EQ(qm::PlaceSymbols(), 0);
  const std::vector<UIDRef> symbols = Symbols();
  ASSERT_EQ(symbols.size(), 3u);
  const char* expected[] = {"LOT01", "LOT02", "LOT03"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Decode(symbols[i]), "ABC");
    EXPECT_EQ(Texts(symbols[i]), expected[i]);
  }
  EXPECT_STREQ(Params().option_text, "LOT01");
}

TEST_F(PlaceSymbolsTest, BatchFillsRowsAndWrapsAtTheRightEdge) {
  qm::gSettings->WIZ_QMK_OFFSET_H = 10;
  qm::gSettings->WIZ_QMK_OFFSET_V = 12;
  qm::gSettings->WIZ_QMK_INTERVAL_H = 5;
  qm::gSettings->WIZ_QMK_INTERVAL_V = 4;
  const auto measured = qmtest::Encoded(qm::Code128, "A0098");
  const double W = measured->cursor_x + 2 * measured->quiet_zone;
  const double H = measured->bar_height + 2 * measured->quiet_zone;
  const double off_h = 10 * qm::POINTS_PER_MM, off_v = 12 * qm::POINTS_PER_MM;
  const double pitch_h = static_cast<float>(5 * qm::POINTS_PER_MM + W);
  const double pitch_v = static_cast<float>(4 * qm::POINTS_PER_MM + H);
  // The third box of a row ends just inside (it stays) or just outside (it wraps) the area.
  struct Case {
    double slack;
    size_t per_row;
  };
  for (const Case& c : {Case{0.01, 3}, Case{-0.01, 2}}) {
    const double width = off_h + 2 * pitch_h + W + c.slack;
    const PMRect area(50, 60, 50 + width, 500);
    const UIDRef frame = qm::HostNewRectangle(layer_, area);
    doc_->SetSelection(UIDList(frame));
    Batch(5);
    EXPECT_EQ(qm::PlaceSymbols(), 0);
    std::vector<UIDRef> symbols = Symbols();
    symbols.erase(symbols.begin());  // the selected frame
    ASSERT_EQ(symbols.size(), 5u);
    for (size_t i = 0; i < symbols.size(); ++i) {
      const PMRect box = Box(symbols[i]);
      EXPECT_NEAR(box.left, area.left + off_h + double(i % c.per_row) * pitch_h, 1e-3) << c.per_row << " " << i;
      EXPECT_NEAR(box.top, area.top + off_v + double(i / c.per_row) * pitch_v, 1e-3) << c.per_row << " " << i;
      EXPECT_NEAR(box.Width(), W, 1e-3);
    }
    for (const UIDRef& item : Symbols()) pm::DeleteItems(UIDList(item));
  }
}

TEST_F(PlaceSymbolsTest, FirstOfARowStartsAtTheOffsetEvenWhenTooWide) {
  const UIDRef frame = qm::HostNewRectangle(layer_, PMRect(0, 0, 40, 400));  // narrower than one box
  doc_->SetSelection(UIDList(frame));
  Batch(2);
  EXPECT_EQ(qm::PlaceSymbols(), 0);
  const std::vector<UIDRef> symbols = Symbols();
  ASSERT_EQ(symbols.size(), 3u);
  EXPECT_NEAR(Box(symbols[1]).left, 10 * qm::POINTS_PER_MM, 1e-3);
  EXPECT_NEAR(Box(symbols[2]).left, 10 * qm::POINTS_PER_MM, 1e-3);
  EXPECT_GT(Box(symbols[2]).top, Box(symbols[1]).bottom);
}

TEST_F(PlaceSymbolsTest, CancelAfterTheThirdSymbolKeepsOneUndoStep) {
  Batch(10);
  const int steps = UndoSteps();
  // The fourth position reports the cancel, before the fourth symbol is drawn.
  pm::SetProgressCancelAfter(4);
  EXPECT_EQ(qm::PlaceSymbols(), 0);
  EXPECT_EQ(Symbols().size(), 3u);
  EXPECT_EQ(UndoSteps(), steps + 1);
  ASSERT_TRUE(doc_->GetDataBase()->Undo());
  EXPECT_EQ(Symbols().size(), 0u);
}

TEST_F(PlaceSymbolsTest, NothingToPlace) {
  const int steps = UndoSteps();
  const int bars = pm::ProgressBarsOpened();
  Batch(0);
  EXPECT_EQ(qm::PlaceSymbols(), 0);  // an empty batch is no failure
  EXPECT_EQ(pm::ProgressBarsOpened(), bars + 1);

  Select(qm::Code128, "");
  EXPECT_EQ(qm::PlaceSymbols(), -1);
  EXPECT_EQ(pm::ProgressBarsOpened(), bars + 1);  // no run at all
  EXPECT_EQ(Symbols().size(), 0u);
  EXPECT_EQ(UndoSteps(), steps);

  Select(qm::Code128, "A0098");
  pm::CloseAllDocuments();
  EXPECT_EQ(qm::PlaceSymbols(), -1);
}

TEST_F(PlaceSymbolsTest, FailedSymbolBeepsAloneAndStopsABatch) {
  Select(qm::Itf, "ABC");  // no digits: no bars
  pm::ResetBeeps();
  EXPECT_EQ(qm::PlaceSymbols(), -1);
  EXPECT_EQ(pm::BeepCount(), 1);
  Batch(3);
  EXPECT_EQ(qm::PlaceSymbols(), -1);
  EXPECT_EQ(pm::BeepCount(), 1);
  EXPECT_EQ(Symbols().size(), 0u);
  EXPECT_EQ(UndoSteps(), 0);
}

}  // namespace
