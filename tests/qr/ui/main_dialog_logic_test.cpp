// The QR main dialog's own computations: the information text, the stored and shown forms of the
// texts, the cell-size box, the correction reactions and the factory reset.
#include "qr/ui/main_dialog_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "common/text_field.h"
#include "host/os/code_page.h"
#include "qr/encode/qr_matrix.h"
#include "qr/settings/moirette_settings.h"
#include "tests/support/qr_table_fixture.h"

namespace {

using qm::MoiretteSettings;

// The record keeps its texts in code page 932 while the literals here are UTF-8, so data is
// converted on the way in and the information text on the way out.
std::string Cp932(const std::string& utf8) { return pm::CodePage932FromUtf8(utf8); }

// Maximum characters of one symbol as the information text shows them: the capacities of
// ISO/IEC 18004 Table 7.
struct Maximum {
  // The version is matched as it stands: 0 and 40 are different keys even though both mean the
  // capacity of version 40, so a lookup must pass the number its row has.
  char level, mode;
  int version;  // 0 automatic: version 40
  int chars;
};
constexpr Maximum kMaxima[] = {
    {'L', 'N', 1, 41},     // the standard's capacities
    {'M', 'A', 0, 3391},
    {'M', 'B', 0, 2331},
    {'M', 'K', 0, 1435},
    {'H', 'K', 40, 784},
    {'Q', 'B', 10, 151},
    {'Q', 'K', 10, 93},
};

// A combination missing from the table fails the test and yields -1, which then also appears in
// the expected text.
int Max(char level, char mode, int version) {
  for (const Maximum& m : kMaxima)
    if (m.level == level && m.mode == mode && m.version == version) return m.chars;
  ADD_FAILURE() << "no maximum for " << level << mode << version;
  return -1;
}

std::string MaxLine(int chars) { return "最大文字数： " + std::to_string(chars) + "文字\r\n"; }
// The mixed form puts the byte maximum in parentheses after the Kanji one, for example 1435(2331).
std::string MixedMaxLine(int kanji, int bytes) {
  return "最大文字数： " + std::to_string(kanji) + "(" + std::to_string(bytes) + ")文字\r\n";
}

// Works on a record of its own, not on the global one. Encoding attaches a preview set to that
// record, which TearDown releases before the record goes away.
class InfoTextTest : public qmtest::QrTableFixture {
 protected:
  void SetUp() override {
    settings_ = std::make_unique<MoiretteSettings>();
    qm::ApplyDefaultMoiretteSettings(*settings_);
  }
  void TearDown() override { qm::ReleaseQrPreviewSet(*settings_); }
  // Encoding comes first because the size line depends on the symbol made from the current
  // settings; without it the text would describe the symbol of an earlier call.
  std::string Info() {
    qm::EncodeQrPreviewSet(*settings_);
    char text[qm::kQrInfoTextBytes];
    qm::BuildQrInfoText(*settings_, text, sizeof text);
    return pm::Utf8FromCodePage932(text);
  }
  std::unique_ptr<MoiretteSettings> settings_;
};

// The printed size counts the quiet zone of 4 modules on each side. Version 1 has 21 modules, so
// (21 + 8) × 0.5 = 14.5 mm; version 40 gives (177 + 8) × 1.0 = 185 mm. With an automatic version
// the maximum is that of version 40, but the size is that of the version the data needed.
TEST_F(InfoTextTest, EachModeShowsItsMaximumSizeAndName) {
  struct Row {
    int level, version, mode;  // settings indices
    std::string data;          // UTF-8
    double cell;
    std::string expected;
    const char* reason;
  } rows[] = {
      {1, 0, 0, "*SAMPLE TEXT*", 0.5, MaxLine(Max('M', 'A', 0)) + "図形サイズ： 14.5×14.5mm\r\n符号化モード：英数",
       "the defaults: automatic mode resolves to alphanumeric, version 1 with its quiet zone"},
      {0, 1, 0, "0123456789", 0.5, MaxLine(Max('L', 'N', 1)) + "図形サイズ： 14.5×14.5mm\r\n符号化モード：数値",
       "automatic mode with digits shows the numeric maximum"},
      {1, 0, 5, "漢字ABC", 0.5,
       MixedMaxLine(Max('M', 'K', 0), Max('M', 'B', 0)) + "図形サイズ： 14.5×14.5mm\r\n符号化モード：混在",
       "mixed: the Kanji maximum with the byte maximum in parentheses"},
      {3, 40, 4, "漢字", 1.0, MaxLine(Max('H', 'K', 40)) + "図形サイズ： 185.0×185.0mm\r\n符号化モード：漢字",
       "a fixed version 40: 177 modules and the quiet zone of 1 mm cells"},
      {2, 10, 3, "", 0.5, MaxLine(Max('Q', 'B', 10)) + "符号化モード：バイナリ", "no data: no size line"},
      {2, 10, 4, "ABC", 0.5, MaxLine(Max('Q', 'K', 10)) + "符号化モード：漢字",
       "nothing of the text fits the mode: no symbol, no size line"},
  };
  // The rows share one record, so each sets all five values again and none depends on the row
  // before it.
  for (const Row& row : rows) {
    settings_->qr_ecclevel = row.level;
    settings_->qr_version = row.version;
    settings_->qr_encodemode = row.mode;
    settings_->qr_cellsize = row.cell;
    qm::CopyTextField(settings_->barcode_text, Cp932(row.data).c_str());
    EXPECT_EQ(Info(), row.expected) << row.reason;
  }
}

TEST_F(InfoTextTest, AutomaticModeLooksAtTheTextTheEncoderSees) {
  // Backslash-r backslash-n is a line break for the encoder, and a line break is no digit.
  qm::CopyTextField(settings_->barcode_text, "12\\r\\n34");
  // CR and LF are not in the alphanumeric set of QR codes either, so automatic mode ends at
  // binary.
  EXPECT_NE(Info().find("符号化モード：バイナリ"), std::string::npos);
}

// The text last handed out is kept in info_text_shown, and the return value tells whether the new
// one differs from it. A caller can leave the widget alone when it is false.
TEST_F(InfoTextTest, WidgetIsRewrittenOnlyWhenTheTextChanges) {
  char text[qm::kQrInfoTextBytes];
  qm::EncodeQrPreviewSet(*settings_);
  EXPECT_TRUE(qm::RefreshQrInfoText(*settings_, text, sizeof text));
  EXPECT_STREQ(settings_->info_text_shown, text);
  EXPECT_FALSE(qm::RefreshQrInfoText(*settings_, text, sizeof text)) << "same settings, same text";
  // The test does not encode again here: the change of level alone must alter the maximum in the
  // text.
  settings_->qr_ecclevel = 3;
  EXPECT_TRUE(qm::RefreshQrInfoText(*settings_, text, sizeof text)) << "another level, another maximum";
}

TEST_F(InfoTextTest, PreviewSetFollowsTheDataText) {
  qm::EncodeQrPreviewSet(*settings_);
  ASSERT_NE(settings_->preview_set, nullptr);
  // The matrix size is 21 modules, version 1 without its quiet zone.
  EXPECT_EQ(settings_->preview_set[0].size, 21);
  qm::CopyTextField(settings_->barcode_text, "");
  qm::EncodeQrPreviewSet(*settings_);
  // With no data the old set must go, and the pointer and the count must be cleared together so
  // that they never disagree.
  EXPECT_EQ(settings_->preview_set, nullptr);
  EXPECT_EQ(settings_->preview_set_count, 0);
}

std::string Shown(const std::string& stored) {
  char out[256];
  qm::QrShownText(stored.c_str(), out, sizeof out);
  return out;
}

std::string Stored(const std::string& shown, size_t read_limit = 8192, size_t size = 256) {
  // The buffer is filled with 0x7F first. If the conversion wrote no NUL, those bytes would appear
  // in the result and fail the comparison.
  std::string out(size, '\x7F');
  qm::QrStoredText(shown.c_str(), read_limit, out.data(), size);
  return out.c_str();
}

// These rows must convert without loss in both directions. In the last one a typed backslash
// before n is stored doubled, since a single one would come back as an escape and the typed text
// would be lost.
TEST(QrDialogTexts, StoredAndShownForms) {
  struct Row {
    std::string stored, shown;
    const char* reason;
  } rows[] = {
      {"A\\r\\nB", "A\r\nB", "two lines stored joined by the escape pair show as two lines"},
      {"A\\tB", "A\tB", "a TAB"},
      {"\x83\x5Cr\\r\\n", "\x83\x5Cr\r\n", "a trail byte 0x5C followed by r is no escape"},
      {"C:\\x", "C:\\x", "a backslash before anything else stays"},
      {"a\\\\n\\\\\\\\t", "a\\n\\\\t", "backslash-backslash shows as one backslash; typed before n, t or a backslash "
                                     "it is stored doubled"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Shown(row.stored), row.shown) << row.reason;
    EXPECT_EQ(Stored(row.shown), row.stored) << row.reason;
  }
}

// These conversions go one way only, so to_stored picks the direction. A stored backslash-r
// already shows the whole CR LF, and backslash-n therefore shows nothing; otherwise the usual pair
// would show two breaks. When typing is stored, only a CR and an LF side by side make one break,
// so two CRs make two.
TEST(QrDialogTexts, LineBreaksTypedOrRead) {
  struct Row {
    std::string from;
    std::string to;
    bool to_stored;
    const char* reason;
  } rows[] = {
      {"A\nB", "A\\r\\nB", true, "an LF alone"},
      {"A\rB", "A\\r\\nB", true, "a CR alone"},
      {"A\n\rB", "A\\r\\nB", true, "an LF CR pair is one break"},
      {"A\r\r", "A\\r\\n\\r\\n", true, "two CRs are two breaks"},
      {"A\\nB", "AB", false, "backslash-n alone is not shown"},
      {"A\\rB", "A\r\nB", false, "backslash-r alone shows a break"},
      {"A\\", "A\\", false, "a backslash at the end"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.to_stored ? Stored(row.from) : Shown(row.from), row.to) << row.reason;
}

// Two limits apply: read_limit counts bytes of the shown text, size is the room for the stored
// text with its NUL. After 78 bytes a break would end at 82 and a TAB at 80, both past 79, while
// after 77 bytes the TAB ends at 79 and fits. In the last row 5 shown bytes, a break and four x,
// become 8 stored ones.
TEST(QrDialogTexts, CutsKeepWholeCharactersAndEscapes) {
  const std::string a78(78, 'a');
  struct Row {
    std::string shown;
    size_t read_limit, size;
    std::string stored;
    const char* reason;
  } rows[] = {
      {std::string(100, 'o'), 79, 80, std::string(79, 'o'), "an option text keeps 79 bytes"},
      {a78 + "\n", 79, 80, a78, "an escape that would end past byte 79 is left out"},
      {a78 + "\t", 79, 80, a78, "so is a TAB's escape"},
      {std::string(77, 'a') + "\t", 79, 80, std::string(77, 'a') + "\\t", "a TAB's escape that fits"},
      {a78 + "\x82\xA0", 79, 80, a78, "a double-byte character across the read limit is not read"},
      {"\n" + std::string(10, 'x'), 5, 80, "\\r\\nxxxx", "the read limit counts shown bytes"},
  };
  for (const Row& row : rows) EXPECT_EQ(Stored(row.shown, row.read_limit, row.size), row.stored) << row.reason;
}

TEST(QrDialogTexts, WidgetsIntoTheirFields) {
  auto s = std::make_unique<MoiretteSettings>();
  qm::ApplyDefaultMoiretteSettings(*s);
  // The return value tells whether the stored text changed. CR LF and a lone LF are stored alike,
  // so the second call reports no change although the typed bytes differ.
  EXPECT_TRUE(qm::StoreQrDataText(*s, "line 1\r\nline 2"));
  EXPECT_STREQ(s->barcode_text, "line 1\\r\\nline 2");
  EXPECT_FALSE(qm::StoreQrDataText(*s, "line 1\nline 2")) << "the same stored text";

  const std::string full(8191, 'd');
  EXPECT_TRUE(qm::StoreQrDataText(*s, (full + "\n").c_str()));
  EXPECT_EQ(std::strlen(s->barcode_text), 8191u) << "the break does not fit the field, the text does";

  EXPECT_TRUE(qm::StoreQrOptionText(*s, std::string(90, 'o').c_str()));
  // The option field keeps 79 bytes, so 11 of the 90 are cut.
  EXPECT_EQ(std::string(s->barcode_option_text), std::string(79, 'o'));
}

// A point is 1/72 inch and an inch is 25.4 mm, so 0.5 mm is 0.5 × 72 / 25.4 = 1.417 points.
TEST(QrDialogCellBox, PointsBothWays) {
  EXPECT_NEAR(qm::QrCellBoxPoints(0.5), 1.4173228346456693, 1e-12);
  EXPECT_NEAR(qm::QrCellFromBoxPoints(72), 25.4, 1e-12) << "one inch";
}

class CorrectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = std::make_unique<MoiretteSettings>();
    qm::ApplyDefaultMoiretteSettings(*s_);
  }
  MoiretteSettings& S() { return *s_; }
  // Writes the fields directly and applies no limit, so that a test can start from a value the
  // dialog itself would not accept.
  void Set(double value, int unit, double cell) {
    S().qr_correct = value;
    S().qr_correct_unit = unit;
    S().qr_cellsize = cell;
  }
  std::unique_ptr<MoiretteSettings> s_;
};

