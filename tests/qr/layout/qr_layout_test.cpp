// QR sets placed as page items: geometry of the symbol row, module rectangles and their
// correction, text lines above and below, grouping, progress; read back by zxing-cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/text_items.h"
#include "qr/encode/qr_matrix.h"
#include "qr/layout/qr_layout.h"
#include "tests/qr/layout/qr_layout_support.h"

namespace {

using qmtest::kPt;

constexpr double kCell = 0.5 * kPt;  // 0.5 mm
constexpr double kCx = 300, kCy = 400;
// Module corners pass through single precision.
constexpr double kTolerance = 1e-4;

class QrLayoutTest : public qmtest::QrDocumentTest {
 protected:
  UIDRef Place(const char* data, const char* option, bool show, double inset = 0, int version = 0, int count = 0,
               char mode = '*') {
    return qm::PlaceQrSymbol(UIDRef::gNull, kCx, kCy, kCell, inset, show, data, option, 'M', mode, version, count);
  }
};

struct SetOwner {
  qm::QrMatrix* set = nullptr;
  int count = 0;
  SetOwner(const char* text, int version, int division) {
    set = qm::EncodeQrSet(text, 'M', '*', version, division, 0, &count);
  }
  ~SetOwner() { qm::FreeQrSet(set); }
  int Dark(int i) const {
    int n = 0;
    for (int x = 0; x < set[i].size; ++x)
      for (int y = 0; y < set[i].size; ++y) n += set[i].cells[x][y];
    return n;
  }
};

bool Unpainted(const UIDRef& spline) {
  const pm::ObjectData* d = pm::DataOf(spline);
  return d->graphic.fill_swatch == spline.GetDataBase()->GetDocument()->GetNoneSwatch().GetUID();
}

std::vector<UIDRef> Modules(const UIDRef& group) {
  std::vector<UIDRef> out;
  for (const UIDRef& s : qmtest::ItemsOfKind(group, pm::ItemKind::kSpline))
    if (!Unpainted(s)) out.push_back(s);
  return out;
}

TEST_F(QrLayoutTest, Version1AtHalfMillimetreIs29CellsWithModulesOfOneCellAndReadsBack) {
  const char* data = "0123456789";
  SetOwner encoded(data, 0, 0);
  ASSERT_EQ(encoded.set[0].size, 21);
  const UIDRef group = Place(data, "", false);
  ASSERT_FALSE(group.IsNull());

  const PMRect bounds = pm::BoundsInParent(group);
  EXPECT_NEAR(bounds.right - bounds.left, 29 * kCell, kTolerance);
  EXPECT_NEAR(bounds.bottom - bounds.top, 29 * kCell, kTolerance);
  EXPECT_NEAR(bounds.GetCenter().x, kCx, kTolerance);
  EXPECT_NEAR(bounds.GetCenter().y, kCy, kTolerance);

  const std::vector<UIDRef> modules = Modules(group);
  EXPECT_EQ(int(modules.size()), encoded.Dark(0));
  for (const UIDRef& m : modules) {
    const PMRect r = pm::BoundsInParent(m);
    EXPECT_NEAR(r.right - r.left, kCell, kTolerance);
    EXPECT_NEAR(r.bottom - r.top, kCell, kTolerance);
  }
  const qmtest::Decoded d = qmtest::DecodeZxing(qmtest::RenderItem(doc_, group, 4, 0), "QRCode");
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.bytes, data);
}

TEST_F(QrLayoutTest, PositiveCorrectionGrowsEveryModuleOnEachSide) {
  const UIDRef group = Place("MOIRETTE", "", false, -0.05 * kPt);
  ASSERT_FALSE(group.IsNull());
  for (const UIDRef& m : Modules(group)) {
    const PMRect r = pm::BoundsInParent(m);
    ASSERT_NEAR(r.right - r.left, 0.6 * kPt, kTolerance);
    ASSERT_NEAR(r.bottom - r.top, 0.6 * kPt, kTolerance);
  }
  const qmtest::Decoded d = qmtest::DecodeZxing(qmtest::RenderItem(doc_, group, 4, 0), "QRCode");
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.bytes, "MOIRETTE");
}

