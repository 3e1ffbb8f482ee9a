#include "linear/ui/wiz_databar.h"

#include <cstdio>
#include <cstdlib>

#include "common/text_field.h"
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

// Limits of the weight values as the wizards apply them, written with six digits.
void Limit(Digits& weight, long limit) {
  if (std::atol(weight.text) > limit) std::snprintf(weight.text, sizeof weight.text, "%06ld", limit);
}

// The common end of every DataBar wizard: texts, digit label and result.
WizardOutcome Finish(QuillmarkSettings& s, const std::string& data, const char* option, const GtinPart& gtin) {
  WizardOutcome outcome{};
  CopyTextField(s.wizard_data_text, data.c_str());
  CopyTextField(s.wizard_option_text, option);
  SetDigitLabel(outcome, gtin.item_digits);
  SetOutcomeText(outcome.result_text, data.c_str());
  outcome.can_place = true;
  return outcome;
}

}  // namespace

WizardOutcome ComposeDataBarGtin(QuillmarkSettings& s) {
  const GtinPart g = ComposeGtinPart(s.WIZ_RSS_EAN_GTIN_PACKAGE, s.WIZ_RSS_EAN_GTIN_MAKER, s.WIZ_RSS_EAN_GTIN_ITEMCD);
  const std::string data = Format("(01)%1.1d%s%s%c", g.indicator, g.company, g.item, g.check);
  return Finish(s, data, s.WIZ_RSS_EAN_GTIN_OPTION, g);
}

// The price AI is 392n for the local currency and 393n followed by the ISO 4217 number otherwise;
// n is the number of decimals. The price text goes in as typed.
WizardOutcome ComposeDataBarPrice(QuillmarkSettings& s) {
  const GtinPart g =
      ComposeGtinPart(kVariableMeasureIndicator, s.WIZ_RSS_EAN_GTIN_PRICE_MAKER, s.WIZ_RSS_EAN_GTIN_PRICE_ITEMCD);
  const int currency = s.WIZ_RSS_EAN_GTIN_PRICE_CURRENCY;
  const char* iso = currency > 0 && currency < kCurrencyCount ? kCurrencies[currency].iso_number : "";
  const int decimals = NonNegativeMod(s.WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT, 10);
  const std::string ai = iso[0] == '\0' ? Format("(392%1.1d)", decimals) : Format("(393%1.1d)%s", decimals, iso);
  const std::string data =
      Format("(01)9%s%s%c%s%s", g.company, g.item, g.check, ai.c_str(), s.WIZ_RSS_EAN_GTIN_PRICE_PRICE);
  return Finish(s, data, s.WIZ_RSS_EAN_GTIN_PRICE_OPTION, g);
}

WizardOutcome ComposeDataBarWeight(QuillmarkSettings& s) {
  const GtinPart g =
      ComposeGtinPart(kVariableMeasureIndicator, s.WIZ_RSS_EAN_GTIN_WEIGHT_MAKER, s.WIZ_RSS_EAN_GTIN_WEIGHT_ITEMCD);
  const int unit = s.WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE;
  Digits weight = NormalizeDigits(s.WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT, 6);
  Limit(weight, unit == 1 ? 9999 : 32767);
  const std::string data =
      Format("(01)9%s%s%c%s%s", g.company, g.item, g.check, Pick(kWeightAis, unit), weight.text);
  return Finish(s, data, s.WIZ_RSS_EAN_GTIN_WEIGHT_OPTION, g);
}

WizardOutcome ComposeDataBarWeightDate(QuillmarkSettings& s) {
  const GtinPart g = ComposeGtinPart(kVariableMeasureIndicator, s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_MAKER,
                                     s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_ITEMCD);
  // Net weight in kilograms (310n) or pounds (320n), n decimals.
  const int decimals = NonNegativeMod(s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DECIMALPT, 10);
  const std::string weight_ai =
      Format(s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT_TYPE == 0 ? "310%1.1d" : "320%1.1d", decimals);
  Digits weight = NormalizeDigits(s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT, 6);
  Limit(weight, 99999);
  const Digits date = NormalizeDigits(s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE, 6);
  const std::string data = Format("(01)9%s%s%c(%s)%s(%s)%s", g.company, g.item, g.check, weight_ai.c_str(),
                                  weight.text, Pick(kDateAis, s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_TYPE), date.text);
  return Finish(s, data, s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_OPTION, g);
}

}  // namespace qm
