#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/os/windows_services.h"

namespace {

namespace fs = std::filesystem;

class OsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/os_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // The system's form of a path below the test folder: backslashes, code page 932.
  std::string SystemPath(const std::string& sjis_tail) const {
    std::string path = root_;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path + "\\" + sjis_tail;
  }

  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string root_;
};

TEST_F(OsFiles, WritesSeeksAndReadsByHandle) {
  const std::string path = SystemPath("data.bin");
  HFILE out = _lcreat(path.c_str(), 0);
  ASSERT_NE(out, HFILE_ERROR);
  EXPECT_EQ(_lwrite(out, "hello world", 11), 11u);
  EXPECT_EQ(_lclose(out), 0);

  HFILE in = _lopen(path.c_str(), OF_READ);
  ASSERT_NE(in, HFILE_ERROR);
  EXPECT_EQ(_llseek(in, 0, FILE_END), 11);
  EXPECT_EQ(_llseek(in, 6, FILE_BEGIN), 6);
  char buffer[32] = {};
  EXPECT_EQ(_lread(in, buffer, sizeof buffer), 5u);  // short read at the end of the file
  EXPECT_STREQ(buffer, "world");
  EXPECT_EQ(_lread(in, buffer, sizeof buffer), 0u);
  EXPECT_EQ(_lwrite(in, "x", 1), static_cast<UINT>(HFILE_ERROR));  // opened for reading only
  EXPECT_EQ(_lclose(in), 0);

  // _lcreat empties an existing file; a zero-length _lwrite truncates at the position.
  HFILE again = _lopen(path.c_str(), OF_READWRITE);
  ASSERT_NE(again, HFILE_ERROR);
  EXPECT_EQ(_llseek(again, 5, FILE_BEGIN), 5);
  EXPECT_EQ(_lwrite(again, "", 0), 0u);
  _lclose(again);
  EXPECT_EQ(ReadAll(root_ + "/data.bin"), "hello");
  _lclose(_lcreat(path.c_str(), 0));
  EXPECT_EQ(fs::file_size(root_ + "/data.bin"), 0u);
}