// A negative correction narrows the dark areas at their outer edges only: each module keeps the
// full cell towards a dark neighbour and gives up the correction towards a light one or the
// quiet zone, so touching modules stay one dark area.
TEST_F(QrLayoutTest, NegativeCorrectionShrinksOnlyTheSidesFacingLight) {
  const double shrink = 0.05 * kPt;
  const UIDRef group = Place("MOIRETTE", "", false, shrink);
  ASSERT_FALSE(group.IsNull());
  const SetOwner set("MOIRETTE", 0, 0);
  const qm::QrMatrix& m = set.set[0];
  const std::vector<UIDRef> modules = Modules(group);
  ASSERT_EQ(int(modules.size()), set.Dark(0));
  const auto dark = [&](int x, int y) { return x >= 0 && y >= 0 && x < m.size && y < m.size && m.cells[x][y] != 0; };
  // The modules come column by column, each from the top; the symbol's top left is 4 cells in.
  const PMRect whole = pm::BoundsInParent(group);
  const double x0 = whole.left + 4 * kCell, y0 = whole.top + 4 * kCell;
  size_t i = 0;
  for (int x = 0; x < m.size; ++x) {
    for (int y = 0; y < m.size; ++y) {
      if (!dark(x, y)) continue;
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const PMRect r = pm::BoundsInParent(modules[i++]);
      EXPECT_NEAR(r.left, x0 + x * kCell + (dark(x - 1, y) ? 0 : shrink), kTolerance);
      EXPECT_NEAR(r.right, x0 + (x + 1) * kCell - (dark(x + 1, y) ? 0 : shrink), kTolerance);
      EXPECT_NEAR(r.top, y0 + y * kCell + (dark(x, y - 1) ? 0 : shrink), kTolerance);
      EXPECT_NEAR(r.bottom, y0 + (y + 1) * kCell - (dark(x, y + 1) ? 0 : shrink), kTolerance);
    }
  }
}

TEST_F(QrLayoutTest, NegativeCorrectionsReadBackAt600Dpi) {
  const char* data = "https://example.com/qm?id=20270105";
  for (double cell_mm : {0.33, 0.5, 0.75, 1.0}) {
    for (double correction_mm : {-0.01, -0.02, -0.05}) {
      SCOPED_TRACE(std::to_string(cell_mm) + " mm cells, " + std::to_string(correction_mm) + " mm");
      const UIDRef group = qm::PlaceQrSymbol(UIDRef::gNull, kCx, kCy, cell_mm * kPt, -correction_mm * kPt, false,
                                             data, "", 'M', '*', 0, 0);
      ASSERT_FALSE(group.IsNull());
      const qmtest::GreyImage image = qmtest::RenderItem(doc_, group, 600.0 / 72, 0);
      const qmtest::Decoded zxing = qmtest::DecodeZxing(image, "QRCode");
      EXPECT_TRUE(zxing.ok);
      EXPECT_EQ(zxing.bytes, data);
      const qmtest::Decoded zbar = qmtest::DecodeZbar(image);
      EXPECT_TRUE(zbar.ok);
      EXPECT_EQ(zbar.bytes, data);
      pm::DeleteItems(UIDList(group));
    }
  }
}

