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
#undef QM_TEIKA_HONTAI
#undef QM_EN_ZEI

// The layout value of the suffix when layout 3 has no publisher name to print.
constexpr int kPriceOnlyLayoutValue = 30;

struct BookParts {
  int group;              // registration group digit
  std::string publisher;  // 2..7 digits
  std::string title;      // 8 - publisher digits
  int reader, form, subject;
  int price;
};

// The one-digit registration groups (the list's others stand for no group).
bool IsOneDigitGroup(int group) { return group >= 0 && group <= 7 && group != 6; }

// A drop-down's stored index within its list (an edited preferences file may hold another).
bool InList(WizardOutcome& outcome, const char* field, int value, int count) {
  if (value >= 0 && value < count) return true;
  return Refuse(outcome, field, "一覧から選んで下さい（%d は一覧にありません）", "choose an entry of the list (%d is none)",
                value);
}

// The publisher code (2 to 7 digits) and the title code fill the eight digits after the group;
// spaces and hyphens between digits are separators, as the ISBN is printed.
bool ReadBookParts(WizardOutcome& outcome, const QuillmarkSettings& s, BookParts* p) {
  if (!ReadDigitsField(outcome, "WIZ_JAN_ISBN_CORP", s.WIZ_JAN_ISBN_CORP, 2, 7, &p->publisher, true)) return false;
  const int title_digits = 8 - static_cast<int>(p->publisher.size());
  if (!ReadDigitsField(outcome, "WIZ_JAN_ISBN_TITLE_CD", s.WIZ_JAN_ISBN_TITLE_CD, 1, 8, &p->title, true)) return false;
  if (static_cast<int>(p->title.size()) != title_digits)
    return Refuse(outcome, "WIZ_JAN_ISBN_TITLE_CD",
                  "出版者記号%1$zu桁には%2$d桁で入力して下さい（%3$zu桁です）",
                  "takes %2$d digits with a publisher code of %1$zu (%3$zu typed)", p->publisher.size(), title_digits,
                  p->title.size());
  p->group = s.WIZ_JAN_ISBN_COUNTRY;
  if (!IsOneDigitGroup(p->group))
    return Refuse(outcome, "WIZ_JAN_ISBN_COUNTRY", "%d は1桁の登録グループではありません",
                  "%d is no one-digit registration group of the book code", p->group);
  p->reader = s.WIZ_JAN_ISBN_C_READER;
  p->form = s.WIZ_JAN_ISBN_C_PUBLISH;
  p->subject = s.WIZ_JAN_ISBN_C_CLASS;
  p->price = s.WIZ_JAN_ISBN_PRICE;
  if (!InList(outcome, "WIZ_JAN_ISBN_C_READER", p->reader, 10) || !InList(outcome, "WIZ_JAN_ISBN_C_PUBLISH", p->form, 10) ||
      !InList(outcome, "WIZ_JAN_ISBN_C_CLASS", p->subject, 100))
    return false;
  // Five price digits: a larger price would put another price into the symbol.
  if (p->price < 0 || p->price > kBookPriceLimit)
    return Refuse(outcome, "WIZ_JAN_ISBN_PRICE", "0～%1$d円で入力して下さい（%2$d円です）", "takes 0 to %1$d yen (%2$d typed)",
                  kBookPriceLimit, p->price);
  return true;
}

std::string FirstRow(const BookParts& p) { return Format("978%d%s%s", p.group, p.publisher.c_str(), p.title.c_str()); }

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
  return Format(isbn, p.group, p.publisher.c_str(), p.title.c_str(), check) +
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
  s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
  BookParts p{};
  const bool ok = ReadBookParts(outcome, s, &p);
  // The label counts what the publisher code as typed leaves for the title code.
  const int typed = static_cast<int>(p.publisher.size());
  SetDigitLabel(outcome, 8 - (typed < 2 ? 2 : typed > 7 ? 7 : typed));
  if (!ok) return outcome;
  const std::string first = FirstRow(p);
  const std::string option = IsbnAndCCode(s, p, IsbnCheck(s, first.c_str())) + Tail(s, p);
  CopyTextField(s.wizard_data_text, (first + "\\t" + SecondRow(p)).c_str());
  CopyTextField(s.wizard_option_text, option.c_str());
  SetOutcomeText(outcome.result_text, option.c_str());
  outcome.can_place = true;
  return outcome;
}

}  // namespace qm
