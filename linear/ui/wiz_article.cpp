#include "linear/ui/wiz_article.h"

#include <cstring>

#include "common/text_field.h"

namespace qm {

namespace {

// An article number: a JAN-8 of a six-digit prefix and one item digit, or a JAN-13 of a GS1
// company prefix of 7 to 10 digits and the item reference that fills 12 digits.
constexpr int kJan8Prefix = 6;

}  // namespace

WizardOutcome ComposeArticleCode(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
  const bool jan8 = AsciiFromFullWidth(s.WIZ_JAN_ART_MAKER).size() <= size_t(kJan8Prefix);
  GtinFields f;
  const bool ok = ReadGtinFields(outcome, "", "WIZ_JAN_ART_MAKER", s.WIZ_JAN_ART_MAKER, "WIZ_JAN_ART_ITEMCD",
                                 s.WIZ_JAN_ART_ITEMCD, jan8 ? 7 : 12, &f, jan8 ? kJan8Prefix : 7);
  SetDigitLabel(outcome, f.item_digits);
  if (!ok) return outcome;
  // A frame option b stands after the digits as ":b"; the check digit is the encoder's.
  const int frame = s.WIZ_JAN_ART_BEARER_TYPE;
  if (frame < 0 || frame > 6) {
    Refuse(outcome, "WIZ_JAN_ART_BEARER_TYPE", "一覧の枠を選んで下さい", "choose a frame of the list");
    return outcome;
  }
  const std::string suffix = frame != 0 ? Format(":%d", frame) : "";
  CopyTextField(s.wizard_data_text, (f.prefix + f.item + suffix).c_str());
  CopyTextField(s.wizard_option_text, s.WIZ_JAN_ART_OPTION);
  SetOutcomeText(outcome.result_text, (f.prefix + "-" + f.item + "-" + f.check + suffix).c_str());
  outcome.can_place = true;
  return outcome;
}

WizardOutcome ComposeItfLogisticsCode(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
  const std::string indicator = Format("%1.1d", NonNegativeMod(s.WIZ_ITF_LOC_PACKAGE, 10));
  GtinFields f;
  const bool ok = ReadGtinFields(outcome, indicator.c_str(), "WIZ_ITF_LOC_MAKER", s.WIZ_ITF_LOC_MAKER,
                                 "WIZ_ITF_LOC_ITEMCD", s.WIZ_ITF_LOC_ITEMCD, 12, &f);
  SetDigitLabel(outcome, f.item_digits);
  if (!ok) return outcome;
  const std::string number = indicator + f.prefix + f.item;
  std::string data = number;
  std::string preview = indicator + f.prefix + "-" + f.item + "-" + f.check;
  if (s.WIZ_ITF_LOC_ADDON[0] != '\0') {
    // Five digits, or six whose last is their check digit.
    std::string addon;
    if (!ReadDigitsField(outcome, "WIZ_ITF_LOC_ADDON", s.WIZ_ITF_LOC_ADDON, 5, 6, &addon)) return outcome;
    const char check = GS1CheckDigit(addon.substr(0, 5).c_str());
    if (addon.size() == 6 && addon[5] != check) {
      Refuse(outcome, "WIZ_ITF_LOC_ADDON", "チェックデジット %c は誤りです（正しくは %c）",
             "check digit %c is wrong, the right one is %c", addon[5], check);
      return outcome;
    }
    addon.resize(5);
    data += "\\t" + addon;
    preview += "   " + addon + "-" + check;
  }
  CopyTextField(s.wizard_data_text, data.c_str());
  CopyTextField(s.wizard_option_text, s.WIZ_ITF_LOC_OPTION);
  SetOutcomeText(outcome.result_text, preview.c_str());
  outcome.can_place = true;
  return outcome;
}

}  // namespace qm
