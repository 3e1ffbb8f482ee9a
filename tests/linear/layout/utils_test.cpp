// The utility interface: unit conversions with the nominal modules, check codes, measurement
// against the drawn box, scaling about the centre, the settings record it makes for itself, fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/host_ops.h"
#include "host/sdk/host.h"
#include "linear/encode/bar_symbol.h"
#include "linear/layout/IQuillmarkUtils.h"
#include "linear/layout/draw_symbol.h"
#include "linear/layout/quillmark_utils.h"
#include "linear/settings/quillmark_settings.h"
#include "tests/common/prefs_test_folder.h"
#include "tests/linear/layout/utils_agreement_cases.h"

namespace {

using qm::QuillmarkUtils;
using qm::ResolvedSymbol;
using UtilsSetup = std::function<void(QuillmarkUtils&)>;

// A record of its own on the heap, separate from qm::gSettings, so the unit tests below work from
// the built-in defaults and need neither a documents folder nor a preferences file.
std::unique_ptr<qm::QuillmarkSettings> Defaults() {
  auto settings = std::make_unique<qm::QuillmarkSettings>();
  qm::ApplyDefaultSettings(*settings);
  return settings;
}

// The settings record dies when this returns, so callers should read plain values from the result.
// A failed resolve is reported by EXPECT_TRUE, since ASSERT_TRUE cannot stand in a function that
// returns a value; the caller then goes on with whatever r holds.
ResolvedSymbol Resolve(const QuillmarkUtils& utils) {
  auto settings = Defaults();
  ResolvedSymbol r{};
  EXPECT_TRUE(qm::ResolveUtilsParams(utils.Pending(), *settings, &r));
  return r;
}

// One setter call and the one resolved number it should lead to. The field function turns integers
// and flags into double so that they share the table with lengths, and a tolerance of 0 asks for
// exact equality.
struct ConversionCase {
  const char* what;
  int type;
  UtilsSetup setup;
  std::function<double(const ResolvedSymbol&)> field;
  double expected;
  double tolerance;
};

// The constants are nominal modules in points, at 2.83463 points per millimetre: JAN 0.33 mm gives
// 0.9354279, Code 39 0.955 mm gives 2.70707165, DataBar 0.25 mm gives 0.7086575 and the postal
// code 1.5 mm gives 4.251945. Lengths given by the caller use 72 / 25.4 instead, so 0.33 mm is
// 0.9354331 points and its ratio comes out slightly above 1.
TEST(UtilsUnits, LengthsConvertWithTheTypesNominalModule) {
  constexpr double kJan = 0.9354279, kCode39 = 2.70707165, kDataBar = 0.7086575, kPost = 4.251945;
  const ConversionCase cases[] = {
      // 0.33 mm is not exactly one JAN module, which uses 2.83463 points per millimetre.
      {"module 0.33 mm", 0, [](QuillmarkUtils& u) { u.SetModuleSize(0.33, kQuillmarkMillimetres); },
       [](const ResolvedSymbol& r) { return r.params.el_size_ratio; }, 1.0000055, 1e-7},
      {"module 2 points", 14, [](QuillmarkUtils& u) { u.SetModuleSize(2, kQuillmarkPoints); },
       [](const ResolvedSymbol& r) { return r.params.el_size_ratio; }, 2 / kCode39, 1e-12},
      {"module 0.01 inch", 12, [](QuillmarkUtils& u) { u.SetModuleSize(0.01, kQuillmarkInches); },
       [](const ResolvedSymbol& r) { return r.params.el_size_ratio; }, 0.72 / 2.83463, 1e-12},
      {"module ratio", 20, [](QuillmarkUtils& u) { u.SetModuleSize(1.5, kQuillmarkModules); },
       [](const ResolvedSymbol& r) { return r.params.el_size_ratio; }, 1.5, 0},
      {"bar height 1 inch", 0, [](QuillmarkUtils& u) { u.SetBarHeight(1, kQuillmarkInches); },
       [](const ResolvedSymbol& r) { return r.params.el_trunc_height; }, 25.4, 1e-12},
      {"bar height 1 inch is fixed", 0, [](QuillmarkUtils& u) { u.SetBarHeight(1, kQuillmarkInches); },
       [](const ResolvedSymbol& r) { return double(r.params.fuse_trunc_height); }, 1, 0},
      {"bar height 0 is nominal", 0, [](QuillmarkUtils& u) { u.SetBarHeight(0, kQuillmarkPoints); },
       [](const ResolvedSymbol& r) { return double(r.params.fuse_trunc_height); }, 0, 0},
      {"bar height 72 points", 5, [](QuillmarkUtils& u) { u.SetBarHeight(72, kQuillmarkPoints); },
       [](const ResolvedSymbol& r) { return r.params.el_trunc_height; }, 25.4, 1e-12},
      {"bar height 4 modules", 19, [](QuillmarkUtils& u) { u.SetBarHeight(4, kQuillmarkModules); },
       [](const ResolvedSymbol& r) { return r.params.el_trunc_height; }, 4 * kPost / 72 * 25.4, 1e-12},
      // 11.1 / 0.9354279 x 0.75 - 8.33 at ratio 1.
      {"text size 11.1 points", 0, [](QuillmarkUtils& u) { u.SetTextSize(11.1, kQuillmarkPoints); },
       [](const ResolvedSymbol& r) { return r.params.ocrtext_height; }, 0.5697, 5e-5},
      {"text size at ratio 2", 14,
       [](QuillmarkUtils& u) {
         // The stored text height is an offset from the nominal height at the current size ratio,
         // so the ratio has to enter the conversion. Here 4 mm is 11.339 points, or 4.1885 Code 39
         // modules; times 0.75 is 3.1414, halved for ratio 2 is 1.5707, and less the nominal 5 it
         // is stored as -3.4293.
         u.SetModuleSize(2, kQuillmarkModules);
         u.SetTextSize(4, kQuillmarkMillimetres);
       },
       [](const ResolvedSymbol& r) { return r.params.ocrtext_height; }, 4 / 25.4 * 72 / kCode39 * 0.75 / 2 - 5, 1e-9},
      {"text size of a DataBar", 22, [](QuillmarkUtils& u) { u.SetTextSize(8, kQuillmarkModules); },
       [](const ResolvedSymbol& r) { return r.params.ocrtext_height; }, 8 * 0.75 - 6, 1e-9},
      // The nominal gap is one module for the EAN/UPC family and ITF logistics, two otherwise.
      {"text gap one JAN module", 0, [](QuillmarkUtils& u) { u.SetTextGap(kJan, kQuillmarkPoints); },
       [](const ResolvedSymbol& r) { return r.params.ocrtext_position; }, 0, 1e-9},
      {"text gap 3 modules at ratio 2", 14,
       [](QuillmarkUtils& u) {
         // A length in modules counts nominal modules, not enlarged ones. At ratio 2 a gap of 3 is
         // therefore 1.5 enlarged modules, and less the nominal 2 it is stored as -0.5.
         u.SetModuleSize(2, kQuillmarkModules);
         u.SetTextGap(3, kQuillmarkModules);
       },
       [](const ResolvedSymbol& r) { return r.params.ocrtext_position; }, 3.0 / 2 - 2, 1e-9},
      {"text gap wins over text position", 12,
       [](QuillmarkUtils& u) {
         // Both setters end in ocrtext_position. The gap of 3 mm is 8.5039 points, about 3 modules
         // of 2.83463 points, and less the nominal 1 it resolves to about 2; the 5 set first
         // leaves no trace.
         u.SetTextPosition(5);
         u.SetTextGap(3, kQuillmarkMillimetres);
       },
       [](const ResolvedSymbol& r) { return r.params.ocrtext_position; }, 3 / 25.4 * 72 / 2.83463 - 1, 1e-9},
      // Margins are given left, top, right, bottom and stored top, left, right, bottom.
      {"white margin left", 0, [](QuillmarkUtils& u) { u.SetWhiteMargins(1, 2, 3, 4, kQuillmarkPoints); },
       [](const ResolvedSymbol& r) { return r.params.white_margins[1]; }, 1, 0},
      {"white margin top", 0, [](QuillmarkUtils& u) { u.SetWhiteMargins(1, 2, 3, 4, kQuillmarkPoints); },
       [](const ResolvedSymbol& r) { return r.params.white_margins[0]; }, 2, 0},
      {"white margin in modules", 22, [](QuillmarkUtils& u) { u.SetWhiteMargins(0, 0, 0, 4, kQuillmarkModules); },
       [](const ResolvedSymbol& r) { return r.params.white_margins[3]; }, 4 * kDataBar, 1e-12},
      {"white margin in millimetres", 0, [](QuillmarkUtils& u) { u.SetWhiteMargins(0, 0, 25.4, 0, kQuillmarkMillimetres); },
       [](const ResolvedSymbol& r) { return r.params.white_margins[2]; }, 72, 1e-12},
      {"quiet zone in millimetres", 19, [](QuillmarkUtils& u) { u.SetQuietZones(1.5, 0, 0, 0, kQuillmarkMillimetres); },
       [](const ResolvedSymbol& r) { return r.params.quiet_zones[1]; }, 1.5 / 25.4 * 72 / kPost, 1e-12},
      {"quiet zone in points", 14, [](QuillmarkUtils& u) { u.SetQuietZones(0, 0, 0, 2 * kCode39, kQuillmarkPoints); },
       [](const ResolvedSymbol& r) { return r.params.quiet_zones[3]; }, 2, 1e-12},
      // Tracking is a whole number, cut towards zero.
      {"tracking 2.9", 0, [](QuillmarkUtils& u) { u.SetTextTracking(2.9); },
       [](const ResolvedSymbol& r) { return double(r.params.ocrtext_tracking); }, 2, 0},
      {"tracking -2.9", 0, [](QuillmarkUtils& u) { u.SetTextTracking(-2.9); },
       [](const ResolvedSymbol& r) { return double(r.params.ocrtext_tracking); }, -2, 0},
      {"adjustment unit", 0, [](QuillmarkUtils& u) { u.SetBarWidthAdjust(-10, kQuillmarkAdjustPercent); },
       [](const ResolvedSymbol& r) { return r.bar_width_adjust * r.bar_width_adjust_percent; }, -10, 0},
      // Unset parameters keep the type's block.
      {"unset ratio", 15, [](QuillmarkUtils&) {}, [](const ResolvedSymbol& r) { return r.params.el_width_ratio2; },
       3.5, 0},
  };
  // A new object for each case keeps one case's setters from leaking into the next. The conversion
  // is judged on what Resolve returns, so a case with two setters is seen with both of them
  // applied.
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.what);
    QuillmarkUtils utils(nullptr);
    utils.SetSymbologyType(c.type);
    c.setup(utils);
    EXPECT_NEAR(c.field(Resolve(utils)), c.expected, c.tolerance);
  }
}

