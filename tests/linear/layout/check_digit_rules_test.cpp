// Check digits at their fixed place, end to end through the built pagehost: a typed check digit is
// used only when it is right, a text without it gets the computed one only where the check digit
// is computed, and nothing is ever padded or replaced. Expected check digits are worked out here
// from the standards (GS1 modulo 10 with weights 3 and 1; the 5-digit add-on's checksum of weights
// 3 and 9; UPC-E through the UPC-A number it stands for); accepted texts are read back by zxing-cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/check_digits.h"
#include "tests/support/decode.h"
#include "tests/support/pagehost_run.h"
#include "tests/support/png_file.h"

namespace {

namespace fs = std::filesystem;
using Result = qmtest::PagehostResult;
using qmtest::Gs1CheckDigit;

// A digit that is not the right one.
char Wrong(char right) { return char('0' + (right - '0' + 3) % 10); }

// The add-on's checksum: digits weighted 3, 9, 3, 9, 3 from the left, modulo 10 (the sets of its digits).
char AddOnChecksum(const std::string& five) {
  int sum = 0;
  for (size_t i = 0; i < five.size(); ++i) sum += (five[i] - '0') * (i % 2 == 0 ? 3 : 9);
  return char('0' + sum % 10);
}

// UPC-E 123456 stands for the UPC-A number 0 12345 00006 (last digit 5..9: M1..M5 and P5).
const std::string kUpcE6 = "123456";
const std::string kUpcAOfE = "01234500006";

struct Case {
  int type;
  int compute;           // --check-digit
  std::string text;
  int code;              // what check prints
  const char* format;    // zxing format to read the created symbol with (code 0 only)
  std::string read;      // what zxing reads
};

std::vector<Case> Cases() {
  const std::string j13 = "490123456789", j8 = "4901234", upca = "03600029145", iata = "1234567890123456";
  const char c13 = Gs1CheckDigit(j13), c8 = Gs1CheckDigit(j8), ca = Gs1CheckDigit(upca), ce = Gs1CheckDigit(kUpcAOfE);
  const std::string addon = "52495";
  const char ck5 = AddOnChecksum(addon);
  const std::string book1 = "978410109205", book2 = "192019500500";
  const std::string itf = "1490123456789";
  return {
      // JAN-13
      {0, 1, j13, 0, "EAN-13", j13 + c13},
      {0, 1, j13 + c13, 0, "EAN-13", j13 + c13},
      {0, 1, j13 + Wrong(c13), 1002, nullptr, ""},
      {0, 0, j13, 1001, nullptr, ""},
      {0, 0, j13 + c13, 0, "EAN-13", j13 + c13},
      {0, 0, j13 + Wrong(c13), 1002, nullptr, ""},
      {0, 1, j13 + Wrong(c13) + ":2", 1002, nullptr, ""},
      // JAN-8
      {1, 1, j8, 0, "EAN-8", j8 + c8},
      {1, 1, j8 + Wrong(c8), 1002, nullptr, ""},
      {1, 0, j8, 1001, nullptr, ""},
      {1, 0, j8 + c8, 0, "EAN-8", j8 + c8},
      // UPC-A
      {3, 1, upca, 0, "UPC-A", upca + ca},
      {3, 1, upca + Wrong(ca), 1002, nullptr, ""},
      {3, 0, upca, 1001, nullptr, ""},
      {3, 0, upca + ca, 0, "UPC-A", upca + ca},
      // UPC-E: the UPC-A number when computed (its 12th digit the check digit), else the six
      // digits and the check digit; zxing reports number system, six digits and check digit.
      {4, 1, kUpcAOfE, 0, "UPC-E", "0" + kUpcE6 + ce},
      {4, 1, kUpcAOfE + ce, 0, "UPC-E", "0" + kUpcE6 + ce},
      {4, 1, kUpcAOfE + Wrong(ce), 1002, nullptr, ""},
      {4, 0, kUpcE6 + ce, 0, "UPC-E", "0" + kUpcE6 + ce},
      {4, 0, kUpcE6 + Wrong(ce), 1002, nullptr, ""},
      {4, 0, kUpcAOfE + ce, 1001, nullptr, ""},
      // The 5-digit add-on: five digits, never four; uncomputed, the checksum follows as a sixth.
      {5, 1, addon, 0, nullptr, ""},
      {5, 1, addon.substr(0, 4), 1001, nullptr, ""},
      {5, 0, addon.substr(0, 4), 1001, nullptr, ""},
      {5, 0, addon, 1001, nullptr, ""},
      {5, 0, addon + ck5, 0, nullptr, ""},
      {5, 0, addon + Wrong(ck5), 1002, nullptr, ""},
      // Book code: both rows by the JAN-13 rule; a magazine code's add-on of five digits.
      {2, 1, book1 + Gs1CheckDigit(book1) + "\\t" + book2 + Gs1CheckDigit(book2), 0, "EAN-13",
       book1 + Gs1CheckDigit(book1)},
      {2, 1, book1 + Wrong(Gs1CheckDigit(book1)) + "\\t" + book2, 1002, nullptr, ""},
      {2, 1, book1 + "\\t" + book2 + Wrong(Gs1CheckDigit(book2)), 1002, nullptr, ""},
      {2, 0, book1 + "\\t" + book2 + Gs1CheckDigit(book2), 1001, nullptr, ""},
      {2, 1, "491020311063" + std::string(1, Gs1CheckDigit("491020311063")) + "\\t12", 1001, nullptr, ""},
      // IATA 2 of 5 of 17 digits: 16 and the check digit; never filled with zeros.
      {7, 1, iata, 0, nullptr, ""},
      {7, 1, iata + Gs1CheckDigit(iata), 0, nullptr, ""},
      {7, 1, iata + Wrong(Gs1CheckDigit(iata)), 1002, nullptr, ""},
      {7, 1, "123", 1001, nullptr, ""},
      {7, 0, iata, 1001, nullptr, ""},
      // ITF logistics: ITF-14 and an ITF-6 add-on, each with a right check digit or none.
      {12, 1, itf, 0, "ITF", itf + Gs1CheckDigit(itf)},
      {12, 1, itf + Gs1CheckDigit(itf), 0, "ITF", itf + Gs1CheckDigit(itf)},
      {12, 1, itf + Wrong(Gs1CheckDigit(itf)), 1002, nullptr, ""},
      {12, 1, "12345" + std::string(1, Wrong(Gs1CheckDigit("12345"))), 1002, nullptr, ""},
      {12, 1, itf + "\\t" + "12345" + Wrong(Gs1CheckDigit("12345")), 1002, nullptr, ""},
      {12, 1, itf + "\\t" + "123", 1001, nullptr, ""},
      // DataBar: the item number's 14th digit is its check digit.
      {20, 1, "(01)0491234512345" + std::string(1, Gs1CheckDigit("0491234512345")), 0, "DataBar",
       "0491234512345" + std::string(1, Gs1CheckDigit("0491234512345"))},
      {20, 1, "(01)0491234512345" + std::string(1, Wrong(Gs1CheckDigit("0491234512345"))), 1002, nullptr, ""},
  };
}

class CheckDigitRules : public qmtest::PagehostTest {};

TEST_F(CheckDigitRules, TypedCheckDigitsAreUsedWhenRightAndNeverPaddedOrReplaced) {
  for (const Case& c : Cases()) {
    const std::string args = "--type " + std::to_string(c.type) + " --check-digit " + std::to_string(c.compute) +
                             " --data " + qmtest::ShellQuote(c.text);
    SCOPED_TRACE(args);
    Result r = Run("Quillmark check " + args);
    ASSERT_EQ(r.status, 0) << r.err;
    int code = -2;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "%d", &code), 1) << r.out;
    EXPECT_EQ(code, c.code);

