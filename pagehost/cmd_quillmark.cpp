// pagehost Quillmark create|check [options]: one linear barcode through the Quillmark plug-in's
// utility interface. Every option calls the matching setter, in the order given; then `create`
// draws the symbol on the page (CreateSymbol) and `check` prints the check code and the measured
// width and height in points (CheckAndMeasure).
//
// Like any client of the plug-in, this command knows only the published interface header: it
// asks the host's registry for the plug-in's utility object.
#include <string>
#include <vector>

#include "pagehost/app.h"
#include "pagehost/merge_command.h"
#include "pagehost/plugin_action.h"
#include "pagehost/symbol_command.h"
#include "host/os/code_page.h"
#include "linear/layout/IQuillmarkUtils.h"

namespace {

// The text fields of the utility interface hold 255 bytes; the font settings 79.
constexpr size_t kMaxTextBytes = 255;
// ReadOption passes this limit for the kFont options, --font-a and --font-b; the other text
// options go by kMaxTextBytes.
constexpr size_t kMaxFontBytes = 79;

// No suffix: modules.
constexpr pagehost::UnitSuffix kLengthUnits[] = {
    {"mod", kQuillmarkModules}, {"pt", kQuillmarkPoints}, {"in", kQuillmarkInches}, {"mm", kQuillmarkMillimetres}};
// Millimetres unless the value ends in '%'.
constexpr pagehost::UnitSuffix kAdjustUnits[] = {{"%", kQuillmarkAdjustPercent}, {"mm", kQuillmarkAdjustMillimetres}};

using Request = pagehost::SymbolRequest<IQuillmarkUtils>;
using Value = pagehost::OptionValue<IQuillmarkUtils>;

// Empty pieces are kept, so the result has one part more than the text has commas: "1,,3" gives
// "1", "" and "3", and empty text gives one empty part. ParseFourLengths relies on this to tell a
// wrong number of values from the size alone.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    // With no comma left, the piece runs to the end of the text and is the last; the return below
    // is the loop's only way out.
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// "L,T,R,B" with one unit suffix at the end, for all four.
bool ParseFourLengths(const std::string& text, double values[4], int* unit) {
  const std::vector<std::string> parts = SplitCommas(text);
  // The count is settled first, because parts[3] and the loop below index without a check.
  if (parts.size() != 4) return false;
  // Only the last part may carry the unit: "1,2,3,4mm" yields 1, 2, 3, 4 and
  // kQuillmarkMillimetres, while "1mm,2,3,4mm" fails in the loop below, where a part must be a
  // bare number. Without a suffix the unit is modules.
  if (!pagehost::ParseNumberWithUnit(parts[3], kLengthUnits, kQuillmarkModules, pagehost::ParseNumber, &values[3],
                                     unit))
    return false;
  // A failure here comes after values[3] and the unit were handed out for writing, so a caller
  // must not use either output when the result is false.
  for (int i = 0; i < 3; ++i)
    if (!pagehost::ParseNumber(parts[size_t(i)], &values[i])) return false;
  return true;
}

using TextSetter = void (IQuillmarkUtils::*)(const char*);
using NumberSetter = void (IQuillmarkUtils::*)(double);
using LengthSetter = void (IQuillmarkUtils::*)(double, int);
using IntSetter = void (IQuillmarkUtils::*)(int);
using SwitchSetter = void (IQuillmarkUtils::*)(bool);
using FourSetter = void (IQuillmarkUtils::*)(double, double, double, double, int);

// The kind selects both the reader in ReadOption and the one setter pointer of OptionInfo that it
// uses. kText and kFont share the text pointer and differ in their byte limit; kLength and kAdjust
// share the length pointer and differ in their units.
enum class Kind { kText, kFont, kNumber, kLength, kInteger, kSwitch, kFour, kAdjust };

// The rows of kOptions fill this by position, so the order of the fields matters: a new pointer
// belongs at the end, or every row that reaches past it needs another nullptr.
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

// Each row pads with nullptr up to the pointer its kind reads: a kInteger row has three before its
// setter, a kSwitch row four and a kFour row five. A kind paired with the wrong slot still
// compiles, but ReadOption then passes on a null setter.
constexpr OptionInfo kOptions[] = {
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
    {"--bar-width-adjust", Kind::kAdjust, nullptr, nullptr, &IQuillmarkUtils::SetBarWidthAdjust},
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

const OptionInfo* FindOption(const std::string& name) { return pagehost::FindNamedOption(kOptions, name); }

// Serves both --white-margins and --quiet-zones; the member pointer decides which setter receives
// the four values.
bool ReadFourLengths(const Value& in, FourSetter set) {
  double m[4];
  int unit = 0;
  if (!ParseFourLengths(in.value(), m, &unit)) return in.Fail("L,T,R,B with an optional unit mod, pt, in or mm at the end");
  // The setter call is added to the request, not made here, since no utility object is at hand
  // yet. The numbers and the unit are copied into the closure because m and unit end with this
  // function.
  return in.Add([set, m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], unit](IQuillmarkUtils& u) {
    (u.*set)(m0, m1, m2, m3, unit);
  });
}

// Reads one option's value into the request; false with the message in `error`.
bool ReadOption(const OptionInfo& o, const std::string& v, Request* request, std::string* error) {
  // Binds the option's name and text, the number parser, the request and the error string once, so
  // each case adds only its limit or units and its setter.
  const Value in(o.name, v, pagehost::ParseNumber, request, error);
  switch (o.kind) {
    case Kind::kText: return in.Text(kMaxTextBytes, o.text);
    case Kind::kFont: return in.Text(kMaxFontBytes, o.text);
    case Kind::kNumber: return in.Number(o.number);
    case Kind::kLength:
      return in.WithUnit(kLengthUnits, kQuillmarkModules, o.length, "a number with an optional unit mod, pt, in or mm");
    case Kind::kInteger: return in.Whole(o.integer);
    case Kind::kSwitch: return in.Switch(o.on_off);
    case Kind::kFour: return ReadFourLengths(in, o.four);
    // SetBarWidthAdjust takes a number and a unit like the length setters, but has its own unit
    // codes: "10%" gives 10 with kQuillmarkAdjustPercent. It must not go through kLengthUnits.
    case Kind::kAdjust: return in.WithUnit(kAdjustUnits, kQuillmarkAdjustMillimetres, o.length, "a number ending in mm or %");
  }
  // Every Kind returns inside the switch, so this is reached only by a value outside the enum.
  // With no default case, a compiler can warn when a new Kind is left out.
  return in.Fail("a value");
}

constexpr pagehost::SymbolCommand kCommand = {"Quillmark", kQuillmarkUtilsImpl, IID_IQUILLMARKUTILS,
                                               "no symbol (no data text, a type outside 0..25 or nothing to encode)"};

// What create and merge refuse: the encoders pad, cut or skip what does not fit the type, and such
// a symbol would scan as other data.
const pagehost::MergePlugIn kPlugIn{"Quillmark", kMaxTextBytes, kMaxTextBytes,
                                    {{kQuillmarkBadLength, "the data text has a length the type does not take"},
                                     {kQuillmarkBadCharacter, "the data text has a character the type does not take or a wrong check digit"},
                                     {kQuillmarkOutOfRange, "a value is out of range"}}};

int RunQuillmark(pagehost::Context& ctx, const std::vector<std::string>& args) {
  return pagehost::RunPlugInCommand<IQuillmarkUtils>(ctx, kCommand, kPlugIn, args, FindOption, ReadOption);
}

// Objects at this level are constructed in the order they are defined, so kPlugIn is ready before
// this one registers RunQuillmark, which uses it.
pagehost::PagehostCommand kQuillmark("Quillmark",
                                     "create|check [--type N] [--data TEXT] [options]  draws or checks a linear barcode;\n"
                                     "             ACTION [NAME=VALUE]... [--then ...]... [--cancel] [--list] [--preview FILE]\n"
                                     "             runs a menu action (about, main, serial, book, ...) through its dialogs;\n"
                                     "             merge FILE [--column NAME|N] [--template TEXT] [--each PATTERN] [options]\n"
                                     "             one symbol per row of a CSV, TSV or .xlsx list",
                                     RunQuillmark);

}  // namespace