TEST_F(QrLayoutTest, GroupOfShapesAloneOrOfShapesThenTexts) {
  struct Case {
    const char* option;
    bool show;
    bool nested;
  } cases[] = {{"", false, false}, {"OPTION", false, true}, {"", true, true}, {"OPTION", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + (c.show ? " shown" : ""));
    const UIDRef group = Place("HELLO", c.option, c.show);
    ASSERT_EQ(pm::KindOf(group), pm::ItemKind::kGroup);
    const UIDList children = pm::ChildrenOf(group);
    if (!c.nested) {
      for (int32_t i = 0; i < children.Length(); ++i) EXPECT_EQ(pm::KindOf(children.GetRef(i)), pm::ItemKind::kSpline);
    } else {
      ASSERT_EQ(children.Length(), 2);
      const UIDList shapes = pm::ChildrenOf(children.GetRef(0));
      const UIDList texts = pm::ChildrenOf(children.GetRef(1));
      EXPECT_EQ(pm::KindOf(shapes.GetRef(0)), pm::ItemKind::kSpline);
      const int expected_texts = (c.option[0] != 0 ? 1 : 0) + (c.show ? 1 : 0);
      ASSERT_EQ(texts.Length(), expected_texts);
      for (int32_t i = 0; i < texts.Length(); ++i) EXPECT_EQ(pm::KindOf(texts.GetRef(i)), pm::ItemKind::kTextFrame);
    }
    pm::DeleteItems(UIDList(group));
  }
}

TEST_F(QrLayoutTest, TwoOptionLinesAboveTheSymbolFourCellsApartAndCentred) {
  const double ascent = qm::FontHeightMetrics("MS-Gothic").ascent * 4 * kCell;
  for (const char* option : {"TOP\\nBOTTOM", "TOP\nBOTTOM", "TOP\r\nBOTTOM", "TOP\\r\\nBOTTOM", "TOP\n\rBOTTOM"}) {
    SCOPED_TRACE(option);
    const UIDRef group = Place("HELLO", option, false);
    const std::vector<UIDRef> frames = qmtest::ItemsOfKind(group, pm::ItemKind::kTextFrame);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(qmtest::FrameText(frames[0]), "TOP");
    EXPECT_EQ(qmtest::FrameText(frames[1]), "BOTTOM");
    const PMRect a = pm::BoundsInParent(frames[0]), b = pm::BoundsInParent(frames[1]);
    EXPECT_NEAR(b.top - a.top, 4 * kCell, kTolerance);
    EXPECT_NEAR(a.GetCenter().x, kCx, kTolerance);
    EXPECT_NEAR(b.GetCenter().x, kCx, kTolerance);
    // Total height: the symbol with its quiet zone and an option block of 2 + 4 x 2 cells; the
    // first baseline lies 4 cells below the top.
    const double total = (29 + 10) * kCell;
    EXPECT_NEAR(a.top + ascent, kCy - total / 2 + 4 * kCell, kTolerance);
    // The symbol square starts below the option block.
    for (const UIDRef& s : qmtest::ItemsOfKind(group, pm::ItemKind::kSpline)) {
      if (Unpainted(s)) {
        EXPECT_NEAR(pm::BoundsInParent(s).top, kCy - total / 2 + 10 * kCell, kTolerance);
      }
    }
    pm::DeleteItems(UIDList(group));
  }
}

TEST_F(QrLayoutTest, DataLinesBelowTheSymbolTheLastOnTheBottom) {
  const double ascent = qm::FontHeightMetrics("MS-Gothic").ascent * 4 * kCell;
  const UIDRef group = Place("LINE ONE\\nLINE TWO", "", true);
  const std::vector<UIDRef> frames = qmtest::ItemsOfKind(group, pm::ItemKind::kTextFrame);
  ASSERT_EQ(frames.size(), 2u);
  const double total = (25 + 8 + 10) * kCell;  // version 2: 25 modules
  EXPECT_NEAR(pm::BoundsInParent(frames[1]).top + ascent, kCy + total / 2, kTolerance);
  EXPECT_NEAR(pm::BoundsInParent(frames[0]).top + ascent, kCy + total / 2 - 4 * kCell, kTolerance);
}

// A stored backslash-backslash is one backslash, in the symbol and in its printed line: the n
// after it starts no line.
TEST_F(QrLayoutTest, AnEscapedBackslashPrintsOnceAndStartsNoLine) {
  const UIDRef group = Place("C:\\\\new\\\\\\nX", "", true);  // stored C:\\new\\\nX
  const std::vector<UIDRef> frames = qmtest::ItemsOfKind(group, pm::ItemKind::kTextFrame);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(qmtest::FrameText(frames[0]), "C:\\new\\");
  EXPECT_EQ(qmtest::FrameText(frames[1]), "X");
}