// The valid types run from 0 to 25. Besides the neighbours on either side, 65536 is tried because
// it would turn into type 0 if the number were cut to 16 bits before the range check.
TEST(UtilsUnits, AnOutOfRangeTypeResolvesNothing) {
  auto settings = Defaults();
  for (int type : {-1, 26, 65536}) {
    QuillmarkUtils utils(nullptr);
    utils.SetSymbologyType(type);
    ResolvedSymbol r{};
    EXPECT_FALSE(qm::ResolveUtilsParams(utils.Pending(), *settings, &r)) << type;
  }
}

// Every test starts without a current settings record and with a documents folder of its own.
class UtilsTest : public qmtest::PrefsFolderTest {
 protected:
  // The settings record is global to the process. One left by an earlier test would be used in
  // place of the preferences file that a test writes, so it is released before the test body runs.
  void SetUp() override {
    PrefsFolderTest::SetUp();
    qm::ReleaseSettings();
    doc_ = pm::NewDocument("utils", 595, 842);
  }
  // Undoes SetUp in reverse. It also releases a record that a test created and left current,
  // including one left when a failed assertion ended the test early.
  void TearDown() override {
    pm::CloseAllDocuments();
    qm::ReleaseSettings();
    PrefsFolderTest::TearDown();
  }
  // Not owned here: CloseAllDocuments ends the document's life. A test that closes documents
  // midway has to store a new one here before using the pointer again.
  IDocument* doc_ = nullptr;
};