TEST_F(OsFiles, ReportsMissingFilesAndFolders) {
  EXPECT_EQ(_lopen(SystemPath("missing.ini").c_str(), OF_READ), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(_lcreat(SystemPath("no\\such\\folder.ini").c_str(), 0), HFILE_ERROR);
  EXPECT_EQ(_lopen(SystemPath("").c_str(), OF_READ), HFILE_ERROR);  // a folder is not a file
  EXPECT_FALSE(DeleteFileA(SystemPath("missing.ini").c_str()));

  EXPECT_TRUE(CreateDirectoryA(SystemPath("Adobe").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(SystemPath("Adobe").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectoryA(SystemPath("a\\b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(DeleteFileA(SystemPath("Adobe").c_str()));
}

TEST_F(OsFiles, TrailByte5CIsNoSeparator) {
  // "ソフト\表" : ソ (0x83 0x5C) and 表 (0x95 0x5C) end in 0x5C; only the real backslash separates.
  const std::string folder = "\x83\x5C\x83\x74\x83\x67";
  ASSERT_TRUE(CreateDirectoryA(SystemPath(folder).c_str(), nullptr));
  const std::string file = SystemPath(folder + "\\\x95\x5C.txt");
  HFILE out = _lcreat(file.c_str(), 0);
  ASSERT_NE(out, HFILE_ERROR);
  _lwrite(out, "ok", 2);
  _lclose(out);
  EXPECT_EQ(ReadAll(root_ + "/\u30BD\u30D5\u30C8/\u8868.txt"), "ok");

  std::string native;
  ASSERT_TRUE(pm::NativePathFromSystemPath("a\\\x83\x5C\\b", native));
  EXPECT_EQ(native, "a/\u30BD/b");
  EXPECT_FALSE(pm::NativePathFromSystemPath("a\\\x80", native));  // not code page 932
  EXPECT_EQ(_lcreat(SystemPath("bad\x80").c_str(), 0), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(OsFiles, MoveReplacesOnlyWhenAsked) {
  std::ofstream(root_ + "/old.ini") << "old";
  std::ofstream(root_ + "/new.tmp") << "new";
  EXPECT_FALSE(MoveFileExA(SystemPath("new.tmp").c_str(), SystemPath("old.ini").c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(MoveFileExA(SystemPath("new.tmp").c_str(), SystemPath("old.ini").c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(ReadAll(root_ + "/old.ini"), "new");
  EXPECT_FALSE(fs::exists(root_ + "/new.tmp"));
  EXPECT_TRUE(DeleteFileA(SystemPath("old.ini").c_str()));
  EXPECT_FALSE(fs::exists(root_ + "/old.ini"));
}

TEST_F(OsFiles, IdentityTellsFilesAndTheirSizesApart) {
  std::ofstream(root_ + "/a.dat") << "abc";
  std::ofstream(root_ + "/b.dat") << "abc";
  pm::FileIdentity a, again, b, by_handle;
  ASSERT_TRUE(pm::GetFileIdentity(SystemPath("a.dat").c_str(), &a));
  ASSERT_TRUE(pm::GetFileIdentity(SystemPath("a.dat").c_str(), &again));
  ASSERT_TRUE(pm::GetFileIdentity(SystemPath("b.dat").c_str(), &b));
  EXPECT_EQ(a, again);
  EXPECT_EQ(a.size, 3);
  EXPECT_NE(a.inode, b.inode);  // the same contents, another file
  const HFILE file = _lopen(SystemPath("a.dat").c_str(), OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  ASSERT_TRUE(pm::GetFileIdentity(file, &by_handle));
  EXPECT_EQ(by_handle, a);
  _lclose(file);
  EXPECT_LE(a.changed_ns, pm::FileClockNow());
  std::ofstream(root_ + "/a.dat", std::ios::app) << "d";
  ASSERT_TRUE(pm::GetFileIdentity(SystemPath("a.dat").c_str(), &again));
  EXPECT_EQ(again.size, 4);
  EXPECT_NE(again, a);
  EXPECT_FALSE(pm::GetFileIdentity(SystemPath("missing.dat").c_str(), &a));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(pm::GetFileIdentity(root_.c_str(), &a));  // a folder is no file
}

TEST_F(OsFiles, ShellReportsTheDocumentsFolder) {
  const std::string saved = pm::GetDocumentsFolder();
  pm::SetDocumentsFolder(root_ + "/\u66F8\u985E/");  // 書類, with a trailing slash
  LPITEMIDLIST list = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &list), S_OK);
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListA(list, path));
  LPMALLOC allocator = nullptr;
  ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
  allocator->Free(list);
  EXPECT_EQ(std::string(path), SystemPath("\x8F\x91\x97\xDE"));

  pm::SetDocumentsFolder(root_ + "/new");  // a folder not made yet is reported, made only when asked
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &list), S_OK);
  allocator->Free(list);
  EXPECT_FALSE(fs::exists(root_ + "/new"));
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, &list), S_OK);
  allocator->Free(list);
  allocator->Release();
  EXPECT_TRUE(fs::is_directory(root_ + "/new"));

  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x0026, &list), E_INVALIDARG);
  pm::SetDocumentsFolder(saved);
}

TEST_F(OsFiles, DocumentsOfAnyNameAndLengthGoByTheirDrive) {
  const std::string saved = pm::GetDocumentsFolder();
  // A name code page 932 lacks a character of, one with a backslash, and one longer than the
  // system's paths take (40 folders of 200 bytes: over 8000, also beyond one system call).
  std::string deep = root_;
  for (int i = 0; i < 40; ++i) deep += "/" + std::string(200, 'd');
  int at = open(root_.c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < 40 && at >= 0; ++i) {
    mkdirat(at, std::string(200, 'd').c_str(), 0777);
    const int next = openat(at, std::string(200, 'd').c_str(), O_RDONLY | O_DIRECTORY);
    close(at);
    at = next;
  }
  ASSERT_GE(at, 0);
  close(at);
  for (const std::string& folder : {root_ + "/caf\u00E9", root_ + "/back\\slash", deep}) {
    fs::create_directories(folder.size() < 4096 ? folder : root_);
    pm::SetDocumentsFolder(folder);
    LPITEMIDLIST list = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &list), S_OK);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(list, path));
    LPMALLOC allocator = nullptr;
    SHGetMalloc(&allocator);
    allocator->Free(list);
    EXPECT_STREQ(path, "P:");
    // The file layer takes the drive back to the real folder.
    std::string native;
    ASSERT_TRUE(pm::NativePathFromSystemPath("P:\\Adobe\\x.ini", native));
    EXPECT_EQ(native, folder + "/Adobe/x.ini");
    EXPECT_TRUE(CreateDirectoryA("P:\\Adobe", nullptr)) << GetLastError();
    const HFILE out = _lcreat("P:\\Adobe\\x.ini", 0);
    ASSERT_NE(out, HFILE_ERROR) << folder.size();
    EXPECT_EQ(_lwrite(out, "ok", 2), 2u);
    _lclose(out);
    pm::FileIdentity identity;
    EXPECT_TRUE(pm::GetFileIdentity("P:\\Adobe\\x.ini", &identity));
    EXPECT_EQ(identity.size, 2);
    EXPECT_TRUE(MoveFileExA("P:\\Adobe\\x.ini", "P:\\Adobe\\y.ini", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    const HFILE in = _lopen("P:\\Adobe\\y.ini", OF_READ);
    ASSERT_NE(in, HFILE_ERROR);
    _lclose(in);
    EXPECT_TRUE(DeleteFileA("P:\\Adobe\\y.ini"));
  }
  EXPECT_TRUE(fs::exists(root_ + "/caf\u00E9/Adobe"));
  pm::SetDocumentsFolder(saved);
}

TEST(OsBeep, CountsAndNotifies) {
  static unsigned heard = 0;
  pm::ResetBeeps();
  pm::SetBeepListener([](unsigned type) { heard = type + 1; });
  MessageBeep(0);
  MessageBeep(MB_ICONEXCLAMATION);
  pm::SetBeepListener(nullptr);
  EXPECT_EQ(pm::BeepCount(), 2);
  EXPECT_EQ(heard, MB_ICONEXCLAMATION + 1);
  pm::ResetBeeps();
  EXPECT_EQ(pm::BeepCount(), 0);
}

}  // namespace
