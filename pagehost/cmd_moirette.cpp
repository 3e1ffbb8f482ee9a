// pagehost Moirette-LT create|check [options]: one QR symbol set through the Moirette-LT plug-in's
// utility interface. Every option calls the matching setter, in the order given; then `create`
// draws the set on the page (CreateSymbol) and `check` prints the check code and the measured
// width and height in points (CheckAndMeasure).
//
// Like any client of the plug-in, this command knows only the published interface header: it
// asks the host's registry for the plug-in's utility object.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "pagehost/app.h"
#include "pagehost/merge_command.h"
#include "pagehost/plugin_action.h"
#include "pagehost/symbol_command.h"
#include "host/os/code_page.h"
#include "qr/ui/IMoiretteUtils.h"

namespace {

// The utility interface holds 8192 bytes of data text and 255 of option text and font name.
constexpr size_t kMaxDataBytes = 8192;
constexpr size_t kMaxTextBytes = 255;

constexpr const char* kLevelLetters = "LMQH";
// Mode names in the order of the interface's mode index.
constexpr const char* kModeNames[] = {"AUTO", "N", "A", "B", "K", "M"};

constexpr pagehost::UnitSuffix kCellUnits[] = {{"pt", kMoirettePoints}, {"in", kMoiretteInches}, {"mm", kMoiretteMillimetres}};
constexpr pagehost::UnitSuffix kCorrectionUnits[] = {
    {"%", kMoiretteCorrectionPercent}, {"mm", kMoiretteCorrectionMillimetres}};

using Request = pagehost::SymbolRequest<IMoiretteUtils>;
using Value = pagehost::OptionValue<IMoiretteUtils>;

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

const OptionInfo* FindOption(const std::string& name) { return pagehost::FindNamedOption(kOptions, name); }

bool ReadLevel(const Value& in) {
  const std::string& v = in.value();
  const char* at = v.size() == 1 ? std::strchr(kLevelLetters, v[0]) : nullptr;
  if (at == nullptr || *at == 0) return in.Fail("L, M, Q or H");
  const int level = int(at - kLevelLetters);
  return in.Add([level](IMoiretteUtils& u) { u.SetLevel(level); });
}

bool ReadMode(const Value& in) {
  for (int i = 0; i < int(std::size(kModeNames)); ++i)
    if (in.value() == kModeNames[i]) return in.Add([i](IMoiretteUtils& u) { u.SetMode(i); });
  return in.Fail("AUTO, N, A, B, K or M");
}

// Reads one option's value into the request; false with the message in `error`.
bool ReadOption(const OptionInfo& o, const std::string& v, Request* request, std::string* error) {
  const Value in(o.name, v, pagehost::ParsePlainNumber, request, error);
  switch (o.kind) {
    case Kind::kText: return in.Text(o.max_bytes, o.text);
    case Kind::kLevel: return ReadLevel(in);
    case Kind::kMode: return ReadMode(in);
    case Kind::kInteger: return in.Whole(o.integer);
    case Kind::kCorrection:
      return in.WithUnit(kCorrectionUnits, kMoiretteCorrectionMillimetres, &IMoiretteUtils::SetCorrection,
                         "a number ending in mm or %");
    case Kind::kShowText: return in.Switch(&IMoiretteUtils::SetShowText);
    case Kind::kCellSize:
      return in.WithUnit(kCellUnits, kMoiretteMillimetres, &IMoiretteUtils::SetCellSize,
                         "a number with an optional unit pt, in or mm");
  }
  return in.Fail("a value");
}

constexpr pagehost::SymbolCommand kCommand = {
    "Moirette-LT", kMoiretteUtilsImpl, IID_IMOIRETTEUTILS,
    "no symbol (nothing the mode can encode, more than the version or division holds, a damaged table file, or "
    "modules shrunk by half a cell or more; see check)"};

// What create and merge refuse.
const pagehost::MergePlugIn kPlugIn{"Moirette-LT", kMaxDataBytes, kMaxTextBytes,
                                    {{kMoiretteBadLength, "the data text is empty or longer than 8192 bytes"},
                                     {kMoiretteBadCharacter, "the data text holds a character the mode cannot carry"},
                                     {kMoiretteOutOfRange, "a value is out of range"}}};

int RunMoirette(pagehost::Context& ctx, const std::vector<std::string>& args) {
  return pagehost::RunPlugInCommand<IMoiretteUtils>(ctx, kCommand, kPlugIn, args, FindOption, ReadOption);
}

pagehost::PagehostCommand kMoirette("Moirette-LT",
                                    "create|check [--data TEXT] [--level L|M|Q|H] [options]  draws or checks a QR code;\n"
                                    "             ACTION [NAME=VALUE]... (as Quillmark)  runs a menu action;\n"
                                    "             merge FILE ... (as Quillmark)  one QR code per row of a list",
                                    RunMoirette);

}  // namespace
