// The symbol reports that pagehost --verify reads back: a serial batch reports each symbol with its
// own counter, a symbol damaged after placing is reported by position, type and data with the
// failing status, and an undone batch is not read while a redone one is.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_field.h"
#include "host/sdk/commands.h"
#include "linear/layout/place_symbols.h"
#include "pagehost/app.h"
#include "pagehost/verify_loader.h"
#include "pagehost/verify_placed.h"
#include "tests/linear/layout/layout_support.h"

namespace {

struct Verification {
  int status = -1;
  std::vector<std::string> lines;  // standard output, one per symbol
  std::string err;
};

std::string Captured(FILE* f) {
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(char(c));
  std::fclose(f);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The y coordinate of "at X,Y pt" replaced by '|'.
std::string WithoutRow(const std::string& line) {
  const size_t at = line.find(" at ");
  const size_t comma = line.find(',', at);
  const size_t pt = line.find(" pt", comma);
  if (at == std::string::npos || comma == std::string::npos || pt == std::string::npos) return line;
  return line.substr(0, comma + 1) + "|" + line.substr(pt + 3);
}

class VerifyReportsTest : public qmtest::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    std::string error;
    api_ = pagehost::LoadVerifyApi(&error);
    ASSERT_NE(api_, nullptr) << error;
    log_.Listen();
  }
  void TearDown() override {
    log_.Stop();
    DocumentTest::TearDown();
  }
  // A JAN-13 batch of `count` from `start`, counter in the data text.
  void PlaceJanBatch(const char* start, int count) {
    qm::gSettings->barcode_type = qm::Jan13;
    qm::CopyTextField(qm::CurrentParams(*qm::gSettings).barcode_text, start);
    qm::gSettings->serial_mode = 1;
    qm::gSettings->WIZ_QMK_COUNT = count;
    qm::gSettings->WIZ_QMK_STEP = 1;
    ASSERT_EQ(qm::PlaceSymbols(), 0);
  }
  Verification Verify() {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    Verification v;
    v.status = pagehost::ReportVerification(doc_, placed_, *api_, out, err);
    v.lines = Lines(Captured(out));
    v.err = Captured(err);
    return v;
  }
  // Deletes the bars of the middle of a symbol's shape group: what is left reads as nothing.
  void Damage(const UIDRef& symbol) {
    const UIDRef shapes = pm::ChildrenOf(symbol).GetRef(0);
    const UIDList items = pm::ChildrenOf(shapes);
    UIDList middle(items.GetDataBase());
    for (int32_t i = items.Length() / 3; i < 2 * items.Length() / 3; ++i) middle.Append(items.GetRef(i));
    ASSERT_EQ(pm::DeleteItems(middle), kSuccess);
  }

  const pagehost::VerifyApi* api_ = nullptr;
  std::vector<pagehost::PlacedSymbol> placed_;
  pagehost::PlacedSymbolLog log_{&placed_};
};

TEST_F(VerifyReportsTest, EveryBatchSymbolIsReadBackWithItsOwnCounter) {
  PlaceJanBatch("490123400098", 3);
  const Verification v = Verify();
  EXPECT_EQ(v.status, pagehost::kExitOk) << v.err;
  // Left to right along the first row; the height of a row depends on the fonts, not checked here.
  const std::vector<std::string> expected = {
      "verified: JAN-13 at 81.2,|, data '490123400098', read '4901234000988'",
      "verified: JAN-13 at 201.1,|, data '490123400099', read '4901234000995'",
      "verified: JAN-13 at 321.0,|, data '490123400100', read '4901234001008'",
  };
  ASSERT_EQ(v.lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(WithoutRow(v.lines[i]), expected[i]);
  EXPECT_EQ(v.err, "");
}

TEST_F(VerifyReportsTest, ASymbolDamagedInABatchFailsByPositionTypeAndData) {
  PlaceJanBatch("490123400001", 5);
  ASSERT_EQ(placed_.size(), 5u);
  Damage(placed_[2].group);
  const Verification v = Verify();
  EXPECT_EQ(v.status, pagehost::kExitUnverified);
  ASSERT_EQ(v.lines.size(), 5u);
  for (size_t i : {0, 1, 3, 4}) EXPECT_EQ(v.lines[i].rfind("verified: JAN-13 at ", 0), 0u) << v.lines[i];
  EXPECT_EQ(WithoutRow(v.lines[2]), "MISMATCH: JAN-13 at 321.0,|, data '490123400003', read nothing");
  EXPECT_EQ(WithoutRow(v.err), "pagehost: --verify: JAN-13 at 321.0,|, data '490123400003' read back as nothing\n");
}

TEST_F(VerifyReportsTest, AnUndoneBatchIsNotReadAndARedoneOneIs) {
  PlaceJanBatch("490123400001", 2);
  ASSERT_TRUE(doc_->GetDataBase()->Undo());
  Verification v = Verify();
  EXPECT_EQ(v.status, pagehost::kExitOk);
  EXPECT_TRUE(v.lines.empty());
  ASSERT_TRUE(doc_->GetDataBase()->Redo());
  v = Verify();
  EXPECT_EQ(v.status, pagehost::kExitOk) << v.err;
  EXPECT_EQ(v.lines.size(), 2u);
}

// Nobody listening: nothing is collected (a plain command keeps no reports).
TEST_F(VerifyReportsTest, NothingIsKeptWithoutAListener) {
  log_.Stop();
  PlaceJanBatch("490123400001", 2);
  EXPECT_TRUE(placed_.empty());
}

}  // namespace
