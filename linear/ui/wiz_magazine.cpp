#include "linear/ui/wiz_magazine.h"

#include <string>

#include "common/text_field.h"

namespace qm {

namespace {

// Kind digits 0..3 are issued by month (flag and month digits), 4..9 by a three-digit number.
bool IssuedByMonth(int kind) { return kind < 4; }

// The issue digits after kind and title: flag and month, or the number.
std::string Issue(const QuillmarkSettings& s, int kind) {
  if (!IssuedByMonth(kind)) return NormalizeDigits(s.WIZ_JAN_MAG_NUMBER, 3).text;
  return std::string(NormalizeDigits(s.WIZ_JAN_MAG_FLAG, 1).text) + NormalizeDigits(s.WIZ_JAN_MAG_MONTH, 2).text;
}

// The add-on carries prices below 10000 yen; 00000 means no price.
int AddOnPrice(int price) { return price >= 0 && price < 10000 ? price : 0; }

// The T form's price part is the price in tens of yen, for prices up to 9999 that are a multiple
// of ten; 000 means no price.
int TFormPricePart(int price) { return price >= 0 && price <= 9999 && price % 10 == 0 ? price / 10 : 0; }

// Returns the option text: the 13 digits, then the add-on's digits on a line of their own.
std::string ComposeJanForm(QuillmarkSettings& s, int kind, const std::string& title, const std::string& issue) {
  const std::string data =
      Format("4910%1.1d%s%s%s", kind, title.c_str(), issue.c_str(), NormalizeDigits(s.WIZ_JAN_MAG_YEAR, 1).text);
  const std::string addon = Format("0%4.4d", AddOnPrice(s.WIZ_JAN_MAG_PRICE));
  CopyTextField(s.wizard_data_text, (data + "\\t" + addon).c_str());
  return Format("%s%c\r        %s:%d", data.c_str(), GS1CheckDigit(data.c_str()), addon.c_str(), s.WIZ_JAN_MAG_ALIGN);
}

// Returns the option text: "T", the 13 digits and the alignment suffix.
std::string ComposeTForm(QuillmarkSettings& s, int kind, const std::string& title, const std::string& issue) {
  const std::string data =
      Format("11%1.1d%s%s%3.3d", kind, title.c_str(), issue.c_str(), TFormPricePart(s.WIZ_JAN_MAG_PRICE));
  CopyTextField(s.wizard_data_text, data.c_str());
  return Format("T%s%c:%d", data.c_str(), GS1CheckDigit(data.c_str()), s.WIZ_JAN_MAG_ALIGN);
}

}  // namespace

WizardOutcome ComposeMagazineCode(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  const int kind = NonNegativeMod(s.WIZ_JAN_MAG_PUBLISH, 10);
  const std::string title = NormalizeDigits(s.WIZ_JAN_MAG_TITLE_CD, 3).text;
  const std::string issue = Issue(s, kind);
  const std::string option =
      s.WIZ_JAN_MAG_CD_TYPE == 0 ? ComposeTForm(s, kind, title, issue) : ComposeJanForm(s, kind, title, issue);
  CopyTextField(s.wizard_option_text, option.c_str());
  SetOutcomeText(outcome.result_text, option.c_str());
  outcome.can_place = true;
  return outcome;
}

MagazineEdits MagazineEditStates(const QuillmarkSettings& s) {
  const bool by_month = IssuedByMonth(NonNegativeMod(s.WIZ_JAN_MAG_PUBLISH, 10));
  return {by_month, !by_month, s.WIZ_JAN_MAG_CD_TYPE != 0};
}

}  // namespace qm
