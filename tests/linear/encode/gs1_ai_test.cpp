// The GS1 application identifier table held against zint's GS1 verification: zint refuses an
// element string that breaks an AI's format, length, check digit, date or currency rule. Each row
// is put to both; check digits and dates of the sound rows are worked out here.
#include <gtest/gtest.h>

#include <zint.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "linear/encode/gs1_ai.h"
#include "tests/support/check_digits.h"

namespace {

// zint's verdict on a bracketed element string, as GS1-128 data: true when it encodes it
// without error or warning.
bool ZintAccepts(const std::string& bracketed) {
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
  symbol->symbology = BARCODE_GS1_128;
  symbol->input_mode = GS1_MODE | GS1PARENS_MODE;
  const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bracketed.data()),
                                     int(bracketed.size()));
  return status == 0;
}

bool WeAccept(const std::string& bracketed, std::string* problem) {
  std::vector<qm::Gs1Element> elements;
  return qm::CheckGs1ElementString(bracketed, &elements, problem);
}

struct Row {
  std::string text;
  bool sound;
};

std::vector<Row> Rows() {
  const std::string gtin = qmtest::WithGs1CheckDigit("0451234567890");
  const std::string sscc = qmtest::WithGs1CheckDigit("04901234123456789");
  std::string wrong_gtin = gtin;
  wrong_gtin.back() = char('0' + (wrong_gtin.back() - '0' + 1) % 10);
  return {
      {"(01)" + gtin, true},
      {"(01)" + wrong_gtin, false},
      {"(01)" + gtin.substr(1), false},  // 13 digits
      {"(01)045123456789A", false},
      {"(00)" + sscc, true},
      {"(00)" + sscc.substr(0, 17), false},
      {"(02)" + gtin + "(37)12", true},
      {"(01)" + gtin + "(17)270228", true},
      {"(01)" + gtin + "(17)270229", false},  // 2027 is no leap year
      {"(01)" + gtin + "(17)280229", true},   // 2028 is
      {"(01)" + gtin + "(17)271300", false},  // month 13
      {"(01)" + gtin + "(17)270400", true},   // day 00: the month alone
      {"(01)" + gtin + "(17)270431", false},
      {"(01)" + gtin + "(11)270100", true},
      {"(01)" + gtin + "(15)271232", false},
      {"(01)" + gtin + "(7006)270100", false},  // no day 00 for a freezing date
      {"(01)" + gtin + "(7006)270101", true},
      {"(01)" + gtin + "(10)ABC-123/x", true},
      {"(01)" + gtin + "(10)12345678901234567890", true},
      {"(01)" + gtin + "(10)123456789012345678901", false},  // 21 characters
      {"(01)" + gtin + "(10)AB#1", false},                   // '#' is not in the 82-character set
      {"(01)" + gtin + "(21)12345678901234567890", true},
      {"(01)" + gtin + "(21)123456789012345678901", false},
      {"(01)" + gtin + "(30)12345678", true},
      {"(01)" + gtin + "(30)123456789", false},
      {"(01)" + gtin + "(30)12A", false},
      {"(01)" + gtin + "(3103)040000", true},
      {"(01)" + gtin + "(3103)40000", false},  // five digits: the AI takes six
      {"(01)" + gtin + "(3106)040000", false},  // six decimals: no such AI
      {"(01)" + gtin + "(3202)012345", true},
      {"(01)" + gtin + "(3922)123456789012345", true},
      {"(01)" + gtin + "(3922)1234567890123456", false},
      {"(01)" + gtin + "(3932)9783500", true},   // euro
      {"(01)" + gtin + "(3932)9013500", true},   // New Taiwan dollar
      {"(01)" + gtin + "(3932)0003500", false},  // no currency 000
      {"(01)" + gtin + "(8010)4901234AB-12/3", true},
      {"(01)" + gtin + "(8010)4901234ab", false},
      {"(01)" + gtin + "(7007)2701012702", false},  // a date range of 6 + 6 digits
      {"(01)" + gtin + "(7007)270101270215", true},
      {"(414)" + qmtest::WithGs1CheckDigit("490123400001"), true},
      {"(414)4901234000010", false},
      {"(253)" + qmtest::WithGs1CheckDigit("490123400001") + "XY1", true},
      {"(99)ANYTHING", true},
      {"(23)123", false},  // no AI 23
  };
}

TEST(Gs1AiTable, AgreesWithZintOnEveryRow) {
  for (const Row& row : Rows()) {
    std::string problem;
    EXPECT_EQ(row.sound, ZintAccepts(row.text)) << "the row's own expectation, by zint: " << row.text;
    EXPECT_EQ(ZintAccepts(row.text), WeAccept(row.text, &problem)) << row.text << ": " << problem;
    if (!row.sound) {
      EXPECT_FALSE(problem.empty()) << row.text;
    }
  }
}

// Every three-digit currency code of AI 3932 as zint's currency list has it, but for the codes
// ISO 4217 gained after that list was made (926, the digital bolivar of 2021).
TEST(Gs1AiTable, CurrencyCodesAgreeWithZint) {
  const std::string gtin = qmtest::WithGs1CheckDigit("0451234567890");
  for (int code = 0; code < 1000; ++code) {
    if (code == 926) continue;
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", code);
    const std::string text = "(01)" + gtin + "(3932)" + digits + "100";
    EXPECT_EQ(ZintAccepts(text), qm::IsIso4217Numeric(digits)) << digits;
  }
}

