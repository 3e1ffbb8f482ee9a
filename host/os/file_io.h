// Files by handle, directories and renames, with the Windows names and conventions the system's
// code is written against.
//
// Paths are code page 932 byte strings as the system builds them, with backslashes between the
// parts. Each path is decoded as code page 932 first, so the trail byte 0x5C of a double-byte
// character (ソ is 0x83 0x5C) stays part of its character; only a real backslash becomes the
// machine's separator, and the path reaches the file system as UTF-8. A path that is not valid
// code page 932 is refused (ERROR_INVALID_NAME) rather than guessed at.
#pragma once

#include <cstdint>
#include <string>

#include "host/os/win_types.h"

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

// _lopen modes; the sharing flags are accepted and have no effect here.
constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int OF_SHARE_COMPAT = 0x0000;
constexpr int OF_SHARE_EXCLUSIVE = 0x0010;
constexpr int OF_SHARE_DENY_WRITE = 0x0020;
constexpr int OF_SHARE_DENY_READ = 0x0030;
constexpr int OF_SHARE_DENY_NONE = 0x0040;

// _llseek origins.
constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

// MoveFileExA flags.
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

struct SECURITY_ATTRIBUTES;  // never used; always pass nullptr
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Opens an existing file; HFILE_ERROR when it does not exist, is a directory or cannot be opened.
HFILE _lopen(LPCSTR path, int mode);
// Creates a file, or empties an existing one, and opens it for reading and writing.
// attribute 0 is a normal file, 1 a read-only one.
HFILE _lcreat(LPCSTR path, int attribute);
// Result: the new position from the start of the file, or HFILE_ERROR.
LONG _llseek(HFILE file, LONG offset, int origin);
// Result: bytes read (fewer at the end of the file), or HFILE_ERROR cast to UINT.
UINT _lread(HFILE file, LPVOID buffer, UINT count);
// Result: bytes written, or HFILE_ERROR cast to UINT. As on Windows, a count of 0 truncates or
// extends the file to the current position.
UINT _lwrite(HFILE file, LPCCH buffer, UINT count);
// Result: 0, or HFILE_ERROR.
HFILE _lclose(HFILE file);

// FALSE with ERROR_ALREADY_EXISTS when the directory exists, ERROR_PATH_NOT_FOUND when its parent
// does not.
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
BOOL DeleteFileA(LPCSTR path);  // files only; a directory gives ERROR_ACCESS_DENIED
// Renames a file. An existing destination is replaced (atomically) only with
// MOVEFILE_REPLACE_EXISTING; MOVEFILE_WRITE_THROUGH returns only once the file's contents and the
// new name are on the disk.
BOOL MoveFileExA(LPCSTR existing_path, LPCSTR new_path, DWORD flags);

namespace pm {

// One state of one file: where it lives (device, inode), its size and its modification and
// status-change times in nanoseconds. Any write, truncation, rename over it or replacement gives
// another identity (the change time moves forward with every change and cannot be set back), as
// long as the change lies later than one tick of the file system's clock.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at a path (links followed) or of an open handle; false, with the last
// error set, when there is no such file or it is a directory.
bool GetFileIdentity(LPCSTR path, FileIdentity* identity);
bool GetFileIdentity(HFILE file, FileIdentity* identity);
// The wall clock the file system stamps its change times with, in nanoseconds.
int64_t FileClockNow();

// The file-system (UTF-8, '/'-separated) form of a system path; false when the path is not valid
// code page 932.
bool NativePathFromSystemPath(const char* system_path, std::string& native_path);

}  // namespace pm