TEST_F(QrLayoutTest, SetOfThreeSideBySideCentredAsOneRowOnlyTheFirstWithItsQuietZoneRectangle) {
  const char* text = "moirette-lt: a set of three!";
  SetOwner encoded(text, 1, 3);
  ASSERT_EQ(encoded.count, 3);
  const UIDRef group = Place(text, "", false, 0, 1, 3);
  ASSERT_FALSE(group.IsNull());
  const double w = 29 * kCell;

  int unpainted = 0;
  for (const UIDRef& s : qmtest::ItemsOfKind(group, pm::ItemKind::kSpline)) {
    if (!Unpainted(s)) continue;
    ++unpainted;
    const PMRect r = pm::BoundsInParent(s);
    EXPECT_NEAR(r.left, kCx - 1.5 * w, kTolerance);
    EXPECT_NEAR(r.right, kCx - 0.5 * w, kTolerance);
  }
  EXPECT_EQ(unpainted, 1);
  // Every module lies inside its own symbol's square, without the quiet zone.
  int per_symbol[3] = {0, 0, 0};
  for (const UIDRef& m : Modules(group)) {
    const PMRect r = pm::BoundsInParent(m);
    const int slot = int(std::floor((r.left - (kCx - 1.5 * w)) / w + 1e-6));
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, 3);
    const double square_left = kCx - 1.5 * w + slot * w;
    EXPECT_GE(r.left, square_left + 4 * kCell - kTolerance);
    EXPECT_LE(r.right, square_left + w - 4 * kCell + kTolerance);
    ++per_symbol[slot];
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(per_symbol[i], encoded.Dark(i)) << i;

  std::vector<qmtest::Decoded> read = qmtest::DecodeZxingAll(qmtest::RenderItem(doc_, group, 4, 4 * kCell), "QRCode");
  ASSERT_EQ(read.size(), 3u);
  std::string joined[3];
  for (const qmtest::Decoded& d : read) {
    ASSERT_GE(d.sequence_index, 0);
    ASSERT_LT(d.sequence_index, 3);
    EXPECT_EQ(d.sequence_size, 3);
    joined[d.sequence_index] = d.bytes;
  }
  EXPECT_EQ(joined[0] + joined[1] + joined[2], text);
}

TEST_F(QrLayoutTest, LinesAfterTheSixtyFourthAreNotShown) {
  std::string option;
  for (int i = 0; i < 70; ++i) option += "L" + std::to_string(i) + "\\n";
  qm::QrMatrix* record = new qm::QrMatrix();
  EXPECT_EQ(qm::SplitQrTextLines(*record, "X", option.c_str(), false), 64);
  delete record;
  const UIDRef group = Place("X", option.c_str(), false);
  const std::vector<UIDRef> frames = qmtest::ItemsOfKind(group, pm::ItemKind::kTextFrame);
  ASSERT_EQ(frames.size(), 64u);
  EXPECT_EQ(qmtest::FrameText(frames.back()), "L63");
}

TEST_F(QrLayoutTest, LineTablesKeepDoubleByteCharactersWholeAndMeasureTheWidestLine) {
  auto record = std::make_unique<qm::QrMatrix>();
  // 0x95 0x5C is one Kanji whose trail byte is a backslash: "\x95\x5Cn" is one line.
  const char* data = "\x95\x5Cn\\nAB\\n\\nWIDEST LINE";
  EXPECT_EQ(qm::SplitQrTextLines(*record, data, "", true), 0);
  EXPECT_EQ(record->option_line_count, 0);
  ASSERT_EQ(record->text_line_count, 4);
  EXPECT_EQ(record->text_line_starts[0], 0);
  EXPECT_EQ(record->text_line_lengths[0], 3);
  EXPECT_EQ(record->text_line_starts[1], 5);
  EXPECT_EQ(record->text_line_lengths[1], 2);
  EXPECT_EQ(record->text_line_starts[2], -1);  // a blank line keeps its place
  EXPECT_EQ(record->text_line_lengths[3], 11);
  EXPECT_DOUBLE_EQ(record->text_width, qm::MeasureText("MS-Gothic", "WIDEST LINE"));
  EXPECT_GT(record->text_width, 0);
  // Without the show-text flag the data text has no lines.
  qm::SplitQrTextLines(*record, data, "", false);
  EXPECT_EQ(record->text_line_count, 0);
  EXPECT_EQ(record->text_width, 0);
}

