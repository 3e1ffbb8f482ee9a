// The plug-ins' preferences files as they were before a command, so that a command refused
// half-way leaves them as it found them, without undoing what other processes saved meanwhile.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/os/file_replace.h"

namespace pagehost {

class PrefsSnapshot {
 public:
  // Reads every *.ini of the preferences folder (documents folder + Adobe/Indesign/Prefs).
  void Take();
  // Puts back every file that is still the one this process last wrote (each by a temporary
  // file renamed over it, under the file's lock), and removes such *.ini files that were not there.
  // A file another process has saved since is left as that process saved it. false with `error`
  // when a file cannot be written.
  bool Restore(std::string* error) const;

 private:
  std::string folder_;
  std::map<std::string, std::string> files_;  // name -> bytes
};

// Holds the locks of both plug-ins' preferences files (documents folder + Adobe/Indesign/Prefs +
// "<product>.ini.lock", taken in one order), so that a command's loads and saves and the put-back
// of a refused command follow other processes' whole. The plug-ins' own saves take the same locks
// inside this hold.
class PrefsLocks {
 public:
  void Take();

 private:
  std::vector<std::unique_ptr<pm::FileLock>> locks_;
};

}  // namespace pagehost
