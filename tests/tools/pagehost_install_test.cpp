// pagehost install, and the install before every other command: the host puts the generated QR
// table where the plug-in reads it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/os/shell_folder.h"
#include "qr/encode/qr_table.h"
#include "tests/support/pagehost_run.h"
#include "tests/support/qr_table_fixture.h"

namespace {

namespace fs = std::filesystem;

using qmtest::Slurp;

class PagehostInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm_install_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    documents_ = pattern;
    installed_ = documents_ / "Adobe" / "Indesign" / "Prefs" / "Moirette-LT" / "MOIR_QR.DAT";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(documents_, ignored);
  }
  // pagehost with no plug-ins (the documents folder holds none).
  int Pagehost(const std::string& args) const {
    return qmtest::RunPagehost({documents_, documents_, documents_.string()}, args).status;
  }
  fs::path documents_;
  fs::path installed_;
};

TEST_F(PagehostInstall, CopiesTheTableIntoThePreferencesFolder) {
  const std::string generated = Slurp(qmtest::GeneratedQrTablePath());
  ASSERT_FALSE(generated.empty());
  ASSERT_EQ(Pagehost("install"), 0);
  EXPECT_EQ(Slurp(installed_), generated);

  const std::string previous = pm::GetDocumentsFolder();
  pm::SetDocumentsFolder(documents_.string());
  int length = 0;
  uint8_t* section = qm::ReadQrTable("QRB_S01", &length);
  EXPECT_EQ(length, 21 * 22);
  qm::FreeQrTable(section);
  pm::SetDocumentsFolder(previous);
}

TEST_F(PagehostInstall, IfMissingKeepsAnInstalledFileAndPlainInstallReplacesIt) {
  ASSERT_EQ(Pagehost("install"), 0);
  { std::ofstream(installed_, std::ios::binary | std::ios::trunc) << "older table"; }
  EXPECT_EQ(Pagehost("install --if-missing"), 0);
  EXPECT_EQ(Slurp(installed_), "older table");
  EXPECT_EQ(Pagehost("install"), 0);
  EXPECT_EQ(Slurp(installed_), Slurp(qmtest::GeneratedQrTablePath()));
  // Nothing but the table is left in its folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(installed_.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(PagehostInstall, AnyOtherCommandInstallsAMissingTableFirst) {
  // "fonts bad" is refused by the command itself, after the host has installed the table.
  EXPECT_EQ(Pagehost("fonts bad"), 2);
  EXPECT_EQ(Slurp(installed_), Slurp(qmtest::GeneratedQrTablePath()));
  { std::ofstream(installed_, std::ios::binary | std::ios::trunc) << "older table"; }
  EXPECT_EQ(Pagehost("fonts bad"), 2);
  EXPECT_EQ(Slurp(installed_), "older table");
}

TEST_F(PagehostInstall, BadArgumentsWriteNothing) {
  EXPECT_EQ(Pagehost("install --everything"), 2);
  EXPECT_FALSE(fs::exists(installed_));
}

}  // namespace
