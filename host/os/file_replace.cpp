#include "host/os/file_replace.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <utility>

namespace pm {

namespace {

// Longest prefix of the target's name kept in the temporary name: with the dot, the random part
// and the ending the name stays within the 255 bytes a component may have.
constexpr size_t kKeptNameBytes = 200;

uint64_t RandomBits() {
  uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) == ssize_t(sizeof bits)) return bits;
  // No entropy yet (early boot): the process, the clock and a counter still make the name unique
  // among the callers that can race for it, and O_EXCL catches the rest.
  static std::atomic<uint64_t> counter{0};
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (uint64_t(getpid()) << 40) ^ uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 20) ^ ++counter;
}

// Cuts a name at a byte that starts a UTF-8 character, so the temporary name stays valid text.
std::string KeptPrefix(const std::string& name) {
  if (name.size() <= kKeptNameBytes) return name;
  size_t end = kKeptNameBytes;
  while (end > 0 && (uint8_t(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

std::string TemporaryName(const std::string& base) {
  char random[17];
  std::snprintf(random, sizeof random, "%016llx", static_cast<unsigned long long>(RandomBits()));
  return "." + KeptPrefix(base) + "." + random + ".tmp";
}

int OpenFolderOnce(int at, const char* name) {
  int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that may be written but not listed can still be written into by name.
  if (fd < 0 && errno == EACCES) fd = openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd;
}

// The folder reached one component at a time from the root or the working folder.
int OpenFolderByParts(const std::string& folder) {
  int at = folder[0] == '/' ? OpenFolderOnce(AT_FDCWD, "/") : OpenFolderOnce(AT_FDCWD, ".");
  size_t start = 0;
  while (at >= 0 && start < folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const int next = OpenFolderOnce(at, part.c_str());
    const int saved = errno;
    close(at);
    errno = saved;
    at = next;
  }
  return at;
}

bool WriteAll(int fd, const char* bytes, size_t count, int* error_number) {
  while (count > 0) {
    const ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error_number = n == 0 ? ENOSPC : errno;
      return false;
    }
    bytes += n;
    count -= size_t(n);
  }
  return true;
}

// Files this process wrote, by device and inode: their identity right after the rename.
std::map<std::pair<uint64_t, uint64_t>, FileIdentity>& WrittenFiles() {
  static std::map<std::pair<uint64_t, uint64_t>, FileIdentity> files;
  return files;
}

// Locks this process holds, by device and inode of the lock file: descriptor and holders.
struct HeldLock {
  int file = -1;
  int holders = 0;
};
std::map<std::pair<uint64_t, uint64_t>, HeldLock>& HeldLocks() {
  static std::map<std::pair<uint64_t, uint64_t>, HeldLock> locks;
  return locks;
}

void RememberWrittenFile(int folder, const std::string& name) {
  struct stat info{};
  if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return;
  FileIdentity identity;
  identity.device = uint64_t(info.st_dev);
  identity.inode = uint64_t(info.st_ino);
  identity.size = int64_t(info.st_size);
  identity.modified_ns = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  identity.changed_ns = int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  WrittenFiles()[{identity.device, identity.inode}] = identity;
}

}  // namespace

bool IsFileThisProcessWrote(const FileIdentity& identity) {
  const auto found = WrittenFiles().find({identity.device, identity.inode});
  return found != WrittenFiles().end() && found->second == identity;
}

std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOfPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int OpenFolder(const std::string& folder) {
  if (folder.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (folder.size() < PATH_MAX) {
    const int fd = OpenFolderOnce(AT_FDCWD, folder.c_str());
    if (fd >= 0 || errno != ENAMETOOLONG) return fd;
  }
  return OpenFolderByParts(folder);
}

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Fail(int error_number) {
  if (error_number_ == 0) error_number_ = error_number != 0 ? error_number : EIO;
}

void FileReplacement::CloseFolder() {
  if (folder_ >= 0) close(folder_);
  folder_ = -1;
}

bool FileReplacement::Begin(const std::string& target) {
  Discard();
  error_number_ = 0;
  target_ = target;
  base_name_ = NameOfPath(target);
  if (base_name_.empty() || base_name_ == "." || base_name_ == "..") {
    Fail(EISDIR);
    return false;
  }
  folder_ = OpenFolder(FolderOfPath(target));
  if (folder_ < 0) {
    Fail(errno);
    return false;
  }
  // The old file's permissions carry over; a link or a missing file gets the usual ones.
  struct stat old{};
  mode_t mode = 0666;
  bool keep_mode = false;
  if (fstatat(folder_, base_name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(old.st_mode)) {
      Fail(EISDIR);
      CloseFolder();
      return false;
    }
    if (S_ISREG(old.st_mode)) {
      mode = old.st_mode & 07777;
      keep_mode = true;
    }
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_name_ = TemporaryName(base_name_);
    file_ = openat(folder_, temporary_name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   keep_mode ? 0600 : mode);
    if (file_ >= 0 || errno != EEXIST) break;
  }
  if (file_ < 0) {
    Fail(errno);
    temporary_name_.clear();
    CloseFolder();
    return false;
  }
  if (keep_mode && fchmod(file_, mode) != 0) Fail(errno);
  return !failed();
}

bool FileReplacement::Write(const void* bytes, size_t count) {
  if (file_ < 0) Fail(EBADF);
  if (failed()) return false;
  int error_number = 0;
  if (!WriteAll(file_, static_cast<const char*>(bytes), count, &error_number)) Fail(error_number);
  return !failed();
}

bool FileReplacement::Commit() {
  if (file_ < 0) Fail(EBADF);
  if (!failed() && fsync(file_) != 0) Fail(errno);
  if (file_ >= 0 && close(file_) != 0) Fail(errno);
  file_ = -1;
  if (!failed() && renameat(folder_, temporary_name_.c_str(), folder_, base_name_.c_str()) != 0) Fail(errno);
  if (failed()) {
    Discard();
    return false;
  }
  temporary_name_.clear();
  RememberWrittenFile(folder_, base_name_);
  // The new name on the disk too. File systems that cannot flush a folder say EINVAL; a folder
  // opened only by path (not listable) cannot be flushed either (EBADF).
  if (fsync(folder_) != 0 && errno != EINVAL && errno != EBADF) Fail(errno);
  CloseFolder();
  return !failed();
}

void FileReplacement::Discard() {
  if (file_ >= 0) close(file_);
  file_ = -1;
  if (!temporary_name_.empty() && folder_ >= 0) unlinkat(folder_, temporary_name_.c_str(), 0);
  temporary_name_.clear();
  CloseFolder();
}

std::string FileReplacement::Error() const {
  return target_ + ": " + (error_number_ == 0 ? "no error" : std::strerror(error_number_));
}

bool ReplaceFileContents(const std::string& target, std::string_view bytes, std::string* error) {
  FileReplacement file;
  const bool ok = file.Begin(target) && file.Write(bytes) && file.Commit();
  if (!ok && error) *error = file.Error();
  return ok;
}

bool FileLock::Lock(const std::string& lock_path) {
  Unlock();
  error_number_ = 0;
  const int folder = OpenFolder(FolderOfPath(lock_path));
  if (folder < 0) {
    error_number_ = errno;
    return false;
  }
  const int file = openat(folder, NameOfPath(lock_path).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (file < 0) error_number_ = errno;
  close(folder);
  if (file < 0) return false;
  struct stat info{};
  if (fstat(file, &info) != 0) {
    error_number_ = errno;
    close(file);
    return false;
  }
  HeldLock& held = HeldLocks()[{uint64_t(info.st_dev), uint64_t(info.st_ino)}];
  if (held.holders > 0) {  // this process holds it already: one more holder of the same hold
    close(file);
    ++held.holders;
    file_ = held.file;
    return true;
  }
  while (flock(file, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error_number_ = errno;
    close(file);
    HeldLocks().erase({uint64_t(info.st_dev), uint64_t(info.st_ino)});
    return false;
  }
  held.file = file;
  held.holders = 1;
  file_ = file;
  return true;
}

void FileLock::Unlock() {
  if (file_ < 0) return;
  for (auto it = HeldLocks().begin(); it != HeldLocks().end(); ++it) {
    if (it->second.file != file_) continue;
    if (--it->second.holders == 0) {
      close(file_);
      HeldLocks().erase(it);
    }
    break;
  }
  file_ = -1;
}

}  // namespace pm
