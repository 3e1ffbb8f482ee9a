// A data text as a test message shows it: printable ASCII as it is, every other byte (and the
// backslash) as \xHH, so that control codes and Shift-JIS bytes stay visible.
#pragma once

#include <cstdio>
#include <string>

namespace qmtest {

inline std::string Shown(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace qmtest
