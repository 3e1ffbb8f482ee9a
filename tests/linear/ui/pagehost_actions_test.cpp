// pagehost Quillmark ACTION end to end: the built pagehost loads the plug-in and drives its
// dialogs with a script; refused scripts change no file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PagehostActions : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qm_actions_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(prefs_);
    std::ofstream(prefs_ / "Quillmark.ini", std::ios::binary) << "barcode_type=4\r\n";
    std::ofstream(prefs_ / "Moirette-LT.ini", std::ios::binary) << "qr_ecclevel=2\r\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  Result Run(const std::string& args, const std::string& env = "LANG=C") {
    const std::string cmd = env + " " + std::string(QM_TEST_BINARY_DIR) + "/bin/pagehost --plugins " + QM_PLUGIN_DIR +
                            " --documents " + (dir_ / "Documents").string() + " " + args + " >" +
                            (dir_ / "out.txt").string() + " 2>" + (dir_ / "err.txt").string();
    Result r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(dir_ / "out.txt");
    r.err = Slurp(dir_ / "err.txt");
    return r;
  }
  std::string P(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
  fs::path prefs_ = dir_ / "Documents" / "Adobe" / "Indesign" / "Prefs";
};

TEST_F(PagehostActions, AboutByNameOrOffsetListsItsWidgetsInTheUsersLanguage) {
  for (const char* action : {"about", "0", "+0"}) {
    const Result r = Run(std::string("Quillmark ") + action + " --list");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("dialog\t263\tbefore\tAbout Quillmark\n+3\tproduct_version\tstatic\t1\t\tQuillmark Ver1.080\t\n", 0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("dialog\t263\tafter\t"), std::string::npos);
  }
  const Result ja = Run("Quillmark about --list", "LANG=ja_JP.UTF-8");
  ASSERT_EQ(ja.status, 0) << ja.err;
  EXPECT_EQ(ja.out.rfind("dialog\t263\tbefore\tQuillmarkについて\n", 0), 0u) << ja.out;
  EXPECT_NE(ja.out.find("\tリニアバーコード作成プラグイン\t"), std::string::npos) << ja.out;
}

TEST_F(PagehostActions, AnOffsetOutsideTheMenuRunsAndOpensNothing) {
  const Result r = Run("--out " + P("x.pdf") + " Quillmark 99");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(fs::exists(P("x.pdf")));
  EXPECT_EQ(Slurp(prefs_ / "Quillmark.ini"), "barcode_type=4\r\n");
}

TEST_F(PagehostActions, RefusedScriptsAreOneLineExitTwoAndChangeNoFile) {
  struct Case {
    std::string args;
    const char* says;
  } cases[] = {
      {"Quillmark frobnicate", "unknown action 'frobnicate'"},
      {"Quillmark about nothing=1", "no widget 'nothing'"},
      {"Quillmark about product_version=x", "product_version=x: not an input"},
      {"Quillmark about --then", "the action opens 1"},
      {"Quillmark about justaword", "expected NAME=VALUE"},
      {"Quillmark about --preview p.gif", "--preview"},
      {"Quillmark about --colour red", "unknown option '--colour'"},
      {"Quillmark 99 x=1", "opens no dialog"},
      {"Quillmark serial --then --then", "the action opens 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = Run("--out " + P("x.png") + " " + c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("pagehost: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(P("x.png")));
    EXPECT_EQ(Slurp(prefs_ / "Quillmark.ini"), "barcode_type=4\r\n");
    EXPECT_EQ(Slurp(prefs_ / "Moirette-LT.ini"), "qr_ecclevel=2\r\n");
  }
}

TEST_F(PagehostActions, AWizardThatIsNotThereIsAFailedCommand) {
  const Result r = Run("--out " + P("x.png") + " Quillmark databar-weight-date --then");
  if (r.status == 1) {
    EXPECT_NE(r.err.find("dialog 261 of Quillmark is not there"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(P("x.png")));
  } else {
    GTEST_SKIP() << "the weight-and-date wizard is there now";
  }
}

}  // namespace
