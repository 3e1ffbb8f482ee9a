// What the plug-in commands (`pagehost Quillmark ...`, `pagehost Moirette-LT ...`) share: the
// request they collect from their options, the code-page 932 form of a command-line text, the
// option loop with the placement options --at and --scale, and the run against the plug-in's
// utility object.
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/os/alerts.h"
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

// How a plug-in command reads the numbers of its options: ParseNumber (what strtod reads in full,
// finite), or ParsePlainNumber.
using NumberParser = bool (*)(const std::string& text, double* value);

// A sign, digits and at most one decimal point with a digit somewhere: no spaces, hexadecimal,
// exponent, inf or nan, which strtod would all take.
bool ParsePlainNumber(const std::string& text, double* value);

// A length unit as the command line spells it.
struct UnitSuffix {
  const char* text;
  int unit;
};

// A number ending in one of the suffixes (the first that matches, in table order), or in none for
// `default_unit`.
bool ParseNumberWithUnit(std::string text, std::span<const UnitSuffix> units, int default_unit, NumberParser parse,
                         double* value, int* unit);
// A whole number in the int range.
bool ParseWholeNumber(const std::string& text, NumberParser parse, int* value);
// "0" or "1".
bool ParseSwitch(const std::string& text, bool* value);

// The option of that name in a table of options with a `name`, or nullptr.
template <class Option, size_t N>
const Option* FindNamedOption(const Option (&options)[N], const std::string& name) {
  for (const Option& o : options)
    if (name == o.name) return &o;
  return nullptr;
}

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

// One option's value, read into the request as the setter call it stands for; every reader is
// false with "NAME 'VALUE': expected ..." (or the text's own message) in `error`.
template <class Utils>
class OptionValue {
 public:
  OptionValue(const std::string& name, const std::string& value, NumberParser parse, SymbolRequest<Utils>* request,
              std::string* error)
      : name_(name), value_(value), parse_(parse), request_(request), error_(error) {}

  const std::string& value() const { return value_; }

  bool Fail(const std::string& expected) const {
    *error_ = name_ + " '" + value_ + "': expected " + expected;
    return false;
  }
  bool Add(std::function<void(Utils&)> setter) const {
    request_->setters.push_back(std::move(setter));
    return true;
  }
  // The text as code page 932, at most max_bytes.
  bool Text(size_t max_bytes, void (Utils::*set)(const char*)) const {
    std::string bytes;
    if (!ToCodePage932(name_, value_, max_bytes, &bytes, error_)) return false;
    return Add([set, bytes](Utils& u) { (u.*set)(bytes.c_str()); });
  }
  bool Number(void (Utils::*set)(double)) const {
    double number = 0;
    if (!parse_(value_, &number)) return Fail("a number");
    return Add([set, number](Utils& u) { (u.*set)(number); });
  }
  bool Whole(void (Utils::*set)(int)) const {
    int number = 0;
    if (!ParseWholeNumber(value_, parse_, &number)) return Fail("a whole number");
    return Add([set, number](Utils& u) { (u.*set)(number); });
  }
  bool Switch(void (Utils::*set)(bool)) const {
    bool on = false;
    if (!ParseSwitch(value_, &on)) return Fail("0 or 1");
    return Add([set, on](Utils& u) { (u.*set)(on); });
  }
  // A number with a unit suffix; `expected` names the suffixes.
  bool WithUnit(std::span<const UnitSuffix> units, int default_unit, void (Utils::*set)(double, int),
                const std::string& expected) const {
    double number = 0;
    int unit = 0;
    if (!ParseNumberWithUnit(value_, units, default_unit, parse_, &number, &unit)) return Fail(expected);
    return Add([set, number, unit](Utils& u) { (u.*set)(number, unit); });
  }

 private:
  std::string name_;
  const std::string& value_;
  NumberParser parse_;
  SymbolRequest<Utils>* request_;
  std::string* error_;
};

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
  if (symbol.IsNull()) {
    // The plug-in's own alert (a damaged table file) says more than the general reason.
    const std::vector<std::string> alerts = pm::TakeAlerts();
    return Failure(product + " create: " + (alerts.empty() ? nothing_drawn : alerts.front()));
  }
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
                           std::span<const CheckRefusal> refusals) {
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