// Every date of four years (two of them leap years), day 00 included, as zint reads AI 17.
TEST(Gs1AiTable, DatesAgreeWithZint) {
  const std::string gtin = qmtest::WithGs1CheckDigit("0451234567890");
  for (int yy : {0, 27, 28, 99})
    for (int mm = 0; mm <= 13; ++mm)
      for (int dd = 0; dd <= 32; ++dd) {
        char date[7];
        std::snprintf(date, sizeof date, "%02d%02d%02d", yy, mm, dd);
        EXPECT_EQ(ZintAccepts("(01)" + gtin + "(17)" + date), qm::IsGs1Date(date, true)) << date;
      }
}

// A value of `length` characters that keeps every rule of the part: digits starting like a GS1
// company prefix (zint holds some AIs' first digits to one), letters and digits of the set, the
// check digit, a date, a currency.
std::string SoundPart(const qm::Gs1Part& part, size_t length) {
  switch (part.rule) {
    case qm::Gs1Rule::kDate:
    case qm::Gs1Rule::kDateDay00: return length == 0 ? "" : "270101";
    case qm::Gs1Rule::kDateTime: return "2701011230";
    case qm::Gs1Rule::kCurrency: return "978";
    default: break;
  }
  // A three-digit part of its own is a country code where it stands (AIs 421 to 426, 703s): Japan;
  // the further countries of 423 and 425 too. A four-digit part: piece 1 of 2 (8006, 8026), a
  // count elsewhere. Eight digits (8008): a date and an hour.
  if (part.chars == qm::Gs1Chars::kDigits && part.min == 3 && part.max == 3) return "392";
  if (part.chars == qm::Gs1Chars::kDigits && part.min == 0 && part.max == 12) return std::string("392392392392").substr(0, length);
  if (part.chars == qm::Gs1Chars::kDigits && part.min == 4 && part.max == 4) return "0102";
  if (part.chars == qm::Gs1Chars::kDigits && part.min == 8 && part.max == 8) return "27010112";
  if (part.chars == qm::Gs1Chars::kDigits && part.min == 0 && part.max == 4) return "3000";  // minutes, seconds
  // A company prefix; a fourteen-digit key starts with its indicator or an asset's leading zero.
  std::string digits = length == 14 ? "0490123456" : "4901234567";
  while (digits.size() < length) digits += "0123456789";
  std::string v = digits.substr(0, length);
  if (part.chars == qm::Gs1Chars::kCset82 && length > 8) v.replace(7, 1, "a");
  if (part.chars == qm::Gs1Chars::kCset39 && length > 8) v.replace(7, 1, "Z");
  if (part.rule == qm::Gs1Rule::kCheckDigit) v = qmtest::WithGs1CheckDigit(v.substr(0, length - 1));
  return v;
}

// Every AI of the table, each n of a run: a value of its longest length keeping every rule is
// sound to zint and to us; one character longer breaks the AI for both.
TEST(Gs1AiTable, EveryAiAgreesWithZintAtItsLimits) {
  const std::string gtin = "(01)" + qmtest::WithGs1CheckDigit("0451234567890");
  int checked = 0;
  // zint also checks the inner structure of these values, which the table leaves to their own
  // standards: a roll's dimensions and winding digit (8001), an IBAN (8007), a GMN's check
  // character pair (8013), coupon fields (8110, 8112).
  const std::set<int> structured = {8001, 8007, 8013, 8110, 8112};
  for (const qm::Gs1Ai* ai = qm::Gs1AiTableBegin(); ai != qm::Gs1AiTableEnd(); ++ai) {
    for (int n = ai->first; n <= ai->last; ++n) {
      if (structured.count(n) != 0) continue;
      const std::string number = std::string(size_t(ai->digits) - std::to_string(n).size(), '0') + std::to_string(n);
      std::string value;
      for (int i = 0; i < ai->part_count; ++i) value += SoundPart(ai->parts[i], ai->parts[i].max);
      const std::string head = number == "01" ? "(02)" + gtin.substr(4) : gtin;
      const std::string sound = head + "(" + number + ")" + value;
      std::string problem;
      EXPECT_TRUE(ZintAccepts(sound)) << "zint refuses " << sound;
      EXPECT_TRUE(WeAccept(sound, &problem)) << sound << ": " << problem;
      const std::string longer = sound + (ai->parts[ai->part_count - 1].chars == qm::Gs1Chars::kDigits ? "1" : "A");
      EXPECT_FALSE(ZintAccepts(longer)) << "zint takes " << longer;
      EXPECT_FALSE(WeAccept(longer, &problem)) << longer;
      ++checked;
    }
  }
  EXPECT_GT(checked, 300);
}

TEST(Gs1AiTable, ProblemNamesTheAiAndTheRule) {
  std::string problem;
  EXPECT_FALSE(WeAccept("(01)" + qmtest::WithGs1CheckDigit("0451234567890") + "(17)270229", &problem));
  EXPECT_EQ("AI (17) 270229: not a real date (YYMMDD)", problem);
  EXPECT_FALSE(WeAccept("(01)04512345678901", &problem));
  EXPECT_EQ("AI (01) 04512345678901: check digit 1 is wrong, the right one is 6", problem);
  std::vector<qm::Gs1Element> elements;
  // The symbol's own form: AIs run together, a separator after a variable-length value.
  ASSERT_TRUE(qm::CheckGs1ElementString("0104512345678906" "10AB12\x1D" "17270228", &elements, &problem)) << problem;
  ASSERT_EQ(3u, elements.size());
  EXPECT_EQ("10", elements[1].ai);
  EXPECT_EQ("AB12", elements[1].value);
  EXPECT_EQ("270228", elements[2].value);
}

}  // namespace
