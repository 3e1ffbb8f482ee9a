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

#include "host/app/app.h"
#include "host/os/code_page.h"
#include "qr/ui/IMoiretteUtils.h"

namespace {

using pagehost::UsageError;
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

struct Request {
  bool create = true;
  std::vector<Setter> setters;
  bool at_given = false;
  double x = 0, y = 0;
  double scale = 1;
};

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A number with one of the suffixes, or none for `default_unit`.
template <size_t N>
bool ParseWithUnit(std::string text, const Suffix (&units)[N], int default_unit, double* value, int* unit) {
  *unit = default_unit;
  for (const Suffix& u : units)
    if (EndsWith(text, u.text)) {
      text.resize(text.size() - std::strlen(u.text));
      *unit = u.unit;
      break;
    }
  return pagehost::ParseNumber(text, value);
}

bool ParseInteger(const std::string& text, int* value) {
  double v = 0;
  if (!pagehost::ParseNumber(text, &v) || v != std::floor(v) || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    return false;
  *value = int(v);
  return true;
}

std::string CodePointName(char32_t c) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", unsigned(c));
  return "'" + pm::EncodeUtf8(std::u32string(1, c)) + "' (" + hex + ")";
}

// The command line's UTF-8 as code page 932, character by character, so that a character with no
// code-page 932 form is named rather than turned into '?'. Backslash escapes stay as typed.
bool ToCodePage932(const std::string& option, const std::string& utf8, size_t max_bytes, std::string* out,
                   std::string* error) {
  int invalid = 0;
  const std::u32string text = pm::DecodeUtf8(utf8, &invalid);
  if (invalid != 0) {
    *error = option + ": the text is not UTF-8";
    return false;
  }
  out->clear();
  for (char32_t c : text) {
    int missing = 0;
    const std::string bytes = pm::EncodeCodePage932(std::u32string(1, c), &missing);
    if (missing != 0 || bytes.empty()) {
      *error = option + ": " + CodePointName(c) + " has no code-page 932 form";
      return false;
    }
    *out += bytes;
  }
  if (out->size() > max_bytes) {
    *error = option + ": " + std::to_string(out->size()) + " bytes in code page 932, at most " +
             std::to_string(max_bytes);
    return false;
  }
  return true;
}

using TextSetter = void (IMoiretteUtils::*)(const char*);
using IntSetter = void (IMoiretteUtils::*)(int);

enum class Kind { kText, kLevel, kMode, kInteger, kCorrection, kShowText, kCellSize, kAt, kScale };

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
    {"--at", Kind::kAt},
    {"--scale", Kind::kScale},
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
      if (!ToCodePage932(name, v, o.max_bytes, &bytes, error)) return false;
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
    case Kind::kAt: {
      const size_t comma = v.find(',');
      if (comma == std::string::npos || !pagehost::ParseNumber(v.substr(0, comma), &request->x) ||
          !pagehost::ParseNumber(v.substr(comma + 1), &request->y))
        return fail("X,Y in points");
      request->at_given = true;
      return true;
    }
    case Kind::kScale:
      if (!pagehost::ParseNumber(v, &request->scale)) return fail("a number");
      if (request->scale == 0) return fail("a scale other than 0 (check measures without drawing)");
      return true;
  }
  return fail("a value");
}

int ParseRequest(const std::vector<std::string>& args, Request* request) {
  if (args.empty() || (args[0] != "create" && args[0] != "check"))
    return UsageError("Moirette-LT needs create or check, then its options");
  request->create = args[0] == "create";
  for (size_t i = 1; i < args.size(); ++i) {
    const OptionInfo* o = FindOption(args[i]);
    if (o == nullptr) return UsageError("Moirette-LT " + args[0] + ": unknown option '" + args[i] + "'");
    if (i + 1 >= args.size()) return UsageError(std::string(o->name) + " needs a value");
    std::string error;
    if (!ReadOption(*o, args[++i], request, &error)) return UsageError(error);
  }
  return pagehost::kExitOk;
}

int RunMoirette(pagehost::Context& ctx, const std::vector<std::string>& args) {
  Request request;
  if (const int status = ParseRequest(args, &request); status != pagehost::kExitOk) return status;

  std::unique_ptr<IPMUnknown> object = ctx.plugins ? ctx.plugins->CreateObject(kMoiretteUtilsImpl) : nullptr;
  IMoiretteUtils* utils = QueryInterfaceAs<IMoiretteUtils>(object.get(), IID_IMOIRETTEUTILS);
  if (utils == nullptr) return pagehost::Failure("the Moirette-LT plug-in is not loaded (see --plugins)");
  for (const Setter& set : request.setters) set(*utils);

  if (!request.create) {
    double width = 0, height = 0;
    const int code = utils->CheckAndMeasure(&width, &height);
    std::printf("%d %g %g\n", code, width, height);
    return pagehost::kExitOk;
  }

  if (!request.at_given) {
    const PMRect page = ctx.document->PageBoundsOnPasteboard(0);
    request.x = page.GetCenter().x;
    request.y = page.GetCenter().y;
  }
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  sequence->SetName("Moirette-LT");
  UIDRef symbol;
  utils->CreateSymbol(&symbol, UIDRef::gNull, request.x, request.y, request.scale);
  CmdUtils::EndCommandSequence(sequence);
  if (symbol.IsNull())
    return pagehost::Failure(
        "Moirette-LT create: no symbol (no data text, nothing the mode can encode, or more than the version or "
        "division holds; see check)");
  return pagehost::kExitOk;
}

pagehost::PagehostCommand kMoirette("Moirette-LT",
                                    "create|check [--data TEXT] [--level L|M|Q|H] [options]  draws or checks a QR code",
                                    RunMoirette);

}  // namespace
