#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_field.h"
#include "linear/settings/quillmark_settings.h"
#include "tests/common/prefs_test_folder.h"

#include "host/os/alerts.h"
#include "host/os/file_replace.h"
#include "tests/support/file_limit.h"

namespace {

using qm::QuillmarkSettings;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class QuillmarkPrefs : public qmtest::PrefsFolderTest {
 protected:
  void SetUp() override {
    PrefsFolderTest::SetUp();
    qm::CreateDefaultSettings();
    ASSERT_NE(qm::gSettings, nullptr);
  }
  void TearDown() override {
    qm::ReleaseSettings();
    PrefsFolderTest::TearDown();
  }
  QuillmarkSettings& s() { return *qm::gSettings; }

  // Writes `file` as the preferences file and loads it over a fresh default record.
  QuillmarkSettings& LoadFrom(const std::string& file) {
    WritePrefs("Quillmark.ini", file);
    qm::CreateDefaultSettings();
    qm::LoadSettings();
    return s();
  }

  // Saves the current record and loads the file over a fresh default record.
  QuillmarkSettings& RoundTrip() {
    qm::SaveSettings();
    qm::CreateDefaultSettings();
    qm::LoadSettings();
    return s();
  }

  std::string SavedText(const QuillmarkSettings& record) {
    QuillmarkSettings* keep = qm::gSettings;
    qm::gSettings = const_cast<QuillmarkSettings*>(&record);
    qm::SaveSettings();
    qm::gSettings = keep;
    return ReadPrefs("Quillmark.ini");
  }
};

TEST_F(QuillmarkPrefs, WritesEveryEntryInItsOrderAndFormat) {
  std::snprintf(s().params[3].barcode_text, 256, "12345");
  qm::SaveSettings();
  const std::string text = ReadPrefs("Quillmark.ini");
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 26u * 16 + 83);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  const std::vector<std::string> first_block = {
      "barcode_text_00 = \"\"",     "option_text_00 = \"\"",     "fuse_ocr_text_00 = 1",
      "fuse_check_digit_00 = 1",    "fuse_trunc_height_00 = 0",  "fuse_draw_outline_00 = 1",
      "fuse_text_outline_00 = 0",   "el_trunc_height_00 = 5",    "el_size_ratio_00 = 1",
      "el_width_ratio1_00 = 0",     "el_width_ratio2_00 = 0",    "el_width_ratio3_00 = 0",
      "char_gap_ratio_00 = 0",      "segment_width_00 = 0",      "ocrtext_position_00 = 0",
      "ocrtext_height_00 = 0"};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 16), first_block);
  EXPECT_EQ(lines[3 * 16], "barcode_text_03 = \"12345\"");
  EXPECT_EQ(lines[3 * 16 + 8], "el_size_ratio_03 = 1");
  EXPECT_EQ(lines[15 * 16 + 9], "el_width_ratio1_15 = 2.24");
  // Every global entry of a fresh record, as stored files of earlier versions hold it: key byte for
  // byte, order, format and default.
  const std::vector<std::string> globals = {
      "barcode_fontA = \"OCRBBU\"",
      "barcode_fontB = \"MS-Gothic\"",
      "barcode_fontA_type = 0",
      "barcode_type = 0",
      "barcode_toji = 0",
      "WIZ_JAN_ISBN_CD_TYPE = 1",
      "WIZ_JAN_ISBN_COUNTRY = 4",
      "WIZ_JAN_ISBN_CORP = \"12345\"",
      "WIZ_JAN_ISBN_TITLE_CD = \"123\"",
      "WIZ_JAN_ISBN_C_READER = 1",
      "WIZ_JAN_ISBN_C_PUBLISH = 0",
      "WIZ_JAN_ISBN_C_CLASS = 11",
      "WIZ_JAN_ISBN_PRICE = 3000",
      "WIZ_JAN_ISBN_TOJI = 0",
      "WIZ_JAN_ISBN_TYPE = 0",
      "WIZ_JAN_ISBN_PUBLISHER = \"\x82\x70\x82\x6C\x82\x6A\"",
      "WIZ_JAN_ISBN_ALIGN = 1",
      "WIZ_JAN_MAG_CD_TYPE = 0",
      "WIZ_JAN_MAG_PUBLISH = 2",
      "WIZ_JAN_MAG_TITLE_CD = \"123\"",
      "WIZ_JAN_MAG_FLAG = \"3\"",
      "WIZ_JAN_MAG_MONTH = \"12\"",
      "WIZ_JAN_MAG_YEAR = \"3\"",
      "WIZ_JAN_MAG_NUMBER = \"123\"",
      "WIZ_JAN_MAG_PRICE = 2500",
      "WIZ_JAN_MAG_TOJI = 0",
      "WIZ_JAN_MAG_ALIGN = 1",
      "WIZ_JAN_ART_MAKER = \"4501234\"",
      "WIZ_JAN_ART_ITEMCD = \"12345\"",
      "WIZ_JAN_ART_OPTION = \"\"",
      "WIZ_JAN_ART_BEARER_TYPE = 0",
      "WIZ_ITF_LOC_PACKAGE = 0",
      "WIZ_ITF_LOC_MAKER = \"4501234\"",
      "WIZ_ITF_LOC_ITEMCD = \"12345\"",
      "WIZ_ITF_LOC_ADDON = \"12345\"",
      "WIZ_ITF_LOC_OPTION = \"\"",
      "WIZ_EAN_SSCC_PACKAGE = 0",
      "WIZ_EAN_SSCC_MAKER = \"4901234\"",
      "WIZ_EAN_SSCC_CONTAINER = \"123456789\"",
      "WIZ_EAN_SSCC_OPTION = \"\"",
      "WIZ_EAN_MEDICAL_PACKAGE = 1",
      "WIZ_EAN_MEDICAL_MAKER = \"4512345\"",
      "WIZ_EAN_MEDICAL_ITEMCD = \"67890\"",
      "WIZ_EAN_MEDICAL_VALIDITY = \"081001\"",
      "WIZ_EAN_MEDICAL_PARTS = \"200\"",
      "WIZ_EAN_MEDICAL_LOT = \"12345678901234\"",
      "WIZ_EAN_MEDICAL_SERIAL = \"\"",
      "WIZ_EAN_MEDICAL_OPTION = \"\"",
      "WIZ_QMK_CODE_TYPE = 0",
      "WIZ_QMK_START = \"201234000001\"",
      "WIZ_QMK_STEP = 1",
      "WIZ_QMK_COUNT = 10",
      "WIZ_QMK_OPTION = \"\x83\x56\x83\x8A\x83\x41\x83\x8B\x94\xD4\x8D\x86" "\\rQUILLMARK\"",
      "WIZ_QMK_SERIAL = 0",
      "WIZ_QMK_OFFSET_V = 10",
      "WIZ_QMK_OFFSET_H = 10",
      "WIZ_QMK_INTERVAL_V = 5",
      "WIZ_QMK_INTERVAL_H = 5",
      "WIZ_RSS_EAN_GTIN_TYPE = 0",
      "WIZ_RSS_EAN_GTIN_PACKAGE = 1",
      "WIZ_RSS_EAN_GTIN_MAKER = \"4512345\"",
      "WIZ_RSS_EAN_GTIN_ITEMCD = \"67890\"",
      "WIZ_RSS_EAN_GTIN_OPTION = \"\"",
      "WIZ_RSS_EAN_GTIN_PRICE_PACKAGE = 1",
      "WIZ_RSS_EAN_GTIN_PRICE_MAKER = \"4512345\"",
      "WIZ_RSS_EAN_GTIN_PRICE_ITEMCD = \"67890\"",
      "WIZ_RSS_EAN_GTIN_PRICE_OPTION = \"\"",
      "WIZ_RSS_EAN_GTIN_PRICE_CURRENCY = 0",
      "WIZ_RSS_EAN_GTIN_PRICE_PRICE = \"3500\"",
      "WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT = 0",
      "WIZ_RSS_EAN_GTIN_WEIGHT_MAKER = \"4512345\"",
      "WIZ_RSS_EAN_GTIN_WEIGHT_ITEMCD = \"67890\"",
      "WIZ_RSS_EAN_GTIN_WEIGHT_OPTION = \"\"",
      "WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT = \"100\"",
      "WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE = 0",
      "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_MAKER = \"4512345\"",
      "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_ITEMCD = \"67890\"",
      "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_OPTION = \"\"",
      "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT = \"100\"",
      "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT_TYPE = 0",
      "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DECIMALPT = 0",
      "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE = \"081001\"",
      "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_TYPE = 0",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 26 * 16, lines.end()), globals);
  for (const char* unsaved : {"ocrtext_align", "ocrtext_tracking", "quiet_zones", "white_margins", "serial_mode",
                              "bar_width_adjust", "size_label", "dialog_result", "wizard_", "preview_symbol"}) {
    EXPECT_EQ(text.find(unsaved), std::string::npos) << unsaved;
  }
}

