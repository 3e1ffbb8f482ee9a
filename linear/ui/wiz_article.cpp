#include "linear/ui/wiz_article.h"

#include <cstring>

#include "common/text_field.h"

namespace qm {

namespace {

// Prefix and item digits by the prefix length as typed. Up to six characters the article is a
// JAN-8 (6 + 1) and the logistics number keeps a JAN-13 body of 11 + 1; seven gives 7 + 5, eight
// or more 9 + 3.
struct Split {
  int prefix, item;
};
Split ArticleSplit(const char* prefix) {
  const size_t typed = std::strlen(prefix);
  return typed <= 6 ? Split{6, 1} : typed == 7 ? Split{7, 5} : Split{9, 3};
}
Split LogisticsSplit(const char* prefix) {
  const size_t typed = std::strlen(prefix);
  return typed <= 6 ? Split{11, 1} : typed == 7 ? Split{7, 5} : Split{9, 3};
}

}  // namespace

WizardOutcome ComposeArticleCode(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  const Split split = ArticleSplit(s.WIZ_JAN_ART_MAKER);
  const std::string prefix = NormalizeDigits(s.WIZ_JAN_ART_MAKER, split.prefix).text;
  const std::string item = NormalizeDigits(s.WIZ_JAN_ART_ITEMCD, split.item).text;
  const char check = GS1CheckDigit((prefix + item).c_str());
  // A frame option b stands after the digits as ":b"; the check digit is the encoder's.
  const int frame = s.WIZ_JAN_ART_BEARER_TYPE;
  const std::string suffix = frame != 0 ? Format(":%d", frame) : "";
  CopyTextField(s.wizard_data_text, (prefix + item + suffix).c_str());
  CopyTextField(s.wizard_option_text, s.WIZ_JAN_ART_OPTION);
  SetDigitLabel(outcome, split.item);
  SetOutcomeText(outcome.result_text, (prefix + "-" + item + "-" + check + suffix).c_str());
  outcome.can_place = true;
  return outcome;
}

WizardOutcome ComposeItfLogisticsCode(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  const Split split = LogisticsSplit(s.WIZ_ITF_LOC_MAKER);
  const std::string prefix = NormalizeDigits(s.WIZ_ITF_LOC_MAKER, split.prefix).text;
  const std::string item = NormalizeDigits(s.WIZ_ITF_LOC_ITEMCD, split.item).text;
  const std::string number = Format("%1.1d", NonNegativeMod(s.WIZ_ITF_LOC_PACKAGE, 10)) + prefix + item;
  std::string data = number;
  std::string preview = number.substr(0, 1) + prefix + "-" + item + "-" + GS1CheckDigit(number.c_str());
  if (s.WIZ_ITF_LOC_ADDON[0] != '\0') {
    const std::string addon = NormalizeDigits(s.WIZ_ITF_LOC_ADDON, 5).text;
    data += "\\t" + addon;
    preview += "   " + addon + "-" + GS1CheckDigit(addon.c_str());
  }
  CopyTextField(s.wizard_data_text, data.c_str());
  CopyTextField(s.wizard_option_text, s.WIZ_ITF_LOC_OPTION);
  SetDigitLabel(outcome, split.item);
  SetOutcomeText(outcome.result_text, preview.c_str());
  outcome.can_place = true;
  return outcome;
}

}  // namespace qm
