// pagehost --verify and pagehost verify judge what a symbol carries by its standard: a symbol that
// reads as it was made but breaks the rules of its data is INVALID, naming the rule, exit 3.
// Check digits and dates are worked out here from the GS1 and ISBN rules.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/check_digits.h"
#include "tests/support/pagehost_run.h"
#include "tests/support/verify_verdict.h"

namespace {

using Result = qmtest::PagehostResult;

class VerifyMeaning : public qmtest::PagehostTest {};


TEST_F(VerifyMeaning, SymbolsThatBreakTheirStandardAreInvalid) {
  const std::string gtin = qmtest::WithGs1CheckDigit("0451234567890");
  std::string wrong = gtin;
  wrong.back() = char('0' + (wrong.back() - '0' + 5) % 10);
  const std::string lot20(20, 'A');
  struct Row {
    int type;
    std::string data;
    std::string problem;  // "" for a sound symbol
  } rows[] = {
      {18, "(01)" + gtin + "(17)270229", "GS1 AI (17) 270229: not a real date (YYMMDD)"},
      {18, "(01)" + gtin + "(17)280229", ""},
      {18, "(01)" + gtin + "(17)270100", ""},
      {18, "(01)" + wrong, std::string("GS1 AI (01) ") + wrong + ": check digit " + wrong.back() +
                               " is wrong, the right one is " + gtin.back()},
      {18, "(01)" + gtin + "(10)" + lot20 + "B", "GS1 AI (10) " + lot20 + "B: takes at most 20 characters"},
      {18, "(01)" + gtin + "(30)123456789", "GS1 AI (30) 123456789: takes at most 8 digits"},
      // 16 + 22 + a separator + 12 = 51 data characters
      {18, "(01)" + gtin + "(10)" + lot20 + "(21)1234567890", "GS1-128: 51 data characters, at most 48"},
      // Code 128 with FNC1 first is GS1-128 to a reader.
      {17, "[CC][F1]01" + gtin + "17270229", "GS1 AI (17) 270229: not a real date (YYMMDD)"},
      {17, "[CC][F1]01" + gtin + "17270228", ""},
      {22, "(01)" + gtin + "(3103)000100", ""},
      {22, "(01)" + gtin + "(15)271301", "GS1 AI (15) 271301: not a real date (YYMMDD)"},
      {2, "978410109205\\t192019500500", ""},
      {2, "978410109205\\t193019500500",
       "book code second row " + qmtest::WithGs1CheckDigit("193019500500") + ": not 13 digits beginning with 192"},
      {2, "490123456789\\t192019500500",
       "book code first row " + qmtest::WithGs1CheckDigit("490123456789") + ": not an ISBN (978 or 979)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.data);
    std::filesystem::remove(P("out.pdf"));
    const Result r = Run("--page 500x80 --out " + P("out.pdf") + " --verify Quillmark create --type " +
                         std::to_string(row.type) + " --data " + qmtest::ShellQuote(row.data));
    qmtest::ExpectVerifyVerdict(r, row.problem, P("out.pdf"));
  }
}

// The same rule for the symbols found on the pages of a PDF.
TEST_F(VerifyMeaning, VerifyOfAPdfNamesTheBrokenRule) {
  ASSERT_EQ(Run("--page 300x100 --out " + P("bad.pdf") + " Quillmark create --type 18 --data '(01)" +
                qmtest::WithGs1CheckDigit("0451234567890") + "(17)270229'")
                .status,
            0);
  const Result r = Run("verify " + P("bad.pdf"));
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.out.find("\nINVALID: page 1 at "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(": Code128: GS1 AI (17) 270229: not a real date (YYMMDD)\n"), std::string::npos) << r.out;
}

}  // namespace
