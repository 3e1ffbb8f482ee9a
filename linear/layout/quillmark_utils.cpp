#include "linear/layout/quillmark_utils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/host_ops.h"
#include "common/text_field.h"
#include "common/units.h"
#include "linear/encode/bar_symbol.h"
#include "linear/encode/data_characters.h"
#include "linear/encode/japan_post.h"
#include "linear/encode/symbol_helpers.h"
#include "linear/layout/draw_symbol.h"

namespace qm {

namespace {

constexpr double kMaxBarHeight = kUtilsMaxBarHeight;
constexpr double kMaxModuleSize = kUtilsMaxModuleSize;
constexpr double kMaxWidthRatio = kUtilsMaxWidthRatio;
constexpr int kMaxSegmentWidth = 20;

// Nominal modules: the module width at size ratio 1, millimetres at 2.83463 points each.
constexpr double kModuleJanUpc = 0.9354279;    // 0.33 mm, types 0..5
constexpr double kModuleItfLogistics = 1 * POINTS_PER_MM;  // 1 mm, type 12
constexpr double kModuleJapanPost = 4.251945;  // 1.5 mm, type 19
constexpr double kModuleDataBar = 0.7086575;   // 0.25 mm, types 20..25
constexpr double kModuleDefault = 2.70707165;  // 0.955 mm, all other types

// The digits of the fixed-length IATA 2 of 5.
constexpr size_t kIata17Digits = 17;

// The GS1 application identifier of a GTIN, which DataBar data may start with.
constexpr char kGtinIdentifier[] = "(01)";
constexpr size_t kMaxGtinDigits = 14;

bool ValidType(int type) { return type >= 0 && type < kSymbologyCount; }
bool IsJanUpcFamily(int type) { return type >= Jan13 && type <= AddOn5; }
bool IsDataBar(int type) { return type >= DataBarOmni && type <= DataBarStackedOmni; }

double LengthInPoints(double value, int unit, double module) {
  switch (unit) {
    case kQuillmarkPoints: return value;
    case kQuillmarkInches: return value * kPointsPerInch;
    case kQuillmarkMillimetres: return value / kMillimetresPerInch * kPointsPerInch;
    default: return value * module;
  }
}

// el_trunc_height is kept in millimetres.
double BarHeightInMillimetres(double value, int unit, double module) {
  switch (unit) {
    case kQuillmarkPoints: return value / kPointsPerInch * kMillimetresPerInch;
    case kQuillmarkInches: return value * kMillimetresPerInch;
    case kQuillmarkMillimetres: return value;
    default: return value * module / kPointsPerInch * kMillimetresPerInch;
  }
}

// The module as a multiple of the nominal one: the size ratio.
double ModuleSizeRatio(double value, int unit, double module) {
  switch (unit) {
    case kQuillmarkPoints: return value / module;
    case kQuillmarkInches: return value * kPointsPerInch / module;
    case kQuillmarkMillimetres: return value * kPointsPerInch / kMillimetresPerInch / module;
    default: return value;
  }
}

double LengthInModules(double value, int unit, double module) {
  switch (unit) {
    case kQuillmarkPoints: return value / module;
    case kQuillmarkInches: return value * kPointsPerInch / module;
    case kQuillmarkMillimetres: return value / kMillimetresPerInch * kPointsPerInch / module;
    default: return value;
  }
}

// The gap between bars and human-readable line that ocrtext_position 0 already leaves, in modules.
double NominalTextGap(int type) { return (IsJanUpcFamily(type) || type == ItfLogistics) ? 1 : 2; }

// The character height of the human-readable line at ocrtext_height 0, in modules.
double NominalTextHeight(int type) {
  if (type == JanPublication) return 9.62;
  if (IsJanUpcFamily(type)) return 8.33;
  if (type == ItfLogistics || IsDataBar(type)) return 6;
  return 5;
}

// The text layout sets a character box of height h in a font of size h / 0.75.
constexpr double kCharacterHeightPerFontSize = 0.75;

bool InRange(double v, double low, double high) { return v >= low && v <= high; }
bool AboveZeroAtMost(double v, double high) { return v > 0 && v <= high; }


// Whether the type's symbol carries every character of data[0, length); the rule is the encoder's.
bool CarriesAll(int type, const char* text, size_t length) {
  return FirstUncarriedCharacter(type, text, static_cast<int>(length)) < 0;
}

// Digits only; the lengths are those of the check digit's place (CheckJanUpcDigits).
int CheckJanUpc(int type, const char* text) {
  return CarriesAll(type, text, std::strlen(text)) ? kQuillmarkValid : kQuillmarkBadCharacter;
}

// An optional "(01)" and at most 14 digits.
int CheckGtin(int type, const char* text) {
  const size_t n = std::strlen(text);
  if (!CarriesAll(type, text, n)) return kQuillmarkBadCharacter;
  const size_t identifier = std::strlen(kGtinIdentifier);
  const size_t digits = std::strncmp(text, kGtinIdentifier, identifier) == 0 ? n - identifier : n;
  return (digits >= 1 && digits <= kMaxGtinDigits) ? kQuillmarkValid : kQuillmarkBadLength;
}

// ---- Check digits at a fixed place ----
// The JAN/EAN/UPC rows, the fixed IATA 2 of 5, the ITF logistics symbols and the DataBar item
// number carry a GS1 modulo-10 check digit at a fixed place. A text with that digit keeps it only
// when it is right (the encoders would put the computed one in its place); a text without it
// gets the computed one only when the type computes it (else the encoder would pad a 0).
int AddOnChecksum(const char* digits, int count);

struct DigitsRule {
  int data_digits;    // digits before the check digit
  bool computes;      // a text of data_digits alone gets the computed check digit
  int (*check_digit)(const char* digits, int count) = Gs1Mod10CheckDigit;
};

// The 5-digit add-on's checksum, which selects its number sets: the digits weighted 3, 9, 3, 9, 3
// from the left, modulo 10. Without the computation the encoder takes it as a sixth digit.
int AddOnChecksum(const char* digits, int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 3 : 9);
  return sum % 10;
}
constexpr DigitsRule AddOnRule(bool compute) { return {5, compute, AddOnChecksum}; }

// The UPC-A number (number system 0, without its check digit) of six UPC-E digits: the
// zero-suppression of the standard undone, by the last of the six.
std::string UpcAOfUpcE(const char* e) {
  const std::string d(e, 6);
  switch (d[5]) {
    case '0': case '1': case '2': return "0" + d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3);
    case '3': return "0" + d.substr(0, 3) + "00000" + d.substr(3, 2);
    case '4': return "0" + d.substr(0, 4) + "00000" + d[4];
    default: return "0" + d.substr(0, 5) + "0000" + d[5];
  }
}

