// The QR generation run: a single set centred in the placement area, serial batches on a grid
// with their own step, the counter in the data or the option text, cancel, one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/text_field.h"
#include "common/text_items.h"
#include "host/os/beep.h"
#include "qr/ui/qr_generation.h"
#include "tests/qr/layout/qr_layout_support.h"

namespace {

using qmtest::kPt;
constexpr double kTolerance = 1e-3;

class QrGenerationTest : public qmtest::QrDocumentTest {
 protected:
  void SetUp() override {
    QrDocumentTest::SetUp();
    ASSERT_TRUE(qm::HostPlacementArea(&area_));
  }
  qm::MoiretteSettings& S() { return *qm::gMoiretteSettings; }
  void SetData(const char* data) { qm::CopyTextField(S().barcode_text, data); }
  void SetOption(const char* option) { qm::CopyTextField(S().barcode_option_text, option); }
  void Batch(int count, short serial_in_option = 0) {
    S().serial_mode = 1;
    S().WIZ_QMK_COUNT = count;
    S().WIZ_QMK_STEP = 1;
    S().WIZ_QMK_SERIAL = serial_in_option;
  }
  // The placed sets in placement order.
  std::vector<UIDRef> Sets() const {
    const UIDList items = pm::ChildrenOf(layer_);
    std::vector<UIDRef> out;
    for (int32_t i = 0; i < items.Length(); ++i) out.push_back(items.GetRef(i));
    return out;
  }
  std::string Read(const UIDRef& set) {
    return qmtest::DecodeZxing(qmtest::RenderItem(doc_, set, 3, 4), "QRCode").bytes;
  }
  PMRect area_;
};

TEST_F(QrGenerationTest, SingleSetCentredInTheAreaWithCellAndPercentCorrectionAsOneUndoStep) {
  SetData("MOIRETTE-LT");
  S().qr_cellsize = 0.5;
  S().qr_correct = 10;
  S().qr_correct_unit = 1;  // per cent of the cell: 0.05 mm on each side
  const int steps = doc_->GetDataBase()->UndoStepCount();
  ASSERT_EQ(qm::RunQrGeneration(), 0);
  EXPECT_EQ(doc_->GetDataBase()->UndoStepCount(), steps + 1);
  EXPECT_EQ(doc_->GetDataBase()->UndoStepName(), "Moirette-LT");
  EXPECT_EQ(S().place_progress, 0);

  const std::vector<UIDRef> sets = Sets();
  ASSERT_EQ(sets.size(), 1u);
  const PMRect bounds = pm::BoundsInParent(sets[0]);
  EXPECT_NEAR(bounds.GetCenter().x, area_.GetCenter().x, kTolerance);
  EXPECT_NEAR(bounds.GetCenter().y, area_.GetCenter().y, kTolerance);
  // The run turns its millimetres into points by dividing by 0.35278.
  for (const UIDRef& m : qmtest::ItemsOfKind(sets[0], pm::ItemKind::kSpline)) {
    const PMRect r = pm::BoundsInParent(m);
    if (r.right - r.left > 1) continue;  // the quiet-zone square
    EXPECT_NEAR(r.right - r.left, 0.6 / 0.35278, kTolerance);
  }
  EXPECT_EQ(Read(sets[0]), "MOIRETTE-LT");
}

TEST_F(QrGenerationTest, FailedSingleBeepsAndEmptyDataDoesNothing) {
  SetData("letters");
  S().qr_encodemode = 1;  // numeric: every letter is dropped
  const int beeps = pm::BeepCount();
  EXPECT_EQ(qm::RunQrGeneration(), -1);
  EXPECT_EQ(pm::BeepCount(), beeps + 1);

  SetData("");
  const int steps = doc_->GetDataBase()->UndoStepCount();
  EXPECT_EQ(qm::RunQrGeneration(), -1);
  EXPECT_EQ(doc_->GetDataBase()->UndoStepCount(), steps);
  EXPECT_TRUE(Sets().empty());
}

TEST_F(QrGenerationTest, BatchCountsInTheDataTextLeftToRight) {
  SetData("MOIR-0001");
  Batch(3);
  ASSERT_EQ(qm::RunQrGeneration(), 0);
  const std::vector<UIDRef> sets = Sets();
  ASSERT_EQ(sets.size(), 3u);
  const char* expected[] = {"MOIR-0001", "MOIR-0002", "MOIR-0003"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Read(sets[size_t(i)]), expected[i]);
    if (i > 0) {
      EXPECT_GT(pm::BoundsInParent(sets[size_t(i)]).left, pm::BoundsInParent(sets[size_t(i - 1)]).right);
    }
  }
  EXPECT_STREQ(S().barcode_text, "MOIR-0001");
  EXPECT_EQ(doc_->GetDataBase()->UndoStepName(), "Moirette-LT");
}

