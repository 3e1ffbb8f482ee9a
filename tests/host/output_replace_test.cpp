// Output files are written into a new file beside the target and renamed over it once whole: a
// write that is interrupted or fails leaves the old file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pagehost_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class OutputReplace : public qmtest::PagehostTest {
 protected:
  void WriteOld(const std::string& name) { std::ofstream(P(name.c_str()), std::ios::binary) << kOld; }
  bool AnyTemporary() const {
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 4 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;
    }
    return false;
  }
  static constexpr const char* kOld = "the old file\n";
};

// SIGINT while the PDF of a large batch is being written: pagehost dies, the old file stays whole.
TEST_F(OutputReplace, InterruptedWriteLeavesTheOldFile) {
  WriteOld("out.pdf");
  const std::string pagehost = std::string(QM_TEST_BINARY_DIR) + "/bin/pagehost";
  std::vector<std::string> args = {pagehost, "--plugins", QM_PLUGIN_DIR, "--documents", (dir_ / "Documents").string(),
                                   "--out", P("out.pdf"), "Quillmark", "serial", "WIZ_QMK_CODE_TYPE=0",
                                   "WIZ_QMK_START=490123400001", "WIZ_QMK_COUNT=20000", "--then"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, pagehost.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The write has begun once its temporary file is there.
  bool writing = false;
  int status = 0;
  for (int i = 0; i < 600000 && !writing; ++i) {
    writing = AnyTemporary();
    if (!writing && waitpid(pid, &status, WNOHANG) == pid) break;
    if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ASSERT_TRUE(writing) << "pagehost ended before it wrote";
  kill(pid, SIGINT);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_EQ(qmtest::Slurp(P("out.pdf")), kOld);
}

// Every format replaces the file whole, leaves no temporary file, and replaces a link at the target
// rather than writing through it into the file it names.
TEST_F(OutputReplace, EveryFormatReplacesTheFileAndNotWhatALinkNames) {
  for (const char* name : {"page.svg", "page.pdf", "page.eps", "page.png"}) {
    SCOPED_TRACE(name);
    WriteOld(name);
    const qmtest::PagehostResult r = Run(std::string("--out ") + P(name) + " sample");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(qmtest::Slurp(P(name)), kOld);
    EXPECT_FALSE(AnyTemporary());

    const std::string linked = std::string("linked-") + name;
    WriteOld("elsewhere");
    fs::create_symlink(P("elsewhere"), P(linked.c_str()));
    ASSERT_EQ(Run("--out " + P(linked.c_str()) + " sample").status, 0);
    EXPECT_EQ(qmtest::Slurp(P("elsewhere")), kOld);
    EXPECT_FALSE(fs::is_symlink(P(linked.c_str())));
    EXPECT_EQ(qmtest::Slurp(P(linked.c_str())).size(), qmtest::Slurp(P(name)).size());
  }
}

}  // namespace