// The check digit of digits[0, count) against the rule: 0, 1001 (a length the rule does not
// take, or the check digit missing where it is not computed) or 1002 (the typed one is wrong).
// For a missing or wrong check digit `expected` gets the right one.
int CheckDigitsAgainst(const char* digits, size_t count, DigitsRule rule, char* expected) {
  const size_t data = size_t(rule.data_digits);
  if (count != data && count != data + 1) return kQuillmarkBadLength;
  const char right = static_cast<char>('0' + rule.check_digit(digits, rule.data_digits));
  if (count == data) {
    if (rule.computes) return kQuillmarkValid;
    if (expected != nullptr) *expected = right;
    return kQuillmarkBadLength;
  }
  if (digits[data] == right) return kQuillmarkValid;
  if (expected != nullptr) *expected = right;
  return kQuillmarkBadCharacter;
}

std::string DigitsOf(const char* text, size_t length) {
  std::string digits;
  for (size_t i = 0; i < length; ++i)
    if (IsDataDigit(text[i])) digits += text[i];
  return digits;
}

// The one-row symbols of the JAN/UPC family (a text of digits only, its length already checked).
int CheckJanUpcDigits(int type, const char* text, bool compute, char* expected) {
  const size_t n = std::strlen(text);
  switch (type) {
    case Jan13:
    case JanPublication: return CheckDigitsAgainst(text, n, {12, compute}, expected);
    case Jan8: return CheckDigitsAgainst(text, n, {7, compute}, expected);
    case UpcA: return CheckDigitsAgainst(text, n, {11, compute}, expected);
    // UPC-E: the UPC-A number it suppresses zeros of when the check digit is computed, else its
    // six digits and the check digit of the UPC-A number they stand for.
    case UpcE: {
      if (compute) return CheckDigitsAgainst(text, n, {11, true}, expected);
      if (n != 7) return kQuillmarkBadLength;
      const std::string upc_a = UpcAOfUpcE(text) + text[6];
      return CheckDigitsAgainst(upc_a.c_str(), upc_a.size(), {11, false}, expected);
    }
    // Five digits, and the checksum as a sixth where it is not computed; never four.
    default: return CheckDigitsAgainst(text, n, AddOnRule(compute), expected);
  }
}