struct LoadCase {
  const char* name;
  std::string file;
  const char* expected_text_00;  // barcode_text_00 after the load
};

TEST_F(QuillmarkPrefs, ReadsTextsByTheLineRules) {
  const LoadCase cases[] = {
      {"quoted space", "barcode_text_00 = \"A B\"\r\n", "A B"},
      {"no spaces round =", "barcode_text_00=\"A B\"\r\n", "A B"},
      {"unquoted spaces dropped", "barcode_text_00 = A B\r\n", "AB"},
      {"quoted comma", "barcode_text_00 = \"x,y\"\r\n", "x,y"},
      {"unquoted comma", "barcode_text_00 = x,y\r\n", "x"},
      {"LF alone ends a line", "barcode_text_00 = \"a\"\nbarcode_text_01 = \"b\"\n", "a"},
      {"last one wins", "barcode_text_00 = \"1\"\r\nbarcode_text_00 = \"2\"\r\n", "2"},
      {"one-digit suffix is no key", "barcode_text_1 = \"x\"\r\nbarcode_text_0 = \"y\"\r\n", ""},
      {"other case is no key", "Barcode_Text_00 = \"x\"\r\n", ""},
      {"trail byte 0x5C kept", "barcode_text_00 = \"\x83\x5C\x95\x5C\"\r\n", "\x83\x5C\x95\x5C"},
  };
  for (const LoadCase& c : cases) EXPECT_STREQ(LoadFrom(c.file).params[0].barcode_text, c.expected_text_00) << c.name;
}

