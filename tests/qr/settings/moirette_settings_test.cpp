#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text_field.h"
#include "host/os/code_page.h"
#include "qr/settings/moirette_settings.h"
#include "tests/common/prefs_test_folder.h"

#include "host/os/alerts.h"
#include "host/os/file_replace.h"
#include "tests/support/file_limit.h"

namespace {

using qm::MoiretteSettings;

TEST(MoiretteDefaults, FreshRecord) {
  qm::CreateDefaultMoiretteSettings();
  ASSERT_NE(qm::gMoiretteSettings, nullptr);
  const MoiretteSettings& s = *qm::gMoiretteSettings;
  EXPECT_EQ(s.qr_ecclevel, 1);  // M
  EXPECT_EQ(s.qr_version, 0);
  EXPECT_EQ(s.qr_encodemode, 0);
  EXPECT_EQ(s.qr_mask, 0);
  EXPECT_EQ(s.qr_cellsize, 0.5);
  EXPECT_EQ(s.qr_division, 0);
  EXPECT_EQ(s.qr_correct, 0.0);
  EXPECT_STREQ(s.barcode_text, "*SAMPLE TEXT*");
  EXPECT_STREQ(s.barcode_font, "");
  EXPECT_STREQ(s.barcode_option_text, "");
  EXPECT_STREQ(s.WIZ_QMK_START, "201234000001");
  EXPECT_EQ(s.WIZ_QMK_STEP, 1);
  EXPECT_EQ(s.WIZ_QMK_COUNT, 10);
  EXPECT_EQ(pm::Utf8FromCodePage932(s.WIZ_QMK_OPTION), "シリアル番号\\rQUILLMARK");
  EXPECT_EQ(s.WIZ_QMK_OFFSET_V, 10.0);
  EXPECT_EQ(s.WIZ_QMK_INTERVAL_H, 5.0);
  EXPECT_EQ(s.preview_set, nullptr);
  EXPECT_STREQ(s.WIZ_DOCOMO_IAPPL_PARAM[15], "");
  qm::CreateDefaultMoiretteSettings();  // replaces, does not leak
  qm::ReleaseMoiretteSettings();
  EXPECT_EQ(qm::gMoiretteSettings, nullptr);
}

class MoirettePrefs : public qmtest::PrefsFolderTest {
 protected:
  void SetUp() override {
    PrefsFolderTest::SetUp();
    qm::CreateDefaultMoiretteSettings();
    ASSERT_NE(qm::gMoiretteSettings, nullptr);
  }
  void TearDown() override {
    qm::ReleaseMoiretteSettings();
    PrefsFolderTest::TearDown();
  }
  MoiretteSettings& s() { return *qm::gMoiretteSettings; }

  MoiretteSettings& LoadFrom(const std::string& file) {
    WritePrefs("Moirette-LT.ini", file);
    qm::CreateDefaultMoiretteSettings();
    qm::LoadMoiretteSettings();
    return s();
  }

  std::string Save() {
    qm::SaveMoiretteSettings();
    return ReadPrefs("Moirette-LT.ini");
  }
};

TEST_F(MoirettePrefs, WritesTheQrKeysThenFontOptionAndChunks) {
  EXPECT_EQ(Save(),
            "qr_ecclevel = 1\r\n"
            "qr_version = 0\r\n"
            "qr_encodemode = 0\r\n"
            "qr_cellsize = 0.5\r\n"
            "qr_division = 0\r\n"
            "qr_correct = 0\r\n"
            "qr_correct_unit = 0\r\n"
            "qr_showhrtext = 0\r\n"
            "barcode_font = \"\"\r\n"
            "barcode_option_text = \"\"\r\n"
            "barcode_text00 = \"*SAMPLE TEXT*\"\r\n");
  s().barcode_text[0] = 0;
  EXPECT_EQ(Save().find("barcode_text"), std::string::npos);  // an empty data text writes no chunk
}

TEST_F(MoirettePrefs, ChunksTheDataText) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> chunks;
    std::string read_back;
  };
  const std::string hundred = std::string(50, 'a') + std::string(50, 'b');
  const Case cases[] = {
      {"100 characters", hundred, {hundred.substr(0, 80), hundred.substr(80)}, hundred},
      {"CR LF", "A\r\nB", {"A\\r\\nB"}, "A\\r\\nB"},
      {"LF CR and a lone LF", "A\n\rB\nC", {"A\\r\\nB\\r\\nC"}, "A\\r\\nB\\r\\nC"},
      {"TAB", "A\tB", {"A\\tB"}, "A\\tB"},
      {"escape at the border", std::string(79, 'x') + "\r\ny",
       {std::string(79, 'x') + "\\r\\n", "y"}, std::string(79, 'x') + "\\r\\ny"},
  };
  for (const Case& c : cases) {
    qm::CopyTextField(s().barcode_text, c.text.c_str());
    const std::string file = Save();
    std::string expected;
    for (size_t k = 0; k < c.chunks.size(); ++k) {
      char line[160];
      std::snprintf(line, sizeof line, "barcode_text%2.2d = \"%s\"\r\n", static_cast<int>(k), c.chunks[k].c_str());
      expected += line;
    }
    const size_t at = file.find("barcode_text00");
    ASSERT_NE(at, std::string::npos) << c.name;
    EXPECT_EQ(file.substr(at), expected) << c.name;
    EXPECT_STREQ(LoadFrom(file).barcode_text, c.read_back.c_str()) << c.name;
  }
}

