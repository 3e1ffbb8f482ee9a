#include "pagehost/prefs_snapshot.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/os/file_io.h"
#include "host/os/shell_folder.h"

namespace pagehost {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProducts[] = {"Moirette-LT", "Quillmark"};  // in the order the locks are taken

std::string PrefsFolder() { return (fs::path(pm::GetDocumentsFolder()) / "Adobe" / "Indesign" / "Prefs").string(); }

bool IsPrefsFile(const fs::directory_entry& e) {
  std::error_code ec;
  return e.is_regular_file(ec) && e.path().extension() == ".ini";
}

// The identity of the file at `path` now, by its file-system name; false when there is none.
bool CurrentIdentity(const fs::path& path, pm::FileIdentity* identity) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  identity->device = uint64_t(info.st_dev);
  identity->inode = uint64_t(info.st_ino);
  identity->size = int64_t(info.st_size);
  identity->modified_ns = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  identity->changed_ns = int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  return true;
}

// Puts one file back when it is still this process's, under its lock.
bool RestoreOne(const fs::path& path, const std::string* bytes, std::string* error) {
  pm::FileLock lock;
  lock.Lock(path.string() + ".lock");  // without a lock (a folder that cannot hold one) it goes on alone
  pm::FileIdentity now;
  if (!CurrentIdentity(path, &now) || !pm::IsFileThisProcessWrote(now)) return true;
  if (!bytes) {
    std::error_code ec;
    fs::remove(path, ec);
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (in && std::string(std::istreambuf_iterator<char>(in), {}) == *bytes) return true;
  std::string why;
  if (pm::ReplaceFileContents(path.string(), *bytes, &why)) return true;
  *error = why + ": cannot be restored";
  return false;
}

}  // namespace

void PrefsSnapshot::Take() {
  folder_ = PrefsFolder();
  files_.clear();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    if (!IsPrefsFile(e)) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files_[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
}

bool PrefsSnapshot::Restore(std::string* error) const {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec))
    if (IsPrefsFile(e) && !files_.count(e.path().filename().string()) && !RestoreOne(e.path(), nullptr, error))
      return false;
  for (const auto& [name, bytes] : files_)
    if (!RestoreOne(fs::path(folder_) / name, &bytes, error)) return false;
  return true;
}

void PrefsLocks::Take() {
  const std::string folder = PrefsFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const char* product : kProducts) {
    auto lock = std::make_unique<pm::FileLock>();
    // A lock that cannot be had (a folder that cannot hold the lock file) leaves the saves to
    // report their own failure.
    if (lock->Lock(folder + "/" + product + ".ini.lock")) locks_.push_back(std::move(lock));
  }
}

}  // namespace pagehost
