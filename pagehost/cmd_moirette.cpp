// pagehost Moirette-LT create|check [options]: one QR symbol set through the Moirette-LT plug-in's
// utility interface. Every option calls the matching setter, in the order given; then `create`
// draws the set on the page (CreateSymbol) and `check` prints the check code and the measured
// width and height in points (CheckAndMeasure).
//
// Like any client of the plug-in, this command knows only the published interface header: it
// asks the host's registry for the plug-in's utility object.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pagehost/app.h"
#include "pagehost/merge_command.h"
#include "pagehost/plugin_action.h"
#include "pagehost/symbol_command.h"
#include "host/os/code_page.h"
#include "qr/ui/IMoiretteUtils.h"

namespace {

using Setter = std::function<void(IMoiretteUtils&)>;

// The utility interface holds 8192 bytes of data text and 255 of option text and font name.
constexpr size_t kMaxDataBytes = 8192;
constexpr size_t kMaxTextBytes = 255;

constexpr const char* kLevelLetters = "LMQH";
// Mode names in the order of the interface's mode index.
constexpr const char* kModeNames[] = {"AUTO", "N", "A", "B", "K", "M"};

struct Suffix {
  const char* text;
  int unit;
};
constexpr Suffix kCellUnits[] = {
    {"pt", kMoirettePoints},
    {"in", kMoiretteInches},
    {"mm", kMoiretteMillimetres},
};
constexpr Suffix kCorrectionUnits[] = {
    {"%", kMoiretteCorrectionPercent},
    {"mm", kMoiretteCorrectionMillimetres},
};

using Request = pagehost::SymbolRequest<IMoiretteUtils>;

// A sign, digits and at most one decimal point with a digit somewhere: no spaces, hexadecimal,
// exponent, inf or nan, which strtod would all take.
bool IsPlainDecimal(const std::string& text) {
  size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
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

bool ParsePlainNumber(const std::string& text, double* value) {
  return IsPlainDecimal(text) && pagehost::ParseNumber(text, value);
}

// A number with one of the suffixes, or none for `default_unit`.
template <size_t N>
bool ParseWithUnit(std::string text, const Suffix (&units)[N], int default_unit, double* value, int* unit) {
  *unit = default_unit;
  for (const Suffix& u : units)
    if (pagehost::EndsWith(text, u.text)) {
      text.resize(text.size() - std::strlen(u.text));
      *unit = u.unit;
      break;
    }
  return ParsePlainNumber(text, value);
}

bool ParseInteger(const std::string& text, int* value) {
  double v = 0;
  if (!ParsePlainNumber(text, &v) || v != std::floor(v) || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    return false;
  *value = int(v);
  return true;
}

using TextSetter = void (IMoiretteUtils::*)(const char*);
using IntSetter = void (IMoiretteUtils::*)(int);

enum class Kind { kText, kLevel, kMode, kInteger, kCorrection, kShowText, kCellSize };

struct OptionInfo {
  const char* name;
  Kind kind;
  size_t max_bytes = 0;         // kText
  TextSetter text = nullptr;    // kText
  IntSetter integer = nullptr;  // kInteger
};

constexpr OptionInfo kOptions[] = {
    {"--data", Kind::kText, kMaxDataBytes, &IMoiretteUtils::SetDataText},
    {"--option", Kind::kText, kMaxTextBytes, &IMoiretteUtils::SetOptionText},
    {"--font", Kind::kText, kMaxTextBytes, &IMoiretteUtils::SetFontName},
    {"--level", Kind::kLevel},
    {"--version", Kind::kInteger, 0, nullptr, &IMoiretteUtils::SetVersion},
    {"--mode", Kind::kMode},
    {"--division", Kind::kInteger, 0, nullptr, &IMoiretteUtils::SetDivision},
    {"--correction", Kind::kCorrection},
    {"--show-text", Kind::kShowText},
    {"--cell-size", Kind::kCellSize},
};

const OptionInfo* FindOption(const std::string& name) {
  for (const OptionInfo& o : kOptions)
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
  auto add = [&](Setter setter) {
    request->setters.push_back(std::move(setter));
    return true;
  };
  switch (o.kind) {
    case Kind::kText: {
      std::string bytes;
      if (!pagehost::ToCodePage932(name, v, o.max_bytes, &bytes, error)) return false;
      const TextSetter set = o.text;
      return add([set, bytes](IMoiretteUtils& u) { (u.*set)(bytes.c_str()); });
    }
    case Kind::kLevel: {
      const char* at = v.size() == 1 ? std::strchr(kLevelLetters, v[0]) : nullptr;
      if (at == nullptr || *at == 0) return fail("L, M, Q or H");
      const int level = int(at - kLevelLetters);
      return add([level](IMoiretteUtils& u) { u.SetLevel(level); });
    }
    case Kind::kMode: {
      for (int i = 0; i < int(std::size(kModeNames)); ++i)
        if (v == kModeNames[i]) return add([i](IMoiretteUtils& u) { u.SetMode(i); });
      return fail("AUTO, N, A, B, K or M");
    }
    case Kind::kInteger: {
      int value = 0;
      if (!ParseInteger(v, &value)) return fail("a whole number");
      const IntSetter set = o.integer;
      return add([set, value](IMoiretteUtils& u) { (u.*set)(value); });
    }
    case Kind::kCorrection: {
      double value = 0;
      int unit = 0;
      if (!ParseWithUnit(v, kCorrectionUnits, kMoiretteCorrectionMillimetres, &value, &unit))
        return fail("a number ending in mm or %");
      return add([value, unit](IMoiretteUtils& u) { u.SetCorrection(value, unit); });
    }
    case Kind::kShowText: {
      if (v != "0" && v != "1") return fail("0 or 1");
      const bool show = v == "1";
      return add([show](IMoiretteUtils& u) { u.SetShowText(show); });
    }
    case Kind::kCellSize: {
      double value = 0;
      int unit = 0;
      if (!ParseWithUnit(v, kCellUnits, kMoiretteMillimetres, &value, &unit))
        return fail("a number with an optional unit pt, in or mm");
      return add([value, unit](IMoiretteUtils& u) { u.SetCellSize(value, unit); });
    }
  }
  return fail("a value");
}

int RefuseWhatCheckRejects(IMoiretteUtils& utils, Request& request) {
  return pagehost::RefuseWhatCheckRejects(utils, request, "Moirette-LT",
                                          {{kMoiretteBadLength, "the data text is empty or longer than 8192 bytes"},
                                           {kMoiretteOutOfRange, "a value is out of range"}});
}

constexpr pagehost::SymbolCommand kCommand = {
    "Moirette-LT", kMoiretteUtilsImpl, IID_IMOIRETTEUTILS,
    "no symbol (nothing the mode can encode, more than the version or division holds, a damaged table file, or "
    "modules shrunk by half a cell or more; see check)"};

int RunMoirette(pagehost::Context& ctx, const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "merge") {
    const pagehost::MergePlugIn plugin{"Moirette-LT", kMaxDataBytes, kMaxTextBytes,
                                       {{kMoiretteBadLength, "the data text is empty or longer than 8192 bytes"},
                                        {kMoiretteOutOfRange, "a value is out of range"}}};
    return pagehost::RunMergeCommand<IMoiretteUtils>(ctx, kCommand, plugin, args, FindOption, ReadOption);
  }
  return pagehost::RunSymbolCommand<IMoiretteUtils>(ctx, kCommand, args, FindOption, ReadOption,
                                                    RefuseWhatCheckRejects);
}

pagehost::PagehostCommand kMoirette("Moirette-LT",
                                    "create|check [--data TEXT] [--level L|M|Q|H] [options]  draws or checks a QR code;\n"
                                    "             ACTION [NAME=VALUE]... (as Quillmark)  runs a menu action;\n"
                                    "             merge FILE ... (as Quillmark)  one QR code per row of a list",
                                    RunMoirette);

}  // namespace
