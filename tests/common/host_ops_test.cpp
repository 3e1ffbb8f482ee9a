// The host operations against the stand-in host's page model.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>
#include <utility>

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

// The one-command forms make what the step-by-step forms make, or nothing at all.
TEST_F(HostOpsTest, ItemsMadeWithTheirPaintOrStyleEqualThoseMadeStepByStep) {
  const UIDRef layer = qm::HostActiveParent();
  const qm::HostSwatchPair swatches = qm::HostSwatches(doc_->GetDataBase());
  const PMPathPointList points = {PMPathPoint(PMPoint(0, 0)), PMPathPoint(PMPoint(5, 9))};
  const UIDRef rect_steps = qm::HostNewRectangle(layer, PMRect(10, 20, 30, 60));
  ASSERT_EQ(qm::HostApplyPaint(rect_steps, 0.25, swatches.none, swatches.black), kSuccess);
  const UIDRef path_steps = qm::HostNewPath(layer, points, false);
  ASSERT_EQ(qm::HostApplyPaint(path_steps, 2, swatches.black, swatches.none), kSuccess);
  const UIDRef rect_one = qm::HostNewRectangle(layer, PMRect(10, 20, 30, 60), {0.25, swatches.none, swatches.black});
  const UIDRef path_one = qm::HostNewPath(layer, points, false, {2, swatches.black, swatches.none});
  ASSERT_FALSE(rect_one.IsNull());
  ASSERT_FALSE(path_one.IsNull());
  for (const auto& [steps, one] : {std::pair(rect_steps, rect_one), std::pair(path_steps, path_one)}) {
    const pm::ObjectData* a = pm::DataOf(steps);
    const pm::ObjectData* b = pm::DataOf(one);
    EXPECT_EQ(a->shape, b->shape);
    EXPECT_EQ(a->graphic.stroke_weight, b->graphic.stroke_weight);
    EXPECT_EQ(a->graphic.stroke_swatch, b->graphic.stroke_swatch);
    EXPECT_EQ(a->graphic.fill_swatch, b->graphic.fill_swatch);
  }

  struct Style {
    const char* font;
    int alignment;
  };
  for (const Style style : {Style{"OCRBBU", qm::kAlignRight}, Style{"NoSuchFont-XYZ", qm::kAlignCenter},
                            Style{nullptr, qm::kAlignLeft}}) {
    UIDRef steps, one;
    ASSERT_EQ(qm::HostNewTextFrame(layer, PMPoint(1, 2), PMPoint(50, 20), &steps), kSuccess);
    ASSERT_EQ(qm::HostInsertText(steps, WideString(u"AB")), kSuccess);
    ASSERT_EQ(qm::HostApplyTextStyle(steps, style.font, 12, 0.8, 25, style.alignment), kSuccess);
    ASSERT_EQ(qm::HostNewTextFrame(layer, PMPoint(1, 2), PMPoint(50, 20), WideString(u"AB"),
                                   {style.font, 12, 0.8, 25, style.alignment}, &one),
              kSuccess);
    const pm::ObjectData* a = pm::DataOf(steps);
    const pm::ObjectData* b = pm::DataOf(one);
    EXPECT_EQ(a->details->bounds, b->details->bounds);
    EXPECT_EQ(a->details->story.text, b->details->story.text);
    ASSERT_EQ(b->details->story.attributes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(a->details->story.attributes[i], b->details->story.attributes[i]);
    EXPECT_EQ(a->details->story.alignment, b->details->story.alignment);
    EXPECT_EQ(a->details->story.paragraph_settings.at(kTextAttrParagraphSettingBoss),
              b->details->story.paragraph_settings.at(kTextAttrParagraphSettingBoss));
  }

  // Several rectangles in one command: the same items, in order, after what the list held.
  const PMRect rects[] = {PMRect(10, 20, 30, 60), PMRect(40, 20, 41.5, 60), PMRect(50, 5, 52, 9)};
  UIDList made(rect_one);
  ASSERT_EQ(qm::HostNewRectangles(layer, rects, 3, {0.25, swatches.none, swatches.black}, &made), kSuccess);
  ASSERT_EQ(made.Length(), 4);
  EXPECT_EQ(made.GetRef(0), rect_one);
  for (int i = 1; i < 4; ++i) {
    const pm::ObjectData* d = pm::DataOf(made.GetRef(i));
    EXPECT_EQ(pm::ParentOf(made.GetRef(i)), layer);
    EXPECT_EQ(d->shape, pm::SplineShape({pm::Contour{{PMPathPoint(PMPoint(rects[i - 1].left, rects[i - 1].top)),
                                                      PMPathPoint(PMPoint(rects[i - 1].right, rects[i - 1].top)),
                                                      PMPathPoint(PMPoint(rects[i - 1].right, rects[i - 1].bottom)),
                                                      PMPathPoint(PMPoint(rects[i - 1].left, rects[i - 1].bottom))},
                                                     true}}));
    EXPECT_EQ(d->graphic.stroke_weight, 0.25);
    EXPECT_EQ(d->graphic.fill_swatch, swatches.black.GetUID());
  }
  EXPECT_EQ(pm::DataOf(made.GetRef(1))->shape, pm::DataOf(rect_one)->shape);

  // A paint or a style the host refuses makes no item.
  const int items = pm::AllPageItems(doc_).Length();
  EXPECT_TRUE(qm::HostNewRectangle(layer, PMRect(0, 0, 1, 1), {-1, swatches.black, swatches.none}).IsNull());
  const PMRect bad[] = {PMRect(0, 0, 1, 1), PMRect(0, 0, NAN, 1)};
  EXPECT_NE(qm::HostNewRectangles(layer, bad, 2, {0, swatches.none, swatches.black}, nullptr), kSuccess);
  UIDRef refused;
  EXPECT_NE(qm::HostNewTextFrame(layer, PMPoint(0, 0), PMPoint(9, 9), WideString(u"A"), {"OCRBBU", -3, 1, 0},
                                 &refused),
            kSuccess);
  EXPECT_TRUE(refused.IsNull());
  EXPECT_EQ(pm::AllPageItems(doc_).Length(), items);
}

TEST_F(HostOpsTest, StyledFramesOfASequenceUndoAndRedoAsOneStep) {
  IDataBase* db = doc_->GetDataBase();
  ICommandSequence* sequence = qm::HostBeginCommandSequence("Quillmark");
  UIDRef frame;
  ASSERT_EQ(qm::HostNewTextFrame(qm::HostActiveParent(), PMPoint(0, 0), PMPoint(50, 20), WideString(u"12"),
                                 {"OCRBBU", 9, 1, 0, qm::kAlignCenter}, &frame),
            kSuccess);
  qm::HostNewRectangle(qm::HostActiveParent(), PMRect(0, 0, 5, 5), {0, qm::HostSwatches(db).none, doc_->GetBlackSwatch()});
  qm::HostEndCommandSequence(sequence);
  EXPECT_EQ(pm::AllPageItems(doc_).Length(), 2);
  ASSERT_TRUE(db->Undo());
  EXPECT_EQ(pm::AllPageItems(doc_).Length(), 0);
  ASSERT_TRUE(db->Redo());
  ASSERT_EQ(pm::AllPageItems(doc_).Length(), 2);
  EXPECT_EQ(pm::DataOf(frame)->details->story.text, WideString(u"12"));
  EXPECT_EQ(pm::DataOf(frame)->details->story.attributes[1].point_size, 9);
}

TEST_F(HostOpsTest, OutlinesReplaceTheFrame) {
  UIDRef frame;
  ASSERT_EQ(qm::HostNewTextFrame(qm::HostActiveParent(), PMPoint(0, 0), PMPoint(50, 20), &frame), kSuccess);
  ASSERT_EQ(qm::HostInsertText(frame, WideString(u"A1")), kSuccess);
  ASSERT_EQ(qm::HostApplyTextStyle(frame, "OCRBBU", 12, 1, 0, qm::kAlignLeft), kSuccess);
  const UIDList outlines = qm::HostCreateOutlines(frame);
  ASSERT_EQ(outlines.Length(), 2);
  EXPECT_FALSE(frame.ExistsInDB());
  EXPECT_EQ(pm::DataOf(outlines.GetRef(0))->details->names->outline_of, "A");
  EXPECT_EQ(pm::DataOf(outlines.GetRef(1))->details->names->outline_of, "1");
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