constexpr int kMm = qm::kQrCorrectionMm;
constexpr int kPercent = qm::kQrCorrectionPercent;

// Per cent refers to the cell size: 10 % of 0.5 mm is 0.05 mm, and -0.1 mm in a 0.25 mm cell is
// -40 %, which stays although typing would stop at -20. For a cell of 0 the result is 0 instead of
// a division by zero.
TEST_F(CorrectionTest, UnitChangeConvertsTheValue) {
  struct Row {
    double value;
    int from, to;
    double cell, expected;
    const char* reason;
  } rows[] = {
      {10, kPercent, kMm, 0.5, 0.05, "10 % of a 0.5 mm cell"},
      {0.05, kMm, kPercent, 0.5, 10, "and back"},
      {-0.1, kMm, kPercent, 0.25, -40, "not limited: the slider range is not the unit's"},
      {0.05, kMm, kPercent, 0, 0, "a cell of 0 has no per cent"},
  };
  for (const Row& row : rows) {
    Set(row.value, row.from, row.cell);
    const qm::QrCorrectionRefresh r = qm::OnQrCorrectionUnitChanged(S(), row.to);
    EXPECT_NEAR(S().qr_correct, row.expected, 1e-12) << row.reason;
    EXPECT_EQ(S().qr_correct_unit, row.to);
    // The slider is not refreshed because its position is a share of the range: 10 of 20 per cent
    // and 0.05 of 0.1 mm are both half way.
    EXPECT_TRUE(r.box && r.labels && !r.slider) << row.reason;
  }
  EXPECT_FALSE(qm::OnQrCorrectionUnitChanged(S(), S().qr_correct_unit).box) << "the same unit changes nothing";
}