// The invisible box: the first item of the symbol's shapes.
UIDRef BoxItem(const UIDRef& symbol) {
  // Walks down the first child until it meets an item that is no group, since the box may lie
  // several groups deep. The symbol must not be null and no group on the way may be empty, because
  // child 0 is taken without asking for the count.
  UIDRef item = symbol;
  while (pm::KindOf(item) == pm::ItemKind::kGroup) item = pm::ChildrenOf(item).GetRef(0);
  return item;
}

struct DataCase {
  int type;
  const char* data;
  int code;
};

TEST(UtilsCheck, DataTextRulesOfEveryType) {
  const DataCase cases[] = {
      {0, "490123456789", 0},
      {0, "4901234567894", 0},
      {0, "49012345678", 1001},
      {0, "4901234X", 1002},  // wrong length and a letter: the letter decides
      {1, "123456789", 1001},
      {1, "1234567A", 1002},
      {1, "1234567", 0},
      {2, "97841010920", 1001},
      {3, "0360002914", 1001},
      {4, "04252614", 1001},
      {4, "042100005264", 0},
      {5, "12345", 0},
      {5, "123", 1001},
      {7, "1234567890123456", 0},
      {7, "12345678901234560", 0},
      {7, "123456789012345678", 1001},  // one digit more than the symbol holds
      {10, "12345678", 0},
      {10, "1234-5678", 1002},
      {12, "1490123456789", 0},
      {12, "1 4901234 56789", 0},
      {12, "1490123", 1001},
      {12, "12345X", 1002},  // five digits are a listed count; then another character
      {12, "1234X", 1001},
      {13, "a123-$:/.+\\a", 0},
      // NW-7 start/stop characters (readers report them as A to D) only at the ends.
      {13, "A123D", 0},
      {13, "t123e", 0},
      {13, "1a23", 1002},
      {13, "12*3", 1002},
      {13, "A12E", 1002},
      // Code 39's '*' is its start/stop character: at the ends only (ISO/IEC 16388).
      {14, "CODE 39-$%+./", 0},
      {14, "*CODE39*", 0},
      {14, "1*2", 1002},
      {14, "code39", 1002},
      {15, "123-45*", 0},
      {15, "12A", 1002},
      {15, "12*3", 1002},
      // Code 93's shift characters are the control bytes 0x11..0x14.
      {16, "CODE 93\x11" "A\x14" "B", 0},
      {16, "\x02" "CODE 93\x03", 0},
      {16, "CODE\x03" "93", 1002},
      // A shift character changes the letter after it (full ASCII); before anything else it means nothing.
      {16, "\x14" "ABC\x13" "Z", 0},
      {16, "AB\x14" "1", 1002},
      {16, "AB\x13" "P", 1002},
      {16, "AB\x11", 1002},
      {16, "\x11\x12" "A", 1002},
      {16, "code93", 1002},
      {17, "Hello, World!~\x7f", 0},
      {17, "caf\xE9", 1002},
      {17, "AB\x01", 1002},
      // After a code-set marker every character needs a place in the set in force (ISO/IEC 15417):
      // digits in pairs in set C, control characters in set A, no function 2 to 4 in set C.
      {17, "[CC]1234[CB]5", 0},
      {17, "[CA]a\\x01b", 0},
      {17, "[CC]12345", 1002},
      {17, "[CC]1A", 1002},
      {17, "[CB]a\\x01b", 1002},
      {17, "[CB]a\\xFFb", 1002},
      {17, "[CC][F2]12", 1002},
      {18, "(01)04912345123459(10)ABC", 0},
      {19, "1050012-3-2", 0},
      // A letter is a control code and a digit in the customer barcode.
      {19, "105A", 0},
      {19, "1234567A-1", 0},
      {19, "105a", 1002},
      {19, "105\x18\x02-\x03", 1002},
      // Twenty body positions, a letter taking two; one more would be cut.
      {19, "1234567890123456789-", 0},
      {19, "123456789012345678AB", 1001},
      {19, "123456789012345678A", 0},
      {20, "(01)0491234512345", 0},
      {20, "0491234512345", 0},
      {20, "(01)049123451234599", 1001},
      {20, "(01)", 1001},
      {21, "(02)04912345123459", 1002},
      {23, "(01)04912345X2345", 1002},
      {24, "04912345123459", 0},
      {25, "049123451234591", 1001},
      {22, "(01)04912345123459(10)AB-12/x", 0},
      {22, "(10)AB#1", 1002},
      // The FNC1 marker the encoder takes; no other bracket.
      {22, "(10)AB[F1](21)1", 0},
      {22, "[F1](10)AB[F1]", 0},
      {22, "(10)AB[F2](21)1", 1002},
      {22, "(10)AB[F1", 1002},
      // A book code's second row after backslash-t is checked as its own row; JAN-13 has none.
      {2, "978410109205\\tXYZ", 1002},
      {2, "978410109205\\r", 0},
      {0, "978410109205\\tXYZ", 1002},
      // The printed line of Code 128 after a tab is not data.
      {17, "ABC\\t\xE9", 0},
      {17, "ABC\t\xE9", 0},
      {17, "\xE9\\tABC", 1002},
  };
  for (const DataCase& c : cases) EXPECT_EQ(qm::CheckDataText(c.type, c.data, true), c.code) << c.type << " " << c.data;
}

