#include "linear/ui/wiz_databar.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/text_field.h"
#include "linear/encode/gs1_ai.h"
#include "linear/ui/wiz_lists.h"

namespace qm {

namespace {

// A variable-measure trade item always carries the indicator digit 9.
constexpr int kVariableMeasureIndicator = 9;

// Weight AIs of the weight wizard by its unit choice: kilograms with three decimals, pounds with
// two, pounds with three. A choice outside the list (an edited preferences file) counts as 0.
constexpr const char* kWeightAis[] = {"(3103)", "(3202)", "(3203)"};
// Date AIs of the weight-and-date wizard: production, packaging, best-before and expiry date.
constexpr const char* kDateAis[] = {"11", "13", "15", "17"};

template <size_t N>
const char* Pick(const char* const (&table)[N], int index) {
  return index >= 0 && index < static_cast<int>(N) ? table[index] : table[0];
}

// The common end of every DataBar wizard: texts, digit label and result. The element strings are
// checked once more against the AI table, so that no wizard hands over what breaks an AI's rule.
WizardOutcome Finish(QuillmarkSettings& s, WizardOutcome outcome, const std::string& data, const char* option) {
  std::vector<Gs1Element> elements;
  std::string problem;
  if (!CheckGs1ElementString(data, &elements, &problem)) {
    Refuse(outcome, "", "%s", "%s", problem.c_str());
    return outcome;
  }
  CopyTextField(s.wizard_data_text, data.c_str());
  CopyTextField(s.wizard_option_text, option);
  SetOutcomeText(outcome.result_text, data.c_str());
  outcome.can_place = true;
  return outcome;
}

// Company prefix and item reference of a wizard; the label counts the item reference's digits.
bool ReadGtin(WizardOutcome& outcome, int indicator, const char* prefix_field, const char* prefix,
              const char* item_field, const char* item, std::string* gtin) {
  const std::string lead = Format("%1.1d", indicator);
  GtinFields f;
  const bool ok = ReadGtinFields(outcome, lead.c_str(), prefix_field, prefix, item_field, item, 12, &f);
  SetDigitLabel(outcome, f.item_digits);
  if (ok) *gtin = lead + f.prefix + f.item + f.check;
  return ok;
}

// A measure of six digits with implied decimals, as typed: up to six digits (leading zeros fill
// the six, the value stays), never replaced by a limit.
bool ReadMeasure(WizardOutcome& outcome, const char* field, const char* text, std::string* six) {
  if (!ReadDigitsField(outcome, field, text, 1, 6, six)) return false;
  six->insert(0, 6 - six->size(), '0');
  return true;
}

}  // namespace

WizardOutcome ComposeDataBarGtin(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
  std::string gtin;
  if (!ReadGtin(outcome, NonNegativeMod(s.WIZ_RSS_EAN_GTIN_PACKAGE, 10), "WIZ_RSS_EAN_GTIN_MAKER",
                s.WIZ_RSS_EAN_GTIN_MAKER, "WIZ_RSS_EAN_GTIN_ITEMCD", s.WIZ_RSS_EAN_GTIN_ITEMCD, &gtin))
    return outcome;
  return Finish(s, outcome, "(01)" + gtin, s.WIZ_RSS_EAN_GTIN_OPTION);
}

// The price AI is 392n for the local currency and 393n followed by the ISO 4217 number otherwise;
// n is the number of decimals. The price goes in as typed: up to 15 digits in the chosen decimals,
// or with a decimal point and at most that many decimals (filled up with zeros).
WizardOutcome ComposeDataBarPrice(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
  std::string gtin;
  if (!ReadGtin(outcome, kVariableMeasureIndicator, "WIZ_RSS_EAN_GTIN_PRICE_MAKER", s.WIZ_RSS_EAN_GTIN_PRICE_MAKER,
                "WIZ_RSS_EAN_GTIN_PRICE_ITEMCD", s.WIZ_RSS_EAN_GTIN_PRICE_ITEMCD, &gtin))
    return outcome;
  const int currency = s.WIZ_RSS_EAN_GTIN_PRICE_CURRENCY;
  if (currency < 0 || currency >= kCurrencyCount) {
    Refuse(outcome, "WIZ_RSS_EAN_GTIN_PRICE_CURRENCY", "一覧の通貨を選んで下さい", "choose a currency of the list");
    return outcome;
  }
  const char* iso = kCurrencies[currency].iso_number;
  const int decimals = NonNegativeMod(s.WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT, 10);
  const char* field = "WIZ_RSS_EAN_GTIN_PRICE_PRICE";
  std::string typed = AsciiFromFullWidth(s.WIZ_RSS_EAN_GTIN_PRICE_PRICE);
  std::string price;
  if (const size_t point = typed.find('.'); point != std::string::npos) {
    std::string whole, fraction;
    const std::string before = typed.substr(0, point), after = typed.substr(point + 1);
    if (!before.empty() && !ReadDigitsField(outcome, field, before.c_str(), 1, 15, &whole)) return outcome;
    if (!after.empty() && !ReadDigitsField(outcome, field, after.c_str(), 1, 15, &fraction)) return outcome;
    if (static_cast<int>(fraction.size()) > decimals) {
      Refuse(outcome, field, "小数点以下は%1$d桁までです（小数点以下の桁数の選択）（%2$zu桁です）",
             "takes at most %1$d decimals, as chosen (%2$zu typed)", decimals, fraction.size());
      return outcome;
    }
    price = whole + fraction + std::string(size_t(decimals) - fraction.size(), '0');
    if (price.empty() || price.size() > 15) {
      Refuse(outcome, field, "1～15桁で入力して下さい（%zu桁です）", "takes 1 to 15 digits (%zu typed)", price.size());
      return outcome;
    }
  } else if (!ReadDigitsField(outcome, field, typed.c_str(), 1, 15, &price)) {
    return outcome;
  }
  const std::string ai = iso[0] == '\0' ? Format("(392%1.1d)", decimals) : Format("(393%1.1d)%s", decimals, iso);
  return Finish(s, outcome, "(01)" + gtin + ai + price, s.WIZ_RSS_EAN_GTIN_PRICE_OPTION);
}

WizardOutcome ComposeDataBarWeight(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
  std::string gtin, weight;
  if (!ReadGtin(outcome, kVariableMeasureIndicator, "WIZ_RSS_EAN_GTIN_WEIGHT_MAKER", s.WIZ_RSS_EAN_GTIN_WEIGHT_MAKER,
                "WIZ_RSS_EAN_GTIN_WEIGHT_ITEMCD", s.WIZ_RSS_EAN_GTIN_WEIGHT_ITEMCD, &gtin) ||
      !ReadMeasure(outcome, "WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT", s.WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT, &weight))
    return outcome;
  return Finish(s, outcome, "(01)" + gtin + Pick(kWeightAis, s.WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE) + weight,
                s.WIZ_RSS_EAN_GTIN_WEIGHT_OPTION);
}

WizardOutcome ComposeDataBarWeightDate(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
  std::string gtin, weight, date;
  if (!ReadGtin(outcome, kVariableMeasureIndicator, "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_MAKER",
                s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_MAKER, "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_ITEMCD",
                s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_ITEMCD, &gtin) ||
      !ReadMeasure(outcome, "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT", s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT, &weight) ||
      !ReadDigitsField(outcome, "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE", s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE, 6, 6, &date))
    return outcome;
  if (!IsGs1Date(date, true)) {
    Refuse(outcome, "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE", "%s は実在する日付ではありません（YYMMDD、日が無ければ00）",
           "%s is not a real date (YYMMDD, day 00 for a month alone)", date.c_str());
    return outcome;
  }
  // Net weight in kilograms (310n) or pounds (320n), n decimals (0..5).
  const int decimals = NonNegativeMod(s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DECIMALPT, 10);
  if (decimals > 5) {
    Refuse(outcome, "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DECIMALPT", "小数点以下は0～5桁です", "takes 0 to 5 decimals");
    return outcome;
  }
  const std::string weight_ai =
      Format(s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT_TYPE == 0 ? "310%1.1d" : "320%1.1d", decimals);
  const std::string data = "(01)" + gtin + "(" + weight_ai + ")" + weight + "(" +
                           Pick(kDateAis, s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_TYPE) + ")" + date;
  return Finish(s, outcome, data, s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_OPTION);
}

}  // namespace qm