// The range is 20 per cent either way, or 0.2 of the cell in millimetres, which is 0.1 mm for a
// 0.5 mm cell. "nan" needs a case of its own, since comparisons with it are false and a limit made
// of comparisons alone would let it through.
TEST_F(CorrectionTest, TypedValuesAreLimitedToTheRange) {
  struct Row {
    const char* typed;
    int unit;
    double cell, expected;
    const char* reason;
  } rows[] = {
      {"30", kPercent, 0.5, 20, "30 % becomes 20"},
      {"-30", kPercent, 0.5, -20, "and -30 becomes -20"},
      {"12.5", kPercent, 0.5, 12.5, "inside the range"},
      {"0.15", kMm, 0.5, 0.1, "0.2 cell in millimetres"},
      {"-1", kMm, 0.5, -0.1, "either way"},
      {"abc", kPercent, 0.5, 0, "no number reads as 0"},
      {"nan", kPercent, 0.5, 0, "not a number is no correction"},
  };
  for (const Row& row : rows) {
    // No row expects 5, so each typed value counts as a change and must move the slider.
    Set(5, row.unit, row.cell);
    const qm::QrCorrectionRefresh r = qm::OnQrCorrectionTyped(S(), row.typed);
    EXPECT_NEAR(S().qr_correct, row.expected, 1e-12) << row.reason;
    EXPECT_TRUE(r.slider && !r.box) << row.reason << ": the slider follows, the box keeps the typing";
  }
  Set(12.5, kPercent, 0.5);
  EXPECT_FALSE(qm::OnQrCorrectionTyped(S(), "12.5").slider) << "the same value moves nothing";
}