constexpr size_t kAddOnPartMaxDigits = 10;  // a publication's second part up to here is an add-on

// A publication text of a row and a second row (book code) or an add-on (magazine code); an ITF
// logistics text of a main symbol and an ITF-6 add-on. Each part is checked as its own symbol.
int CheckPartsText(int type, const char* text, bool compute, char* expected) {
  const char* rest = nullptr;
  const int first = FirstPartLength(text, &rest);
  const char* second = rest;
  const int second_length = second != nullptr ? FirstPartLength(second, &rest) : 0;
  const int bad = FirstUncarriedCharacter(type, text, first);
  if (type == ItfLogistics && bad >= 0) {
    // A length the symbol does not take counts before a character it does not carry.
    const size_t count = DigitsOf(text, size_t(bad)).size();
    const bool listed = count == 5 || count == 6 || (count >= 13 && count <= 16);
    return listed ? kQuillmarkBadCharacter : kQuillmarkBadLength;
  }
  if (bad >= 0) return kQuillmarkBadCharacter;
  if (second != nullptr && FirstUncarriedCharacter(type, second, second_length) >= 0) return kQuillmarkBadCharacter;
  // A third part would be left out of the symbol.
  if (rest != nullptr) return kQuillmarkBadLength;
  const std::string main_digits = DigitsOf(text, size_t(first));
  const std::string second_digits = second != nullptr ? DigitsOf(second, size_t(second_length)) : std::string();
  if (type == ItfLogistics) {
    // ITF-6, ITF-14 or ITF-16; their encoder always computes the check digit of a text without it.
    int code = kQuillmarkBadLength;
    for (int data : {5, 13, 15}) {
      if (main_digits.size() == size_t(data) || main_digits.size() == size_t(data) + 1)
        code = CheckDigitsAgainst(main_digits.c_str(), main_digits.size(), {data, true}, expected);
    }
    // An empty add-on part adds nothing; an add-on is an ITF-6.
    if (code != kQuillmarkValid || second_digits.empty()) return code;
    return CheckDigitsAgainst(second_digits.c_str(), second_digits.size(), {5, true}, expected);
  }
  if (const int code = CheckDigitsAgainst(main_digits.c_str(), main_digits.size(), {12, compute}, expected);
      code != kQuillmarkValid || second_digits.empty())
    return code;
  // A magazine code's add-on holds five digits; a book code's second row is a JAN-13 row.
  if (second_digits.size() <= kAddOnPartMaxDigits)
    return CheckDigitsAgainst(second_digits.c_str(), second_digits.size(), AddOnRule(compute), expected);
  return CheckDigitsAgainst(second_digits.c_str(), second_digits.size(), {12, compute}, expected);
}

int CheckCharacters(int type, const char* text, size_t length) {
  return CarriesAll(type, text, length) ? kQuillmarkValid : kQuillmarkBadCharacter;
}

