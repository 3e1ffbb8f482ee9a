// zbar's readings in the terms zxing-cpp reports the same symbols in, so that a symbol is listed
// alike whichever reader found it.
#include <algorithm>
#include <string_view>

#include "pagehost/verify/readers.h"

namespace pagehost {

namespace {

struct FormatName {
  const char* zbar;
  const char* zxing;
};

constexpr FormatName kFormatNames[] = {
    {"EAN-13", "EAN-13"},  {"EAN-8", "EAN-8"},     {"UPC-A", "UPC-A"},           {"UPC-E", "UPC-E"},
    {"ISBN-13", "EAN-13"}, {"I2/5", "ITF"},        {"CODE-39", "Code39"},        {"CODE-93", "Code93"},
    {"CODE-128", "Code128"}, {"Codabar", "Codabar"}, {"DataBar", "DataBar"}, {"DataBar-Exp", "DataBarExpanded"},
    {"QR-Code", "QRCode"},
};

// GS1 application identifiers by their first two digits (GS1 General Specifications): how many
// digits the identifier has, and how many data digits follow when the length is fixed (0: ended by
// a group separator or the end of the data).
struct AiRule {
  char first, second_from, second_to;
  int ai_digits, fixed_data;
};

constexpr AiRule kAiRules[] = {
    {'0', '0', '0', 2, 18}, {'0', '1', '3', 2, 14}, {'0', '4', '4', 2, 16}, {'1', '1', '9', 2, 6},
    {'2', '0', '0', 2, 2},  {'2', '3', '3', 3, 0},  {'2', '4', '5', 3, 0},  {'3', '1', '6', 4, 6},
    {'3', '9', '9', 4, 0},  {'4', '1', '1', 3, 13}, {'4', '0', '2', 3, 0},  {'4', '3', '3', 4, 0},
    {'7', '0', '9', 4, 0},  {'8', '0', '9', 4, 0},
};

AiRule RuleOf(std::string_view s) {
  for (const AiRule& r : kAiRules)
    if (s.size() >= 2 && s[0] == r.first && s[1] >= r.second_from && s[1] <= r.second_to) return r;
  return AiRule{0, 0, 0, 2, 0};  // 10, 21, 22, 30, 37, 90 to 99 and the rest: two digits, variable
}

// GS1 element strings as they are printed: each identifier in parentheses, no group separators.
std::string Gs1Printed(std::string_view raw) {
  std::string out;
  while (!raw.empty()) {
    if (raw[0] == '\x1D') {
      raw.remove_prefix(1);
      continue;
    }
    const AiRule rule = RuleOf(raw);
    const size_t ai = std::min(raw.size(), size_t(rule.ai_digits));
    size_t data = rule.fixed_data ? size_t(rule.fixed_data) : raw.find('\x1D', ai) - ai;
    data = std::min(data, raw.size() - ai);
    out += "(" + std::string(raw.substr(0, ai)) + ")" + std::string(raw.substr(ai, data));
    raw.remove_prefix(ai + data);
  }
  return out;
}

}  // namespace

void InZxingTerms(Reading* reading) {
  for (const FormatName& n : kFormatNames)
    if (reading->format == n.zbar) {
      reading->format = n.zxing;
      break;
    }
  // zxing-cpp gives a DataBar Omnidirectional symbol's GTIN alone, a DataBar Expanded symbol's
  // element strings as printed, a GS1-128 symbol's as encoded (as zbar does).
  if (reading->format == "DataBar" && reading->text.size() == 16 && reading->text.compare(0, 2, "01") == 0)
    reading->text.erase(0, 2);
  else if (reading->format == "DataBarExpanded")
    reading->text = Gs1Printed(reading->text);
}

}  // namespace pagehost
