// The serial grid of both plug-ins' batches: row by row from the area's corner, the counter
// advanced after each symbol, a row ended before a symbol would cross the right edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/host_ops.h"
#include "common/serial_grid.h"
#include "host/os/alerts.h"
#include "host/sdk/session.h"

namespace {

struct Placed {
  double x, y;
  std::string data, option;
  bool operator==(const Placed&) const = default;
};

qm::SerialGrid Grid(int32_t count) {
  qm::SerialGrid g;
  g.count = count;
  g.counter_step = 2;
  g.offset_h = 10, g.offset_v = 20;
  g.interval_h = 5, g.interval_v = 6;
  g.width = 30, g.height = 40;
  return g;
}

TEST(SerialGrid, PlacesRowByRowAndCountsAfterEachSymbol) {
  char data[16] = "A01", option[16] = "OPT";
  std::vector<Placed> placed;
  const int result = qm::PlaceSerialGrid(Grid(5), PMRect(0, 0, 100, 200), data, option, [&](double x, double y) {
    placed.push_back({x, y, data, option});
    return true;
  });
  EXPECT_EQ(result, 0);
  // Room for the row: 100 - 10 = 90 points; a third symbol would reach 70 + 30 = 100.
  const std::vector<Placed> expected = {
      {25, 40, "A01", "OPT"}, {60, 40, "A03", "OPT"},  // first row
      {25, 86, "A05", "OPT"}, {60, 86, "A07", "OPT"},  // 40 + 6 lower
      {25, 132, "A09", "OPT"},
  };
  EXPECT_EQ(placed, expected);
  EXPECT_STREQ(data, "A11");
}

TEST(SerialGrid, CountsInTheOptionTextAndStopsAtTheFirstFailure) {
  char data[16] = "D1", option[16] = "No.07";
  qm::SerialGrid grid = Grid(5);
  grid.counter_in_option = true;
  int calls = 0;
  EXPECT_EQ(qm::PlaceSerialGrid(grid, PMRect(0, 0, 100, 200), data, option, [&](double, double) { return ++calls < 3; }),
            -1);
  EXPECT_EQ(calls, 3);
  EXPECT_STREQ(data, "D1");
  EXPECT_STREQ(option, "No.11");  // counted after the two symbols that were placed
}

TEST(SerialGrid, SinglePrecisionPitchRoundsEachStep) {
  qm::SerialGrid grid;
  grid.count = 2;
  grid.interval_h = 0.1;
  grid.width = 0.2;
  char data[8] = "", option[8] = "";
  for (const auto& [single, second_x] : {std::pair{false, 0.4}, std::pair{true, 0.40000001192092893}}) {
    grid.single_precision_pitch = single;
    std::vector<double> xs;
    qm::PlaceSerialGrid(grid, PMRect(0, 0, 100, 100), data, option, [&](double x, double) {
      xs.push_back(x);
      return true;
    });
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[1], second_x) << single;  // 0.1 + 0.2 as a float is 0.30000001192092896
  }
}

// A grid that runs past the bottom of the page goes on on a new page of the same size, at the same
// place on it; the pages come and go with the step that placed the batch.
TEST(SerialGrid, RunsOnToNewPagesThatUndoTakesBack) {
  IDocument* doc = pm::NewDocument("grid", 100, 200);
  char data[16] = "A01", option[16] = "";
  std::vector<Placed> placed;
  ICommandSequence* sequence = qm::HostBeginCommandSequence("Quillmark");
  const int result = qm::PlaceSerialGrid(Grid(12), PMRect(0, 0, 100, 200), data, option, [&](double x, double y) {
    placed.push_back({x, y, data, option});
    return !qm::HostNewRectangle(qm::HostActiveParent(), PMRect(x - 15, y - 20, x + 15, y + 20)).IsNull();
  });
  qm::HostEndCommandSequence(sequence);
  EXPECT_EQ(result, 0);
  // Four rows of two fit the page (the fourth ends at 20 + 3 * 46 + 40 = 198); the fifth row would
  // end at 244, so it starts the next page, 36 points below the first, 20 points from its top.
  ASSERT_EQ(doc->PageCount(), 2);
  const PMRect second = doc->PageBoundsOnPasteboard(1);
  EXPECT_EQ(second, PMRect(0, 236, 100, 436));
  ASSERT_EQ(placed.size(), 12u);
  EXPECT_EQ(placed[7], (Placed{60, 178, "A15", ""}));
  EXPECT_EQ(placed[8], (Placed{25, 236 + 40, "A17", ""}));
  EXPECT_EQ(placed[11], (Placed{60, 236 + 86, "A23", ""}));
  EXPECT_EQ(pm::AllPageItems(doc).Length(), 12);

  ASSERT_TRUE(doc->GetDataBase()->Undo());
  EXPECT_EQ(doc->PageCount(), 1);
  EXPECT_EQ(pm::AllPageItems(doc).Length(), 0);
  ASSERT_TRUE(doc->GetDataBase()->Redo());
  EXPECT_EQ(doc->PageCount(), 2);
  EXPECT_EQ(doc->PageBoundsOnPasteboard(1), second);
  pm::CloseAllDocuments();
}

// A symbol taller than the page stays on it: every page holds at least its first row.
TEST(SerialGrid, ARowTallerThanThePageStaysOnItsPage) {
  IDocument* doc = pm::NewDocument("grid", 100, 30);
  char data[16] = "1", option[16] = "";
  std::vector<double> ys;
  ICommandSequence* sequence = qm::HostBeginCommandSequence("Quillmark");
  qm::PlaceSerialGrid(Grid(5), PMRect(0, 0, 100, 30), data, option, [&](double, double y) {
    ys.push_back(y);
    return true;
  });
  qm::HostEndCommandSequence(sequence);
  EXPECT_EQ(doc->PageCount(), 3);
  EXPECT_EQ(ys, (std::vector<double>{40, 40, 40 + 66, 40 + 66, 40 + 132}));
  pm::CloseAllDocuments();
}

// A count above what one batch holds is refused before anything is placed, with the limit.
TEST(SerialGrid, ACountAboveTheLimitIsRefusedBeforeTheBatchStarts) {
  char data[16] = "1", option[16] = "";
  pm::TakeAlerts();
  int calls = 0;
  EXPECT_EQ(qm::PlaceSerialGrid(Grid(qm::kMaxSerialCount + 1), PMRect(0, 0, 100, 200), data, option,
                                [&](double, double) { return ++calls > 0; }),
            -1);
  EXPECT_EQ(calls, 0);
  const std::vector<std::string> alerts = pm::TakeAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("1000001"), std::string::npos) << alerts[0];
  EXPECT_NE(alerts[0].find("at most 1000000"), std::string::npos) << alerts[0];
}

}  // namespace