    fs::remove(P("s.png"));
    r = Run("--page 300x80 --dpi 400 --no-antialias --out " + P("s.png") + " Quillmark create " + args);
    if (c.code != 0) {
      EXPECT_NE(r.status, 0);
      EXPECT_FALSE(fs::exists(P("s.png"))) << "a refused text was drawn";
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    if (c.format == nullptr) continue;
    bool found = false;
    for (const qmtest::Decoded& d : qmtest::DecodeZxingAll(qmtest::ReadPng(P("s.png")), c.format))
      found = found || d.text == c.read;
    EXPECT_TRUE(found) << "zxing did not read " << c.read;
  }
}

// The main dialog refuses OK naming the data field and the right check digit; nothing is written.
TEST_F(CheckDigitRules, TheMainDialogNamesTheRightCheckDigit) {
  const std::string j13 = "490123456789";
  const char right = Gs1CheckDigit(j13);
  struct Row {
    std::string inputs, lang, message;
  };
  const Row rows[] = {
      {"barcode_type=0 fuse_check_digit=1 barcode_text=" + j13 + Wrong(right), "LANG=C",
       "Data text: has a wrong check digit (the right one is " + std::string(1, right) + ")"},
      {"barcode_type=0 fuse_check_digit=0 barcode_text=" + j13, "LANG=C",
       "Data text: lacks its check digit (the right one is " + std::string(1, right) + ")"},
      {"barcode_type=1 fuse_check_digit=1 barcode_text=4901234" + std::string(1, Wrong(Gs1CheckDigit("4901234"))),
       "LANG=ja_JP.UTF-8",
       "チェックデジットが違います（正しくは" + std::string(1, Gs1CheckDigit("4901234")) + "です）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.inputs);
    fs::remove(P("w.png"));
    const Result r = Run("--out " + P("w.png") + " Quillmark main " + row.inputs, row.lang);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("OK refused at widget 'barcode_text': "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(P("w.png")));
  }
}

}  // namespace