TEST_F(QuillmarkPrefs, ReadsNumbersWithTheirWidths) {
  QuillmarkSettings& r = LoadFrom(
      "WIZ_QMK_COUNT = 40000\r\n"
      "WIZ_JAN_ISBN_COUNTRY = 70000\r\n"
      "WIZ_JAN_ISBN_PRICE = -123456\r\n"
      "fuse_ocr_text_07 = 0\r\n"
      "el_size_ratio_07 = 2.5\r\n"
      "el_trunc_height_07 = abc\r\n"
      "segment_width_22 = 4x\r\n"
      "WIZ_QMK_OFFSET_V = 12.75\r\n"
      "'barcode_toji = 1\r\n"
      "Barcode_Type = 3\r\n");
  EXPECT_EQ(r.WIZ_QMK_COUNT, 40000);
  EXPECT_EQ(r.WIZ_JAN_ISBN_COUNTRY, 4464);  // 16-bit remainder
  EXPECT_EQ(r.WIZ_JAN_ISBN_PRICE, -123456);
  EXPECT_EQ(r.params[7].fuse_ocr_text, 0);
  EXPECT_EQ(r.params[7].el_size_ratio, 2.5);
  EXPECT_EQ(r.params[7].el_trunc_height, 0.0);
  EXPECT_EQ(r.params[22].segment_width, 4);
  EXPECT_EQ(r.WIZ_QMK_OFFSET_V, 12.75);
  EXPECT_EQ(r.barcode_toji, 0);  // comment line
  EXPECT_EQ(r.barcode_type, 0);  // other case
}

