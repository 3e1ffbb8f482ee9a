#include "pagehost/app.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pagehost {

namespace {
std::vector<CommandInfo>& Table() {
  static std::vector<CommandInfo> table;
  return table;
}
}  // namespace

PagehostCommand::PagehostCommand(const char* name, const char* synopsis, CommandFunc run) {
  Table().push_back(CommandInfo{name, synopsis, run});
}

const std::vector<CommandInfo>& Commands() { return Table(); }

const CommandInfo* FindCommand(const std::string& name) {
  for (const CommandInfo& c : Table())
    if (name == c.name) return &c;
  return nullptr;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "pagehost: %s\n", message.c_str());
  return kExitUsage;
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "pagehost: %s\n", message.c_str());
  return kExitFailed;
}

namespace {

// A sign, digits and at most one decimal point with a digit somewhere: no spaces, no hexadecimal,
// no exponent, no inf or nan, which strtod would all take.
bool IsPlainDecimal(const std::string& text) {
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9')
      digit = true;
    else if (text[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

}  // namespace

bool ParseNumber(const std::string& text, double* value) {
  if (text.empty() || text.size() > 64 || !IsPlainDecimal(text)) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

}  // namespace pagehost