TEST_F(MoirettePrefs, ChunksAreJoinedInFileOrderWhateverTheirNumbers) {
  MoiretteSettings& r = LoadFrom(
      "barcode_text = \"one\"\r\n"
      "barcode_text07 = \" two\"\r\n"
      "barcode_text_x = \",three\"\r\n"
      "barcode_textual = \"\"\r\n");  // empty value: skipped
  EXPECT_STREQ(r.barcode_text, "one two,three");
}

TEST_F(MoirettePrefs, DataTextStopsBeforeTheChunkThatWouldPass8191Bytes) {
  std::string file;
  for (int k = 0; k < 102; ++k) {  // 102 × 80 = 8160 bytes fit
    file += "barcode_text" + std::to_string(k) + " = \"" + std::string(80, static_cast<char>('A' + k % 26)) + "\"\r\n";
  }
  file += "barcode_text102 = \"" + std::string(40, '#') + "\"\r\n";  // 8200: left out
  file += "barcode_text103 = \"zz\"\r\n";                              // would fit, but follows a gap
  MoiretteSettings& r = LoadFrom(file);
  EXPECT_EQ(std::strlen(r.barcode_text), 8160u);
  EXPECT_EQ(r.barcode_text[8159], static_cast<char>('A' + 101 % 26));

  file = "barcode_text00 = \"" + std::string(1000, 'q') + "\"\r\n";
  for (int k = 1; k < 8; ++k) file += "barcode_text = \"" + std::string(1000, 'q') + "\"\r\n";
  file += "barcode_text = \"" + std::string(191, 'r') + "\"\r\n";  // exactly 8191
  EXPECT_EQ(std::strlen(LoadFrom(file).barcode_text), 8191u);
}

TEST_F(MoirettePrefs, ReadsIapplEntriesByNumber) {
  MoiretteSettings& r = LoadFrom(
      "WIZ_DOCOMO_IAPPL_PARAM07 = \"p7\"\r\n"
      "WIZ_DOCOMO_IAPPL_VALUE07 = \"v7\"\r\n"
      "WIZ_DOCOMO_IAPPL_PARAM00 = \"p0\"\r\n"
      "WIZ_DOCOMO_IAPPL_VALUE15 = \"v15\"\r\n"
      "WIZ_DOCOMO_IAPPL_PARAM16 = \"p16\"\r\n"
      "WIZ_DOCOMO_IAPPL_PARAM7 = \"short\"\r\n"
      "WIZ_DOCOMO_IAPPL_PARAMxy = \"letters\"\r\n"
      "WIZ_DOCOMO_IAPPL_NAME = \"app\"\r\n");
  EXPECT_STREQ(r.WIZ_DOCOMO_IAPPL_PARAM[7], "p7");
  EXPECT_STREQ(r.WIZ_DOCOMO_IAPPL_VALUE[7], "v7");
  EXPECT_STREQ(r.WIZ_DOCOMO_IAPPL_PARAM[0], "p0");
  EXPECT_STREQ(r.WIZ_DOCOMO_IAPPL_VALUE[15], "v15");
  for (int k = 1; k < 16; ++k) {
    if (k != 7) {
      EXPECT_STREQ(r.WIZ_DOCOMO_IAPPL_PARAM[k], "") << k;
    }
  }
  EXPECT_STREQ(r.WIZ_DOCOMO_IAPPL_NAME, "app");
}