bool Finite(double v) { return std::isfinite(v); }
bool AllFinite(const double* values, int count) { return std::all_of(values, values + count, Finite); }

bool UnsetOrFinite(const std::optional<double>& v) { return !v || Finite(*v); }
bool UnsetOrFinite(const std::optional<UnitValue>& v) { return !v || Finite(v->value); }
bool UnsetOrFinite(const std::optional<UnitBox>& v) { return !v || AllFinite(v->values, 4); }

// The numbers the ranges above leave open: no infinity or NaN is out of range anywhere.
bool SetNumbersAreFinite(const UtilsParams& in) {
  return UnsetOrFinite(in.white_margins) && UnsetOrFinite(in.quiet_zones) && UnsetOrFinite(in.bar_width_adjust) &&
         UnsetOrFinite(in.char_gap_ratio) && UnsetOrFinite(in.text_position) && UnsetOrFinite(in.text_height) &&
         UnsetOrFinite(in.text_gap) && UnsetOrFinite(in.text_size) && UnsetOrFinite(in.tracking);
}

bool SetParametersInRange(const UtilsParams& in) {
  if (in.bar_height && !InRange(in.bar_height->value, 0, kMaxBarHeight)) return false;
  if (in.module_size && !AboveZeroAtMost(in.module_size->value, kMaxModuleSize)) return false;
  for (const std::optional<double>& ratio : in.width_ratio)
    if (ratio && !AboveZeroAtMost(*ratio, kMaxWidthRatio)) return false;
  if (in.segment_width && (*in.segment_width < 0 || *in.segment_width > kMaxSegmentWidth)) return false;
  return SetNumbersAreFinite(in);
}

// The data text the symbol is made of: the caller's, else the type's block's.
const char* DataTextInEffect(const UtilsParams& in, const QuillmarkSettings& settings) {
  return in.data_text ? in.data_text->data() : settings.params[in.symbology_type].barcode_text;
}

// Whether the check digit is computed: the caller's choice, else the type's block's.
bool CheckDigitInEffect(const UtilsParams& in, const QuillmarkSettings& settings) {
  return in.check_digit ? *in.check_digit : settings.params[in.symbology_type].fuse_check_digit != 0;
}

// A set font name; an empty one keeps the font of the settings.
bool NamesAFont(const std::optional<UtilsText>& name) { return name && (*name)[0] != 0; }


}  // namespace

void ClearUtilsParams(UtilsParams& params) { params = UtilsParams{}; }

double NominalModule(int type) {
  if (IsJanUpcFamily(type)) return kModuleJanUpc;
  if (type == ItfLogistics) return kModuleItfLogistics;
  if (type == JapanPostCustomer) return kModuleJapanPost;
  if (IsDataBar(type)) return kModuleDataBar;
  return kModuleDefault;
}