TEST_F(QuillmarkPrefs, BarcodeTypeOutsideTheTableBecomesZero) {
  const struct {
    const char* value;
    short expected;
  } cases[] = {{"25", 25}, {"26", 0}, {"-1", 0}, {"70000", 0}, {"65539", 3}};  // 65539 is 3 in 16 bits
  for (const auto& c : cases) {
    EXPECT_EQ(LoadFrom(std::string("barcode_type = ") + c.value + "\r\n").barcode_type, c.expected) << c.value;
  }
}

TEST_F(QuillmarkPrefs, RoundTripKeepsWhatTheFormatCanHold) {
  std::snprintf(s().params[0].barcode_text, 256, "say \"hi there\"");
  std::snprintf(s().params[1].barcode_text, 256, "a\tb");
  s().params[2].el_size_ratio = 2.123456789;
  s().params[3].el_size_ratio = 5.0;
  s().WIZ_JAN_ISBN_CORP[0] = 0;  // empty text over the default "12345"
  std::snprintf(s().params[4].option_text, 256, "line1\\rline2");
  QuillmarkSettings& r = RoundTrip();
  EXPECT_STREQ(r.params[0].barcode_text, "say \"hi there\"");  // quotes written as ""
  EXPECT_STREQ(r.params[1].barcode_text, "a\tb");               // TAB written as "#09;
  EXPECT_EQ(r.params[2].el_size_ratio, 2.12346);            // six significant digits
  EXPECT_EQ(r.params[3].el_size_ratio, 5.0);
  EXPECT_STREQ(r.WIZ_JAN_ISBN_CORP, "12345");
  EXPECT_STREQ(r.params[4].option_text, "line1\\rline2");
}