TEST_F(QrGenerationTest, BatchCountsInTheOptionTextWhenAsked) {
  SetData("SAME DATA");
  SetOption("LOT 07");
  Batch(2, 1);
  ASSERT_EQ(qm::RunQrGeneration(), 0);
  const std::vector<UIDRef> sets = Sets();
  ASSERT_EQ(sets.size(), 2u);
  const char* options[] = {"LOT 07", "LOT 08"};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Read(sets[i]), "SAME DATA");
    const std::vector<UIDRef> frames = qmtest::ItemsOfKind(sets[i], pm::ItemKind::kTextFrame);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(qmtest::FrameText(frames[0]), options[i]);
  }
}

TEST_F(QrGenerationTest, BatchWrapsToANewRowOneStepAndIntervalLower) {
  SetData("0123456789");  // version 1: 29 cells with the quiet zone
  S().qr_cellsize = 2;    // 58 mm sets: three fit into 200 mm of an A4 row, the fourth wraps
  Batch(4);
  ASSERT_EQ(qm::RunQrGeneration(), 0);
  const std::vector<UIDRef> sets = Sets();
  ASSERT_EQ(sets.size(), 4u);
  const double step = 29 * 2 * kPt;
  const double left = area_.left + 10 * kPt, top = area_.top + 10 * kPt;
  for (size_t i = 0; i < 4; ++i) {
    const PMRect b = pm::BoundsInParent(sets[i]);
    const double column = i < 3 ? double(i) : 0, row = i < 3 ? 0 : 1;
    EXPECT_NEAR(b.GetCenter().x, left + column * (step + 5 * kPt) + step / 2, 0.01) << i;
    EXPECT_NEAR(b.GetCenter().y, top + row * (step + 5 * kPt) + step / 2, 0.01) << i;
  }
}

TEST_F(QrGenerationTest, BatchStepReservesTwoCellsMorePerTextBlockThanDrawn) {
  SetData("0123456789");
  SetOption("OPT");
  S().qr_showhrtext = 1;
  const double c = 0.5 * kPt;
  const qm::QrBatchStep step = qm::MeasureQrBatchStep(S(), S().barcode_text, S().barcode_option_text);
  // The symbol with its quiet zone and two blocks of 4 x 1 + 4 cells.
  EXPECT_NEAR(step.height, (29 + 8 + 8) * c, kTolerance);
  EXPECT_NEAR(step.width, 29 * c, kTolerance);

  // Drawn, the two blocks are 2 + 4 x 1 cells each.
  S().WIZ_QMK_INTERVAL_V = 0;
  S().WIZ_QMK_OFFSET_H = 200;  // no room in the row: every set starts a new one
  Batch(2);
  ASSERT_EQ(qm::RunQrGeneration(), 0);
  const std::vector<UIDRef> sets = Sets();
  ASSERT_EQ(sets.size(), 2u);
  const PMRect a = pm::BoundsInParent(sets[0]), b = pm::BoundsInParent(sets[1]);
  EXPECT_NEAR(b.GetCenter().y - a.GetCenter().y, step.height, kTolerance);
}

TEST_F(QrGenerationTest, OptionTextWiderThanTheRowWidensTheStepToItsDrawnWidth) {
  SetData("1");
  const char* wide = "AN OPTION TEXT FAR WIDER THAN A VERSION 1 SYMBOL";
  SetOption(wide);
  const double c = 0.5 * kPt;
  const double drawn = 4 * c * qm::MeasureText("MS-Gothic", wide);
  ASSERT_GT(drawn, 29 * c);
  const qm::QrBatchStep step = qm::MeasureQrBatchStep(S(), S().barcode_text, S().barcode_option_text);
  EXPECT_NEAR(step.width, drawn, kTolerance);

  Batch(2);
  ASSERT_EQ(qm::RunQrGeneration(), 0);
  const std::vector<UIDRef> sets = Sets();
  ASSERT_EQ(sets.size(), 2u);
  const std::vector<UIDRef> a = qmtest::ItemsOfKind(sets[0], pm::ItemKind::kTextFrame);
  const std::vector<UIDRef> b = qmtest::ItemsOfKind(sets[1], pm::ItemKind::kTextFrame);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  // The neighbouring option texts keep the horizontal interval between them.
  EXPECT_NEAR(pm::BoundsInParent(b[0]).left - pm::BoundsInParent(a[0]).right, 5 * kPt - 0.1, 0.01);
}

TEST_F(QrGenerationTest, CancelStopsTheBatchAndKeepsWhatWasPlacedInOneStep) {
  SetData("C-01");
  Batch(10);
  const int steps = doc_->GetDataBase()->UndoStepCount();
  pm::SetProgressCancelAfter(3);  // the third position reports the cancel
  const int result = qm::RunQrGeneration();
  pm::SetProgressCancelAfter(-1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Sets().size(), 2u);
  EXPECT_EQ(doc_->GetDataBase()->UndoStepCount(), steps + 1);
  ASSERT_TRUE(doc_->GetDataBase()->Undo());
  EXPECT_TRUE(Sets().empty());
}

}  // namespace