// The slider runs from -100 to 100 over the whole range, so 50 means 10 %. A new value is stored
// only if it lies outside the band: 50.5 gives 10.1 %, too near to 10, while 52 gives 10.4 %. In
// millimetres the band is 0.002 × 0.5 = 0.001 mm.
TEST_F(CorrectionTest, SliderMovesCountOutsideTheDeadBand) {
  struct Row {
    double before, position;
    int unit;
    double cell, expected;
    bool stored;
    const char* reason;
  } rows[] = {
      {0, 50, kPercent, 0.5, 10, true, "half way is 10 %"},
      {0, -100, kMm, 0.5, -0.1, true, "the end is 0.2 cell"},
      {10, 50.5, kPercent, 0.5, 10, false, "0.1 % away is within 0.2 %"},
      {10, 52, kPercent, 0.5, 10.4, true, "0.4 % away is not"},
      {0.05, 50.5, kMm, 0.5, 0.05, false, "0.0005 mm away is within 0.002 cell"},
  };
  for (const Row& row : rows) {
    Set(row.before, row.unit, row.cell);
    const bool refreshed = qm::OnQrCorrectionSliderMoved(S(), row.position).box;
    EXPECT_NEAR(S().qr_correct, row.expected, 1e-12) << row.reason;
    // The refresh flag must agree with the value: a move inside the band neither changes the
    // record nor rewrites the box.
    EXPECT_EQ(refreshed, row.stored) << row.reason;
  }
}