bool ResolveUtilsParams(const UtilsParams& in, const QuillmarkSettings& settings, ResolvedSymbol* out) {
  const int type = in.symbology_type;
  if (!ValidType(type) || out == nullptr) return false;
  ResolvedSymbol& r = *out;
  r.type = type;
  r.params = settings.params[type];
  r.barcode_toji = settings.barcode_toji;
  CopyTextField(r.font_a, settings.barcode_fontA);
  CopyTextField(r.font_b, settings.barcode_fontB);
  r.bar_width_adjust = settings.bar_width_adjust;
  r.bar_width_adjust_percent = settings.bar_width_adjust_percent;

  SymbologyParams& p = r.params;
  const double M = NominalModule(type);
  if (in.data_text) CopyTextField(p.barcode_text, in.data_text->data());
  if (in.option_text) CopyTextField(p.option_text, in.option_text->data());
  if (NamesAFont(in.font_a)) CopyTextField(r.font_a, in.font_a->data());
  if (NamesAFont(in.font_b)) CopyTextField(r.font_b, in.font_b->data());
  if (in.binding_direction) r.barcode_toji = short(*in.binding_direction);
  if (in.show_text) p.fuse_ocr_text = *in.show_text ? 1 : 0;
  if (in.check_digit) p.fuse_check_digit = *in.check_digit ? 1 : 0;
  // The size ratio first: the text gap and size below are relative to the module in effect.
  if (in.module_size) p.el_size_ratio = ModuleSizeRatio(in.module_size->value, in.module_size->unit, M);
  if (in.bar_height) {
    p.el_trunc_height = BarHeightInMillimetres(in.bar_height->value, in.bar_height->unit, M);
    p.fuse_trunc_height = p.el_trunc_height != 0 ? 1 : 0;
  }
  if (in.white_margins)
    for (int i = 0; i < 4; ++i) p.white_margins[i] = LengthInPoints(in.white_margins->values[i], in.white_margins->unit, M);
  if (in.bar_width_adjust) {
    r.bar_width_adjust = in.bar_width_adjust->value;
    r.bar_width_adjust_percent = short(in.bar_width_adjust->unit);
  }
  p.el_width_ratio1 = in.width_ratio[0].value_or(p.el_width_ratio1);
  p.el_width_ratio2 = in.width_ratio[1].value_or(p.el_width_ratio2);
  p.el_width_ratio3 = in.width_ratio[2].value_or(p.el_width_ratio3);
  p.char_gap_ratio = in.char_gap_ratio.value_or(p.char_gap_ratio);
  p.ocrtext_position = in.text_position.value_or(p.ocrtext_position);
  p.ocrtext_height = in.text_height.value_or(p.ocrtext_height);
  const double ratio = p.el_size_ratio;
  if (in.text_gap)
    p.ocrtext_position = LengthInPoints(in.text_gap->value, in.text_gap->unit, M) / M / ratio - NominalTextGap(type);
  if (in.text_size)
    p.ocrtext_height = LengthInPoints(in.text_size->value, in.text_size->unit, M) / M * kCharacterHeightPerFontSize /
                           ratio -
                       NominalTextHeight(type);
  if (in.text_align) p.ocrtext_align = short(*in.text_align);
  if (in.tracking) p.ocrtext_tracking = float(*in.tracking);
  // Tracking is a whole number of thousandths of an em.
  p.ocrtext_tracking = std::trunc(p.ocrtext_tracking);
  if (in.quiet_zones)
    for (int i = 0; i < 4; ++i) p.quiet_zones[i] = LengthInModules(in.quiet_zones->values[i], in.quiet_zones->unit, M);
  if (in.draw_outline) p.fuse_draw_outline = *in.draw_outline ? 1 : 0;
  if (in.text_outline) p.fuse_text_outline = *in.text_outline ? 1 : 0;
  if (in.segment_width) p.segment_width = short(*in.segment_width);
  return true;
}

// JAN-13, JAN-8 and Code 39 texts may end in a frame option: ':', spaces, a digit 1 to 6 and, for
// the widths of 5 and 6, ',' and a number. The encoders take it off the data, and so does the check.
bool TakesFrameOption(int type) { return type == Jan13 || type == Jan8 || type == Code39; }

size_t DataLengthBeforeFrameOption(const char* text) {
  const size_t whole = std::strlen(text);
  const char* colon = std::strrchr(text, ':');
  if (colon == nullptr) return whole;
  const char* p = colon + 1;
  while (*p == ' ') ++p;
  if (*p < '1' || *p > '6') return whole;
  ++p;
  return (*p == 0 || *p == ',') ? size_t(colon - text) : whole;
}

// Book codes, magazine codes and ITF logistics symbols may have a second row or an add-on after a
// backslash-t; such texts are taken as they are. Code 128 and GS1-128 print the part after a tab
// instead of the data: only the first part is data.
bool TakesSecondRow(int type) { return type == JanPublication || type == ItfLogistics; }
bool PrintsSecondPart(int type) { return type == Code128 || type == Gs1_128; }