class ProgressLog : public pm::ProgressObserver {
 public:
  void Begin(const PMString&, int32_t min, int32_t max, bool cancellable) override {
    ++bars;
    this->min = min;
    this->max = max;
    this->cancellable = cancellable;
  }
  void Position(int32_t p) override { positions.push_back(p); }
  void End() override {}
  int bars = 0;
  int32_t min = -1, max = -1;
  bool cancellable = true;
  std::vector<int32_t> positions;
};

TEST_F(QrLayoutTest, SinglePlacementCountsModuleColumnsOnAProgressBarWithoutCancel) {
  ProgressLog log;
  pm::SetProgressObserver(&log);
  const char* text = "moirette-lt: a set of three!";
  Place(text, "", false, 0, 1, 3);
  EXPECT_EQ(log.bars, 0);  // only while place_progress is 1
  qm::gMoiretteSettings->place_progress = 1;
  Place(text, "", false, 0, 1, 3);
  pm::SetProgressObserver(nullptr);
  EXPECT_EQ(log.bars, 1);
  EXPECT_EQ(log.min, 0);
  EXPECT_EQ(log.max, 3 * 21);
  EXPECT_FALSE(log.cancellable);
  ASSERT_EQ(log.positions.size(), 63u);
  EXPECT_EQ(log.positions.front(), 1);
  EXPECT_EQ(log.positions.back(), 63);
}

TEST_F(QrLayoutTest, ShrinkJustBelowHalfACellStillDrawsEveryModule) {
  const UIDRef group = Place("MOIRETTE", "", false, 0.49 * kCell);
  ASSERT_FALSE(group.IsNull());
  const SetOwner set("MOIRETTE", 0, 0);
  EXPECT_EQ(int(Modules(group).size()), set.Dark(0));
}

TEST_F(QrLayoutTest, NothingDrawnWithoutASymbol) {
  const int before = int(pm::AllPageItems(doc_).Length());
  EXPECT_TRUE(Place("", "OPTION", true).IsNull());
  EXPECT_TRUE(Place("letters only", "", false, 0, 0, 0, 'N').IsNull());
  // A shrink that takes half a cell from each side leaves the modules nothing to show.
  EXPECT_TRUE(Place("MOIRETTE", "", false, 0.5 * kCell).IsNull());
  EXPECT_TRUE(Place("MOIRETTE", "", false, 0.8 * kCell).IsNull());
  // Cells and insets that are no finite numbers, or a set beyond single precision, whose modules
  // the host would refuse.
  struct Sizes {
    double cell, inset;
  };
  for (const Sizes& z : {Sizes{std::nan(""), 0}, Sizes{INFINITY, 0}, Sizes{-kCell, 0}, Sizes{0, 0},
                         Sizes{kCell, std::nan("")}, Sizes{kCell, -INFINITY}, Sizes{1e300, 0}, Sizes{kCell, -1e300}})
    EXPECT_TRUE(qm::PlaceQrSymbol(UIDRef::gNull, kCx, kCy, z.cell, z.inset, false, "MOIRETTE", "", 'M', '*', 0, 0)
                    .IsNull())
        << z.cell << " " << z.inset;
  EXPECT_EQ(int(pm::AllPageItems(doc_).Length()), before);
}

}  // namespace
