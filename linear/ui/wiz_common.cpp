#include "linear/ui/wiz_common.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/text_field.h"
#include "linear/encode/symbol_helpers.h"

namespace qm {

namespace {

constexpr int kMaxDigits = static_cast<int>(sizeof(Digits::text)) - 1;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Company digits and item digits of a GTIN-13 body by the length of the prefix as typed.
void GtinSplit(const char* prefix, int* company, int* item) {
  const size_t typed = std::strlen(prefix);
  *company = typed <= 6 ? 6 : typed == 7 ? 7 : 9;
  *item = 12 - *company;
}

}  // namespace

int ReadWizardInteger(const char* widget_text, int max_chars) {
  if (widget_text == nullptr) return 0;
  int i = 0;
  while (i < max_chars && IsBlank(widget_text[i])) ++i;
  const bool negative = i < max_chars && widget_text[i] == '-';
  if (i < max_chars && (widget_text[i] == '-' || widget_text[i] == '+')) ++i;
  long long value = 0;
  for (; i < max_chars && widget_text[i] >= '0' && widget_text[i] <= '9'; ++i) {
    if (value <= INT_MAX) value = value * 10 + (widget_text[i] - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int NonNegativeMod(int value, int m) { return (value % m + m) % m; }

Digits NormalizeDigits(const char* text, int n) {
  Digits all{};
  const int count = CollectDigits(text, INT_MAX, kMaxDigits, all.text);
  if (n <= 0 || n == count) return all;
  if (n > kMaxDigits) n = kMaxDigits;
  Digits out{};
  const int pad = n > count ? n - count : 0;
  std::memset(out.text, '0', static_cast<size_t>(pad));
  std::memcpy(out.text + pad, all.text, static_cast<size_t>(n - pad));
  out.text[n] = '\0';
  return out;
}

char GS1CheckDigit(const char* digits) {
  return static_cast<char>('0' + Gs1Mod10CheckDigit(digits, static_cast<int>(std::strlen(digits))));
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

void SetDigitLabel(WizardOutcome& outcome, int digits) {
  outcome.item_digits = digits;
  // "%d桁": the digit count and the counter word for digits.
  std::snprintf(outcome.digit_label, sizeof outcome.digit_label, "%d\x8C\x85", digits);
}

void SetOutcomeText(char (&field)[256], const char* text) { CopyTextField(field, text); }

GtinPart ComposeGtinPart(int indicator, const char* prefix, const char* item) {
  GtinPart part{};
  int company_digits = 0, item_digits = 0;
  GtinSplit(prefix, &company_digits, &item_digits);
  part.indicator = NonNegativeMod(indicator, 10);
  CopyTextField(part.company, NormalizeDigits(prefix, company_digits).text);
  CopyTextField(part.item, NormalizeDigits(item, item_digits).text);
  part.item_digits = item_digits;
  part.check = GS1CheckDigit(Format("%d%s%s", part.indicator, part.company, part.item).c_str());
  return part;
}

}  // namespace qm
