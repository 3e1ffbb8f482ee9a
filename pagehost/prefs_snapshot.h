// The plug-ins' preferences files as they were before a command, so that a command refused
// half-way changes none of them.
#pragma once

#include <map>
#include <string>

namespace pagehost {

class PrefsSnapshot {
 public:
  // Reads every *.ini of the preferences folder (documents folder + Adobe/Indesign/Prefs).
  void Take();
  // Puts every file back as it was (each by a temporary file renamed over it) and removes the
  // *.ini files that were not there. false with `error` when a file cannot be written.
  bool Restore(std::string* error) const;

 private:
  std::string folder_;
  std::map<std::string, std::string> files_;  // name -> bytes
};

}  // namespace pagehost
