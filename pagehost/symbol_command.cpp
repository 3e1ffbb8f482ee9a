/*
 * Turns the text of command-line options into values and words what was wrong with it. ReadAt and
 * ReadScale return the phrase that follows "expected" in the caller's message, while the bool
 * readers mostly leave the wording to the caller. Whole numbers and numbers with a unit go through
 * the NumberParser passed in, so a command's choice of accepted spellings holds for both.
 */
#include "pagehost/symbol_command.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "host/os/code_page.h"
#include "host/sdk/session.h"

namespace pagehost {

namespace {

std::string CodePointName(char32_t c) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", unsigned(c));
  return "'" + pm::EncodeUtf8(std::u32string(1, c)) + "' (" + hex + ")";
}

}  // namespace

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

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
    // Failing here leaves the bytes of the earlier characters in out, so its content counts only
    // when the function returns true.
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

std::string ReadAt(const std::string& value, double* x, double* y) {
  const size_t comma = value.find(',');
  if (comma == std::string::npos || !ParseNumber(value.substr(0, comma), x) ||
      !ParseNumber(value.substr(comma + 1), y))
    return "X,Y in points";
  return "";
}

std::string SizeText(double width, double height) {
  char text[96];
  std::snprintf(text, sizeof text, "%.4g x %.4g mm (%.4g x %.4g pt)", width / pm::kPointsPerMillimetre,
                height / pm::kPointsPerMillimetre, width, height);
  return text;
}

bool IsPlacementOption(const std::string& name) { return name == "--at" || name == "--scale"; }

bool ParsePlainNumber(const std::string& text, double* value) {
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
  // The loop only checks the shape and ParseNumber converts. "5." and ".5" pass, while "-" and "."
  // fail for want of a digit.
  return digit && ParseNumber(text, value);
}

bool ParseNumberWithUnit(std::string text, std::span<const UnitSuffix> units, int default_unit, NumberParser parse,
                         double* value, int* unit) {
  *unit = default_unit;
  // A suffix that ends another must come later in the table: with "m" before "mm", "5mm" would
  // lose one letter and leave "5m" to the parser.
  for (const UnitSuffix& u : units)
    if (EndsWith(text, u.text)) {
      text.resize(text.size() - std::strlen(u.text));
      *unit = u.unit;
      break;
    }
  return parse(text, value);
}

bool ParseWholeNumber(const std::string& text, NumberParser parse, int* value) {
  double v = 0;
  // The range is tested before the cast, which is undefined for a value outside int. 3.0 gives 3,
  // 2147483648 is refused, and a NaN fails because it never equals its own floor.
  if (!parse(text, &v) || v != std::floor(v) || v < std::numeric_limits<int>::min() ||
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

std::string ReadScale(const std::string& value, double* scale) {
  // A negative scale is accepted; LargerThanPage measures with its absolute value.
  if (!ParseNumber(value, scale)) return "a number";
  if (*scale == 0) return "a scale other than 0 (check measures without drawing)";
  return "";
}

}  // namespace pagehost
