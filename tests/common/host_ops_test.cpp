// The host operations against the stand-in host's page model.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "common/host_ops.h"

namespace {

class HostOpsTest : public ::testing::Test {
 protected:
  void SetUp() override { doc_ = pm::NewDocument("ops", 400, 300); }
  void TearDown() override { pm::CloseAllDocuments(); }
  IDocument* doc_ = nullptr;
};

TEST_F(HostOpsTest, FrontDocumentAndActiveParent) {
  EXPECT_EQ(qm::HostFrontDocument(), doc_->GetDataBase());
  EXPECT_EQ(qm::HostActiveParent(), doc_->GetActiveLayer());
  pm::CloseAllDocuments();
  EXPECT_EQ(qm::HostFrontDocument(), nullptr);
  EXPECT_TRUE(qm::HostActiveParent().IsNull());
  PMRect area(1, 2, 3, 4);
  EXPECT_FALSE(qm::HostPlacementArea(&area));
  EXPECT_EQ(area, PMRect(1, 2, 3, 4));
}

TEST_F(HostOpsTest, PlacementAreaIsTheFirstSelectedItemElseThePage) {
  PMRect area;
  ASSERT_TRUE(qm::HostPlacementArea(&area));
  EXPECT_EQ(area, PMRect(0, 0, 400, 300));

  const UIDRef layer = qm::HostActiveParent();
  const UIDRef first = qm::HostNewRectangle(layer, PMRect(10, 20, 110, 70));
  const UIDRef second = qm::HostNewRectangle(layer, PMRect(200, 200, 250, 250));
  UIDList selection(second);
  selection.Append(first);
  doc_->SetSelection(selection);
  ASSERT_TRUE(qm::HostPlacementArea(&area));
  EXPECT_EQ(area, PMRect(200, 200, 250, 250));
}

TEST_F(HostOpsTest, ItemsPaintGroupAndScale) {
  const UIDRef layer = qm::HostActiveParent();
  const qm::HostSwatchPair swatches = qm::HostSwatches(doc_->GetDataBase());
  EXPECT_EQ(swatches.black, doc_->GetBlackSwatch());
  EXPECT_EQ(swatches.none, doc_->GetNoneSwatch());

  const UIDRef rect = qm::HostNewRectangle(layer, PMRect(10, 20, 30, 60));
  ASSERT_FALSE(rect.IsNull());
  const pm::ObjectData* d = pm::DataOf(rect);
  ASSERT_EQ(d->shape.Contours().size(), 1u);
  EXPECT_TRUE(d->shape.Contours()[0].closed);
  ASSERT_EQ(d->shape.Contours()[0].points.size(), 4u);
  EXPECT_EQ(d->shape.Contours()[0].points[0].anchor, PMPoint(10, 20));
  EXPECT_EQ(d->shape.Contours()[0].points[2].anchor, PMPoint(30, 60));

  const PMPathPointList points = {PMPathPoint(PMPoint(0, 0)), PMPathPoint(PMPoint(5, 9))};
  const UIDRef path = qm::HostNewPath(layer, points, false);
  ASSERT_FALSE(path.IsNull());
  EXPECT_FALSE(pm::DataOf(path)->shape.Contours()[0].closed);

  EXPECT_EQ(qm::HostApplyPaint(rect, 0.25, swatches.none, swatches.black, 0, 0), kSuccess);
  EXPECT_EQ(pm::DataOf(rect)->graphic.stroke_weight, 0.25);
  EXPECT_EQ(pm::DataOf(rect)->graphic.stroke_swatch, swatches.none.GetUID());
  EXPECT_EQ(pm::DataOf(rect)->graphic.fill_swatch, swatches.black.GetUID());

  UIDList both(rect);
  both.Append(path);
  const UIDRef group = qm::HostGroup(both);
  ASSERT_FALSE(group.IsNull());
  EXPECT_EQ(pm::ChildrenOf(group).Length(), 2);
  EXPECT_TRUE(qm::HostGroup(UIDList(doc_->GetDataBase())).IsNull());

  ASSERT_EQ(qm::HostScale(group, PMPoint(10, 20), 2), kSuccess);
  EXPECT_EQ(pm::BoundsInParent(group), PMRect(-10, -20, 50, 100));  // (0, 0, 30, 60) doubled about (10, 20)
  EXPECT_TRUE(qm::HostNewRectangle(UIDRef::gNull, PMRect(0, 0, 1, 1)).IsNull());
}

TEST_F(HostOpsTest, OneCommandSequenceIsOneUndoStep) {
  IDataBase* db = doc_->GetDataBase();
  const int before = db->UndoStepCount();
  ICommandSequence* sequence = qm::HostBeginCommandSequence("Quillmark");
  const UIDRef layer = qm::HostActiveParent();
  for (int i = 0; i < 3; ++i) qm::HostNewRectangle(layer, PMRect(i, i, i + 5, i + 5));
  qm::HostEndCommandSequence(sequence);
  EXPECT_EQ(db->UndoStepCount(), before + 1);
  EXPECT_EQ(db->UndoStepName(), "Quillmark");
  EXPECT_EQ(pm::AllPageItems(doc_).Length(), 3);
  ASSERT_TRUE(db->Undo());
  EXPECT_EQ(pm::AllPageItems(doc_).Length(), 0);
}

TEST_F(HostOpsTest, TextFrameCornersAreMappedFromTheParent) {
  const UIDRef layer = qm::HostActiveParent();
  const UIDRef group = qm::HostGroup(UIDList(qm::HostNewRectangle(layer, PMRect(0, 0, 10, 10))));
  ASSERT_EQ(qm::HostScale(group, PMPoint(0, 0), 2), kSuccess);
  UIDRef frame;
  ASSERT_EQ(qm::HostNewTextFrame(group, PMPoint(1, 2), PMPoint(3, 5), &frame), kSuccess);
  EXPECT_EQ(pm::ParentOf(frame), group);
  EXPECT_EQ(pm::BoundsOnPasteboard(frame), PMRect(2, 4, 6, 10));
  UIDRef none;
  EXPECT_NE(qm::HostNewTextFrame(UIDRef::gNull, PMPoint(0, 0), PMPoint(1, 1), &none), kSuccess);
  EXPECT_TRUE(none.IsNull());
}

TEST_F(HostOpsTest, TextStyleSetsFontSizeScaleTrackingAndAlignment) {
  UIDRef frame;
  ASSERT_EQ(qm::HostNewTextFrame(qm::HostActiveParent(), PMPoint(0, 0), PMPoint(50, 20), &frame), kSuccess);
  ASSERT_EQ(qm::HostInsertText(frame, WideString(u"AB")), kSuccess);
  ASSERT_EQ(qm::HostApplyTextStyle(frame, "OCRBBU", 12, 0.8, 25, qm::kAlignRight), kSuccess);
  const pm::Story& story = pm::DataOf(frame)->details->story;
  EXPECT_EQ(story.text, WideString(u"AB"));
  ASSERT_EQ(story.attributes.size(), 2u);
  for (const pm::CharAttributes& a : story.attributes) {
    EXPECT_EQ(a.font_family, "OCR B");
    EXPECT_EQ(a.point_size, 12);
    EXPECT_EQ(a.x_scale, 0.8);
    EXPECT_EQ(a.tracking, 25);
  }
  EXPECT_EQ(story.alignment, pm::ParagraphAlignment::kRight);
  EXPECT_EQ(story.paragraph_settings.at(kTextAttrParagraphSettingBoss), 8209);

  // A font the host does not know leaves the frame on the default font.
  ASSERT_EQ(qm::HostApplyTextStyle(frame, "NoSuchFont-XYZ", 9, 1, 0, qm::kAlignCenter), kSuccess);
  EXPECT_EQ(pm::DataOf(frame)->details->story.attributes[0].font_family, "OCR B");
  EXPECT_EQ(pm::DataOf(frame)->details->story.alignment, pm::ParagraphAlignment::kCenter);
}

TEST_F(HostOpsTest, OutlinesReplaceTheFrame) {
  UIDRef frame;
  ASSERT_EQ(qm::HostNewTextFrame(qm::HostActiveParent(), PMPoint(0, 0), PMPoint(50, 20), &frame), kSuccess);
  ASSERT_EQ(qm::HostInsertText(frame, WideString(u"A1")), kSuccess);
  ASSERT_EQ(qm::HostApplyTextStyle(frame, "OCRBBU", 12, 1, 0, qm::kAlignLeft), kSuccess);
  const UIDList outlines = qm::HostCreateOutlines(frame);
  ASSERT_EQ(outlines.Length(), 2);
  EXPECT_FALSE(frame.ExistsInDB());
  EXPECT_EQ(pm::DataOf(outlines.GetRef(0))->details->outline_of, "A");
  EXPECT_EQ(pm::DataOf(outlines.GetRef(1))->details->outline_of, "1");
}

TEST_F(HostOpsTest, FontsAreFoundAtSizeTenAndListedFaceByFace) {
  IFontInstancePtr ocr = qm::HostFindFont("OCRBBU");
  ASSERT_TRUE(ocr);
  EXPECT_EQ(ocr->GetSize(), 10);
  EXPECT_FALSE(qm::HostFindFont("NoSuchFont-XYZ"));
  EXPECT_TRUE(qm::HostFindFont(qm::HostDefaultFontName().c_str()));

  const std::vector<qm::HostFontName> names = qm::HostFontNames();
  IFontMgr* manager = GetFontMgr();
  size_t k = 0;
  for (int32_t f = 0; f < manager->GetNumFamilies(); ++f)
    for (int32_t i = 0; i < manager->GetFontFamily(f)->GetNumFaces(); ++i, ++k) {
      ASSERT_LT(k, names.size());
      EXPECT_EQ(names[k].name, manager->GetFontFamily(f)->GetFace(i)->GetFontName());
    }
  // Then the names of other machines' fonts that the host sets in installed faces, so that a
  // font list filled from here holds what settings hold.
  ASSERT_EQ(names.size(), k + 2);
  EXPECT_EQ(names[k].name, "OCRBBU");
  EXPECT_EQ(names[k].family[0], "OCR B");
  EXPECT_EQ(names[k + 1].name, "MS-Gothic");
}

TEST_F(HostOpsTest, ProgressBarCancelsBetweenPositions) {
  pm::SetProgressCancelAfter(3);
  std::unique_ptr<RangeProgressBar> bar = qm::HostOpenProgress(0, 10);
  int positions = 0;
  for (int i = 0; i < 10; ++i) {
    qm::HostSetProgress(bar.get(), i);
    if (qm::HostProgressCancelled(bar.get())) break;
    ++positions;
  }
  pm::SetProgressCancelAfter(-1);
  EXPECT_EQ(positions, 2);
}

}  // namespace