namespace {

int DataTextCode(int type, const char* text, bool compute, char* expected) {
  if (!ValidType(type)) return kQuillmarkNoSymbol;
  if (TakesSecondRow(type)) {
    // A backslash-r is taken as it is; a second part is checked as its own symbol.
    if (std::strstr(text, "\\r") != nullptr) return kQuillmarkValid;
    const char* second = nullptr;
    FirstPartLength(text, &second);
    if (second != nullptr || type == ItfLogistics) return CheckPartsText(type, text, compute, expected);
  }
  if (TakesFrameOption(type)) {
    const size_t data = DataLengthBeforeFrameOption(text);
    if (data < std::strlen(text)) return DataTextCode(type, std::string(text, data).c_str(), compute, expected);
  }
  if (IsJanUpcFamily(type)) {
    const int code = CheckJanUpc(type, text);
    return code != kQuillmarkValid ? code : CheckJanUpcDigits(type, text, compute, expected);
  }
  if (IsDataBar(type) && type != DataBarExpanded) {
    const int code = CheckGtin(type, text);
    if (code != kQuillmarkValid) return code;
    // Thirteen digits and the check digit, which the symbol does not carry but a reader computes.
    const size_t identifier = std::strlen(kGtinIdentifier);
    const char* item = std::strncmp(text, kGtinIdentifier, identifier) == 0 ? text + identifier : text;
    const std::string digits = DigitsOf(item, std::strlen(item));
    return digits.size() == kMaxGtinDigits ? CheckDigitsAgainst(digits.c_str(), digits.size(), {13, true}, expected)
                                           : kQuillmarkValid;
  }
  if (type == Iata2of5Fixed17) {
    // The symbol holds 17 digits, the last the check digit when it is computed; a shorter text
    // would be filled with zeros, a longer one cut.
    if (!CarriesAll(type, text, std::strlen(text))) return kQuillmarkBadCharacter;
    const size_t n = std::strlen(text);
    if (!compute) return n == kIata17Digits ? kQuillmarkValid : kQuillmarkBadLength;
    return CheckDigitsAgainst(text, n, {int(kIata17Digits) - 1, true}, expected);
  }
  if (type == JapanPostCustomer) {
    // A text beyond the 20 body positions would be cut, and the symbol carry another address.
    if (!CarriesAll(type, text, std::strlen(text))) return kQuillmarkBadCharacter;
    return JapanPostBodyPositions(text) <= kJapanPostBodyLength ? kQuillmarkValid : kQuillmarkBadLength;
  }
  if (PrintsSecondPart(type)) {
    const char* second = nullptr;
    return CheckCharacters(type, text, size_t(FirstPartLength(text, &second)));
  }
  return CheckCharacters(type, text, std::strlen(text));
}

}  // namespace

DataTextFinding CheckDataTextFinding(int type, const char* text, bool compute_check_digit) {
  DataTextFinding f;
  f.code = DataTextCode(type, text, compute_check_digit, &f.right_check_digit);
  if (f.code == kQuillmarkValid) f.right_check_digit = 0;
  f.check_digit_missing = f.code == kQuillmarkBadLength && f.right_check_digit != 0;
  return f;
}

int CheckDataText(int type, const char* text, bool compute_check_digit) {
  return DataTextCode(type, text, compute_check_digit, nullptr);
}

int PrecheckUtilsParams(const UtilsParams& in, const QuillmarkSettings& settings) {
  if (!ValidType(in.symbology_type)) return kQuillmarkNoSymbol;
  if (DataTextInEffect(in, settings)[0] == 0 || in.data_text_too_long) return kQuillmarkBadLength;
  return SetParametersInRange(in) ? kQuillmarkValid : kQuillmarkOutOfRange;
}

int CheckCodeOfMeasurement(SymbolOutcome outcome, int data_code) {
  switch (outcome) {
    case SymbolOutcome::kDrawn: return data_code;
    // The encoders draw nothing for a text with a character their type does not take (a symbol of
    // the other characters would read as other data); the character is still what is wrong.
    case SymbolOutcome::kNoBars: return data_code == kQuillmarkBadCharacter ? data_code : kQuillmarkNoSymbol;
    case SymbolOutcome::kUnusableParameter: return kQuillmarkOutOfRange;
    default: return kQuillmarkNoSymbol;
  }
}

