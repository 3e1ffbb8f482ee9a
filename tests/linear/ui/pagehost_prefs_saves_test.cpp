// Saves of "Quillmark.ini" by pagehost processes side by side: whole files that follow each other,
// a refused command that undoes only its own save, and failed saves that are told.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "host/os/file_replace.h"
#include "tests/support/pagehost_run.h"

namespace {

namespace fs = std::filesystem;

using Result = qmtest::PagehostResult;
using qmtest::Slurp;

class PagehostPrefsSaves : public qmtest::PagehostTest {
 protected:
  void SetUp() override {
    PagehostTest::SetUp();
    prefs_ = dir_ / "Documents" / "Adobe" / "Indesign" / "Prefs";
    fs::create_directories(prefs_);
  }

  // One run with its own output files, so that runs can go side by side.
  Result RunIn(const std::string& name, const std::string& args) const {
    fs::create_directories(dir_ / name);
    return qmtest::RunPagehost({dir_ / name, dir_ / "Documents", QM_PLUGIN_DIR, "LANG=C"}, args);
  }

  // The value of `key` in the saved file, or "(none)"; "(twice)" when the key is there twice.
  std::string Saved(const std::string& key) const {
    const std::string text = Slurp(prefs_ / "Quillmark.ini");
    const std::string start = key + " = ";
    std::string found = "(none)";
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find("\r\n", at);
      if (end == std::string::npos) return "(cut line)";
      if (text.compare(at, start.size(), start) == 0) {
        if (found != "(none)") return "(twice)";
        found = text.substr(at + start.size(), end - at - start.size());
      }
      at = end + 2;
    }
    return found;
  }

  static std::string MainDialog(const std::string& data) {
    return "Quillmark main barcode_type=3 barcode_text=" + data;
  }

  fs::path prefs_;
};

TEST_F(PagehostPrefsSaves, HeldBackSavesBothCompleteWhole) {
  ASSERT_EQ(RunIn("first", MainDialog("11111111111")).status, 0);
  const std::string first = Slurp(prefs_ / "Quillmark.ini");
  const size_t lines = size_t(std::count(first.begin(), first.end(), '\n'));
  // The test holds the preferences' lock: both commands wait for it, then save one after the other.
  pm::FileLock lock;
  ASSERT_TRUE(lock.Lock((prefs_ / "Quillmark.ini.lock").string()));
  Result a, b;
  std::thread run_a([&] { a = RunIn("a", MainDialog("01234567890")); });
  std::thread run_b([&] { b = RunIn("b", MainDialog("09876543210")); });
  usleep(300 * 1000);
  EXPECT_EQ(Saved("barcode_text_03"), "\"11111111111\"");  // held back
  lock.Unlock();
  run_a.join();
  run_b.join();
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(b.status, 0) << b.err;
  const std::string text = Slurp(prefs_ / "Quillmark.ini");
  EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), lines);
  EXPECT_TRUE(Saved("barcode_text_03") == "\"01234567890\"" || Saved("barcode_text_03") == "\"09876543210\"")
      << Saved("barcode_text_03");
  // Nothing but the file and its lock is left in the folder.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(prefs_)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"Quillmark.ini", "Quillmark.ini.lock", "Moirette-LT.ini.lock", "Moirette-LT"}));
}

TEST_F(PagehostPrefsSaves, RefusedCommandLeavesAnotherCommandsSave) {
  // The serial wizard is confirmed (and saves), then the main dialog refuses an input: exit 2,
  // and the wizard's save is undone, but never a save another command made meanwhile.
  const std::string refused = "Quillmark serial WIZ_QMK_START=490123400001 WIZ_QMK_COUNT=6 --then nothing=1";
  for (int round = 0; round < 6; ++round) {
    const std::string data = "0123456789" + std::to_string(round);
    Result r, s;
    std::thread run_r([&] { r = RunIn("r", refused); });
    if (round % 2) usleep(20 * 1000);
    std::thread run_s([&] { s = RunIn("s", MainDialog(data)); });
    run_r.join();
    run_s.join();
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(Saved("barcode_text_03"), "\"" + data + "\"") << "round " << round;
    EXPECT_EQ(Saved("WIZ_QMK_COUNT"), "10") << "round " << round;  // the default, never the refused run's 6
  }
}

TEST_F(PagehostPrefsSaves, FailedSavesAreToldAndExitOne) {
  // A link at the old fixed temporary name is not followed.
  { std::ofstream(dir_ / "victim.txt") << "precious"; }
  fs::create_symlink(dir_ / "victim.txt", prefs_ / "Quillmark.ini.tmp");
  ASSERT_EQ(RunIn("link", MainDialog("01234567890")).status, 0);
  EXPECT_EQ(Slurp(dir_ / "victim.txt"), "precious");
  EXPECT_EQ(Saved("barcode_text_03"), "\"01234567890\"");

  // A full disk (a file-size limit between the page's size and the preferences', its signal
  // ignored) and a folder where the file belongs: one line each, exit 1, and the page is still
  // written.
  const std::string ini = (prefs_ / "Quillmark.ini").string();
  const struct {
    const char* why;
    std::string shell;  // before pagehost
    const char* says;
  } cases[] = {
      {"full disk", "trap '' XFSZ; LANG=C prlimit --fsize=8192", "the settings cannot be saved (File too large)"},
      {"a folder at the file's name", "rm -f '" + ini + "'; mkdir '" + ini + "'; LANG=C",
       "the settings cannot be saved (Is a directory)"},
  };
  for (const auto& c : cases) {
    const Result r = qmtest::RunPagehost({dir_, dir_ / "Documents", QM_PLUGIN_DIR, c.shell},
                                         "--out " + P("out.svg") + " " + MainDialog("09876543210"));
    EXPECT_EQ(r.status, 1) << c.why << ": " << r.err;
    // (The sanitizer's leak report may follow the program's own lines.)
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "pagehost: " + ini + ": " + c.says + "\n") << c.why;
    EXPECT_EQ(r.err.find("pagehost:", 1), std::string::npos) << c.why << ": " << r.err;
    EXPECT_TRUE(fs::exists(P("out.svg"))) << c.why;
    fs::remove(P("out.svg"));
  }
  EXPECT_TRUE(fs::is_directory(ini));
}

}  // namespace
