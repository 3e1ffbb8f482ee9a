#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/os/file_replace.h"

namespace {

namespace fs = std::filesystem;

class FileReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/file_replace_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the test folder: what a replacement leaves behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root_;
};

TEST_F(FileReplace, PiecesBecomeTheFileOnlyAtCommit) {
  const std::string target = root_ + "/out.pdf";
  std::ofstream(target) << "old";
  pm::FileReplacement file;
  ASSERT_TRUE(file.Begin(target));
  EXPECT_TRUE(file.Write("new ", 4));
  EXPECT_TRUE(file.Write(std::string_view("contents")));
  EXPECT_EQ(ReadAll(target), "old");  // not yet
  EXPECT_EQ(Names().size(), 2u);      // the target and one temporary file beside it
  ASSERT_TRUE(file.Commit()) << file.Error();
  EXPECT_EQ(ReadAll(target), "new contents");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.pdf"});
}

TEST_F(FileReplace, UncommittedReplacementLeavesNothing) {
  const std::string target = root_ + "/prefs.ini";
  std::ofstream(target) << "old";
  {
    pm::FileReplacement file;
    ASSERT_TRUE(file.Begin(target));
    file.Write("half", 4);
  }  // destroyed without Commit
  pm::FileReplacement discarded;
  ASSERT_TRUE(discarded.Begin(root_ + "/new.ini"));
  discarded.Write("x", 1);
  discarded.Discard();
  EXPECT_EQ(ReadAll(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"prefs.ini"});
}

TEST_F(FileReplace, KeepsTheOldFilesMode) {
  const std::string target = root_ + "/private.ini";
  std::ofstream(target) << "old";
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(pm::ReplaceFileContents(target, "new"));
  struct stat info{};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // A new file gets the usual mode under the process's umask.
  const mode_t mask = umask(022);
  ASSERT_TRUE(pm::ReplaceFileContents(root_ + "/fresh.ini", "x"));
  umask(mask);
  ASSERT_EQ(stat((root_ + "/fresh.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(FileReplace, FollowsNoLink) {
  // The target a link points at stays as it was: the link itself is replaced.
  const std::string victim = root_ + "/victim.txt";
  std::ofstream(victim) << "precious";
  const std::string target = root_ + "/out.svg";
  fs::create_symlink(victim, target);
  // A link at the old fixed temporary name is not used either.
  fs::create_symlink(victim, target + ".tmp");
  ASSERT_TRUE(pm::ReplaceFileContents(target, "<svg/>"));
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(ReadAll(target), "<svg/>");
}

TEST_F(FileReplace, FailuresAreReportedAndChangeNothing) {
  // A folder at the target's name.
  fs::create_directory(root_ + "/Quillmark.ini");
  std::string error;
  EXPECT_FALSE(pm::ReplaceFileContents(root_ + "/Quillmark.ini", "x", &error));
  EXPECT_EQ(error, root_ + "/Quillmark.ini: Is a directory");
  EXPECT_TRUE(fs::is_directory(root_ + "/Quillmark.ini"));
  // A folder that does not exist.
  EXPECT_FALSE(pm::ReplaceFileContents(root_ + "/missing/a.ini", "x", &error));
  EXPECT_EQ(error, root_ + "/missing/a.ini: No such file or directory");
  EXPECT_EQ(Names(), std::vector<std::string>{"Quillmark.ini"});
}

TEST_F(FileReplace, FullDiskLeavesTheOldFile) {
  // A file-size limit makes the write fail as a full disk does, also for root; the child process
  // keeps the limit to itself.
  const std::string target = root_ + "/big.png";
  std::ofstream(target) << "old";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    pm::FileReplacement file;
    if (!file.Begin(target)) _exit(10);
    const std::string block(3000, 'x');
    file.Write(block);
    if (file.Write(block)) _exit(11);   // the second block crosses the limit
    if (file.Commit()) _exit(12);
    _exit(file.error_number() == EFBIG ? 0 : 13);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadAll(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"big.png"});
}

TEST_F(FileReplace, InterleavedReplacementsStayWhole) {
  // Two writers at once: each file is one writer's whole text, the last commit wins.
  const std::string target = root_ + "/Moirette-LT.ini";
  pm::FileReplacement first, second;
  ASSERT_TRUE(first.Begin(target));
  ASSERT_TRUE(second.Begin(target));
  for (int i = 0; i < 100; ++i) {
    first.Write("first line\r\n", 12);
    second.Write("second line\r\n", 13);
  }
  ASSERT_TRUE(second.Commit());
  EXPECT_EQ(ReadAll(target).size(), 1300u);
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(ReadAll(target).size(), 1200u);
  EXPECT_EQ(Names(), std::vector<std::string>{"Moirette-LT.ini"});
}

TEST_F(FileReplace, PathsLongerThanTheSystemTakes) {
  // Folders 40 deep of 200-byte names: over 8000 bytes, twice what one system call takes.
  const std::string part(200, 'd');
  std::string folder = root_;
  int at = open(root_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(at, 0);
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(mkdirat(at, part.c_str(), 0777), 0);
    const int next = openat(at, part.c_str(), O_RDONLY | O_DIRECTORY);
    close(at);
    ASSERT_GE(next, 0);
    at = next;
    folder += "/" + part;
  }
  const std::string name(250, 'n');  // a long name leaves room for no suffix: the temporary name is cut
  std::string error;
  ASSERT_TRUE(pm::ReplaceFileContents(folder + "/" + name, "deep", &error)) << error;
  const int fd = openat(at, name.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char buffer[8] = {};
  EXPECT_EQ(read(fd, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "deep");
  close(fd);
  close(at);
}

TEST_F(FileReplace, LockFollowsAnotherHolder) {
  const std::string lock_path = root_ + "/prefs.lock";
  // The child is started before the lock is taken: a lock held at fork time would be the child's
  // too (one open file description).
  int go[2], done[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char c;
    if (read(go[0], &c, 1) != 1) _exit(1);
    pm::FileLock waiting;
    c = waiting.Lock(lock_path) ? 'y' : 'n';  // waits until the parent lets go
    if (write(done[1], &c, 1) != 1) _exit(1);
    _exit(0);
  }
  close(go[0]);
  close(done[1]);
  pm::FileLock held;
  ASSERT_TRUE(held.Lock(lock_path));
  ASSERT_EQ(write(go[1], "g", 1), 1);
  usleep(100 * 1000);
  fcntl(done[0], F_SETFL, O_NONBLOCK);
  char c = 0;
  EXPECT_EQ(read(done[0], &c, 1), -1);  // still waiting
  held.Unlock();
  fcntl(done[0], F_SETFL, 0);
  EXPECT_EQ(read(done[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  int status = 0;
  waitpid(child, &status, 0);
  close(go[1]);
  close(done[0]);
  // A link at the lock file's name is not followed.
  std::ofstream(root_ + "/victim") << "x";
  fs::create_symlink(root_ + "/victim", root_ + "/link.lock");
  pm::FileLock linked;
  EXPECT_FALSE(linked.Lock(root_ + "/link.lock"));
}

}  // namespace