int CheckUtilsParams(const UtilsParams& in, const QuillmarkSettings& settings) {
  if (const int code = PrecheckUtilsParams(in, settings); code != kQuillmarkValid) return code;
  return CheckDataText(in.symbology_type, DataTextInEffect(in, settings), CheckDigitInEffect(in, settings));
}

SymbolOutcome MeasureResolvedSymbol(const ResolvedSymbol& r, double* width, double* height) {
  std::unique_ptr<BarSymbol, BarSymbolFree> symbol(NewBarSymbol());
  if (!symbol) return SymbolOutcome::kNothingToDraw;
  const SymbolPlan plan = PlanSymbol(*symbol, r.params.barcode_text, r.params.option_text, r.type, r.barcode_toji,
                                     r.params, r.bar_width_adjust, r.bar_width_adjust_percent, 0, 0);
  if (plan.outcome != SymbolOutcome::kDrawn) return plan.outcome;
  const SymbolBox& box = plan.box;
  *width = box.left + box.width + box.extra_width + box.right;
  *height = box.top + box.height + box.extra_height + box.bottom;
  return plan.outcome;
}

QuillmarkUtils::QuillmarkUtils(IPMUnknown* owner) : PendingUtils(owner) { ClearUtilsParams(pending_); }

void QuillmarkUtils::SetFontA(const char* name) { SetPendingText(pending_.font_a, name); }

void QuillmarkUtils::SetFontB(const char* name) { SetPendingText(pending_.font_b, name); }

void QuillmarkUtils::SetSymbologyType(int type) { pending_.symbology_type = type; }

void QuillmarkUtils::SetBindingDirection(int direction) { pending_.binding_direction = direction; }

void QuillmarkUtils::SetShowText(bool show) { pending_.show_text = show; }

void QuillmarkUtils::SetCheckDigit(bool compute) { pending_.check_digit = compute; }

void QuillmarkUtils::SetBarHeight(double value, int unit) { pending_.bar_height = UnitValue{value, unit}; }

void QuillmarkUtils::SetModuleSize(double value, int unit) { pending_.module_size = UnitValue{value, unit}; }

void QuillmarkUtils::SetWhiteMargins(double left, double top, double right, double bottom, int unit) {
  pending_.white_margins = UnitBox{{top, left, right, bottom}, unit};
}

void QuillmarkUtils::SetBarWidthAdjust(double value, int unit_flag) {
  // The flag is kept as the settings record keeps it.
  pending_.bar_width_adjust = UnitValue{value, short(unit_flag)};
}

void QuillmarkUtils::SetWidthRatio1(double ratio) { pending_.width_ratio[0] = ratio; }

void QuillmarkUtils::SetWidthRatio2(double ratio) { pending_.width_ratio[1] = ratio; }

void QuillmarkUtils::SetWidthRatio3(double ratio) { pending_.width_ratio[2] = ratio; }

void QuillmarkUtils::SetCharGapRatio(double ratio) { pending_.char_gap_ratio = ratio; }

void QuillmarkUtils::SetTextPosition(double modules) { pending_.text_position = modules; }

void QuillmarkUtils::SetTextHeight(double modules) { pending_.text_height = modules; }

void QuillmarkUtils::SetTextGap(double value, int unit) { pending_.text_gap = UnitValue{value, unit}; }

void QuillmarkUtils::SetTextSize(double value, int unit) { pending_.text_size = UnitValue{value, unit}; }

void QuillmarkUtils::SetTextAlign(int align) { pending_.text_align = align; }

void QuillmarkUtils::SetTextTracking(double tracking) { pending_.tracking = tracking; }

void QuillmarkUtils::SetQuietZones(double left, double top, double right, double bottom, int unit) {
  pending_.quiet_zones = UnitBox{{top, left, right, bottom}, unit};
}