// Every saved field of `r` gets a value other than its default.
void SetEverySavedField(QuillmarkSettings& r) {
  for (int t = 0; t < qm::kSettingsTypeCount; ++t) {
    qm::SymbologyParams& p = r.params[t];
    std::snprintf(p.barcode_text, sizeof p.barcode_text, "DATA %02d \x83\x5C", t);
    std::snprintf(p.option_text, sizeof p.option_text, "opt %d\\r2nd", t);
    p.fuse_ocr_text = 0;
    p.fuse_check_digit = 0;
    p.fuse_trunc_height = 1;
    p.fuse_draw_outline = 0;
    p.fuse_text_outline = 1;
    p.el_trunc_height = 7.5;
    p.el_size_ratio = 1.5 + t * 0.125;  // exact in six significant digits
    p.el_width_ratio1 = 2.75;
    p.el_width_ratio2 = 3.25;
    p.el_width_ratio3 = 4.5;
    p.char_gap_ratio = 1.5;
    p.segment_width = static_cast<short>(t + 2);
    p.ocrtext_position = -0.5;
    p.ocrtext_height = 1.25;
  }
  auto text = [](char* field, size_t size, const char* value) { qm::CopyTextField(field, size, value); };
#define SET_TEXT(f, v) text(r.f, sizeof r.f, v)
  SET_TEXT(barcode_fontA, "OCR-B 10 BT");
  SET_TEXT(barcode_fontB, "IPAGothic");
  r.barcode_fontA_type = 1;
  r.barcode_type = 17;
  r.barcode_toji = 1;
  r.WIZ_JAN_ISBN_CD_TYPE = 0;
  r.WIZ_JAN_ISBN_COUNTRY = 7;
  SET_TEXT(WIZ_JAN_ISBN_CORP, "6789");
  SET_TEXT(WIZ_JAN_ISBN_TITLE_CD, "45678");
  r.WIZ_JAN_ISBN_C_READER = 3;
  r.WIZ_JAN_ISBN_C_PUBLISH = 2;
  r.WIZ_JAN_ISBN_C_CLASS = 93;
  r.WIZ_JAN_ISBN_PRICE = 123456;
  r.WIZ_JAN_ISBN_TOJI = 1;
  r.WIZ_JAN_ISBN_TYPE = 2;
  SET_TEXT(WIZ_JAN_ISBN_PUBLISHER, "\x8F\x91\x96\x5B");
  r.WIZ_JAN_ISBN_ALIGN = 2;
  r.WIZ_JAN_MAG_CD_TYPE = 1;
  r.WIZ_JAN_MAG_PUBLISH = 1;
  SET_TEXT(WIZ_JAN_MAG_TITLE_CD, "456");
  SET_TEXT(WIZ_JAN_MAG_FLAG, "1");
  SET_TEXT(WIZ_JAN_MAG_MONTH, "07");
  SET_TEXT(WIZ_JAN_MAG_YEAR, "9");
  SET_TEXT(WIZ_JAN_MAG_NUMBER, "77");
  r.WIZ_JAN_MAG_PRICE = 980;
  r.WIZ_JAN_MAG_TOJI = 1;
  r.WIZ_JAN_MAG_ALIGN = 0;
  SET_TEXT(WIZ_JAN_ART_MAKER, "4909999");
  SET_TEXT(WIZ_JAN_ART_ITEMCD, "54321");
  r.WIZ_JAN_ART_BEARER_TYPE = 2;
  SET_TEXT(WIZ_JAN_ART_OPTION, "art option");
  r.WIZ_ITF_LOC_PACKAGE = 3;
  SET_TEXT(WIZ_ITF_LOC_MAKER, "4908888");
  SET_TEXT(WIZ_ITF_LOC_ITEMCD, "11111");
  SET_TEXT(WIZ_ITF_LOC_ADDON, "22");
  SET_TEXT(WIZ_ITF_LOC_OPTION, "itf option");
  r.WIZ_EAN_SSCC_PACKAGE = 5;
  SET_TEXT(WIZ_EAN_SSCC_MAKER, "4907777");
  SET_TEXT(WIZ_EAN_SSCC_CONTAINER, "987654321");
  SET_TEXT(WIZ_EAN_SSCC_OPTION, "sscc");
  r.WIZ_EAN_MEDICAL_PACKAGE = 2;
  SET_TEXT(WIZ_EAN_MEDICAL_MAKER, "987654");
  SET_TEXT(WIZ_EAN_MEDICAL_ITEMCD, "123456");
  SET_TEXT(WIZ_EAN_MEDICAL_VALIDITY, "301231");
  SET_TEXT(WIZ_EAN_MEDICAL_PARTS, "10");
  SET_TEXT(WIZ_EAN_MEDICAL_LOT, "LOT9");
  SET_TEXT(WIZ_EAN_MEDICAL_SERIAL, "SER1");
  SET_TEXT(WIZ_EAN_MEDICAL_OPTION, "medical");
  r.WIZ_QMK_CODE_TYPE = 14;
  SET_TEXT(WIZ_QMK_START, "A0001");
  r.WIZ_QMK_STEP = -2;
  r.WIZ_QMK_COUNT = 40000;
  SET_TEXT(WIZ_QMK_OPTION, "No.\\r1");
  r.WIZ_QMK_SERIAL = 1;
  r.WIZ_QMK_OFFSET_V = 12.5;
  r.WIZ_QMK_OFFSET_H = 13.5;
  r.WIZ_QMK_INTERVAL_V = 2.25;
  r.WIZ_QMK_INTERVAL_H = 0.75;
  r.WIZ_RSS_EAN_GTIN_TYPE = 1;
  r.WIZ_RSS_EAN_GTIN_PACKAGE = 8;
  SET_TEXT(WIZ_RSS_EAN_GTIN_MAKER, "111111");
  SET_TEXT(WIZ_RSS_EAN_GTIN_ITEMCD, "222222");
  SET_TEXT(WIZ_RSS_EAN_GTIN_OPTION, "gtin");
  r.WIZ_RSS_EAN_GTIN_PRICE_PACKAGE = 9;
  SET_TEXT(WIZ_RSS_EAN_GTIN_PRICE_MAKER, "333333");
  SET_TEXT(WIZ_RSS_EAN_GTIN_PRICE_ITEMCD, "444444");
  SET_TEXT(WIZ_RSS_EAN_GTIN_PRICE_OPTION, "price");
  r.WIZ_RSS_EAN_GTIN_PRICE_CURRENCY = 2;
  SET_TEXT(WIZ_RSS_EAN_GTIN_PRICE_PRICE, "199");
  r.WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT = 2;
  SET_TEXT(WIZ_RSS_EAN_GTIN_WEIGHT_MAKER, "555555");
  SET_TEXT(WIZ_RSS_EAN_GTIN_WEIGHT_ITEMCD, "666666");
  SET_TEXT(WIZ_RSS_EAN_GTIN_WEIGHT_OPTION, "weight");
  SET_TEXT(WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT, "250");
  r.WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE = 1;
  SET_TEXT(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_MAKER, "777777");
  SET_TEXT(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_ITEMCD, "888888");
  // The longest entry the writer makes: the longest key with a full 255-byte text.
  SET_TEXT(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_OPTION, std::string(255, 'w').c_str());
  SET_TEXT(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT, "300");
  r.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT_TYPE = 1;
  r.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DECIMALPT = 3;
  SET_TEXT(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE, "251224");
  r.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_TYPE = 1;
#undef SET_TEXT
}

