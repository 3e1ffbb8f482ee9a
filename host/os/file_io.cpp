#include "host/os/file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "host/os/code_page.h"
#include "host/os/file_replace.h"
#include "host/os/shell_folder.h"

namespace {

thread_local DWORD t_last_error = ERROR_SUCCESS;

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    default: return ERROR_INVALID_PARAMETER;
  }
}

void SetErrorFromErrno() { SetLastError(ErrorFromErrno(errno)); }

// Native path of a system path, or false with ERROR_INVALID_NAME set.
bool NativePath(LPCSTR path, std::string& native) {
  if (path == nullptr || !pm::NativePathFromSystemPath(path, native) || native.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  return true;
}

// A native path for the *at() calls: as it is when one system call takes it, else its folder opened
// one component at a time and its last name.
struct AtPath {
  int folder = AT_FDCWD;
  std::string name;
  AtPath() = default;
  AtPath(const AtPath&) = delete;
  ~AtPath() {
    if (folder >= 0) close(folder);
  }
};

bool Resolve(const std::string& native, AtPath* at) {
  if (native.size() < PATH_MAX) {
    at->name = native;
    return true;
  }
  at->folder = pm::OpenFolder(pm::FolderOfPath(native));
  at->name = pm::NameOfPath(native);
  return at->folder >= 0;
}

int OpenNative(const std::string& native, int flags, mode_t mode = 0) {
  AtPath at;
  if (!Resolve(native, &at)) return -1;
  return openat(at.folder, at.name.c_str(), flags, mode);
}

bool SyncPath(const std::string& path, int flags) {
  const int fd = OpenNative(path, flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

bool IdentityFromStat(const struct stat& info, pm::FileIdentity* identity) {
  if (S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  identity->device = uint64_t(info.st_dev);
  identity->inode = uint64_t(info.st_ino);
  identity->size = int64_t(info.st_size);
  identity->modified_ns = Nanoseconds(info.st_mtim);
  identity->changed_ns = Nanoseconds(info.st_ctim);
  return true;
}

}  // namespace

DWORD GetLastError() { return t_last_error; }
void SetLastError(DWORD code) { t_last_error = code; }

namespace pm {

bool NativePathFromSystemPath(const char* system_path, std::string& native_path) {
  // The documents folder's drive: the real folder, then the rest of the path.
  const size_t drive = sizeof kDocumentsDrive - 1;
  if (std::strncmp(system_path, kDocumentsDrive, drive) == 0 && (system_path[drive] == 0 || system_path[drive] == '\\')) {
    std::string folder = GetDocumentsFolder();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string rest;
    if (!NativePathFromSystemPath(system_path + drive, rest)) return false;
    native_path = folder + rest;
    return true;
  }
  // Plain ASCII, as most paths are, is the same in code page 932 and UTF-8: only the separators
  // change.
  size_t ascii = 0;
  while (system_path[ascii] != 0 && uint8_t(system_path[ascii]) < 0x80) ++ascii;
  if (system_path[ascii] == 0) {
    native_path.assign(system_path, ascii);
    for (char& c : native_path)
      if (c == '\\') c = '/';
    return true;
  }
  int invalid = 0;
  std::u32string text = DecodeCodePage932(system_path, &invalid);
  if (invalid > 0) return false;
  for (char32_t& c : text) {
    if (c == U'\\') c = U'/';
  }
  native_path = EncodeUtf8(text);
  return true;
}

bool GetFileIdentity(LPCSTR path, FileIdentity* identity) {
  std::string native;
  if (!NativePath(path, native)) return false;
  struct stat info;
  AtPath at;
  if (!Resolve(native, &at) || fstatat(at.folder, at.name.c_str(), &info, 0) != 0) {
    SetErrorFromErrno();
    return false;
  }
  return IdentityFromStat(info, identity);
}

bool GetFileIdentity(HFILE file, FileIdentity* identity) {
  struct stat info;
  if (fstat(file, &info) != 0) {
    SetErrorFromErrno();
    return false;
  }
  return IdentityFromStat(info, identity);
}

int64_t FileClockNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

}  // namespace pm

HFILE _lopen(LPCSTR path, int mode) {
  std::string native;
  if (!NativePath(path, native)) return HFILE_ERROR;
  int flags = O_RDONLY;
  if ((mode & 3) == OF_WRITE) flags = O_WRONLY;
  if ((mode & 3) == OF_READWRITE) flags = O_RDWR;
  const int fd = OpenNative(native, flags | O_CLOEXEC);
  if (fd < 0) {
    SetErrorFromErrno();
    return HFILE_ERROR;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return HFILE_ERROR;
  }
  return fd;
}

HFILE _lcreat(LPCSTR path, int attribute) {
  std::string native;
  if (!NativePath(path, native)) return HFILE_ERROR;
  const mode_t permissions = (attribute & 1) ? 0444 : 0666;
  const int fd = OpenNative(native, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, permissions);
  if (fd < 0) {
    SetErrorFromErrno();
    return HFILE_ERROR;
  }
  return fd;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  int whence;
  switch (origin) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return HFILE_ERROR;
  }
  const off_t position = lseek(file, offset, whence);
  if (position < 0) {
    SetErrorFromErrno();
    return HFILE_ERROR;
  }
  if (position > 0x7FFFFFFF) {  // beyond what a LONG result can report
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  return static_cast<LONG>(position);
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    const ssize_t n = read(file, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetErrorFromErrno();
      return static_cast<UINT>(HFILE_ERROR);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

UINT _lwrite(HFILE file, LPCCH buffer, UINT count) {
  if (count == 0) {
    const off_t position = lseek(file, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file, position) != 0) {
      SetErrorFromErrno();
      return static_cast<UINT>(HFILE_ERROR);
    }
    return 0;
  }
  UINT done = 0;
  while (done < count) {
    const ssize_t n = write(file, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      SetErrorFromErrno();
      return static_cast<UINT>(HFILE_ERROR);
    }
    done += static_cast<UINT>(n);
  }
  return done;
}

HFILE _lclose(HFILE file) {
  if (close(file) != 0) {
    SetErrorFromErrno();
    return HFILE_ERROR;
  }
  return 0;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  std::string native;
  if (!NativePath(path, native)) return FALSE;
  AtPath at;
  if (!Resolve(native, &at) || mkdirat(at.folder, at.name.c_str(), 0777) != 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileA(LPCSTR path) {
  std::string native;
  if (!NativePath(path, native)) return FALSE;
  AtPath at;
  if (!Resolve(native, &at) || unlinkat(at.folder, at.name.c_str(), 0) != 0) {
    SetErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileExA(LPCSTR existing_path, LPCSTR new_path, DWORD flags) {
  std::string from;
  std::string to;
  if (!NativePath(existing_path, from) || !NativePath(new_path, to)) return FALSE;
  if (flags & MOVEFILE_WRITE_THROUGH) {
    // The contents first: after a crash the new name must never point at unwritten data.
    if (!SyncPath(from, O_RDONLY)) {
      SetErrorFromErrno();
      return FALSE;
    }
  }
  AtPath source, target;
  int result = -1;
  if (Resolve(from, &source) && Resolve(to, &target)) {
    result = renameat2(source.folder, source.name.c_str(), target.folder, target.name.c_str(),
                       (flags & MOVEFILE_REPLACE_EXISTING) ? 0 : RENAME_NOREPLACE);
  }
  if (result != 0) {
    SetErrorFromErrno();
    return FALSE;
  }
  if (flags & MOVEFILE_WRITE_THROUGH) {
    SyncPath(pm::FolderOfPath(to), O_RDONLY | O_DIRECTORY);
  }
  return TRUE;
}