TEST_F(CorrectionTest, CellChangeLimitsMillimetresOnly) {
  bool changed = false;
  Set(0.1, kMm, 0.5);
  qm::QrCorrectionRefresh r = qm::OnQrCellSizeChanged(S(), 0.25, &changed);
  EXPECT_TRUE(changed);
  EXPECT_NEAR(S().qr_correct, 0.05, 1e-12) << "0.2 of the new 0.25 mm cell";
  EXPECT_TRUE(r.box && r.slider && r.labels);

  Set(15, kPercent, 0.5);
  // The flag is still true from the call above, so reading false afterwards proves that the
  // function writes it in this case too.
  r = qm::OnQrCellSizeChanged(S(), 0.5, &changed);
  EXPECT_FALSE(changed) << "the same cell";
  EXPECT_EQ(S().qr_correct, 15);
  EXPECT_FALSE(r.box || r.slider || r.labels) << "per cent does not depend on the cell";
}

// The end labels show the range, 0.2 of the cell in millimetres. They have two decimals when the
// dialog opens and the shortest form later, as in -0.10mm and -0.1mm. The slider is the value's
// share of the range: -0.03 of 0.06 gives -50. With a cell of 0 the range is empty and the slider
// stays at 0.
TEST_F(CorrectionTest, ViewShowsValuePositionAndEndLabels) {
  struct Row {
    double value;
    int unit;
    double cell;
    bool at_start;
    const char *box, *low, *high;
    double slider;
    const char* reason;
  } rows[] = {
      {10, kPercent, 0.5, true, "10", "-20%", "20%", 50, "per cent"},
      {0.05, kMm, 0.5, true, "0.05", "-0.10mm", "0.10mm", 50, "millimetres when the dialog opens"},
      {0.05, kMm, 0.5, false, "0.05", "-0.1mm", "0.1mm", 50, "millimetres refilled after a change"},
      {-0.03, kMm, 0.3, false, "-0.03", "-0.06mm", "0.06mm", -50, "another cell"},
      {0, kMm, 0, false, "0", "-0mm", "0mm", 0, "a cell of 0 leaves the slider in the middle"},
  };
  for (const Row& row : rows) {
    Set(row.value, row.unit, row.cell);
    const qm::QrCorrectionView v = qm::MakeQrCorrectionView(S(), row.at_start);
    EXPECT_STREQ(v.box, row.box) << row.reason;
    EXPECT_STREQ(v.low, row.low) << row.reason;
    EXPECT_STREQ(v.high, row.high) << row.reason;
    EXPECT_NEAR(v.slider, row.slider, 1e-9) << row.reason;
  }
}