TEST_F(QuillmarkPrefs, RoundTripOfEveryFieldSetToANonDefaultValue) {
  QuillmarkSettings defaults;
  qm::ApplyDefaultSettings(defaults);
  QuillmarkSettings changed;
  qm::ApplyDefaultSettings(changed);
  SetEverySavedField(changed);
  // Every line of the file differs from the defaults' line: no saved field was left out.
  const std::vector<std::string> default_lines = Lines(SavedText(defaults));
  const std::string changed_text = SavedText(changed);
  const std::vector<std::string> changed_lines = Lines(changed_text);
  ASSERT_EQ(changed_lines.size(), default_lines.size());
  for (size_t i = 0; i < changed_lines.size(); ++i) EXPECT_NE(changed_lines[i], default_lines[i]) << i;

  qm::CreateDefaultSettings();
  qm::LoadSettings();
  EXPECT_EQ(std::memcmp(qm::gSettings, &changed, sizeof changed), 0);
  EXPECT_EQ(SavedText(*qm::gSettings), changed_text);
  EXPECT_EQ(std::string(qm::gSettings->WIZ_RSS_EAN_GTIN_WEIGHT_DATE_OPTION), std::string(255, 'w'));
}

TEST_F(QuillmarkPrefs, MissingFileKeepsTheRecord) {
  s().barcode_type = 9;
  qm::LoadSettings();
  EXPECT_EQ(s().barcode_type, 9);
  EXPECT_TRUE(std::filesystem::is_directory(PrefsFolder()));  // "\Prefs" made before the read
}

TEST_F(QuillmarkPrefs, FailedSaveKeepsTheOldFileAndIsReported) {
  std::snprintf(s().params[0].barcode_text, 256, "old");
  qm::SaveSettings();
  const std::string old_text = ReadPrefs("Quillmark.ini");
  pm::TakeAlerts();
  // A full disk: the new file cannot be written whole.
  std::snprintf(s().params[0].barcode_text, 256, "new");
  const int status = qmtest::RunWithFileSizeLimit(1000, [] {
    qm::SaveSettings();
    const std::vector<std::string> failed = pm::TakeAlerts();
    return failed.size() == 1 && failed[0].find("Quillmark.ini: the settings cannot be saved (File too large)") !=
                                     std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadPrefs("Quillmark.ini"), old_text);
  // A link at the old fixed temporary name is neither followed nor in the way.
  const std::string victim = Documents() + "/victim.txt";
  { std::ofstream(victim) << "precious"; }
  std::filesystem::create_symlink(victim, PrefsFile("Quillmark.ini.tmp"));
  qm::SaveSettings();
  EXPECT_NE(ReadPrefs("Quillmark.ini").find("barcode_text_00 = \"new\""), std::string::npos);
  EXPECT_EQ(ReadPrefs("../../../victim.txt"), "precious");
  // A folder where the file belongs.
  std::filesystem::remove(PrefsFile("Quillmark.ini"));
  std::filesystem::create_directory(PrefsFile("Quillmark.ini"));
  qm::SaveSettings();
  const std::vector<std::string> failed = pm::TakeAlerts();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0], PrefsFile("Quillmark.ini") + ": the settings cannot be saved (Is a directory)");
}

