#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "host/sdk/host.h"

namespace {

struct Doc : ::testing::Test {
  IDocument* doc = pm::NewDocument("test", 200, 100);
  IDataBase* db = doc->GetDataBase();
  UIDRef layer = doc->GetActiveLayer();
  ~Doc() override { pm::CloseAllDocuments(); }

  size_t ItemCount() const { return size_t(pm::AllPageItems(doc).Length()); }
  // A run like the one a plug-in makes: a few painted items grouped, inside one sequence.
  UIDRef PlaceSomething(const char* name) {
    ICommandSequence* seq = CmdUtils::BeginCommandSequence();
    seq->SetName(name);
    UIDList items(db);
    for (int i = 0; i < 3; ++i) {
      const UIDRef r = pm::NewRectangle(layer, PMRect(10 + i * 5, 10, 12 + i * 5, 40));
      pm::ApplyPaint(r, 0, doc->GetNoneSwatch(), doc->GetBlackSwatch());
      items.Append(r);
    }
    const UIDRef frame = pm::NewTextFrame(layer, PMPoint(10, 45), PMPoint(60, 60));
    pm::InsertText(frame, 0, WideString(u"123"));
    items.Append(frame);
    const UIDRef group = pm::Group(items);
    CmdUtils::EndCommandSequence(seq);
    return group;
  }
};

TEST_F(Doc, UndoOfASequenceRemovesEverythingItMadeAndRedoBringsItBack) {
  const UIDRef before = pm::NewRectangle(layer, PMRect(0, 0, 5, 5));
  ASSERT_FALSE(before.IsNull());
  const int steps = db->UndoStepCount();
  const UIDRef group = PlaceSomething("Quillmark");
  ASSERT_FALSE(group.IsNull());
  EXPECT_EQ(db->UndoStepCount(), steps + 1);
  EXPECT_EQ(db->UndoStepName(), "Quillmark");
  EXPECT_EQ(ItemCount(), 1u + 1u + 4u);

  ASSERT_TRUE(db->Undo());
  EXPECT_EQ(ItemCount(), 1u);
  EXPECT_FALSE(group.ExistsInDB());
  EXPECT_TRUE(before.ExistsInDB());
  EXPECT_EQ(pm::ChildrenOf(layer).UIDs(), std::vector<UID>{before.GetUID()});

  ASSERT_TRUE(db->Redo());
  EXPECT_EQ(ItemCount(), 6u);
  EXPECT_EQ(pm::KindOf(group), pm::ItemKind::kGroup);
  EXPECT_EQ(pm::ChildrenOf(group).Length(), 4);
}

TEST_F(Doc, ItemsMadeAndDeletedInOneStepStayGoneThroughUndoAndRedo) {
  const int steps = db->UndoStepCount();
  ICommandSequence* seq = CmdUtils::BeginCommandSequence();
  const UIDRef kept = pm::NewRectangle(layer, PMRect(0, 0, 1, 1));
  const UIDRef gone = pm::NewRectangle(layer, PMRect(2, 0, 3, 1));
  ASSERT_EQ(pm::DeleteItems(UIDList(gone)), kSuccess);
  CmdUtils::EndCommandSequence(seq);
  EXPECT_EQ(db->UndoStepCount(), steps + 1);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(db->Undo());
    EXPECT_FALSE(kept.ExistsInDB());
    EXPECT_FALSE(gone.ExistsInDB());
    EXPECT_EQ(ItemCount(), 0u);
    ASSERT_TRUE(db->Redo());
    EXPECT_EQ(pm::KindOf(kept), pm::ItemKind::kSpline);
    EXPECT_FALSE(gone.ExistsInDB());
    EXPECT_EQ(pm::ChildrenOf(layer).UIDs(), std::vector<UID>{kept.GetUID()});
  }
}

TEST_F(Doc, EmptySequenceChangesNothingAndLeavesNoUndoStep) {
  const int steps = db->UndoStepCount();
  ICommandSequence* seq = CmdUtils::BeginCommandSequence();
  seq->SetName("Moirette-LT");
  // A command that fails inside the sequence changes nothing either.
  EXPECT_EQ(pm::Group(UIDList(db)), UIDRef::gNull);
  EXPECT_EQ(CmdUtils::EndCommandSequence(seq), kSuccess);
  EXPECT_EQ(db->UndoStepCount(), steps);
  EXPECT_EQ(ItemCount(), 0u);
}

