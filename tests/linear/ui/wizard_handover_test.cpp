// What a confirmed wizard hands to its symbology, row by row of the hand-over table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/text_field.h"
#include "linear/ui/wizard_handover.h"

namespace {

using qm::QuillmarkSettings;

struct HandOver : ::testing::Test {
  QuillmarkSettings s;
  void SetUp() override { qm::ApplyDefaultSettings(s); }
};

TEST_F(HandOver, EachKindSelectsItsTypeAndHumanReadableLine) {
  struct Case {
    int k;
    const char* data;
    short gtin_type;
    int type;
    short fuse_ocr_text;
    const char* why;
  } cases[] = {
      {1, "9784123456787\\t1920123012007", 0, 2, 1, "book code: JanPublication with its text line"},
      {2, "4910123450123\\t00500", 0, 2, 0, "magazine code: JanPublication without the text line"},
      {3, "4901234", 0, 1, 1, "article, 7 digits: JAN-8 without its check digit"},
      {3, "49012345", 0, 1, 1, "article, 8 bytes: still below the 9-byte boundary"},
      {3, "490123456", 0, 0, 1, "article, 9 bytes: JAN-13"},
      {3, "490123456789", 0, 0, 1, "article, 12 digits: JAN-13"},
      {3, "0049125:2", 0, 1, 1, "article, 7 digits and a frame option: the frame does not count"},
      {3, "490123456789:2", 0, 0, 1, "article, 12 digits and a frame option: JAN-13"},
      {4, "14901234567891", 0, 12, 1, "ITF logistics"},
      {5, "(00)349012340000000019", 0, 18, 1, "SSCC: GS1-128"},
      {6, "(01)14987654321013", 0, 18, 1, "medical: GS1-128"},
      {7, "0490123456789", 0, 20, 1, "DataBar GTIN, type 0: Omnidirectional"},
      {7, "0490123456789", 3, 23, 1, "DataBar GTIN, type 3: Truncated"},
      {7, "0490123456789", 5, 25, 1, "DataBar GTIN, last type"},
      {7, "0490123456789", 6, 0, 1, "DataBar GTIN, a stored 6 names no DataBar: JAN-13"},
      {7, "0490123456789", -1, 0, 1, "DataBar GTIN, negative: JAN-13"},
      {8, "(01)..(8111)..", 0, 22, 1, "price: DataBar Expanded"},
      {9, "(01)..(3103)..", 0, 22, 1, "weight: DataBar Expanded"},
      {10, "(01)..(3103)..(15)..", 0, 22, 1, "weight and date: DataBar Expanded"},
      {11, "123", 0, 0, 1, "a kind above 10: JAN-13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qm::ApplyDefaultSettings(s);
    s.WIZ_RSS_EAN_GTIN_TYPE = c.gtin_type;
    s.params[c.type].fuse_ocr_text = short(1 - c.fuse_ocr_text);
    qm::CopyTextField(s.wizard_data_text, c.data);
    qm::HandOverWizardResult(s, c.k);
    EXPECT_EQ(s.barcode_type, c.type);
    EXPECT_STREQ(s.params[c.type].barcode_text, c.data);
    EXPECT_EQ(s.params[c.type].fuse_ocr_text, c.fuse_ocr_text);
  }
}

TEST_F(HandOver, OnlyTheTwoJapaneseBookWizardsSetTheBindingDirection) {
  s.WIZ_JAN_ISBN_TOJI = 1;
  s.WIZ_JAN_MAG_TOJI = 0;
  s.barcode_toji = 0;
  qm::CopyTextField(s.wizard_data_text, "4901234");
  qm::HandOverWizardResult(s, 1);
  EXPECT_EQ(s.barcode_toji, 1);
  qm::HandOverWizardResult(s, 2);
  EXPECT_EQ(s.barcode_toji, 0);
  s.barcode_toji = 1;
  for (int k : {0, 3, 4, 5, 6, 7, 8, 9, 10}) {
    qm::HandOverWizardResult(s, k);
    EXPECT_EQ(s.barcode_toji, 1) << k;
  }
}

// A wizard that composed nothing (or was refused) must not empty the texts of the type it is for.
TEST_F(HandOver, AnEmptyDataTextChangesNoType) {
  for (int k = 0; k <= 10; ++k) {
    SCOPED_TRACE(k);
    qm::ApplyDefaultSettings(s);
    s.WIZ_QMK_START[0] = 0;
    s.WIZ_JAN_ISBN_TOJI = 1;
    s.barcode_type = 5;
    const QuillmarkSettings before = s;
    qm::CopyTextField(s.wizard_option_text, "LOT");
    qm::HandOverWizardResult(s, k);
    EXPECT_EQ(s.barcode_type, 5);
    EXPECT_EQ(s.barcode_toji, before.barcode_toji);
    for (int t = 0; t < qm::kSettingsTypeCount; ++t) {
      EXPECT_STREQ(s.params[t].barcode_text, before.params[t].barcode_text) << t;
      EXPECT_STREQ(s.params[t].option_text, before.params[t].option_text) << t;
      EXPECT_EQ(s.params[t].fuse_ocr_text, before.params[t].fuse_ocr_text) << t;
    }
  }
}

TEST_F(HandOver, SerialNumbersCarryStartAndOptionTextIntoTheirType) {
  s.WIZ_QMK_CODE_TYPE = 3;
  qm::CopyTextField(s.WIZ_QMK_START, "01234567890");
  qm::CopyTextField(s.WIZ_QMK_OPTION, "LOT\\r7");
  qm::HandOverWizardResult(s, 0);
  EXPECT_EQ(s.barcode_type, 3);
  EXPECT_STREQ(s.wizard_data_text, "01234567890");
  EXPECT_STREQ(s.params[3].barcode_text, "01234567890");
  EXPECT_STREQ(s.params[3].option_text, "LOT\\r7");  // already in stored form: kept
  EXPECT_EQ(s.params[3].fuse_ocr_text, 1);
  // A type from an edited preferences file that names no block goes to block 0, not past the end.
  for (short bad : {short(26), short(-1), short(300)}) {
    s.WIZ_QMK_CODE_TYPE = bad;
    qm::HandOverWizardResult(s, 0);
    EXPECT_EQ(s.barcode_type, 0) << bad;
    EXPECT_STREQ(s.params[0].barcode_text, "01234567890");
  }
}

TEST(StoredOptionText, ControlCharactersBecomeEscapesAndDoubleByteCharactersStayWhole) {
  struct Case {
    std::string typed, stored;
    const char* why;
  } cases[] = {
      {"LINE1\rLINE2", "LINE1\\rLINE2", "a real line break between two lines"},
      {"a\r\nb\tc", "a\\r\\nb\\tc", "CR LF and TAB"},
      {"\x83\x5C\r", "\x83\x5C\\r", "the trail byte 0x5C of ソ is no backslash"},
      {"\x81\x0D", "\x81\x0D", "a byte after a lead byte is copied with it, even a CR"},
      {"x\x81", "x\x81", "a lone lead byte at the end is copied alone"},
      {"", "", "empty"},
  };
  for (const Case& c : cases) {
    char out[256];
    qm::ToStoredOptionText(c.typed.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), c.stored) << c.why;
  }
}

TEST(StoredOptionText, TheResultIsCutTo255BytesAtACharacter) {
  char out[256];
  const std::string breaks(200, '\r');  // 400 bytes once escaped
  qm::ToStoredOptionText(breaks.c_str(), out, sizeof out);
  EXPECT_EQ(std::strlen(out), 255u);
  std::string kana;
  for (int i = 0; i < 200; ++i) kana += "\x83\x41";  // ア, 400 bytes
  qm::ToStoredOptionText(("x" + kana).c_str(), out, sizeof out);
  EXPECT_EQ(std::strlen(out), 255u);  // "x" and 127 whole characters
  qm::ToStoredOptionText(kana.c_str(), out, sizeof out);
  EXPECT_EQ(std::strlen(out), 254u);  // the 128th character would not fit whole
}

}  // namespace
