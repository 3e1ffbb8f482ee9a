// Output files are written into a new file beside the target and renamed over it once whole: a
// write that is interrupted or fails leaves the old file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
// pagehost started in the background with `args` after --plugins and --documents; its standard
// error goes to `err` (standard output is dropped).
pid_t StartPagehost(const fs::path& documents, std::vector<std::string> args, const std::string& err) {
  const std::string pagehost = std::string(QM_TEST_BINARY_DIR) + "/bin/pagehost";
  args.insert(args.begin(), {pagehost, "--plugins", QM_PLUGIN_DIR, "--documents", documents.string()});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  if (posix_spawn(&pid, pagehost.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

const std::vector<std::string> kLargeBatch = {"Quillmark", "serial", "WIZ_QMK_CODE_TYPE=0",
                                              "WIZ_QMK_START=490123400001", "WIZ_QMK_COUNT=20000", "--then"};

TEST_F(OutputReplace, InterruptedWriteLeavesTheOldFile) {
  WriteOld("out.pdf");
  std::vector<std::string> args = {"--out", P("out.pdf")};
  args.insert(args.end(), kLargeBatch.begin(), kLargeBatch.end());
  const pid_t pid = StartPagehost(dir_ / "Documents", args, P("err.txt"));
  ASSERT_GT(pid, 0);
  // The write has begun once its temporary file is there.
  bool writing = false;
  int status = 0;
  for (int i = 0; i < 600000 && !writing; ++i) {
    writing = AnyTemporary();
    if (!writing && waitpid(pid, &status, WNOHANG) == pid) break;
    if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ASSERT_TRUE(writing) << "pagehost ended before it wrote: " << qmtest::Slurp(P("err.txt"));
  kill(pid, SIGINT);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_EQ(qmtest::Slurp(P("out.pdf")), kOld);
}

// Ctrl-C while a batch places is the progress bar's cancel button: the batch stops, pagehost says
// how many symbols it placed, and writes them.
TEST_F(OutputReplace, InterruptWhilePlacingCancelsTheBatchAndSaysHowManyWerePlaced) {
  std::vector<std::string> args = {"--out", P("part.pdf")};
  args.insert(args.end(), kLargeBatch.begin(), kLargeBatch.end());
  const pid_t pid = StartPagehost(dir_ / "Documents", args, P("err.txt"));
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const std::string err = qmtest::Slurp(P("err.txt"));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << err;
  int placed = -1, count = 0;
  const size_t at = err.find("pagehost: cancelled: ");
  ASSERT_NE(at, std::string::npos) << err;
  ASSERT_EQ(std::sscanf(err.c_str() + at, "pagehost: cancelled: %d of %d symbols placed", &placed, &count), 2) << err;
  EXPECT_EQ(count, 20000);
  EXPECT_GT(placed, 0);
  EXPECT_LT(placed, 20000);
  // 24 symbols to an A4 page at the default size: the pages the placed ones need, and no more.
  const std::string count_pages = "qpdf --show-npages " + P("part.pdf") + " > " + P("pages.txt");
  ASSERT_EQ(std::system(count_pages.c_str()), 0);
  EXPECT_EQ(std::atoi(qmtest::Slurp(P("pages.txt")).c_str()), (placed + 23) / 24);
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