TEST_F(Doc, NestedSequencesMakeOneStepAndAbortRevertsTheRun) {
  const int steps = db->UndoStepCount();
  ICommandSequence* outer = CmdUtils::BeginCommandSequence();
  outer->SetName("outer");
  pm::NewRectangle(layer, PMRect(0, 0, 1, 1));
  ICommandSequence* inner = CmdUtils::BeginCommandSequence();
  pm::NewRectangle(layer, PMRect(2, 0, 3, 1));
  CmdUtils::EndCommandSequence(inner);
  CmdUtils::EndCommandSequence(outer);
  EXPECT_EQ(db->UndoStepCount(), steps + 1);
  EXPECT_EQ(ItemCount(), 2u);

  ICommandSequence* aborted = CmdUtils::BeginCommandSequence();
  pm::NewRectangle(layer, PMRect(4, 0, 5, 1));
  CmdUtils::AbortCommandSequence(aborted);
  EXPECT_EQ(ItemCount(), 2u);
  EXPECT_EQ(db->UndoStepCount(), steps + 1);
}

TEST_F(Doc, CommandsOutsideASequenceAreOneStepEach) {
  const int steps = db->UndoStepCount();
  const UIDRef r = pm::NewRectangle(layer, PMRect(0, 0, 10, 10));
  pm::ApplyPaint(r, 0.5, doc->GetBlackSwatch(), doc->GetNoneSwatch());
  EXPECT_EQ(db->UndoStepCount(), steps + 2);
  db->Undo();
  EXPECT_EQ(pm::DataOf(r)->graphic.stroke_weight, 1.0);  // a new spline's own weight
  db->Undo();
  EXPECT_FALSE(r.ExistsInDB());
}

TEST_F(Doc, RectangleIsAClosedFourCornerSplineAndPathsKeepTheirPoints) {
  const UIDRef r = pm::NewRectangle(layer, PMRect(1, 2, 3, 4));
  const pm::ObjectData* d = pm::DataOf(r);
  ASSERT_EQ(d->shape.Contours().size(), 1u);
  EXPECT_TRUE(d->shape.Contours()[0].closed);
  ASSERT_EQ(d->shape.Contours()[0].points.size(), 4u);
  EXPECT_EQ(d->shape.Contours()[0].points[0].anchor, PMPoint(1, 2));
  EXPECT_EQ(d->shape.Contours()[0].points[2].anchor, PMPoint(3, 4));
  EXPECT_EQ(pm::BoundsInParent(r), PMRect(1, 2, 3, 4));

  const PMPathPoint curve(PMPoint(5, 5), PMPoint(5, 5), PMPoint(6, 5));
  const UIDRef p = pm::NewPath(layer, {PMPathPoint(PMPoint(0, 0)), curve}, false);
  EXPECT_FALSE(pm::DataOf(p)->shape.Contours()[0].closed);
  EXPECT_EQ(pm::DataOf(p)->shape.Contours()[0].points[1], curve);
  EXPECT_EQ(pm::NewPath(layer, {}, true), UIDRef::gNull);
  EXPECT_EQ(pm::NewRectangle(UIDRef::gNull, PMRect(0, 0, 1, 1)), UIDRef::gNull);
}