// The drawn flag matters only for the codes its comment names. For -1, for 1003 and for an empty
// text the test expects a size of 0 whatever the flag says, so those rows leave it at its default.
struct CheckCase {
  int type;
  std::string data;
  UtilsSetup setup;
  int code;
  bool drawn = true;  // whether a code of 0, 1001 or 1002 comes with a size
};

// The limits apply to the number as given, before conversion: a module size of 1000 points passes
// while 1000.5 mm does not. The segment width of 65536 + 4 guards against narrowing, since cut to
// 16 bits it would be 4, which the following row accepts.
TEST_F(UtilsTest, CheckAndMeasureCodes) {
  const UtilsSetup none = [](QuillmarkUtils&) {};
  const CheckCase cases[] = {
      {0, "490123456789", none, 0},
      {1, "123456789", none, 1001},
      {1, "1234567A", none, 1002},
      {20, "(01)0491234512345", none, 0},
      {2, "978410109205\\t192019500500", none, 0},
      {0, "", none, 1001},
      {26, "490123456789", none, -1},
      {-1, "490123456789", none, -1},
      // A bad character that leaves nothing to draw: the character is named, with no size.
      {22, "(10)AB#1", none, 1002, false},
      // Ranges, each in the unit given.
      {0, "490123456789", [](QuillmarkUtils& u) { u.SetModuleSize(0, kQuillmarkModules); }, 1003},
      {0, "490123456789", [](QuillmarkUtils& u) { u.SetModuleSize(1000.5, kQuillmarkMillimetres); }, 1003},
      {0, "490123456789", [](QuillmarkUtils& u) { u.SetModuleSize(1000, kQuillmarkPoints); }, 0},
      {0, "490123456789", [](QuillmarkUtils& u) { u.SetBarHeight(3000.5, kQuillmarkPoints); }, 1003},
      {0, "490123456789", [](QuillmarkUtils& u) { u.SetBarHeight(-1, kQuillmarkPoints); }, 1003},
      {0, "490123456789", [](QuillmarkUtils& u) { u.SetBarHeight(1, kQuillmarkInches); }, 0},
      {14, "ABC", [](QuillmarkUtils& u) { u.SetWidthRatio2(0); }, 1003},
      {14, "ABC", [](QuillmarkUtils& u) { u.SetWidthRatio1(10.5); }, 1003},
      {22, "(01)04912345123459", [](QuillmarkUtils& u) { u.SetSegmentWidth(21); }, 1003},
      {22, "(01)04912345123459", [](QuillmarkUtils& u) { u.SetSegmentWidth(65536 + 4); }, 1003},
      {22, "(01)04912345123459(10)ABC", [](QuillmarkUtils& u) { u.SetSegmentWidth(4); }, 0},
      // The range check comes before the data check.
      {1, "1234567A", [](QuillmarkUtils& u) { u.SetWidthRatio3(-1); }, 1003},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " data " + c.data);
    QuillmarkUtils utils(nullptr);
    utils.SetSymbologyType(c.type);
    utils.SetDataText(c.data.c_str());
    c.setup(utils);
    // Both sizes start at -1, a value no outcome may leave in place. A path that returned its code
    // without writing them would fail the comparisons with 0 below.
    double w = -1, h = -1;
    EXPECT_EQ(utils.CheckAndMeasure(&w, &h), c.code);
    // A rejected text can still have a size: nine digits for type 1 give 1001, yet the symbol is
    // measured. An empty text also gives 1001 but has nothing to measure, which is why the
    // condition looks at the data as well as the code.
    if (c.drawn && (c.code == 0 || c.code == 1002 || (c.code == 1001 && !c.data.empty()))) {
      EXPECT_GT(w, 0);
      EXPECT_GT(h, 0);
    } else {
      EXPECT_EQ(w, 0);
      EXPECT_EQ(h, 0);
    }
  }
}

// A text longer than the 255 bytes of the field is refused: the cut text would be other data.
TEST_F(UtilsTest, AnOverlongDataTextIsALengthErrorAndDrawsNothing) {
  // Unlike an ordinary length error, which still comes with a size, this one must report a width
  // of 0 and leave the page without items. Code 128 is used because 255 of these digits are valid
  // for it, so the length alone makes the difference.
  const std::string text(300, '7');
  QuillmarkUtils utils(nullptr);
  utils.SetSymbologyType(qm::Code128);
  utils.SetDataText(text.c_str());
  double w = -1, h = -1;
  EXPECT_EQ(utils.CheckAndMeasure(&w, &h), 1001);
  EXPECT_EQ(w, 0);
  UIDRef made;
  utils.CreateSymbol(&made, UIDRef::gNull, 100, 100, 1);
  EXPECT_TRUE(made.IsNull());
  EXPECT_EQ(pm::AllPageItems(doc_).Length(), 0);
  // The longest text that fits is accepted by the same object, so the earlier refusal does not
  // stick. The substring is gone at the end of this statement while the measurement follows in the
  // next, so the test relies on the setter keeping its own copy.
  utils.SetDataText(text.substr(0, 255).c_str());
  EXPECT_EQ(utils.CheckAndMeasure(&w, &h), 0);
}

