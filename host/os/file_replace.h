// Replacing a file whole or not at all, and advisory locks on lock files.
//
// A `FileReplacement` writes the new contents of a file into a temporary file of its own beside
// the target (a fresh, unique name, created exclusively, no symbolic link followed, with the mode
// of the file it replaces), in as many pieces as the writer likes. `Commit` flushes the data to
// the disk, renames the temporary file over the target and flushes the folder, so that a reader
// of the target sees either the old file or the whole new one, also after a crash. A replacement
// that fails at any step, is discarded or is destroyed before `Commit` removes its temporary file
// and leaves the target as it was. Every failure is kept (the first one wins) and reported by
// `Commit`, with the system's reason in `Error()`.
//
// Paths are file-system paths (UTF-8, '/'-separated) of any length: folders deeper than the
// system's path limit are reached one component at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/os/file_io.h"

namespace pm {

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();  // discards an uncommitted replacement

  // Creates the temporary file beside `target`. False when the folder cannot be opened or
  // written, when `target` names a folder, or when the file cannot be created.
  bool Begin(const std::string& target);
  // Appends bytes; false once any write has failed (later writes are ignored).
  bool Write(const void* bytes, size_t count);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Makes the written bytes the target's contents; false (target unchanged) after any failure.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();

  bool failed() const { return error_number_ != 0; }
  int error_number() const { return error_number_; }  // errno of the first failure, 0 for none
  const std::string& target() const { return target_; }
  // "<target>: <reason>" for the first failure.
  std::string Error() const;

 private:
  void Fail(int error_number);
  void CloseFolder();

  std::string target_;
  std::string base_name_;
  std::string temporary_name_;  // in the target's folder
  int folder_ = -1;
  int file_ = -1;
  int error_number_ = 0;
};

// Replaces `target` by `bytes` in one `FileReplacement`; on failure `error` (when given) says why.
bool ReplaceFileContents(const std::string& target, std::string_view bytes, std::string* error = nullptr);

// An exclusive advisory lock (flock) on a lock file, created when missing (no link followed);
// cooperating processes that take the same lock follow each other. Within one process the lock
// nests: a second `FileLock` of the same lock file (by whatever path) shares the first one's hold,
// and the file is let go when the last of them unlocks. Released by `Unlock` or the destructor.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Unlock(); }

  // Waits for the lock; false (errno-style reason in error_number()) when the lock file cannot be
  // opened or locked.
  bool Lock(const std::string& lock_path);
  void Unlock();
  bool locked() const { return file_ >= 0; }
  int error_number() const { return error_number_; }

 private:
  int file_ = -1;  // the shared descriptor of the held lock file
  int error_number_ = 0;
};

// The identity (device and inode, size, times) of the file a successful `Commit` of this process
// put at a path, looked up by the identity a file has now: true when `identity` is still exactly a
// file this process wrote and no one has written, renamed over or touched since.
bool IsFileThisProcessWrote(const FileIdentity& identity);


// The folder of a file-system path ("." for a bare name) and its last component.
std::string FolderOfPath(const std::string& path);
std::string NameOfPath(const std::string& path);

// Opens a folder for use with the *at() calls, walking the path one component at a time where it
// is longer than the system takes in one call: a descriptor, or −1 with errno set.
int OpenFolder(const std::string& folder);

}  // namespace pm