// Whatever form a spline keeps its shape in, it gives back the contours it was made from, point
// for point; only a single closed contour of four corners taken across then down is a rectangle.
TEST_F(Doc, SplinesGiveBackTheirContoursAsMade) {
  const PMPoint a(1, 2), b(9, 2), c(9, 7), d(1, 7);
  const PMPathPoint handle(c, PMPoint(8, 7), c);
  struct Case {
    std::vector<pm::Contour> contours;
    bool rectangle;
  };
  const std::vector<Case> cases = {
      {{{{PMPathPoint(a), PMPathPoint(b), PMPathPoint(c), PMPathPoint(d)}, true}}, true},
      {{{{PMPathPoint(c), PMPathPoint(d), PMPathPoint(a), PMPathPoint(b)}, true}}, true},  // right of left
      {{{}, {{PMPathPoint(a), PMPathPoint(b), PMPathPoint(c), PMPathPoint(d)}, true}, {}}, true},
      {{{{PMPathPoint(a), PMPathPoint(d), PMPathPoint(c), PMPathPoint(b)}, true}}, false},  // down first
      {{{{PMPathPoint(a), PMPathPoint(b), handle, PMPathPoint(d)}, true}}, false},
      {{{{PMPathPoint(a), PMPathPoint(b), PMPathPoint(c), PMPathPoint(d)}, false}}, false},
      {{{{PMPathPoint(a), PMPathPoint(b), PMPathPoint(c)}, true}}, false},
      {{{{PMPathPoint(a), PMPathPoint(b), PMPathPoint(c), PMPathPoint(PMPoint(2, 7))}, true}}, false},
      {{{{PMPathPoint(a), PMPathPoint(b), PMPathPoint(c), PMPathPoint(d)}, true},
        {{PMPathPoint(a), PMPathPoint(b), PMPathPoint(c), PMPathPoint(d)}, true}},
       false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const UIDRef item = pm::NewSpline(layer, cases[i].contours);
    ASSERT_FALSE(item.IsNull());
    std::vector<pm::Contour> kept;
    for (const pm::Contour& k : cases[i].contours)
      if (!k.points.empty()) kept.push_back(k);
    EXPECT_EQ(pm::DataOf(item)->shape.Contours(), kept);
    EXPECT_EQ(pm::DataOf(item)->shape.IsRectangle(nullptr), cases[i].rectangle);
    EXPECT_EQ(pm::InnerBounds(item), PMRect(a, c));
  }
}
TEST_F(Doc, GroupTakesTheFrontMemberPlaceAndScaleMapsAboutThePoint) {
  const UIDRef a = pm::NewRectangle(layer, PMRect(0, 0, 10, 10));
  const UIDRef b = pm::NewRectangle(layer, PMRect(20, 0, 30, 10));
  const UIDRef c = pm::NewRectangle(layer, PMRect(40, 0, 50, 10));
  const UIDRef g = pm::Group([&] { UIDList l(db); l.Append(c); l.Append(a); return l; }());
  ASSERT_FALSE(g.IsNull());
  EXPECT_EQ(pm::ChildrenOf(layer).UIDs(), (std::vector<UID>{b.GetUID(), g.GetUID()}));
  EXPECT_EQ(pm::ChildrenOf(g).UIDs(), (std::vector<UID>{a.GetUID(), c.GetUID()}));  // stacking order kept
  EXPECT_EQ(pm::BoundsInParent(g), PMRect(0, 0, 50, 10));

  ASSERT_EQ(pm::Scale(g, PMPoint(25, 5), 2, 0.5), kSuccess);
  EXPECT_EQ(pm::BoundsInParent(g), PMRect(-25, 2.5, 75, 7.5));
  EXPECT_EQ(InnerToParentMatrix(g), PMMatrix(2, 0, 0, 0.5, -25, 2.5));
  PMPoint p(10, 10);
  TransformParentPointToPasteboard(g, &p);
  EXPECT_EQ(p, PMPoint(-5, 7.5));
  // Members of different parents do not group.
  EXPECT_EQ(pm::Group([&] { UIDList l(db); l.Append(a); l.Append(b); return l; }()), UIDRef::gNull);
}

TEST_F(Doc, OutlinesTakeTheFramePlaceInTheStackingOrder) {
  const UIDRef a = pm::NewRectangle(layer, PMRect(0, 0, 10, 10));
  const UIDRef frame = pm::NewTextFrame(layer, PMPoint(10, 20), PMPoint(110, 40));
  ASSERT_EQ(pm::InsertText(frame, 0, WideString(u"A1")), kSuccess);
  const UIDRef b = pm::NewRectangle(layer, PMRect(20, 0, 30, 10));
  const UIDList outlines = pm::CreateOutlines(frame);
  ASSERT_EQ(outlines.Length(), 2);
  EXPECT_EQ(pm::ChildrenOf(layer).UIDs(), (std::vector<UID>{a.GetUID(), outlines[0], outlines[1], b.GetUID()}));
  EXPECT_FALSE(frame.ExistsInDB());
}

TEST_F(Doc, TextFrameHoldsTheStoryWithItsAttributes) {
  const UIDRef frame = pm::NewTextFrame(layer, PMPoint(10, 20), PMPoint(110, 40));
  ASSERT_FALSE(frame.IsNull());
  EXPECT_EQ(pm::InnerBounds(frame), PMRect(10, 20, 110, 40));
  ASSERT_EQ(pm::InsertText(frame, 0, WideString::FromUTF8("ab\xF0\x9F\x98\x80")), kSuccess);
  EXPECT_EQ(pm::InsertText(frame, 99, WideString(u"x")), kFailure);
  auto attrs = boost::make_shared<AttributeBossList>();
  attrs->ApplyText(kTextAttrFontFamilyBoss, "OCR B");
  attrs->ApplyText(kTextAttrFontStyleBoss, "Regular");
  attrs->ApplyReal(kTextAttrPointSizeBoss, 8);
  attrs->ApplyReal(kTextAttrXGlyphScaleBoss, 0.9);
  attrs->ApplyReal(kTextAttrTrackKernBoss, 50);
  attrs->ApplyInteger(kTextAttrAlignmentBoss, 1);
  attrs->ApplyReal(kTextAttrParagraphSettingBoss, 8209);
  ASSERT_EQ(pm::ApplyTextAttributes(frame, attrs), kSuccess);
  const pm::Story& s = pm::DataOf(frame)->details->story;
  EXPECT_EQ(s.text.Length(), 4);  // the emoji is a surrogate pair
  EXPECT_EQ(s.text.ToUTF8(), "ab\xF0\x9F\x98\x80");
  ASSERT_EQ(s.attributes.size(), 4u);
  EXPECT_EQ(s.attributes[3].font_family, "OCR B");
  EXPECT_EQ(s.attributes[0].point_size, 8);
  EXPECT_EQ(s.attributes[0].x_scale, 0.9);
  EXPECT_EQ(s.attributes[0].tracking, 50);
  EXPECT_EQ(s.alignment, pm::ParagraphAlignment::kCenter);
  EXPECT_EQ(s.paragraph_settings.at(kTextAttrParagraphSettingBoss), 8209);

  auto bad = boost::make_shared<AttributeBossList>();
  bad->ApplyInteger(kTextAttrAlignmentBoss, 3);
  EXPECT_EQ(pm::ApplyTextAttributes(frame, bad), kFailure);
}

// Units of one story set differently keep their own attributes, through inserts, a second style
// over the whole story and undo.
TEST_F(Doc, TextAttributesOfARangeStayWithTheirUnits) {
  const UIDRef frame = pm::NewTextFrame(layer, PMPoint(0, 0), PMPoint(50, 20));
  ASSERT_EQ(pm::InsertText(frame, 0, WideString(u"abcd")), kSuccess);
  const auto size_of = [](PMReal points) {
    auto attrs = boost::make_shared<AttributeBossList>();
    attrs->ApplyReal(kTextAttrPointSizeBoss, points);
    return attrs;
  };
  ICommandPtr range = CmdUtils::CreateCommand(kApplyTextAttributesCmdBoss);
  range->SetItemList(UIDList(frame));
  range->SetAttributes(size_of(20));
  range->SetTextRange(1, 3);
  ASSERT_EQ(CmdUtils::ProcessCommand(range), kSuccess);
  ASSERT_EQ(pm::InsertText(frame, 2, WideString(u"X")), kSuccess);  // takes the size of "b"
  ASSERT_EQ(pm::InsertText(frame, 5, WideString(u"Y")), kSuccess);  // takes the size of "d"
  const auto sizes = [&frame] {
    std::vector<PMReal> out;
    for (const pm::CharAttributes& a : pm::DataOf(frame)->details->story.attributes) out.push_back(a.point_size);
    return out;
  };
  EXPECT_EQ(pm::DataOf(frame)->details->story.text, WideString(u"abXcdY"));
  EXPECT_EQ(sizes(), (std::vector<PMReal>{12, 20, 20, 20, 12, 12}));

  ASSERT_EQ(pm::ApplyTextAttributes(frame, size_of(9)), kSuccess);
  EXPECT_EQ(sizes(), (std::vector<PMReal>(6, 9)));
  ASSERT_TRUE(db->Undo());
  EXPECT_EQ(sizes(), (std::vector<PMReal>{12, 20, 20, 20, 12, 12}));
}

TEST_F(Doc, PlacementAreaIsTheFirstSelectedItemElseTheCurrentPage) {
  ILayoutControlData* view = GetExecutionContextSession()->GetActiveContext()->GetContextView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(GetExecutionContextSession()->GetActiveContext()->GetContextDocument(), doc);
  EXPECT_EQ(view->GetActiveLayerRef(), layer);
  UIDList area;
  view->FillPlacementArea(&area, true, false, true);
  ASSERT_EQ(area.Length(), 1);
  EXPECT_EQ(pm::KindOf(area.GetRef(0)), pm::ItemKind::kPage);
  EXPECT_EQ(InnerToParentMatrix(area.GetRef(0)).Transform(pm::InnerBounds(area.GetRef(0))), PMRect(0, 0, 200, 100));

  const UIDRef a = pm::NewRectangle(layer, PMRect(5, 5, 15, 25));
  const UIDRef b = pm::NewRectangle(layer, PMRect(50, 5, 60, 25));
  doc->SetSelection([&] { UIDList l(db); l.Append(b); l.Append(a); return l; }());
  view->FillPlacementArea(&area, true, false, true);
  ASSERT_EQ(area.Length(), 2);
  EXPECT_EQ(area.GetRef(0), b);
  EXPECT_EQ(InnerToParentMatrix(b).Transform(pm::InnerBounds(b)), PMRect(50, 5, 60, 25));
  // A selected item that was undone away drops out.
  db->Undo();
  view->FillPlacementArea(&area, true, false, true);
  ASSERT_EQ(area.Length(), 1);
  EXPECT_EQ(area.GetRef(0), a);
}

TEST(Session, NoDocumentMeansNoContextDocumentViewOrLayer) {
  pm::CloseAllDocuments();
  IActiveContext* ctx = GetExecutionContextSession()->GetActiveContext();
  EXPECT_EQ(ctx->GetContextDocument(), nullptr);
  EXPECT_EQ(ctx->GetContextView(), nullptr);
}

TEST(Progress, ReportsACancelAfterTheSetNumberOfPositions) {
  pm::SetProgressCancelAfter(3);
  {
    RangeProgressBar bar("", 0, 10);
    bar.SetPosition(1);
    bar.SetPosition(2);
    EXPECT_FALSE(bar.WasCancelled());
    bar.SetPosition(3);
    EXPECT_TRUE(bar.WasCancelled());
  }
  {
    RangeProgressBar no_cancel("", 0, 10, false);
    for (int i = 0; i < 5; ++i) no_cancel.SetPosition(i);
    EXPECT_FALSE(no_cancel.WasCancelled());
  }
  pm::SetProgressCancelAfter(-1);
  RangeProgressBar bar("", 0, 100);
  for (int i = 0; i < 100; ++i) bar.SetPosition(i);
  EXPECT_FALSE(bar.WasCancelled());
}

TEST(Strings, Utf8AndUtf16RoundTripAndInvalidInputBecomesReplacementCharacters) {
  const std::string text = "A\xC2\xA5\xE3\x81\x82\xF0\x9F\x98\x80";  // A ¥ あ 😀
  const WideString w = WideString::FromUTF8(text);
  EXPECT_EQ(w.Units(), std::u16string(u"A\u00A5\u3042\U0001F600"));
  EXPECT_EQ(w.ToUTF8(), text);
  EXPECT_EQ(WideString::FromUTF8("\xC0\xAF" "a\xED\xA0\x80").Units(), std::u16string(u"\uFFFDa\uFFFD"));
  EXPECT_EQ(WideString(std::u16string(1, char16_t(0xD800))).ToUTF8(), "\xEF\xBF\xBD");
}

}  // namespace
