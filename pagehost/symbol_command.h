// What the plug-in commands (`pagehost Quillmark ...`, `pagehost Moirette-LT ...`) share: the
// request they collect from their options, the code-page 932 form of a command-line text, the
// option loop, and the run against the plug-in's utility object.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "pagehost/app.h"

namespace pagehost {

// The setters to call in the order the options were given, and where and how to place the symbol.
template <class Utils>
struct SymbolRequest {
  bool create = true;
  std::vector<std::function<void(Utils&)>> setters;
  bool at_given = false;
  double x = 0, y = 0;
  double scale = 1;
  int type = 0;      // --type, for verification
  std::string data;  // --data as given, for verification
};

bool EndsWith(const std::string& text, const std::string& suffix);

// The command line's UTF-8 as code page 932, character by character, so that a character with no
// code-page 932 form is named rather than turned into '?'. Backslash escapes stay as typed.
bool ToCodePage932(const std::string& option, const std::string& utf8, size_t max_bytes, std::string* out,
                   std::string* error);

// --at X,Y (points) and --scale S (not 0): empty when the value reads, else what was expected.
std::string ReadAt(const std::string& value, double* x, double* y);
std::string ReadScale(const std::string& value, double* scale);

// "create" or "check", then option-value pairs. `find(name)` gives an option or null,
// `read(option, value, request, error)` applies it.
template <class Request, class Find, class Read>
int ParseSymbolRequest(const std::string& product, const std::vector<std::string>& args, Request* request,
                       Find find, Read read) {
  if (args.empty() || (args[0] != "create" && args[0] != "check"))
    return UsageError(product + " needs create or check, then its options");
  request->create = args[0] == "create";
  for (size_t i = 1; i < args.size(); ++i) {
    const auto* o = find(args[i]);
    if (o == nullptr) return UsageError(product + " " + args[0] + ": unknown option '" + args[i] + "'");
    if (i + 1 >= args.size()) return UsageError(std::string(o->name) + " needs a value");
    std::string error;
    if (!read(*o, args[++i], request, &error)) return UsageError(error);
  }
  return kExitOk;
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
  if (!request.at_given) {
    const PMRect page = ctx.document->PageBoundsOnPasteboard(0);
    request.x = page.GetCenter().x;
    request.y = page.GetCenter().y;
  }
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  sequence->SetName(product);
  UIDRef symbol;
  utils->CreateSymbol(&symbol, UIDRef::gNull, request.x, request.y, request.scale);
  CmdUtils::EndCommandSequence(sequence);
  if (symbol.IsNull()) return Failure(product + " create: " + nothing_drawn);
  ctx.placed.push_back(PlacedSymbol{symbol, product, request.type, request.data});
  return kExitOk;
}

}  // namespace pagehost
