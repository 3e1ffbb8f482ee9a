// What the plug-in commands (`pagehost Quillmark ...`, `pagehost Moirette-LT ...`) share: the
// request they collect from their options, the code-page 932 form of a command-line text, the
// option loop with the placement options --at and --scale, and the run against the plug-in's
// utility object.
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "host/sdk/plugin.h"
#include "pagehost/app.h"
#include "pagehost/plugin_action.h"

namespace pagehost {

// The setters to call in the order the options were given, and where and how to place the symbol.
template <class Utils>
struct SymbolRequest {
  bool create = true;
  std::vector<std::function<void(Utils&)>> setters;
  bool at_given = false;
  double x = 0, y = 0;
  double scale = 1;
};

bool EndsWith(const std::string& text, const std::string& suffix);

// The command line's UTF-8 as code page 932, character by character, so that a character with no
// code-page 932 form is named rather than turned into '?'. Backslash escapes stay as typed.
bool ToCodePage932(const std::string& option, const std::string& utf8, size_t max_bytes, std::string* out,
                   std::string* error);

// --at X,Y (points) and --scale S (not 0): empty when the value reads, else what was expected.
std::string ReadAt(const std::string& value, double* x, double* y);
std::string ReadScale(const std::string& value, double* scale);

bool IsPlacementOption(const std::string& name);

// --at or --scale into the request; false with the message in `error`.
template <class Utils>
bool ReadPlacementOption(const std::string& name, const std::string& value, SymbolRequest<Utils>* request,
                         std::string* error) {
  const bool at = name == "--at";
  const std::string expected = at ? ReadAt(value, &request->x, &request->y) : ReadScale(value, &request->scale);
  if (!expected.empty()) {
    *error = name + " '" + value + "': expected " + expected;
    return false;
  }
  request->at_given = request->at_given || at;
  return true;
}

// "create" or "check", then option-value pairs. `find(name)` gives a plug-in option or null,
// `read(option, value, request, error)` applies it; --at and --scale are read here.
template <class Utils, class Find, class Read>
int ParseSymbolRequest(const std::string& product, const std::vector<std::string>& args,
                       SymbolRequest<Utils>* request, Find find, Read read) {
  if (args.empty() || (args[0] != "create" && args[0] != "check"))
    return UsageError(product + " needs create or check, then its options");
  request->create = args[0] == "create";
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& name = args[i];
    const auto* o = find(name);
    const bool placement = IsPlacementOption(name);
    if (o == nullptr && !placement) return UsageError(product + " " + args[0] + ": unknown option '" + name + "'");
    if (i + 1 >= args.size()) return UsageError(name + " needs a value");
    const std::string& value = args[++i];
    std::string error;
    const bool read_well = placement ? ReadPlacementOption(name, value, request, &error)
                                     : read(*o, value, request, &error);
    if (!read_well) return UsageError(error);
  }
  return kExitOk;
}

// "W x H mm (W x H pt)" of a size in points.
std::string SizeText(double width, double height);

// Empty when the symbol, as measured at `scale`, fits on the page; else the message naming both
// sizes (a symbol larger than the page cannot be printed whole).
template <class Utils>
std::string LargerThanPage(Utils& utils, double scale, const PMRect& page) {
  double width = 0, height = 0;
  if (utils.CheckAndMeasure(&width, &height) != 0) return "";
  width *= std::abs(scale);
  height *= std::abs(scale);
  constexpr double kTolerance = 1e-3;  // points
  if (width <= page.Width() + kTolerance && height <= page.Height() + kTolerance) return "";
  return "the symbol, " + SizeText(width, height) + ", is larger than the page, " +
         SizeText(page.Width(), page.Height());
}

// Calls the setters, then prints "code width height" (check) or places the symbol on the page in
// one command sequence named after the product (create). `nothing_drawn` is the failure message.
template <class Utils>
int RunSymbolRequest(Context& ctx, const std::string& product, SymbolRequest<Utils>& request, Utils* utils,
                     const std::string& nothing_drawn) {
  for (const auto& set : request.setters) set(*utils);
  if (!request.create) {
    double width = 0, height = 0;
    const int code = utils->CheckAndMeasure(&width, &height);
    std::printf("%d %g %g\n", code, width, height);
    return kExitOk;
  }
  const PMRect page = ctx.document->PageBoundsOnPasteboard(0);
  if (const std::string larger = LargerThanPage(*utils, request.scale, page); !larger.empty())
    return UsageError(product + " create: " + larger);
  if (!request.at_given) {
    request.x = page.GetCenter().x;
    request.y = page.GetCenter().y;
  }
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  sequence->SetName(product);
  UIDRef symbol;
  utils->CreateSymbol(&symbol, UIDRef::gNull, request.x, request.y, request.scale);
  CmdUtils::EndCommandSequence(sequence);
  if (symbol.IsNull()) return Failure(product + " create: " + nothing_drawn);
  return kExitOk;
}

// One plug-in's command: its name, the utility object it registers and that object's interface,
// and what create reports when the plug-in draws nothing.
struct SymbolCommand {
  const char* product;
  ImplementationID utils_object;
  PMIID utils_interface;
  const char* nothing_drawn;
};

// The whole command: a menu action unless the first word is create or check; else the options
// A check code that create refuses, and the reason it gives (exit status 2).
struct CheckRefusal {
  int code;
  const char* reason;
};

// create refuses what check rejects, before anything is drawn: the setters run on the utility
// object, and a code of the list ends the command with its reason.
template <class Utils>
int RefuseWhatCheckRejects(Utils& utils, SymbolRequest<Utils>& request, const std::string& product,
                           std::initializer_list<CheckRefusal> refusals) {
  if (!request.create) return kExitOk;
  for (const auto& set : request.setters) set(utils);
  request.setters.clear();
  double width = 0, height = 0;
  const int code = utils.CheckAndMeasure(&width, &height);
  for (const CheckRefusal& r : refusals)
    if (code == r.code)
      return UsageError(product + " create: " + r.reason + " (check: " + std::to_string(code) + ")");
  return kExitOk;
}

// read into a request, run against a fresh utility object of the plug-in. `refuse(utils,
// request)` may turn the request down before it runs (any status but kExitOk).
template <class Utils, class Find, class Read, class Refuse>
int RunSymbolCommand(Context& ctx, const SymbolCommand& command, const std::vector<std::string>& args, Find find,
                     Read read, Refuse refuse) {
  const std::string product = command.product;
  if (!args.empty() && args[0] != "create" && args[0] != "check") return RunPlugInAction(ctx, product, args);
  SymbolRequest<Utils> request;
  if (const int status = ParseSymbolRequest(product, args, &request, find, read); status != kExitOk) return status;

  std::unique_ptr<IPMUnknown> object = ctx.plugins ? ctx.plugins->CreateObject(command.utils_object) : nullptr;
  Utils* utils = QueryInterfaceAs<Utils>(object.get(), command.utils_interface);
  if (utils == nullptr) return Failure("the " + product + " plug-in is not loaded (see --plugins)");
  if (const int status = refuse(*utils, request); status != kExitOk) return status;
  return RunSymbolRequest(ctx, product, request, utils, command.nothing_drawn);
}

}  // namespace pagehost