TEST_F(MoirettePrefs, ReadsWizardAndSerialKeysButNeverWritesThem) {
  const std::string body(600, 'm');
  MoiretteSettings& r = LoadFrom(
      "WIZ_DOCOMO_ADDR_NAME1 = \"" + std::string(100, 'n') + "\"\r\n"
      "WIZ_EZWEB_MAIL_BODY = \"" + body + "\"\r\n"
      "WIZ_VODAFONE_ADDR_TEL3 = \"090\"\r\n"
      "WIZ_QMK_CODE_TYPE = 70000\r\n"
      "WIZ_QMK_COUNT = 40000\r\n"
      "WIZ_QMK_OFFSET_H = 2.5\r\n"
      "WIZ_QMK_START = \"X001\"\r\n"
      "qr_mask = 3\r\n");
  EXPECT_EQ(std::string(r.WIZ_DOCOMO_ADDR_NAME1), std::string(79, 'n'));
  EXPECT_EQ(std::string(r.WIZ_EZWEB_MAIL_BODY), std::string(511, 'm'));
  EXPECT_STREQ(r.WIZ_VODAFONE_ADDR_TEL3, "090");
  EXPECT_EQ(r.WIZ_QMK_CODE_TYPE, 4464);
  EXPECT_EQ(r.WIZ_QMK_COUNT, 40000);
  EXPECT_EQ(r.WIZ_QMK_OFFSET_H, 2.5);
  EXPECT_STREQ(r.WIZ_QMK_START, "X001");
  EXPECT_EQ(r.qr_mask, 0);  // not a preferences key
  const std::string saved = Save();
  EXPECT_EQ(saved.find("WIZ_"), std::string::npos);
  EXPECT_EQ(saved.find("qr_mask"), std::string::npos);
}

TEST_F(MoirettePrefs, RoundTripOfEverySavedField) {
  s().qr_ecclevel = 3;
  s().qr_version = 40;
  s().qr_encodemode = 5;
  s().qr_cellsize = 0.254;
  s().qr_division = 16;
  s().qr_correct = -2.5;
  s().qr_correct_unit = 1;
  s().qr_showhrtext = 1;
  qm::CopyTextField(s().barcode_font, "IPAGothic");
  qm::CopyTextField(s().barcode_option_text, "\x83\x5C\x83\x74\x83\x67\\rline 2");
  std::string text;
  for (int k = 0; k < 8191; ++k) text += static_cast<char>('0' + k % 10);
  qm::CopyTextField(s().barcode_text, text.c_str());
  const std::string saved = Save();
  const MoiretteSettings before = s();

  qm::CreateDefaultMoiretteSettings();
  qm::LoadMoiretteSettings();
  EXPECT_EQ(s().qr_ecclevel, 3);
  EXPECT_EQ(s().qr_version, 40);
  EXPECT_EQ(s().qr_encodemode, 5);
  EXPECT_EQ(s().qr_cellsize, 0.254);
  EXPECT_EQ(s().qr_division, 16);
  EXPECT_EQ(s().qr_correct, -2.5);
  EXPECT_EQ(s().qr_correct_unit, 1);
  EXPECT_EQ(s().qr_showhrtext, 1);
  EXPECT_STREQ(s().barcode_font, "IPAGothic");
  EXPECT_STREQ(s().barcode_option_text, before.barcode_option_text);
  EXPECT_EQ(std::string(s().barcode_text), text);
  EXPECT_EQ(std::memcmp(&s(), &before, sizeof before), 0);
  EXPECT_EQ(Save(), saved);
}

TEST_F(MoirettePrefs, FailedSaveKeepsTheOldFile) {
  const std::string old_text = Save();
  pm::TakeAlerts();
  qm::CopyTextField(s().barcode_text, "new");
  const int status = qmtest::RunWithFileSizeLimit(100, [] {
    qm::SaveMoiretteSettings();
    return pm::TakeAlerts().size() == 1 ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadPrefs("Moirette-LT.ini"), old_text);
}

TEST_F(MoirettePrefs, FactoryFileReplacesThePreferences) {
  Save();
  EXPECT_FALSE(qm::RestoreMoiretteFactoryFile());  // no factory file: the preferences stay
  EXPECT_NE(ReadPrefs("Moirette-LT.ini").find("*SAMPLE TEXT*"), std::string::npos);
  WritePrefs("Moirette-LT.fct", "qr_ecclevel = 2\r\n");
  EXPECT_TRUE(qm::RestoreMoiretteFactoryFile());
  EXPECT_EQ(ReadPrefs("Moirette-LT.ini"), "qr_ecclevel = 2\r\n");
}

}  // namespace