void QuillmarkUtils::SetDrawOutline(bool filled) { pending_.draw_outline = filled; }

void QuillmarkUtils::SetTextOutline(bool outlines) { pending_.text_outline = outlines; }

void QuillmarkUtils::SetSegmentWidth(int segments) { pending_.segment_width = segments; }

int QuillmarkUtils::CheckAndMeasure(double* width, double* height) {
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  if (!ValidType(pending_.symbology_type)) return kQuillmarkNoSymbol;
  BorrowedRecordScope<QuillmarkRecord> settings;
  if (settings.get() == nullptr) return kQuillmarkNoSymbol;

  const QuillmarkSettings& current = *settings.get();
  if (const int code = PrecheckUtilsParams(pending_, current); code != kQuillmarkValid) return code;
  const int code =
      CheckDataText(pending_.symbology_type, DataTextInEffect(pending_, current), CheckDigitInEffect(pending_, current));

  UIDRef none;
  CreateSymbol(&none, UIDRef::gNull, 0, 0, 0);
  if (width != nullptr) *width = pending_.measured_width;
  if (height != nullptr) *height = pending_.measured_height;
  return CheckCodeOfMeasurement(pending_.measured_outcome, code);
}

void QuillmarkUtils::CreateSymbol(UIDRef* result, const UIDRef& parent, double x, double y, double scale) {
  if (result != nullptr) *result = UIDRef::gNull;
  if (!ValidType(pending_.symbology_type)) return;
  BorrowedRecordScope<QuillmarkRecord> scoped;
  QuillmarkSettings* settings = scoped.get();
  if (settings == nullptr) return;

  std::unique_ptr<ResolvedSymbol> r(new (std::nothrow) ResolvedSymbol());
  if (!r || !ResolveUtilsParams(pending_, *settings, r.get())) return;
  // The fonts and the bar width adjustment are read from the settings by the drawing; they stay
  // there for later runs while this record lives.
  CopyTextField(settings->barcode_fontA, r->font_a);
  CopyTextField(settings->barcode_fontB, r->font_b);
  settings->bar_width_adjust = r->bar_width_adjust;
  settings->bar_width_adjust_percent = r->bar_width_adjust_percent;

  const bool measure_only = scale == 0;
  // A measurement that finds no symbol must not leave the size of an earlier one.
  if (measure_only) {
    pending_.measured_width = pending_.measured_height = 0;
    pending_.measured_outcome = SymbolOutcome::kNoBars;
  }
  if (r->params.barcode_text[0] == 0) return;
  // The caller's text did not fit: the symbol of the cut text would carry other data.
  if (pending_.data_text_too_long) return;
  // What check calls out of range is not drawn either.
  if (!SetParametersInRange(pending_)) {
    if (measure_only) pending_.measured_outcome = SymbolOutcome::kUnusableParameter;
    return;
  }

  if (measure_only) {
    double w = 0, h = 0;
    pending_.measured_outcome = MeasureResolvedSymbol(*r, &w, &h);
    if (pending_.measured_outcome == SymbolOutcome::kDrawn) {
      pending_.measured_width = w;
      pending_.measured_height = h;
    }
    return;
  }
  // A text the check refuses is measured (its code comes with the size its symbol would have) but
  // never drawn: the symbol would scan as other data.
  if (CheckDataText(r->type, r->params.barcode_text, r->params.fuse_check_digit != 0) != kQuillmarkValid) return;
  const UIDRef group = DrawSymbol(parent, x, y, r->params.barcode_text, r->params.option_text, r->type,
                                  r->barcode_toji, r->params);
  if (!group.IsNull() && scale != 1) HostScale(group, PMPoint(x, y), scale);
  if (result != nullptr) *result = group;
}

std::unique_ptr<IPMUnknown> NewQuillmarkUtilsObject() {
  return MakeImplementation<UtilsHostObject<QuillmarkUtils, IID_IQUILLMARKUTILS, IID_IQUILLMARKUTILS_OWNER>>();
}

}  // namespace qm
