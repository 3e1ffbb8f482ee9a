#include "pagehost/app.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pagehost {

namespace {
// The table is made on first use, so it exists whichever file's static object registers first.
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

namespace {
std::string* message_sink = nullptr;

void Tell(const std::string& message) {
  if (message_sink) {
    *message_sink += (message_sink->empty() ? "" : "\n") + message;
    return;
  }
  std::fprintf(stderr, "pagehost: %s\n", message.c_str());
}
}  // namespace

void CaptureMessages(std::string* sink) { message_sink = sink; }

int UsageError(const std::string& message) {
  Tell(message);
  return kExitUsage;
}

int Failure(const std::string& message) {
  Tell(message);
  return kExitFailed;
}

bool ParseNumber(const std::string& text, double* value) {
  if (text.empty() || text.size() > 64) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The end test refuses leftover text as in "12x"; isfinite refuses inf, nan and overflow such as
  // 1e999.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

}  // namespace pagehost
