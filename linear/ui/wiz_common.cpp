#include "linear/ui/wiz_common.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/text_field.h"
#include "common/text_items.h"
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

namespace qm {

namespace {

// The character of `text` at `i` as UTF-8, for a message.
std::string CharacterAt(const std::string& text, size_t i) {
  const bool pair = IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
  return Utf8FromShiftJis(text.c_str() + i, pair ? 2 : 1, false);
}

}  // namespace

bool RefuseBoth(WizardOutcome& outcome, const char* field, const std::string& ja, const std::string& en) {
  outcome.can_place = false;
  outcome.refusal.field = field;
  std::snprintf(outcome.refusal.ja, sizeof outcome.refusal.ja, "%s", ja.c_str());
  std::snprintf(outcome.refusal.en, sizeof outcome.refusal.en, "%s", en.c_str());
  return false;
}

bool Refuse(WizardOutcome& outcome, const char* field, const char* ja, const char* en, ...) {
  va_list args;
  va_start(args, en);
  va_list again;
  va_copy(again, args);
  char ja_text[sizeof outcome.refusal.ja], en_text[sizeof outcome.refusal.en];
  std::vsnprintf(ja_text, sizeof ja_text, ja, args);
  std::vsnprintf(en_text, sizeof en_text, en, again);
  va_end(again);
  va_end(args);
  return RefuseBoth(outcome, field, ja_text, en_text);
}

bool ReadDigitsField(WizardOutcome& outcome, const char* field, const char* text, int min, int max,
                     std::string* digits, bool separators) {
  const std::string typed = AsciiFromFullWidth(text);
  digits->clear();
  for (size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c >= '0' && c <= '9') {
      *digits += c;
    } else if (separators && (c == ' ' || c == '-')) {
      continue;
    } else {
      const std::string bad = CharacterAt(typed, i);
      return Refuse(outcome, field, "数字だけで入力して下さい（「%s」は数字ではありません）",
                    "takes digits only ('%s' is not a digit)", bad.c_str());
    }
  }
  const int n = static_cast<int>(digits->size());
  if (n == 0) return Refuse(outcome, field, "入力して下さい", "is empty");
  if (n >= min && n <= max) return true;
  if (min == max) return Refuse(outcome, field, "%d桁で入力して下さい（%d桁です）", "takes %d digits (%d typed)", min, n);
  return Refuse(outcome, field, "%d～%d桁で入力して下さい（%d桁です）", "takes %d to %d digits (%d typed)", min, max, n);
}

bool ReadGtinFields(WizardOutcome& outcome, const char* lead, const char* prefix_field, const char* prefix,
                    const char* item_field, const char* item, int body, GtinFields* out, int min_prefix) {
  constexpr int kMaxPrefix = 10;
  // The label counts what a prefix of the typed length leaves, within the lengths issued.
  const int typed = static_cast<int>(AsciiFromFullWidth(prefix).size());
  out->item_digits = body - (typed < min_prefix ? min_prefix : typed > kMaxPrefix ? kMaxPrefix : typed);
  if (!ReadDigitsField(outcome, prefix_field, prefix, min_prefix, kMaxPrefix, &out->prefix)) return false;
  out->item_digits = body - static_cast<int>(out->prefix.size());
  const int need = out->item_digits;
  if (!ReadDigitsField(outcome, item_field, item, 1, 99, &out->item)) return false;
  const size_t n = out->item.size();
  if (n != size_t(need) && n != size_t(need) + 1)
    return Refuse(outcome, item_field,
                  "%1$d桁の会社コードでは%2$d桁で入力して下さい（チェックデジットを付けて%3$d桁も可。%4$zu桁です）",
                  "takes %2$d digits with a company prefix of %1$d (or %3$d with its check digit; %4$zu typed)",
                  body - need, need, need + 1, n);
  const std::string number = std::string(lead) + out->prefix + out->item.substr(0, size_t(need));
  out->check = GS1CheckDigit(number.c_str());
  if (static_cast<int>(out->item.size()) == need + 1) {
    const char typed_check = out->item.back();
    out->item.pop_back();
    if (typed_check != out->check)
      return Refuse(outcome, item_field, "チェックデジット %c は誤りです（正しくは %c）",
                    "check digit %c is wrong, the right one is %c", typed_check, out->check);
  }
  return true;
}

}  // namespace qm
