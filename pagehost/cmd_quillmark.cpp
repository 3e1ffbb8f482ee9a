// pagehost Quillmark create|check [options]: one linear barcode through the Quillmark plug-in's
// utility interface. Every option calls the matching setter, in the order given; then `create`
// draws the symbol on the page (CreateSymbol) and `check` prints the check code and the measured
// width and height in points (CheckAndMeasure).
//
// Like any client of the plug-in, this command knows only the published interface header: it
// asks the host's registry for the plug-in's utility object.
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pagehost/app.h"
#include "pagehost/merge_command.h"
#include "pagehost/plugin_action.h"
#include "pagehost/symbol_command.h"
#include "host/os/code_page.h"
#include "linear/layout/IQuillmarkUtils.h"

namespace {

using Setter = std::function<void(IQuillmarkUtils&)>;

// The text fields of the utility interface hold 255 bytes; the font settings 79.
constexpr size_t kMaxTextBytes = 255;
constexpr size_t kMaxFontBytes = 79;

struct LengthUnit {
  const char* suffix;
  int unit;
};
constexpr LengthUnit kLengthUnits[] = {
    {"mod", kQuillmarkModules},
    {"pt", kQuillmarkPoints},
    {"in", kQuillmarkInches},
    {"mm", kQuillmarkMillimetres},
};

using Request = pagehost::SymbolRequest<IQuillmarkUtils>;

// "12.5mm" -> 12.5 millimetres; no suffix: modules.
bool ParseLength(std::string text, double* value, int* unit) {
  *unit = kQuillmarkModules;
  for (const LengthUnit& u : kLengthUnits)
    if (pagehost::EndsWith(text, u.suffix)) {
      text.resize(text.size() - std::string(u.suffix).size());
      *unit = u.unit;
      break;
    }
  return pagehost::ParseNumber(text, value);
}

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// "L,T,R,B" with one unit suffix at the end, for all four.
bool ParseFourLengths(const std::string& text, double values[4], int* unit) {
  const std::vector<std::string> parts = SplitCommas(text);
  if (parts.size() != 4) return false;
  if (!ParseLength(parts[3], &values[3], unit)) return false;
  for (int i = 0; i < 3; ++i)
    if (!pagehost::ParseNumber(parts[size_t(i)], &values[i])) return false;
  return true;
}

bool ParseInteger(const std::string& text, int* value) {
  double v = 0;
  if (!pagehost::ParseNumber(text, &v) || v != std::floor(v) || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    return false;
  *value = int(v);
  return true;
}

bool ParseSwitch(const std::string& text, bool* value) {
  if (text != "0" && text != "1") return false;
  *value = text == "1";
  return true;
}

using TextSetter = void (IQuillmarkUtils::*)(const char*);
using NumberSetter = void (IQuillmarkUtils::*)(double);
using LengthSetter = void (IQuillmarkUtils::*)(double, int);
using IntSetter = void (IQuillmarkUtils::*)(int);
using SwitchSetter = void (IQuillmarkUtils::*)(bool);
using FourSetter = void (IQuillmarkUtils::*)(double, double, double, double, int);

enum class Kind { kText, kFont, kNumber, kLength, kInteger, kSwitch, kFour, kAdjust };

struct OptionInfo {
  const char* name;
  Kind kind;
  TextSetter text = nullptr;
  NumberSetter number = nullptr;
  LengthSetter length = nullptr;
  IntSetter integer = nullptr;
  SwitchSetter on_off = nullptr;
  FourSetter four = nullptr;
};

const std::vector<OptionInfo>& Options() {
  static const std::vector<OptionInfo> options = {
      {"--type", Kind::kInteger, nullptr, nullptr, nullptr, &IQuillmarkUtils::SetSymbologyType},
      {"--data", Kind::kText, &IQuillmarkUtils::SetDataText},
      {"--option", Kind::kText, &IQuillmarkUtils::SetOptionText},
      {"--font-a", Kind::kFont, &IQuillmarkUtils::SetFontA},
      {"--font-b", Kind::kFont, &IQuillmarkUtils::SetFontB},
      {"--binding", Kind::kInteger, nullptr, nullptr, nullptr, &IQuillmarkUtils::SetBindingDirection},
      {"--show-text", Kind::kSwitch, nullptr, nullptr, nullptr, nullptr, &IQuillmarkUtils::SetShowText},
      {"--check-digit", Kind::kSwitch, nullptr, nullptr, nullptr, nullptr, &IQuillmarkUtils::SetCheckDigit},
      {"--bar-height", Kind::kLength, nullptr, nullptr, &IQuillmarkUtils::SetBarHeight},
      {"--module-size", Kind::kLength, nullptr, nullptr, &IQuillmarkUtils::SetModuleSize},
      {"--white-margins", Kind::kFour, nullptr, nullptr, nullptr, nullptr, nullptr, &IQuillmarkUtils::SetWhiteMargins},
      {"--bar-width-adjust", Kind::kAdjust},
      {"--width-ratio1", Kind::kNumber, nullptr, &IQuillmarkUtils::SetWidthRatio1},
      {"--width-ratio2", Kind::kNumber, nullptr, &IQuillmarkUtils::SetWidthRatio2},
      {"--width-ratio3", Kind::kNumber, nullptr, &IQuillmarkUtils::SetWidthRatio3},
      {"--char-gap-ratio", Kind::kNumber, nullptr, &IQuillmarkUtils::SetCharGapRatio},
      {"--text-position", Kind::kNumber, nullptr, &IQuillmarkUtils::SetTextPosition},
      {"--text-height", Kind::kNumber, nullptr, &IQuillmarkUtils::SetTextHeight},
      {"--text-gap", Kind::kLength, nullptr, nullptr, &IQuillmarkUtils::SetTextGap},
      {"--text-size", Kind::kLength, nullptr, nullptr, &IQuillmarkUtils::SetTextSize},
      {"--text-align", Kind::kInteger, nullptr, nullptr, nullptr, &IQuillmarkUtils::SetTextAlign},
      {"--tracking", Kind::kNumber, nullptr, &IQuillmarkUtils::SetTextTracking},
      {"--quiet-zones", Kind::kFour, nullptr, nullptr, nullptr, nullptr, nullptr, &IQuillmarkUtils::SetQuietZones},
      {"--draw-outline", Kind::kSwitch, nullptr, nullptr, nullptr, nullptr, &IQuillmarkUtils::SetDrawOutline},
      {"--text-outline", Kind::kSwitch, nullptr, nullptr, nullptr, nullptr, &IQuillmarkUtils::SetTextOutline},
      {"--segment-width", Kind::kInteger, nullptr, nullptr, nullptr, &IQuillmarkUtils::SetSegmentWidth},
  };
  return options;
}

const OptionInfo* FindOption(const std::string& name) {
  for (const OptionInfo& o : Options())
    if (name == o.name) return &o;
  return nullptr;
}

// Reads one option's value into the request; false with the message in `error`.
bool ReadOption(const OptionInfo& o, const std::string& v, Request* request, std::string* error) {
  const std::string name = o.name;
  auto fail = [&](const std::string& expected) {
    *error = name + " '" + v + "': expected " + expected;
    return false;
  };
  switch (o.kind) {
    case Kind::kText:
    case Kind::kFont: {
      std::string bytes;
      if (!pagehost::ToCodePage932(name, v, o.kind == Kind::kFont ? kMaxFontBytes : kMaxTextBytes, &bytes, error)) return false;
      const TextSetter set = o.text;
      request->setters.push_back([set, bytes](IQuillmarkUtils& u) { (u.*set)(bytes.c_str()); });
      return true;
    }
    case Kind::kNumber: {
      double value = 0;
      if (!pagehost::ParseNumber(v, &value)) return fail("a number");
      const NumberSetter set = o.number;
      request->setters.push_back([set, value](IQuillmarkUtils& u) { (u.*set)(value); });
      return true;
    }
    case Kind::kLength: {
      double value = 0;
      int unit = 0;
      if (!ParseLength(v, &value, &unit)) return fail("a number with an optional unit mod, pt, in or mm");
      const LengthSetter set = o.length;
      request->setters.push_back([set, value, unit](IQuillmarkUtils& u) { (u.*set)(value, unit); });
      return true;
    }
    case Kind::kInteger: {
      int value = 0;
      if (!ParseInteger(v, &value)) return fail("a whole number");
      const IntSetter set = o.integer;
      request->setters.push_back([set, value](IQuillmarkUtils& u) { (u.*set)(value); });
      return true;
    }
    case Kind::kSwitch: {
      bool value = false;
      if (!ParseSwitch(v, &value)) return fail("0 or 1");
      const SwitchSetter set = o.on_off;
      request->setters.push_back([set, value](IQuillmarkUtils& u) { (u.*set)(value); });
      return true;
    }
    case Kind::kFour: {
      double m[4];
      int unit = 0;
      if (!ParseFourLengths(v, m, &unit)) return fail("L,T,R,B with an optional unit mod, pt, in or mm at the end");
      const FourSetter set = o.four;
      request->setters.push_back([set, m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], unit](IQuillmarkUtils& u) {
        (u.*set)(m0, m1, m2, m3, unit);
      });
      return true;
    }
    case Kind::kAdjust: {
      // Millimetres unless the value ends in '%'.
      std::string number = v;
      int flag = kQuillmarkAdjustMillimetres;
      if (pagehost::EndsWith(number, "%")) {
        number.pop_back();
        flag = kQuillmarkAdjustPercent;
      } else if (pagehost::EndsWith(number, "mm")) {
        number.resize(number.size() - 2);
      }
      double value = 0;
      if (!pagehost::ParseNumber(number, &value)) return fail("a number ending in mm or %");
      request->setters.push_back([value, flag](IQuillmarkUtils& u) { u.SetBarWidthAdjust(value, flag); });
      return true;
    }
  }
  return fail("a value");
}

constexpr pagehost::SymbolCommand kCommand = {"Quillmark", kQuillmarkUtilsImpl, IID_IQUILLMARKUTILS,
                                               "no symbol (no data text, a type outside 0..25 or nothing to encode)"};

// The encoders pad, cut or skip what does not fit the type: such a symbol would scan as other data.
int RefuseWhatCheckRejects(IQuillmarkUtils& utils, Request& request) {
  return pagehost::RefuseWhatCheckRejects(utils, request, "Quillmark",
                                          {{kQuillmarkBadLength, "the data text has a length the type does not take"},
                                           {kQuillmarkBadCharacter, "the data text has a character the type does not take"},
                                           {kQuillmarkOutOfRange, "a value is out of range"}});
}

int RunQuillmark(pagehost::Context& ctx, const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "merge") {
    const pagehost::MergePlugIn plugin{"Quillmark", kMaxTextBytes, kMaxTextBytes,
                                       {{kQuillmarkBadLength, "the data text has a length the type does not take"},
                                        {kQuillmarkBadCharacter, "the data text has a character the type does not take"},
                                        {kQuillmarkOutOfRange, "a value is out of range"}}};
    return pagehost::RunMergeCommand<IQuillmarkUtils>(ctx, kCommand, plugin, args, FindOption, ReadOption);
  }
  return pagehost::RunSymbolCommand<IQuillmarkUtils>(ctx, kCommand, args, FindOption, ReadOption,
                                                     RefuseWhatCheckRejects);
}

pagehost::PagehostCommand kQuillmark("Quillmark",
                                     "create|check [--type N] [--data TEXT] [options]  draws or checks a linear barcode;\n"
                                     "             ACTION [NAME=VALUE]... [--then ...]... [--cancel] [--list] [--preview FILE]\n"
                                     "             runs a menu action (about, main, serial, book, ...) through its dialogs;\n"
                                     "             merge FILE [--column NAME|N] [--template TEXT] [--each PATTERN] [options]\n"
                                     "             one symbol per row of a CSV, TSV or .xlsx list",
                                     RunQuillmark);

}  // namespace
