#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "host/os/code_page.h"
#include "linear/settings/quillmark_settings.h"

namespace {

std::string Utf8(const char* sjis) { return pm::Utf8FromCodePage932(sjis); }

class QuillmarkDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::CreateDefaultSettings();
    ASSERT_NE(qm::gSettings, nullptr);
  }
  void TearDown() override { qm::ReleaseSettings(); }
  qm::QuillmarkSettings& s() { return *qm::gSettings; }
};

TEST_F(QuillmarkDefaults, FreshRecordSelectsTypeZeroWithEmptyTexts) {
  EXPECT_EQ(s().barcode_type, 0);
  for (int type = 0; type < qm::kSettingsTypeCount; ++type) {
    const qm::SymbologyParams& p = s().params[type];
    EXPECT_STREQ(p.barcode_text, "") << type;
    EXPECT_STREQ(p.option_text, "") << type;
    EXPECT_EQ(p.fuse_ocr_text, 1);
    EXPECT_EQ(p.fuse_check_digit, 1);
    EXPECT_EQ(p.fuse_trunc_height, 0);
    EXPECT_EQ(p.fuse_draw_outline, 1);
    EXPECT_EQ(p.fuse_text_outline, 0);
    EXPECT_EQ(p.el_trunc_height, 5.0);
    EXPECT_EQ(p.el_size_ratio, 1.0);
    EXPECT_EQ(p.ocrtext_align, -1);
  }
  EXPECT_STREQ(s().barcode_fontA, "OCRBBU");
  EXPECT_STREQ(s().barcode_fontB, "MS-Gothic");
  EXPECT_EQ(s().preview_symbol, nullptr);
  EXPECT_EQ(s().dialog_result, 0);
}

TEST_F(QuillmarkDefaults, RatiosFollowTheTypeTable) {
  struct Row {
    int type;
    double r1, r2, r3, gap;
  };
  // Every type: a stored file with a ratio entry left out falls back to these.
  const Row rows[] = {
      {0, 0, 0, 0, 0},     {1, 0, 0, 0, 0},      {2, 0, 0, 0, 0},      {3, 0, 0, 0, 0},
      {4, 0, 0, 0, 0},     {5, 0, 0, 0, 0},      {6, 2.5, 0, 0, 1.0},  {7, 2.5, 0, 0, 1.0},
      {8, 2.5, 0, 0, 1.0}, {9, 2.5, 0, 0, 1.0},  {10, 2.5, 0, 0, 0},   {11, 2.5, 0, 0, 1.0},
      {12, 2.5, 0, 0, 0},  {13, 2.5, 0, 0, 3.0}, {14, 2.5, 0, 0, 3.0}, {15, 2.24, 3.5, 0, 1.0},
      {16, 0, 0, 0, 0},    {17, 2.0, 3.0, 4.0, 0}, {18, 2.0, 3.0, 4.0, 0}, {19, 0, 0, 0, 1.0},
      {20, 0, 0, 0, 0},    {21, 0, 0, 0, 0},     {22, 0, 0, 0, 0},     {23, 0, 0, 0, 0},
      {24, 0, 0, 0, 0},    {25, 0, 0, 0, 0},
  };
  ASSERT_EQ(std::size(rows), static_cast<size_t>(qm::kSettingsTypeCount));
  for (const Row& r : rows) {
    const qm::SymbologyParams& p = s().params[r.type];
    EXPECT_EQ(p.el_width_ratio1, r.r1) << r.type;
    EXPECT_EQ(p.el_width_ratio2, r.r2) << r.type;
    EXPECT_EQ(p.el_width_ratio3, r.r3) << r.type;
    EXPECT_EQ(p.char_gap_ratio, r.gap) << r.type;
  }
}

TEST_F(QuillmarkDefaults, SerialBatchAndWizards) {
  EXPECT_STREQ(s().WIZ_QMK_START, "201234000001");
  EXPECT_EQ(s().WIZ_QMK_STEP, 1);
  EXPECT_EQ(s().WIZ_QMK_COUNT, 10);
  EXPECT_EQ(s().WIZ_QMK_OFFSET_V, 10.0);
  EXPECT_EQ(s().WIZ_QMK_OFFSET_H, 10.0);
  EXPECT_EQ(s().WIZ_QMK_INTERVAL_V, 5.0);
  EXPECT_EQ(s().WIZ_QMK_INTERVAL_H, 5.0);
  // Two lines joined by the two characters backslash and "r", not by a carriage return.
  EXPECT_EQ(Utf8(s().WIZ_QMK_OPTION), "シリアル番号\\rQUILLMARK");
  EXPECT_EQ(Utf8(s().WIZ_JAN_ISBN_PUBLISHER), "ＱＭＫ");
  EXPECT_EQ(s().WIZ_JAN_ISBN_COUNTRY, 4);
  EXPECT_EQ(s().WIZ_JAN_ISBN_C_CLASS, 11);
  EXPECT_EQ(s().WIZ_JAN_ISBN_PRICE, 3000);
  EXPECT_EQ(s().WIZ_JAN_MAG_PRICE, 2500);
  EXPECT_STREQ(s().WIZ_EAN_SSCC_MAKER, "4901234");
  EXPECT_STREQ(s().WIZ_EAN_MEDICAL_LOT, "12345678901234");
  EXPECT_EQ(s().WIZ_EAN_MEDICAL_PACKAGE, 1);
  EXPECT_STREQ(s().WIZ_RSS_EAN_GTIN_PRICE_PRICE, "3500");
  EXPECT_STREQ(s().WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE, "081001");
}

TEST_F(QuillmarkDefaults, BarcodeTypeOutsideTheTableSelectsBlockZero) {
  for (short type : {short(-1), short(26), short(4464)}) {
    s().barcode_type = type;
    EXPECT_EQ(&qm::CurrentParams(s()), &s().params[0]) << type;
    EXPECT_EQ(qm::CurrentType(s()), 0);
  }
  s().barcode_type = 25;
  EXPECT_EQ(&qm::CurrentParams(s()), &s().params[25]);
}

TEST_F(QuillmarkDefaults, EachTypeKeepsItsOwnBlock) {
  s().barcode_type = 3;
  std::snprintf(qm::CurrentParams(s()).barcode_text, 256, "12345");
  s().barcode_type = 14;
  EXPECT_STREQ(qm::CurrentParams(s()).barcode_text, "");
  s().barcode_type = 3;
  EXPECT_STREQ(qm::CurrentParams(s()).barcode_text, "12345");
}

TEST(QuillmarkLifecycle, CreateReplacesAndReleaseClears) {
  qm::CreateDefaultSettings();
  qm::gSettings->barcode_type = 7;
  qm::CreateDefaultSettings();  // the earlier record is released, not leaked
  EXPECT_EQ(qm::gSettings->barcode_type, 0);
  qm::ReleaseSettings();
  EXPECT_EQ(qm::gSettings, nullptr);
  qm::ReleaseSettings();
  qm::SaveSettings();  // without a record: nothing happens
  qm::LoadSettings();
}

}  // namespace
