#include "linear/ui/wiz_magazine.h"

#include <string>

#include "common/text_field.h"

namespace qm {

namespace {

// Kind digits 0..3 are issued by month (flag and month digits), 4..9 by a three-digit number.
bool IssuedByMonth(int kind) { return kind < 4; }

constexpr int kMaxMagazinePrice = 9999;

// Each digit part as typed, of exactly its length.
struct MagazineParts {
  std::string title, issue, year;
};

// Title code, then the issue digits: flag and month, or the number; the year digit in the JAN form.
bool ReadMagazineParts(WizardOutcome& outcome, const QuillmarkSettings& s, int kind, MagazineParts* p) {
  if (!ReadDigitsField(outcome, "WIZ_JAN_MAG_TITLE_CD", s.WIZ_JAN_MAG_TITLE_CD, 3, 3, &p->title)) return false;
  if (IssuedByMonth(kind)) {
    std::string flag, month;
    if (!ReadDigitsField(outcome, "WIZ_JAN_MAG_FLAG", s.WIZ_JAN_MAG_FLAG, 1, 1, &flag) ||
        !ReadDigitsField(outcome, "WIZ_JAN_MAG_MONTH", s.WIZ_JAN_MAG_MONTH, 2, 2, &month))
      return false;
    p->issue = flag + month;
  } else if (!ReadDigitsField(outcome, "WIZ_JAN_MAG_NUMBER", s.WIZ_JAN_MAG_NUMBER, 3, 3, &p->issue)) {
    return false;
  }
  return s.WIZ_JAN_MAG_CD_TYPE == 0 || ReadDigitsField(outcome, "WIZ_JAN_MAG_YEAR", s.WIZ_JAN_MAG_YEAR, 1, 1, &p->year);
}

// The add-on carries a price of up to 9999 yen ("0" and four digits); the T form's price part
// is the price in tens of yen, three digits. A price the form cannot carry is refused.
bool PriceFits(WizardOutcome& outcome, const QuillmarkSettings& s) {
  const int price = s.WIZ_JAN_MAG_PRICE;
  if (price < 0 || price > kMaxMagazinePrice)
    return Refuse(outcome, "WIZ_JAN_MAG_PRICE", "0～%1$d円で入力して下さい（%2$d円です）",
                  "takes 0 to %1$d yen (%2$d typed)", kMaxMagazinePrice, price);
  if (s.WIZ_JAN_MAG_CD_TYPE == 0 && price % 10 != 0)
    return Refuse(outcome, "WIZ_JAN_MAG_PRICE", "定期刊行物コードの価格は10円単位です（%d円です）",
                  "the periodical code carries the price in tens of yen (%d typed)", price);
  return true;
}

// Returns the option text: the 13 digits, then the add-on's digits on a line of their own.
std::string ComposeJanForm(QuillmarkSettings& s, int kind, const MagazineParts& p) {
  const std::string data = Format("4910%1.1d%s%s%s", kind, p.title.c_str(), p.issue.c_str(), p.year.c_str());
  const std::string addon = Format("0%4.4d", s.WIZ_JAN_MAG_PRICE);
  CopyTextField(s.wizard_data_text, (data + "\\t" + addon).c_str());
  return Format("%s%c\r        %s:%d", data.c_str(), GS1CheckDigit(data.c_str()), addon.c_str(), s.WIZ_JAN_MAG_ALIGN);
}

// Returns the option text: "T", the 13 digits and the alignment suffix.
std::string ComposeTForm(QuillmarkSettings& s, int kind, const MagazineParts& p) {
  const std::string data = Format("11%1.1d%s%s%3.3d", kind, p.title.c_str(), p.issue.c_str(), s.WIZ_JAN_MAG_PRICE / 10);
  CopyTextField(s.wizard_data_text, data.c_str());
  return Format("T%s%c:%d", data.c_str(), GS1CheckDigit(data.c_str()), s.WIZ_JAN_MAG_ALIGN);
}

}  // namespace

WizardOutcome ComposeMagazineCode(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
  const int kind = NonNegativeMod(s.WIZ_JAN_MAG_PUBLISH, 10);
  MagazineParts parts;
  if (!ReadMagazineParts(outcome, s, kind, &parts) || !PriceFits(outcome, s)) return outcome;
  const std::string option = s.WIZ_JAN_MAG_CD_TYPE == 0 ? ComposeTForm(s, kind, parts) : ComposeJanForm(s, kind, parts);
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