// A file can hold a value that typing would not allow. In millimetres 0.4 is brought down to 0.1,
// which is 0.2 of the 0.5 mm cell, while 40 per cent stays above the 20 that typing accepts.
TEST_F(CorrectionTest, OpeningLimitsAMillimetreValueFromTheFile) {
  Set(0.4, kMm, 0.5);
  qm::PrepareQrCorrection(S());
  EXPECT_NEAR(S().qr_correct, 0.1, 1e-12);
  Set(40, kPercent, 0.5);
  qm::PrepareQrCorrection(S());
  EXPECT_EQ(S().qr_correct, 40) << "per cent is shown as the file has it";
}

TEST(QrDialogFactoryReset, ResetsTheDialogValuesAndKeepsTheRunningState) {
  auto s = std::make_unique<MoiretteSettings>();
  qm::ApplyDefaultMoiretteSettings(*s);
  // The values set here and below differ from the defaults, so a field the reset forgets shows up
  // in the checks.
  s->qr_ecclevel = 3, s->qr_version = 7, s->qr_encodemode = 2, s->qr_cellsize = 2, s->qr_mask = 4;
  qm::CopyTextField(s->barcode_text, "typed");
  qm::CopyTextField(s->barcode_option_text, "opt");
  qm::CopyTextField(s->barcode_font, "Font");
  s->serial_mode = 1, s->WIZ_QMK_SERIAL = 1, s->WIZ_QMK_OFFSET_V = 1, s->WIZ_QMK_OFFSET_H = 2;
  s->WIZ_QMK_INTERVAL_V = 3, s->WIZ_QMK_INTERVAL_H = 4;
  s->dialog_result = 2;
  // The test owns this matrix and the record only points to it. A reset that freed the preview set
  // would have it deleted a second time at the end of the test.
  const auto preview = std::make_unique<qm::QrMatrix>();
  s->preview_set = preview.get();
  s->preview_set_count = 1;

  qm::ResetQrDialogDefaults(*s);
  EXPECT_EQ(s->qr_ecclevel, 1);
  EXPECT_EQ(s->qr_version, 0);
  EXPECT_EQ(s->qr_encodemode, 0);
  EXPECT_EQ(s->qr_cellsize, 0.5);
  EXPECT_EQ(s->qr_mask, 0);
  EXPECT_STREQ(s->barcode_text, "*SAMPLE TEXT*");
  EXPECT_STREQ(s->barcode_option_text, "");
  EXPECT_STREQ(s->barcode_font, "");
  EXPECT_EQ(s->serial_mode, 0);
  EXPECT_EQ(s->WIZ_QMK_SERIAL, 0);
  EXPECT_EQ(s->WIZ_QMK_OFFSET_V, 10);
  EXPECT_EQ(s->WIZ_QMK_OFFSET_H, 10);
  EXPECT_EQ(s->WIZ_QMK_INTERVAL_V, 5);
  EXPECT_EQ(s->WIZ_QMK_INTERVAL_H, 5);
  EXPECT_EQ(s->dialog_result, 2) << "the dialog's own state is not a setting";
  EXPECT_EQ(s->preview_set, preview.get()) << "the preview set belongs to the dialog";
  EXPECT_EQ(s->preview_set_count, 1);
}

}  // namespace