TEST_F(QuillmarkPrefs, KilledSaveLeavesTheOldOrTheNewFile) {
  QuillmarkSettings a;
  QuillmarkSettings b;
  qm::ApplyDefaultSettings(a);
  qm::ApplyDefaultSettings(b);
  SetEverySavedField(b);
  const std::string text_b = SavedText(b);
  const std::string text_a = SavedText(a);

  // How long one save takes, to spread the kills over whole saves.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) SavedText(i % 2 ? a : b);
  const auto save_us = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start).count() / 5 + 1;

  std::mt19937 random(12345);
  std::uniform_int_distribution<long> delay(0, 2 * save_us);
  int kills = 0;
  int interrupted = 0;  // kills that caught a save between creating and renaming its file
  // A killed save leaves its temporary file (a name of its own, beside the preferences).
  const auto TemporaryFiles = [this] {
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(PrefsFolder()))
      count += e.path().filename().string().rfind(".Quillmark.ini.", 0) == 0;
    return count;
  };
  int leftovers = 0;
  // A count, not a time budget, ends the loop: a loaded machine only makes it slower. The deadline
  // is a guard against a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (kills < 200 && std::chrono::steady_clock::now() < deadline) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        qm::gSettings = i % 2 ? &a : &b;
        qm::SaveSettings();
      }
    }
    usleep(static_cast<useconds_t>(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ++kills;
    if (TemporaryFiles() > leftovers) ++interrupted;
    leftovers = TemporaryFiles();
    const std::string now = ReadPrefs("Quillmark.ini");
    ASSERT_TRUE(now == text_a || now == text_b) << "after kill " << kills << ": " << now.size() << " bytes";
  }
  EXPECT_EQ(kills, 200);
  EXPECT_GT(interrupted, 0);
  qm::CreateDefaultSettings();
  qm::LoadSettings();
  const bool is_a = std::memcmp(qm::gSettings, &a, sizeof a) == 0;
  const bool is_b = std::memcmp(qm::gSettings, &b, sizeof b) == 0;
  EXPECT_TRUE(is_a || is_b);
}

TEST_F(QuillmarkPrefs, FactoryResetCopiesTheFactoryFileAndKeepsTheType) {
  std::snprintf(s().params[0].barcode_text, 256, "saved");
  qm::SaveSettings();
  WritePrefs("Quillmark.fct", "barcode_text_00 = \"factory\"\r\nbarcode_type = 5\r\n");
  s().barcode_type = 12;
  std::snprintf(s().params[0].barcode_text, 256, "typed");
  qm::ResetToFactorySettings();
  EXPECT_STREQ(s().params[0].barcode_text, "factory");
  EXPECT_EQ(s().barcode_type, 12);
  EXPECT_EQ(ReadPrefs("Quillmark.ini"), ReadPrefs("Quillmark.fct"));

  // Without a factory file the last saved preferences come back.
  std::filesystem::remove(PrefsFile("Quillmark.fct"));
  std::snprintf(s().params[0].barcode_text, 256, "typed");
  qm::ResetToFactorySettings();
  EXPECT_STREQ(s().params[0].barcode_text, "factory");
  EXPECT_EQ(s().barcode_type, 12);
}

}  // namespace