TEST_F(UtilsTest, MeasuredSizeIsTheDrawnBoxWithItsMargins) {
  struct Case {
    int type;
    const char* data;
    int toji;
  } cases[] = {{qm::Jan13, "490123456789", 0}, {qm::JanPublication, "978410109205\\t192019500500", 1},
               {qm::ItfLogistics, "1490123456789", 0}, {qm::Code39, "QUILL", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    QuillmarkUtils utils(nullptr);
    utils.SetSymbologyType(c.type);
    utils.SetDataText(c.data);
    utils.SetBindingDirection(c.toji);
    // Four different margins make a mix-up of sides visible. Left and right add up to 50 points,
    // as do top and bottom; with left and top exchanged the sums would be 40 and 60, and the drawn
    // box would no longer match the measured one.
    utils.SetWhiteMargins(20, 10, 30, 40, kQuillmarkPoints);
    double w = 0, h = 0;
    ASSERT_EQ(utils.CheckAndMeasure(&w, &h), 0);
    UIDRef group;
    utils.CreateSymbol(&group, UIDRef::gNull, 200, 300, 1);
    ASSERT_FALSE(group.IsNull());
    const PMRect b = pm::BoundsInParent(BoxItem(group));
    EXPECT_NEAR(b.Width(), w, 1e-3);
    EXPECT_NEAR(b.Height(), h, 1e-3);
    // The measurement stays until the next one; drawing does not change it.
    EXPECT_EQ(utils.Pending().measured_width, w);
  }
}

// The position passed to CreateSymbol is the symbol's centre, so scaling must leave (150, 250)
// where it is. The box is compared on the pasteboard because bounds in its parent would not show a
// scale carried by a group above it.
TEST_F(UtilsTest, ScaleHalvesTheSymbolAboutItsCentre) {
  QuillmarkUtils utils(nullptr);
  utils.SetSymbologyType(qm::Jan13);
  utils.SetDataText("490123456789");
  double w = 0, h = 0;
  ASSERT_EQ(utils.CheckAndMeasure(&w, &h), 0);
  UIDRef group;
  utils.CreateSymbol(&group, UIDRef::gNull, 150, 250, 0.5);
  ASSERT_FALSE(group.IsNull());
  const PMRect b = pm::BoundsOnPasteboard(BoxItem(group));
  EXPECT_NEAR(b.Width(), w / 2, 1e-3);
  EXPECT_NEAR(b.Height(), h / 2, 1e-3);
  EXPECT_NEAR(b.GetCenter().x, 150, 1e-3);
  EXPECT_NEAR(b.GetCenter().y, 250, 1e-3);
}

TEST_F(UtilsTest, ScaleZeroMeasuresAndCreatesNothing) {
  QuillmarkUtils utils(nullptr);
  utils.SetSymbologyType(qm::Code128);
  utils.SetDataText("QUILLMARK");
  // Starts as a non-null reference, so finding it null afterwards proves that CreateSymbol cleared
  // it and did not merely leave it alone.
  UIDRef made(doc_->GetDataBase(), 1);
  utils.CreateSymbol(&made, UIDRef::gNull, 100, 100, 0);
  EXPECT_TRUE(made.IsNull());
  EXPECT_EQ(pm::AllPageItems(doc_).Length(), 0);
  EXPECT_GT(utils.Pending().measured_width, 0);
  // A later measurement of an empty text leaves no size behind.
  utils.SetDataText("");
  // The same object still holds the width of the earlier text. The second call must replace it
  // with 0, or a caller reading the pending values would lay out an empty text at the size of
  // QUILLMARK.
  utils.CreateSymbol(&made, UIDRef::gNull, 100, 100, 0);
  EXPECT_EQ(utils.Pending().measured_width, 0);
}

// Without setters beyond type and data, the symbol is the one the settings' block draws.
TEST_F(UtilsTest, UnsetParametersDrawWhatTheSettingsDraw) {
  // Keys of a type's block end in its two-digit number, here 00 for type 0, while the font has no
  // such suffix. The file has to exist before CreateSymbol runs, as that call reads it into a
  // record made for the occasion.
  WritePrefs("Quillmark.ini",
             "el_size_ratio_00 = 1.5\r\nfuse_draw_outline_00 = 0\r\nbarcode_fontA = \"MS-Gothic\"\r\n");
  QuillmarkUtils utils(nullptr);
  utils.SetSymbologyType(qm::Jan13);
  utils.SetDataText("490123456789");
  UIDRef group;
  utils.CreateSymbol(&group, UIDRef::gNull, 200, 200, 1);
  ASSERT_FALSE(group.IsNull());

  // The defaults go in first and the file's values on top of them, giving the record that the call
  // above had to build for itself. It stays current until TearDown, so the measurement further
  // down uses it too.
  qm::CreateDefaultSettings();
  qm::LoadSettings();
  // Drawn directly from the block, at the same x but 300 points further along y than the symbol
  // above. That distance is added back when the items' tops are compared.
  const UIDRef expected = qm::DrawSymbol(UIDRef::gNull, 200, 500, "490123456789", "", qm::Jan13,
                                         qm::gSettings->barcode_toji, qm::gSettings->params[qm::Jan13]);
  ASSERT_FALSE(expected.IsNull());
  const PMRect a = pm::BoundsInParent(group), b = pm::BoundsInParent(expected);
  EXPECT_NEAR(a.Width(), b.Width(), 1e-9);
  EXPECT_NEAR(a.Height(), b.Height(), 1e-9);
  // The preferences file was read: the size ratio 1.5 of the file.
  QuillmarkUtils nominal(nullptr);
  // No type is set on this object, so the comparison with the JAN-13 box relies on a new object
  // starting at that type. Its ratio of 1 overrides the file's 1.5, which makes the file-driven
  // box 1.5 times as wide as the one measured here.
  nominal.SetDataText("490123456789");
  nominal.SetModuleSize(1, kQuillmarkModules);
  double w = 0, h = 0;
  ASSERT_EQ(nominal.CheckAndMeasure(&w, &h), 0);
  EXPECT_NEAR(pm::BoundsInParent(BoxItem(group)).Width(), 1.5 * w, 1e-3);
  std::vector<UIDRef> items_a, items_b;
  // Lists an item before its children, in child order, so equal positions in the two lists are
  // counterparts. The std::function is named with its full type because the lambda calls itself
  // through it.
  std::function<void(const UIDRef&, std::vector<UIDRef>*)> flatten = [&](const UIDRef& item, auto* out) {
    out->push_back(item);
    const UIDList children = pm::ChildrenOf(item);
    for (int32_t i = 0; i < children.Length(); ++i) flatten(children.GetRef(i), out);
  };
  flatten(group, &items_a);
  flatten(expected, &items_b);
  // Has to end the test on a mismatch: the loop below indexes both lists with the length of the
  // first and would run past the end of a shorter second one.
  ASSERT_EQ(items_a.size(), items_b.size());
  for (size_t i = 0; i < items_a.size(); ++i) {
    const PMRect ia = pm::BoundsInParent(items_a[i]), ib = pm::BoundsInParent(items_b[i]);
    EXPECT_NEAR(ia.left, ib.left, 1e-9);
    EXPECT_NEAR(ia.top + 300, ib.top, 1e-9);
  }
}

TEST_F(UtilsTest, MakesAndReleasesItsOwnSettingsOnlyWhenNoneExists) {
  // No data text is set before the first measurement, so this key for type 3 is the sole source of
  // the digits. Code 0 with a width above 0 therefore shows that the file was read.
  WritePrefs("Quillmark.ini", "barcode_text_03 = \"03600029145\"\r\n");
  QuillmarkUtils utils(nullptr);
  utils.SetSymbologyType(qm::UpcA);
  double w = 0, h = 0;
  // The data text comes from the preferences file.
  EXPECT_EQ(utils.CheckAndMeasure(&w, &h), 0);
  EXPECT_GT(w, 0);
  EXPECT_EQ(qm::gSettings, nullptr);

  // A record of a running command is used and keeps the fonts and the adjustment of the call.
  qm::CreateDefaultSettings();
  // Kept to show that the call works on this very record and neither replaces nor releases it.
  // LoadSettings is not called, so the text from the file is absent and an empty barcode_text at
  // the end shows that the call's own digits were not written into the block.
  qm::QuillmarkSettings* running = qm::gSettings;
  utils.SetDataText("01234567890");
  utils.SetFontA("MS-Gothic");
  utils.SetFontB("");
  utils.SetBarWidthAdjust(-0.05, kQuillmarkAdjustMillimetres);
  UIDRef group;
  utils.CreateSymbol(&group, UIDRef::gNull, 100, 100, 1);
  EXPECT_FALSE(group.IsNull());
  ASSERT_EQ(qm::gSettings, running);
  EXPECT_STREQ(running->barcode_fontA, "MS-Gothic");
  EXPECT_STREQ(running->barcode_fontB, "MS-Gothic");  // an empty name keeps the font
  EXPECT_EQ(running->bar_width_adjust, -0.05);
  EXPECT_EQ(running->bar_width_adjust_percent, 0);
  EXPECT_EQ(running->params[qm::UpcA].barcode_text[0], 0);  // the block itself is not written
}

TEST_F(UtilsTest, FindFontNameMatchesEitherNameFormExactly) {
  QuillmarkUtils utils(nullptr);
  // The stale content shows whether a failed search empties the buffer. Without that, a caller
  // ignoring the return value would go on with the name found by the search before.
  char buffer[80] = "stale";
  ASSERT_EQ(utils.FindFontName("OCR B", "Regular", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "OCRB-Regular");
  ASSERT_EQ(utils.FindFontName("IPAGothic", "Regular", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "IPAGothic");
  // "Regular" is also the second style form of OCR B's other faces; the face's own name wins.
  ASSERT_EQ(utils.FindFontName("OCR B", "Inverted", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "OCRBX-Inverted");
  // The second form of a family name (IPAGothic's Japanese name) finds the face too.
  for (const qm::HostFontName& f : qm::HostFontNames()) {
    // The loop would pass without checking anything if the host had no such font, but the
    // assertion on IPAGothic above has already ended the test in that case. Form 1 of both family
    // and style is used, so the two are looked up together in the second form.
    if (f.name != "IPAGothic") continue;
    ASSERT_EQ(utils.FindFontName(f.family[1].c_str(), f.style[1].c_str(), buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "IPAGothic");
  }
  EXPECT_EQ(utils.FindFontName("ocr b", "Regular", buffer, sizeof buffer), -1);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(utils.FindFontName("OCR B", "No Such Style", buffer, sizeof buffer), -1);
  // A name that does not fit is not cut into another name.
  char small[8] = "xx";
  // OCRB-Regular needs 13 bytes with its terminating zero and the buffer has 8. The search must
  // report failure and leave an empty string.
  EXPECT_EQ(utils.FindFontName("OCR B", "Regular", small, sizeof small), -1);
  EXPECT_EQ(small[0], 0);
}

// The unique_ptr owns the object; the interface pointer belongs to it and is not deleted here. The
// owner identifier leads back from the interface to the object, and an identifier the object does
// not know gives null.
TEST(UtilsObject, TheHostObjectHandsOutTheInterfaceAndItsOwner) {
  std::unique_ptr<IPMUnknown> object = qm::NewQuillmarkUtilsObject();
  ASSERT_NE(object, nullptr);
  IQuillmarkUtils* utils = QueryInterfaceAs<IQuillmarkUtils>(object.get(), IID_IQUILLMARKUTILS);
  ASSERT_NE(utils, nullptr);
  EXPECT_EQ(utils->QueryInterface(IID_IQUILLMARKUTILS_OWNER), object.get());
  EXPECT_EQ(utils->QueryInterface(IID_IQUILLMARKUTILS), utils);
  EXPECT_EQ(object->QueryInterface(IID_IQUILLMARKUTILS + 1), nullptr);
}

// A measured size is one a caller can lay out with: a finite number, 0 or more.
void ExpectUsableSize(double w, double h) {
  // Infinity satisfies the comparison with 0, so finiteness has to be asked for separately. A size
  // of 0 is allowed, since that is how a symbol with nothing to draw is reported.
  EXPECT_TRUE(std::isfinite(w) && w >= 0) << w;
  EXPECT_TRUE(std::isfinite(h) && h >= 0) << h;
}

// The symbol's invisible box has the measured size, to rounding of the page coordinates.
void ExpectBoxOfSize(const UIDRef& group, double w, double h) {
  const PMRect b = pm::BoundsInParent(BoxItem(group));
  // The tolerance grows with the size because coordinates lose absolute precision as they get
  // larger: a box 5000 points wide may differ by 0.005, while one under a point wide is held to
  // 0.000001.
  EXPECT_NEAR(b.Width(), w, 1e-6 * std::max(1.0, w));
  EXPECT_NEAR(b.Height(), h, 1e-6 * std::max(1.0, h));
}

TEST_F(UtilsTest, CheckAndCreateAgreeThroughTheSetters) {
  for (const qmtest::AgreementCase& c : qmtest::AgreementCases()) {
    SCOPED_TRACE(c.why);
    // Removes the file of the case before, which a case without preferences would otherwise pick
    // up. No settings record is current in this test, so the calls below read the preferences
    // afresh.
    std::filesystem::remove_all(PrefsFolder());
    if (c.prefs[0] != 0) WritePrefs("Quillmark.ini", c.prefs);
    QuillmarkUtils utils(nullptr);
    c.setup(utils);
    double w = -1, h = -1;
    EXPECT_EQ(utils.CheckAndMeasure(&w, &h), c.code);
    ExpectUsableSize(w, h);
    // The cases share one document and drawn symbols stay in it, so a case that draws nothing is
    // compared with the count just before it, not with 0.
    const int32_t items_before = pm::AllPageItems(doc_).Length();
    UIDRef group;
    utils.CreateSymbol(&group, UIDRef::gNull, 300, 400, 1);
    ASSERT_EQ(!group.IsNull(), c.drawn);
    if (c.drawn) {
      EXPECT_GT(w, 0);
      EXPECT_GT(h, 0);
      ExpectBoxOfSize(group, w, h);
    } else {
      EXPECT_EQ(w, 0);
      EXPECT_EQ(h, 0);
      EXPECT_EQ(pm::AllPageItems(doc_).Length(), items_before);  // nothing was left behind either
    }
  }
}

// Random parameters and texts for the property test below: mostly usable values, with zeros,
// negatives, huge values and NaN mixed in; texts from each type's characters with a few others.
class RandomSymbol {
 public:
  // A fixed seed makes a failing round repeatable, though only with the same standard library and
  // compiler: the standard leaves the algorithms of the distributions used below to the
  // implementation.
  explicit RandomSymbol(unsigned seed) : rng_(seed) {}

  std::string Text(int type) {
    // Indexed by type, so the order must follow the type numbers and there must be as many samples
    // as types. A missing entry would be a null pointer, from which no std::string may be made.
    static const char* const kSamples[qm::kSymbologyCount] = {
        "490123456789", "4901234", "978410109205\\t192019500500", "03600029145", "04210000526", "12345",
        "1234567", "1234567890123456", "123456", "98765", "1234567895", "24680", "1490123456789", "a40156b",
        "QUILL-39", "123-45", "CODE 93", "Quillmark 128", "(01)14512345678903(10)LOT42", "1050012-3-2",
        "(01)04912345123459", "(01)04912345123459", "(01)94512345678909(3103)000100", "(01)14512345678903",
        "(01)04912345123459", "(01)14512345678903"};
    static const char kOthers[] = "0123456789ABCXYZabcz -.:,\\$%*+/()[F1]#\x02\x11\x7f\x81\x40\xe9";
    std::string text = kSamples[type];
    // Three of the six choices are 0, so about half of the texts keep their valid sample. The rest
    // get up to five changes, enough to erase a short one such as 12345 completely.
    const int edits = Pick({0, 0, 0, 1, 2, 5});
    // Stops when the text has become empty, because Uniform(0) would wrap its upper bound to the
    // largest size_t and give an index far outside the text.
    for (int i = 0; i < edits && !text.empty(); ++i) {
      const size_t at = Uniform(text.size());
      // The array ends in the terminating zero of the literal. Leaving it out keeps a zero byte
      // from landing in a text, which would end there when passed on as a C string.
      const char c = kOthers[Uniform(sizeof kOthers - 1)];
      switch (Uniform(3)) {
        case 0: text[at] = c; break;
        case 1: text.insert(text.begin() + long(at), c); break;
        default: text.erase(at, 1); break;
      }
    }
    return text;
  }

  // Each setter is called, or not, at random; a value is usable, or with a small chance not.
  void Setters(QuillmarkUtils& u) {
    // A setter runs with chance 0.3 and its value is then unusable with chance 0.04, so a bad
    // module size turns up in about 1.2 % of the rounds. Rates much higher would have most rounds
    // end in a range error and leave little for the comparison with the drawn box.
    if (Chance()) u.SetModuleSize(Value({1, 1.5, 0.4, 3, 1000}, {0, -1, 1000.5, kNan}), Unit());
    if (Chance()) u.SetBarHeight(Value({0, 10, 30, 2, 0.5, 3000}, {-1, 3000.5, kNan}), Unit());
    // The one list serves both adjustment units. Values such as -100 count as usable since the
    // number itself is acceptable, even though they can thin the bars away; such rounds test that
    // check then measures nothing and create draws nothing.
    if (Chance()) u.SetBarWidthAdjust(Value({-0.05, -0.3, -1, 0.2, -10, -60, -100, -200, 30}, {kNan}), int(Uniform(2)));
    if (Chance()) u.SetWidthRatio1(Value({2, 3, 0.5, 10}, {0, kNan}));
    if (Chance()) u.SetWidthRatio2(Value({2.5, 3, 0.5, 10}, {0, 11}));
    if (Chance()) u.SetWidthRatio3(Value({3.5, 4, 1, 10}, {-2}));
    if (Chance()) u.SetCharGapRatio(Value({0, 1, 3, -1, 1e6}, {kInf}));
    if (Chance()) u.SetTextPosition(Value({0, 2, -3, -40, 50, 1e7}, {kNan}));
    if (Chance()) u.SetTextHeight(Value({0, 2, -4, -40, 30}, {kNan}));
    if (Chance()) u.SetTextGap(Value({1, 4, 0, -5, 200, 1e30}, {kInf}), Unit());
    if (Chance()) u.SetTextSize(Value({6, 12, 0, -3, 100, 1e30}, {kNan}), Unit());
    if (Chance()) u.SetTextAlign(int(Value({-1, 0, 1, 2, 3}, {})));
    if (Chance()) u.SetTextTracking(Value({0, 40, -60}, {kNan}));
    // C++ leaves open in which order these arguments are evaluated, and each Value call draws from
    // the same generator. The margins chosen for a given seed can therefore differ between
    // compilers.
    if (Chance()) u.SetQuietZones(Value({0, 2, 12}, {}), Value({0, 5, -3}, {}), Value({0, 10, 1e5}, {kInf}), 0, Unit());
    if (Chance())
      u.SetWhiteMargins(Value({0, 5, 40}, {}), Value({0, 3}, {}), Value({0, 20, -10}, {}), Value({0, 1e4}, {kNan}),
                        Unit());
    if (Chance()) u.SetSegmentWidth(int(Value({0, 1, 2, 4, 20}, {21, -1})));
    if (Chance()) u.SetShowText(Uniform(2) == 1);
    if (Chance()) u.SetCheckDigit(Uniform(2) == 1);
    if (Chance()) u.SetBindingDirection(int(Uniform(2)));
    if (Chance()) u.SetDrawOutline(Uniform(2) == 1);
    // The three texts are equally likely: OPTION in one third of the calls, and the remaining two
    // thirds are split evenly between the text with a line break and the empty one.
    if (Chance()) u.SetOptionText(Uniform(3) == 0 ? "OPTION" : Uniform(2) == 0 ? "AB\\rCD:12" : "");
  }

  // A hand-edited block in the running settings record.
  void Block(qm::SymbologyParams& p) {
    // Written straight into the record, past the setters, as values read from a file would be.
    // They count wherever the round's setters leave the parameter unset, so check and create must
    // both judge the block itself.
    if (Chance(0.1)) p.el_size_ratio = Value({0.5, 2, 1e-3, 1e5}, {0, -1, 1e300, kInf, kNan});
    if (Chance(0.1)) p.el_width_ratio1 = Value({0, -1, 10}, {kNan});
    if (Chance(0.1)) p.ocrtext_position = Value({-20, 30}, {kInf});
    if (Chance(0.1)) p.ocrtext_height = Value({-20, 30}, {-kInf});
    if (Chance(0.1)) {
      // The height below is a fixed one and needs this flag to take effect, so the two are set
      // together.
      p.fuse_trunc_height = 1;
      p.el_trunc_height = Value({0.1, 3, 5000, -2}, {kNan});
    }
  }

 private:
  static constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  static constexpr double kInf = std::numeric_limits<double>::infinity();

  // The distribution includes both of its bounds, hence n - 1. The result lies in 0 to n - 1 and
  // can be used directly as an index; n must be at least 1.
  size_t Uniform(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  bool Chance(double p = 0.3) { return std::bernoulli_distribution(p)(rng_); }
  double Pick(std::initializer_list<double> values) { return *(values.begin() + Uniform(values.size())); }
  double Value(std::initializer_list<double> usable, std::initializer_list<double> unusable) {
    // The size is tested first so that an empty list of unusable values is not picked from. In
    // that case Chance is not called either, and the generator does not advance for it.
    return unusable.size() > 0 && Chance(0.04) ? Pick(unusable) : Pick(usable);
  }
  int Unit() { return int(Uniform(4)); }

  std::mt19937 rng_;
};

// Whenever check finds a symbol valid, create draws it, in the box check measured; and whatever
// the code, create draws a symbol exactly when check measured one and did not refuse its text.
TEST_F(UtilsTest, CreateDrawsWhatCheckMeasures) {
  constexpr int kRoundsPerType = 40;
  RandomSymbol random(19);
  int valid = 0;
  for (int type = 0; type < qm::kSymbologyCount; ++type) {
    pm::CloseAllDocuments();
    doc_ = pm::NewDocument("utils", 595, 842);
    for (int round = 0; round < kRoundsPerType; ++round) {
      const std::string text = random.Text(type);
      SCOPED_TRACE("type " + std::to_string(type) + " round " + std::to_string(round) + " text " + text);
      qm::CreateDefaultSettings();
      random.Block(qm::gSettings->params[type]);
      QuillmarkUtils utils(nullptr);
      utils.SetSymbologyType(type);
      utils.SetDataText(text.c_str());
      random.Setters(utils);
      double w = -1, h = -1;
      const int code = utils.CheckAndMeasure(&w, &h);
      ExpectUsableSize(w, h);
      UIDRef group;
      utils.CreateSymbol(&group, UIDRef::gNull, 300, 400, 1);
      const bool measured = w > 0 && h > 0;
      if (code == 0) {
        ++valid;
        ASSERT_TRUE(measured);
      }
      const bool refused = code == 1001 || code == 1002;
      ASSERT_EQ(!group.IsNull(), measured && !refused) << "code " << code << " size " << w << " x " << h;
      if (!group.IsNull()) ExpectBoxOfSize(group, w, h);
      qm::ReleaseSettings();
    }
  }
  // The random parameters leave enough symbols valid for the property to say something.
  EXPECT_GT(valid, qm::kSymbologyCount * kRoundsPerType / 4);
}

}  // namespace
