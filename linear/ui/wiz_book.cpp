#include "linear/ui/wiz_book.h"

#include <cstring>

#include "common/text_field.h"

namespace qm {

namespace {

// Shift-JIS texts of the printed lines and the warning.
#define QM_TEIKA_HONTAI "\x92\xE8\x89\xBF(\x96{\x91\xCC"  // 定価(本体
#define QM_EN_ZEI "\x89~+\x90\xC5)"                      // 円+税)
constexpr const char kPriceLine[] = "\r" QM_TEIKA_HONTAI "%s" QM_EN_ZEI ":%d";
constexpr const char kPublisherAndPriceLines[] = "\r%s\r" QM_TEIKA_HONTAI "%s" QM_EN_ZEI ":%d";
// "※本体価格は0～99999円で指定して下さい。"
constexpr const char* kPriceWarning =
    "\x81\xA6\x96{\x91\xCC\x89\xBF\x8Ai\x82\xCD" "0\x81`99999\x89~\x82\xC5\x8Ew\x92\xE8\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81" "B";
#undef QM_TEIKA_HONTAI
#undef QM_EN_ZEI

// The layout value of the suffix when layout 3 has no publisher name to print.
constexpr int kPriceOnlyLayoutValue = 30;

struct BookParts {
  int group;           // registration group digit
  char publisher[8];   // 2..7 digits
  Digits title;        // 8 - publisher digits
  int reader, form, subject;
  int price;
};

// The publisher code takes at most 7 digits and at least 2; the title code fills the rest of the
// eight digits after the group.
BookParts ReadBookParts(const QuillmarkSettings& s) {
  BookParts p{};
  p.group = NonNegativeMod(s.WIZ_JAN_ISBN_COUNTRY, 10);
  const Digits corp = NormalizeDigits(s.WIZ_JAN_ISBN_CORP, 0);
  const int corp_digits = static_cast<int>(std::strlen(corp.text));
  const int publisher_digits = corp_digits > 7 ? 7 : corp_digits < 2 ? 2 : corp_digits;
  CopyTextField(p.publisher, NormalizeDigits(corp.text, publisher_digits).text);
  p.title = NormalizeDigits(s.WIZ_JAN_ISBN_TITLE_CD, 8 - publisher_digits);
  p.reader = NonNegativeMod(s.WIZ_JAN_ISBN_C_READER, 10);
  p.form = NonNegativeMod(s.WIZ_JAN_ISBN_C_PUBLISH, 10);
  p.subject = NonNegativeMod(s.WIZ_JAN_ISBN_C_CLASS, 100);
  p.price = s.WIZ_JAN_ISBN_PRICE;
  return p;
}

std::string FirstRow(const BookParts& p) { return Format("978%d%s%s", p.group, p.publisher, p.title.text); }

std::string SecondRow(const BookParts& p) {
  return Format("192%1.1d%1.1d%2.2d%5.5d", p.reader, p.form, p.subject, p.price);
}

// Thousands and the rest, "1,500"; below a thousand the plain number.
std::string PriceText(int price) {
  return price >= 1000 ? Format("%d,%03d", price / 1000, price % 1000) : Format("%d", price);
}

// The ISBN and C-code lines that start every layout; the backslash before the price is shown as
// the yen sign by the Japanese font.
std::string IsbnAndCCode(const QuillmarkSettings& s, const BookParts& p, char check) {
  const char* isbn = s.WIZ_JAN_ISBN_CD_TYPE == 0 ? "ISBN%d-%s-%s-%c" : "ISBN978-%d-%s-%s-%c";
  return Format(isbn, p.group, p.publisher, p.title.text, check) +
         Format("\rC%1.1d%1.1d%2.2d \\%dE", p.reader, p.form, p.subject, p.price);
}

// Layouts 1 and 3 add the publisher name and the price line; layout 3 without a name prints the
// price line alone and forces the layout value 30. The suffix ":v" tells the option-text layout
// where to put the lines.
std::string Tail(const QuillmarkSettings& s, const BookParts& p) {
  const int layout = s.WIZ_JAN_ISBN_TYPE;
  const int value = s.WIZ_JAN_ISBN_ALIGN + 10 * layout;
  const bool has_name = s.WIZ_JAN_ISBN_PUBLISHER[0] != '\0';
  if (layout == 1 || (layout == 3 && has_name))
    return Format(kPublisherAndPriceLines, s.WIZ_JAN_ISBN_PUBLISHER, PriceText(p.price).c_str(), value);
  if (layout == 3) return Format(kPriceLine, PriceText(p.price).c_str(), kPriceOnlyLayoutValue);
  return Format(":%d", value);
}

char IsbnCheck(const QuillmarkSettings& s, const char* first_row) {
  return s.WIZ_JAN_ISBN_CD_TYPE == 0 ? Isbn10CheckCharacter(first_row + 3) : GS1CheckDigit(first_row);
}

}  // namespace

char Isbn10CheckCharacter(const char* nine_digits) {
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += (10 - i) * (nine_digits[i] - '0');
  const int r = sum % 11;
  return r == 0 ? '0' : r == 1 ? 'X' : static_cast<char>('0' + 11 - r);
}

WizardOutcome ComposeBookCode(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  const BookParts p = ReadBookParts(s);
  SetDigitLabel(outcome, static_cast<int>(std::strlen(p.title.text)));
  s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
  if (p.price < 0 || p.price > kBookPriceLimit) {
    // Five price digits: a larger price would put another price into the symbol.
    SetOutcomeText(outcome.warning_text, kPriceWarning);
    return outcome;
  }
  const std::string first = FirstRow(p);
  const std::string option = IsbnAndCCode(s, p, IsbnCheck(s, first.c_str())) + Tail(s, p);
  CopyTextField(s.wizard_data_text, (first + "\\t" + SecondRow(p)).c_str());
  CopyTextField(s.wizard_option_text, option.c_str());
  SetOutcomeText(outcome.result_text, option.c_str());
  outcome.can_place = true;
  return outcome;
}

}  // namespace qm
