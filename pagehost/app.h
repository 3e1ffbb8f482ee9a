// pagehost's command table. Each command is one file in pagehost/ that registers itself with a
// static PagehostCommand object:
//
//   static pagehost::PagehostCommand kSample("sample", "draws a few items", RunSample);
//
// A command runs after the global options are read, the plug-ins are loaded and the document is
// made; the --out files are written only when it returns 0.
#pragma once

#include <string>
#include <vector>

#include "host/sdk/host.h"
#include "pagehost/verify/verify_api.h"

namespace pm {
class SymbolReportListener;
}

namespace pagehost {

struct Context {
  IDocument* document = nullptr;   // the front document, one page of the --page size
  pm::PlugInRegistry* plugins = nullptr;
  std::string plugin_dir;
  std::string data_dir;            // the host's data files (build/data)
  bool verify = false;             // --verify: the symbols placed are read back after the command
  std::vector<PlacedSymbol> placed;  // under --verify: the symbol groups the plug-ins reported placing
  pm::SymbolReportListener* placed_log = nullptr;  // under --verify: what fills `placed`
  double dpi = 72;                 // --dpi: resolution of PNG output
  size_t out_files = 0;            // how many --out files the document is written to afterwards
};

// Exit statuses: 0 done, 1 the command failed, 2 bad arguments, 3 a placed symbol did not read
// back as its data (--verify).
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnverified = 3;

using CommandFunc = int (*)(Context& context, const std::vector<std::string>& args);

struct CommandInfo {
  const char* name;
  const char* synopsis;  // arguments and a short description, for the usage text
  CommandFunc run;
};

class PagehostCommand {
 public:
  PagehostCommand(const char* name, const char* synopsis, CommandFunc run);
};

const std::vector<CommandInfo>& Commands();
const CommandInfo* FindCommand(const std::string& name);

// Prints "pagehost: <message>" as one line on standard error and returns kExitUsage.
int UsageError(const std::string& message);
// Prints "pagehost: <message>" and returns kExitFailed.
int Failure(const std::string& message);

// While `sink` is set, the two above append their messages to it (one a line) instead of printing
// them: for a caller that answers with them (the web server). nullptr prints again.
void CaptureMessages(std::string* sink);

// Reads a whole decimal number ("12", "-3.5") or fails.
bool ParseNumber(const std::string& text, double* value);

// Before a command: copies the plug-ins' data files from data_dir into the documents folder where
// they are missing (cmd_install.cpp).
void InstallMissingDataFiles(const std::string& data_dir, const std::string& command);

}  // namespace pagehost
