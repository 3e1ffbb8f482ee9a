// Every Quillmark wizard's fields against their standards, end to end through the built pagehost:
// one table per wizard, and one for the main dialog's boxes. A sound row places a symbol that zxing-cpp (and zbar where it reads the
// type) reads back as the number worked out here from the standard (check digits computed in the
// test); a malformed row is refused at OK with the field's label and its rule, exit status 1,
// nothing written and nothing saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/check_digits.h"
#include "tests/support/decode.h"
#include "tests/support/pagehost_run.h"
#include "tests/support/png_file.h"

namespace {

namespace fs = std::filesystem;
using Result = qmtest::PagehostResult;

// A check digit that is not the right one.
char WrongCk(const std::string& digits) { return char('0' + (qmtest::Gs1CheckDigit(digits) - '0' + 3) % 10); }

// Used to compare the two readers, which may mark separators differently. The cast is needed
// because isalnum is undefined for negative char values.
std::string Bare(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

// The refusal decides how Check treats a row: when it is empty the row must place symbols that
// read as listed, otherwise OK must be refused and the read list is not looked at.
struct Row {
  std::string inputs;                // NAME=VALUE ... (shell-quoted where needed)
  std::vector<std::string> read;     // sound: what zxing-cpp reads, sorted (GS shown as '|')
  std::string refusal;               // malformed: "<label>: <rule>" as the dialog says it
};

class WizardRules : public qmtest::PagehostTest {
 protected:
  // The base SetUp comes first because dir_ is used right after it. The settings file has to exist
  // before pagehost runs, as Check later compares it with what was written here.
  void SetUp() override {
    PagehostTest::SetUp();
    prefs_ = dir_ / "Documents" / "Adobe" / "Indesign" / "Prefs";
    fs::create_directories(prefs_);
    // Binary mode keeps the CR LF of kPrefs as written, so the comparison after a refusal can be
    // byte for byte.
    std::ofstream(prefs_ / "Quillmark.ini", std::ios::binary) << kPrefs;
  }

  // Runs every row of a dialog's table.
  void Check(const char* action, const char* formats, bool zbar, const std::vector<Row>& rows) {
    // The main dialog runs without --then; the other actions get it behind their inputs.
    const std::string then = std::string(action) == "main" ? "" : " --then";
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(action) + " " + row.inputs);
      // The output name is the same for every row. A page left by a sound row would break the next
      // refusal's check that no file exists, or be read as the next row's result. Removing a file
      // that does not exist is no error.
      fs::remove(P("w.png"));
      // The inputs go into the command line as they stand, so a row must quote values with spaces,
      // brackets or other shell characters itself. LANG=C gives the English labels that the
      // refusals are written in.
      const Result r = Run(std::string("--page 360x100 --dpi 300 --no-antialias --out ") + P("w.png") + " Quillmark " +
                               action + " " + row.inputs + then,
                           "LANG=C");
      if (!row.refusal.empty()) {
        EXPECT_EQ(r.status, 1) << r.err;
        // The search text starts at the quote that closes the widget name and ends at the line
        // break. The label and rule must therefore fill the rest of the line, and a message with
        // extra words does not match.
        EXPECT_NE(r.err.find("': " + row.refusal + "\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("OK refused at widget '"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(P("w.png"))) << "a refused wizard wrote its page";
        EXPECT_EQ(qmtest::Slurp(prefs_ / "Quillmark.ini"), kPrefs) << "a refused wizard saved its fields";
        continue;
      }
      // A failure here leaves Check, so the later rows of this table do not run, but a test with
      // several Check calls goes on to its next table.
      ASSERT_EQ(r.status, 0) << r.err;
      const qmtest::GreyImage image = qmtest::ReadPng(P("w.png"));
      std::vector<std::string> read;
      for (const qmtest::Decoded& d : qmtest::DecodeZxingAll(image, formats)) {
        std::string t = d.text;
        // GS would be invisible in a failure message. Rows write it as '|', as the other read-back
        // tests do.
        std::replace(t.begin(), t.end(), '\x1d', '|');
        read.push_back(t);
      }
      // Rows list their symbols in text order, not in the order of their place on the page.
      std::sort(read.begin(), read.end());
      EXPECT_EQ(read, row.read);
      // DecodeZbar returns a single reading, so a page with two symbols has nothing definite to be
      // compared with.
      if (zbar && row.read.size() == 1) {
        EXPECT_EQ(Bare(qmtest::DecodeZbar(image).text), Bare(row.read[0]));
      }
      // An accepted dialog may save its fields, and those would become the starting values of the
      // next row. A refused row skips this step because its file has just been checked to be
      // unchanged.
      std::ofstream(prefs_ / "Quillmark.ini", std::ios::binary) << kPrefs;  // the next row starts afresh
    }
  }

  // No wizard field is stored here, so a wizard opens with its defaults, and rows name just the
  // fields they change.
  static constexpr const char* kPrefs = "barcode_type=4\r\n";
  fs::path prefs_;
};

// Publisher and title code share eight digits after 978 and the group digit 4, so a publisher code
// of 4 digits takes a title of 4, and one of 5 takes 3. A row that changes one of them has to keep
// the sum or expect a refusal.
TEST_F(WizardRules, BookCode) {
  // Defaults: C-code 1011, price 3000 yen; the second row is 192, the C-code and five price digits.
  const std::string row2 = qmtest::WithGs1CheckDigit("192101103000");
  // zbar is off because a book places two EAN-13 rows. The second row of the table shows that
  // hyphens, spaces and full-width digits are accepted: 4-0 and １２３ ４５６ give 40 and 123456.
  Check("book", "EAN-13", false, {
      {"WIZ_JAN_ISBN_CORP=1234 WIZ_JAN_ISBN_TITLE_CD=5678", {row2, qmtest::WithGs1CheckDigit("978412345678")}, ""},
      {"WIZ_JAN_ISBN_CORP=4-0 'WIZ_JAN_ISBN_TITLE_CD=１２３ ４５６'", {row2, qmtest::WithGs1CheckDigit("978440123456")}, ""},
      {"WIZ_JAN_ISBN_PRICE=99999", {qmtest::WithGs1CheckDigit("192101199999"), qmtest::WithGs1CheckDigit("978412345123")}, ""},
      {"WIZ_JAN_ISBN_CORP=4", {}, "Publisher code: takes 2 to 7 digits (1 typed)"},
      {"WIZ_JAN_ISBN_CORP=12345678", {}, "Publisher code: takes 2 to 7 digits (8 typed)"},
      {"WIZ_JAN_ISBN_CORP=12A45", {}, "Publisher code: takes digits only ('A' is not a digit)"},
      {"WIZ_JAN_ISBN_TITLE_CD=12", {}, "Title code: takes 3 digits with a publisher code of 5 (2 typed)"},
      {"WIZ_JAN_ISBN_TITLE_CD=", {}, "Title code: is empty"},
      {"WIZ_JAN_ISBN_PRICE=", {}, "Base price (yen): is empty"},
      {"WIZ_JAN_ISBN_PRICE=1500yen", {}, "Base price (yen): takes digits only ('y' is not a digit)"},
      {"WIZ_JAN_ISBN_PRICE=100000", {}, "Base price (yen): takes 0 to 99999 yen (100000 typed)"},
      {"WIZ_JAN_ISBN_COUNTRY=6", {}, "Registration group: 6 is no one-digit registration group of the book code"},
  });
}

// The two forms carry the price differently. The JAN form puts the yen in the add-on, so 780 reads
// as 00780, while the T form has three digits for tens of yen: 980 becomes 098, and 505 is refused
// because it would lose its last digit.
TEST_F(WizardRules, MagazineCode) {
  const std::string jan = qmtest::WithGs1CheckDigit("4910" "2" "456" "1" "07" "7");  // kind, title, flag, month, year
  // Fields a row leaves out keep their defaults, which is where title 123, flag 3 and month 12 in
  // the T form row come from.
  Check("magazine", "EAN-13", false, {
      {"WIZ_JAN_MAG_CD_TYPE=1 WIZ_JAN_MAG_TITLE_CD=456 WIZ_JAN_MAG_FLAG=1 WIZ_JAN_MAG_MONTH=07 WIZ_JAN_MAG_YEAR=7 "
       "WIZ_JAN_MAG_PRICE=780",
       {jan + " 00780"}, ""},
      {"WIZ_JAN_MAG_PRICE=980", {qmtest::WithGs1CheckDigit("11" "2" "123" "3" "12" "098")}, ""},  // T form: price in tens of yen
      {"WIZ_JAN_MAG_TITLE_CD=12", {}, "Title code (3 digits): takes 3 digits (2 typed)"},
      {"WIZ_JAN_MAG_MONTH=7", {}, "Issue month (2 digits): takes 2 digits (1 typed)"},
      {"WIZ_JAN_MAG_CD_TYPE=1 WIZ_JAN_MAG_PRICE=12000", {}, "Price (yen): takes 0 to 9999 yen (12000 typed)"},
      {"WIZ_JAN_MAG_PRICE=505", {}, "Price (yen): the periodical code carries the price in tens of yen (505 typed)"},
      {"WIZ_JAN_MAG_PUBLISH=5 WIZ_JAN_MAG_NUMBER=45", {}, "Issue number (3 digits): takes 3 digits (2 typed)"},
  });
}

// Prefix and item code together fill 12 digits, so a prefix of 7 takes 5 item digits and one of 10
// takes 2. A prefix of 6 with one item digit selects JAN-8 instead, which is why both formats are
// passed to the reader.
TEST_F(WizardRules, ArticleCode) {
  // The check digit works out as 4, giving 4901234567894. From position 7 on that is 567894, the
  // item code typed with its check digit. WrongCk adds 3 and yields 7, so 567897 is the refused
  // form.
  const std::string jan13 = qmtest::WithGs1CheckDigit("490123456789");
  Check("article", "EAN-13|EAN-8", true, {
      {"WIZ_JAN_ART_MAKER=4901234 WIZ_JAN_ART_ITEMCD=56789", {jan13}, ""},
      {"WIZ_JAN_ART_MAKER=4901234 WIZ_JAN_ART_ITEMCD=" + jan13.substr(7), {jan13}, ""},  // with its check digit
      {"'WIZ_JAN_ART_MAKER=４９０１２３４' 'WIZ_JAN_ART_ITEMCD=５６７８９'", {jan13}, ""},
      {"WIZ_JAN_ART_MAKER=4901234567 WIZ_JAN_ART_ITEMCD=12", {qmtest::WithGs1CheckDigit("490123456712")}, ""},
      {"WIZ_JAN_ART_MAKER=491234 WIZ_JAN_ART_ITEMCD=5", {qmtest::WithGs1CheckDigit("4912345")}, ""},  // JAN-8
      {"WIZ_JAN_ART_MAKER=4901234 WIZ_JAN_ART_ITEMCD=567", {},
       "Item code: takes 5 digits with a company prefix of 7 (or 6 with its check digit; 3 typed)"},
      {"WIZ_JAN_ART_MAKER=4901234 WIZ_JAN_ART_ITEMCD=56789" + std::string(1, WrongCk("490123456789")), {},
       std::string("Item code: check digit ") + WrongCk("490123456789") + " is wrong, the right one is " +
           qmtest::Gs1CheckDigit("490123456789")},
      {"WIZ_JAN_ART_MAKER=4901234 WIZ_JAN_ART_ITEMCD=56A89", {}, "Item code: takes digits only ('A' is not a digit)"},
      {"WIZ_JAN_ART_MAKER=49", {}, "Company prefix: takes 6 to 10 digits (2 typed)"},
      {"WIZ_JAN_ART_MAKER=49012345678", {}, "Company prefix: takes 7 to 10 digits (11 typed)"},
      {"WIZ_JAN_ART_MAKER=", {}, "Company prefix: is empty"},
  });
}

// Indicator, prefix and item code make 13 digits before the check digit, so a prefix of 9 leaves 3
// for the item.
TEST_F(WizardRules, ItfLogisticsCode) {
  // The sound rows empty the add-on, which leaves one symbol for both readers. An add-on of 6
  // digits is taken as 5 and a check digit: for 12345 the right one is 7, so WrongCk gives 0 and
  // 123450 is refused.
  Check("itf", "ITF", true, {
      {"WIZ_ITF_LOC_PACKAGE=1 WIZ_ITF_LOC_MAKER=4512345 WIZ_ITF_LOC_ITEMCD=12345 WIZ_ITF_LOC_ADDON=",
       {qmtest::WithGs1CheckDigit("1451234512345")}, ""},
      {"WIZ_ITF_LOC_PACKAGE=3 WIZ_ITF_LOC_MAKER=451234567 WIZ_ITF_LOC_ITEMCD=890 WIZ_ITF_LOC_ADDON=",
       {qmtest::WithGs1CheckDigit("3451234567890")}, ""},
      {"WIZ_ITF_LOC_ADDON=12", {}, "Add-on (5 digits, empty for none): takes 5 to 6 digits (2 typed)"},
      {"WIZ_ITF_LOC_ADDON=12345" + std::string(1, WrongCk("12345")), {},
       std::string("Add-on (5 digits, empty for none): check digit ") + WrongCk("12345") + " is wrong, the right one is " +
           qmtest::Gs1CheckDigit("12345")},
      {"WIZ_ITF_LOC_MAKER=4912", {}, "Company prefix: takes 7 to 10 digits (4 typed)"},
      {"WIZ_ITF_LOC_ITEMCD=1234", {},
       "Item code: takes 5 digits with a company prefix of 7 (or 6 with its check digit; 4 typed)"},
  });
}

// Behind the identifier 00 stand the extension digit, the prefix and the serial reference, 17
// digits in all, then the check digit. The reference has 9 digits with a prefix of 7 and 6 with a
// prefix of 10.
TEST_F(WizardRules, Sscc) {
  // The row without inputs runs the defaults. In the row that types 1234567890, the first nine
  // digits are the reference and the 0 is compared with the right check digit, 6.
  Check("sscc", "Code128", true, {
      {"", {"00" + qmtest::WithGs1CheckDigit("0" "4901234" "123456789")}, ""},
      {"WIZ_EAN_SSCC_PACKAGE=3 WIZ_EAN_SSCC_MAKER=4901234567 WIZ_EAN_SSCC_CONTAINER=123456",
       {"00" + qmtest::WithGs1CheckDigit("3" "4901234567" "123456")}, ""},
      {"WIZ_EAN_SSCC_MAKER=49", {}, "GS1 company prefix: takes 7 to 10 digits (2 typed)"},
      // Ten digits after a seven-digit prefix: the last is taken as the check digit.
      {"WIZ_EAN_SSCC_CONTAINER=1234567890", {},
       std::string("Serial reference: check digit 0 is wrong, the right one is ") + qmtest::Gs1CheckDigit("04901234123456789")},
      {"WIZ_EAN_SSCC_CONTAINER=12345678901", {},
       "Serial reference: takes 9 digits with a company prefix of 7 (or 10 with its check digit; 11 typed)"},
  });
}

TEST_F(WizardRules, MedicalGs1_128) {
  const std::string gtin = qmtest::WithGs1CheckDigit("1" "4512345" "67890");  // defaults: indicator 1
  // Empties the three optional fields that have default contents. A row may set one of them again
  // behind this text, since inputs are applied in order and the last value holds.
  const std::string none = "WIZ_EAN_MEDICAL_VALIDITY= WIZ_EAN_MEDICAL_PARTS= WIZ_EAN_MEDICAL_LOT= ";
  // Exactly 20 characters, the longest lot accepted. One more letter makes the refused row of 21.
  const std::string lot20 = "ABCDEFGHIJ1234567890";
  // The expiry date has a fixed length, so no '|' stands between 17270331 and 10AB1234. The date
  // 270229 is refused because 2027 is no leap year, whereas 270300 passes, as day 00 names the
  // month alone.
  Check("medical", "Code128", true, {
      {"WIZ_EAN_MEDICAL_VALIDITY=270331 WIZ_EAN_MEDICAL_PARTS= WIZ_EAN_MEDICAL_LOT=AB1234",
       {"01" + gtin + "17270331" "10AB1234"}, ""},
      {none + "WIZ_EAN_MEDICAL_VALIDITY=270300", {"01" + gtin + "17270300"}, ""},  // day 00: the month alone
      {none + "'WIZ_EAN_MEDICAL_LOT=ＡＢ１２'", {"01" + gtin + "10AB12"}, ""},
      {none + "WIZ_EAN_MEDICAL_LOT=" + lot20, {"01" + gtin + "10" + lot20}, ""},
      {"WIZ_EAN_MEDICAL_VALIDITY=270229", {},
       "Expiry date (YYMMDD): 270229 is not a real date (YYMMDD, day 00 for a month alone)"},
      {"WIZ_EAN_MEDICAL_VALIDITY=271301", {},
       "Expiry date (YYMMDD): 271301 is not a real date (YYMMDD, day 00 for a month alone)"},
      {"WIZ_EAN_MEDICAL_VALIDITY=2703", {}, "Expiry date (YYMMDD): takes 6 digits (4 typed)"},
      {"WIZ_EAN_MEDICAL_LOT=" + lot20 + "X", {}, "Lot number: takes at most 20 characters (21 typed)"},
      {"'WIZ_EAN_MEDICAL_LOT=AB#1'", {}, "Lot number: '#' is not in the GS1 82-character set"},
      {"WIZ_EAN_MEDICAL_PARTS=123456789", {}, "Quantity: takes 1 to 8 digits (9 typed)"},
      // (01) 16, (17) 8, (30) 5 and a separator, (10) 22 and a separator, (21) 22: 75
      {"WIZ_EAN_MEDICAL_LOT=" + lot20 + " WIZ_EAN_MEDICAL_SERIAL=" + lot20, {},
       "Serial number: a GS1-128 symbol takes at most 48 data characters (75 with this)"},
      {"WIZ_EAN_MEDICAL_MAKER=451234", {}, "GS1 company prefix: takes 7 to 10 digits (6 typed)"},
  });
}

TEST_F(WizardRules, DataBarGtin) {
  // DataBar yields the 14-digit GTIN without its identifier. For 1451234567890 the right check
  // digit is 3, so the last row types 678906 and must be told so.
  Check("databar-gtin", "DataBar", false, {
      {"", {qmtest::WithGs1CheckDigit("1" "4512345" "67890")}, ""},
      {"WIZ_RSS_EAN_GTIN_PACKAGE=0 WIZ_RSS_EAN_GTIN_MAKER=4912345678 WIZ_RSS_EAN_GTIN_ITEMCD=90",
       {qmtest::WithGs1CheckDigit("0" "4912345678" "90")}, ""},
      {"WIZ_RSS_EAN_GTIN_ITEMCD=6789", {},
       "Item reference: takes 5 digits with a company prefix of 7 (or 6 with its check digit; 4 typed)"},
      {"WIZ_RSS_EAN_GTIN_ITEMCD=67890" + std::string(1, WrongCk("1451234567890")), {},
       std::string("Item reference: check digit ") + WrongCk("1451234567890") + " is wrong, the right one is " +
           qmtest::Gs1CheckDigit("1451234567890")},
  });
}

TEST_F(WizardRules, DataBarPriceWeightAndDate) {
  // Expanded symbols read with their identifiers in brackets, so the expected texts start with
  // this GTIN, 94512345678909, and the rows append the price, weight or date element.
  const std::string gtin = "(01)" + qmtest::WithGs1CheckDigit("9" "4512345" "67890");  // variable measure: indicator 9
  // The chosen decimals pad the price and set the last digit of the identifier: 35.5 with two
  // decimals is 3550 under 3932, preceded by the currency number 901. Local currency uses 392 and
  // no number. The 15-digit limit holds after padding, not for the digits as typed.
  Check("databar-price", "DataBarExpanded", false, {
      {"'WIZ_RSS_EAN_GTIN_PRICE_CURRENCY=New Taiwan dollar (TWD)' WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT=2 "
       "WIZ_RSS_EAN_GTIN_PRICE_PRICE=35.5",
       {gtin + "(3932)9013550"}, ""},
      {"WIZ_RSS_EAN_GTIN_PRICE_PRICE=123456789012345", {gtin + "(3920)123456789012345"}, ""},
      {"WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT=2 WIZ_RSS_EAN_GTIN_PRICE_PRICE=3.555", {},
       "Price: takes at most 2 decimals, as chosen (3 typed)"},
      {"WIZ_RSS_EAN_GTIN_PRICE_PRICE=12a", {}, "Price: takes digits only ('a' is not a digit)"},
      // Three decimals chosen: 1234567890123.5 is 1234567890123500, sixteen digits.
      {"WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT=3 WIZ_RSS_EAN_GTIN_PRICE_PRICE=1234567890123.5", {},
       "Price: takes 1 to 15 digits (16 typed)"},
      {"WIZ_RSS_EAN_GTIN_PRICE_PRICE=", {}, "Price: is empty"},
  });
  // Weights beyond the compressed encodings' ranges are encoded as typed, never capped.
  Check("databar-weight", "DataBarExpanded", false, {
      {"WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT=40000", {gtin + "(3103)040000"}, ""},
      {"WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE=1 WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT=12345", {gtin + "(3202)012345"}, ""},
      {"WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT=1234567", {}, "Net weight: takes 1 to 6 digits (7 typed)"},
      {"WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT=1.5", {}, "Net weight: takes digits only ('.' is not a digit)"},
  });
  // Type 3 changes the date's identifier to 17, the expiry date. The weight fills its six digits,
  // and the date uses day 00, so both stand at an edge of what is accepted.
  Check("databar-weight-date", "DataBarExpanded", false, {
      {"WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT=123456 WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE=270400 "
       "WIZ_RSS_EAN_GTIN_WEIGHT_DATE_TYPE=3",
       {gtin + "(3100)123456(17)270400"}, ""},
      {"WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE=270229", {},
       "Date (YYMMDD): 270229 is not a real date (YYMMDD, day 00 for a month alone)"},
      {"WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE=27022", {}, "Date (YYMMDD): takes 6 digits (5 typed)"},
  });
}

// The main dialog: the data text by its symbology's rule (the check's), the number boxes by the
// check's ranges; an empty or non-number box is refused, never read as 0.
TEST_F(WizardRules, MainDialog) {
  // Sound data with a trailing space, so a row can append the number box it tests. With the data
  // text in order, the refusal has to come from that box.
  const std::string jan = "barcode_type=0 barcode_text=490123456789 ";
  // The limits are tried just beyond their edge, such as 1001 for a magnification up to 1000.
  // Full-width digits count as numbers in １.５, but the comma in 1,5 does not. Bar height and
  // adjustment rows also set the switch that belongs to the box.
  Check("main", "EAN-13|EAN-8|UPC-A|Code39", true, {
      {jan, {qmtest::WithGs1CheckDigit("490123456789")}, ""},
      {"barcode_type=0 'barcode_text=４９０１２３４５６７８９' 'el_size_ratio=１.５'", {qmtest::WithGs1CheckDigit("490123456789")}, ""},
      {"barcode_type=0 barcode_text=49012345678A", {}, "Data text: JAN-13 (EAN-13) cannot carry 'A'"},
      {"barcode_type=1 barcode_text=123456789", {}, "Data text: has a length JAN-8 (EAN-8) does not take"},
      {"barcode_type=3 barcode_text=0123456789", {}, "Data text: has a length UPC-A does not take"},
      {"barcode_type=14 barcode_text=ab", {}, "Data text: Code 39 cannot carry 'a'"},
      {"barcode_type=0 barcode_text=", {}, "Data text: is empty"},
      {jan + "el_size_ratio=", {}, "Magnification: takes a number"},
      {jan + "el_size_ratio=1,5", {}, "Magnification: takes a number"},
      {jan + "el_size_ratio=0", {}, "Magnification: takes more than 0 up to 1000 (0 typed)"},
      {jan + "el_size_ratio=1001", {}, "Magnification: takes more than 0 up to 1000 (1001 typed)"},
      {jan + "fuse_trunc_height=1 el_trunc_height=3001", {}, "Bar height (mm): takes 0 to 3000 (3001 typed)"},
      {jan + "fuse_trunc_height=1 el_trunc_height=", {}, "Bar height (mm): takes a number"},
      {"barcode_type=6 barcode_text=1234 el_width_ratio1=11", {},
       "Wide element ratio 1: takes more than 0 up to 10 (11 typed)"},
      {jan + "bar_width_adjust_percent=1 bar_width_adjust=30", {}, "Adjustment: takes -25% to 25% (30 typed)"},
      // GS1 data in the bracketed form, against the application identifier table.
      {"barcode_type=18 'barcode_text=(01)" + qmtest::WithGs1CheckDigit("0451234567890") + "(17)270229'", {},
       "Data text: breaks a GS1 application identifier rule: AI (17) 270229: not a real date (YYMMDD)"},
      {"barcode_type=22 'barcode_text=(01)" + qmtest::WithGs1CheckDigit("0451234567890") + "(10)" + std::string(21, 'A') + "'", {},
       "Data text: breaks a GS1 application identifier rule: AI (10) " + std::string(21, 'A') +
           ": takes at most 20 characters"},
  });
}

// The serial-number wizard is one for both plug-ins: the same boxes refused the same way.
TEST_F(WizardRules, TheSharedSerialWizardRefusesInBothPlugIns) {
  // The same dialog number and the same texts are expected from each plug-in, so a change to the
  // shared wizard has to hold in both.
  for (const char* plugin : {"Quillmark", "Moirette-LT"}) {
    SCOPED_TRACE(plugin);
    // Each pair is one input and the end of its message. The interval's text starts at the colon,
    // which leaves its label open.
    for (const auto& [input, refusal] : std::vector<std::pair<std::string, std::string>>{
             {"WIZ_QMK_COUNT=0", "Count (at most 1000000): takes a whole number of 1 or more"},
             {"WIZ_QMK_STEP=1e3", "Step: takes a whole number"},
             {"WIZ_QMK_INTERVAL_V=", ": takes a number of 0 or more (mm)"},
             {"WIZ_QMK_START=", "Start text: is empty"}}) {
      const Result r = Run("--out " + P("s.png") + " " + plugin + " serial " + input + " --then", "LANG=C");
      EXPECT_EQ(r.status, 1) << input;
      // The part of the input before '=' is the widget name, so WIZ_QMK_COUNT=0 must be refused at
      // 'WIZ_QMK_COUNT' and not at some other box.
      EXPECT_NE(r.err.find("dialog 251: OK refused at widget '" + input.substr(0, input.find('=')) + "': "),
                std::string::npos)
          << r.err;
      // The line break pins the end of the message, so nothing may follow the rule.
      EXPECT_NE(r.err.find(refusal + "\n"), std::string::npos) << r.err;
      // Every input in this table is refused, so the file must never appear and needs no removal
      // between runs.
      EXPECT_FALSE(fs::exists(P("s.png")));
    }
  }
}

// The dialog says it in its own language.
TEST_F(WizardRules, TheRefusalIsInTheDialogsLanguage) {
  // The input is one that MedicalGs1_128 expects to be refused in English; here LANG alone changes
  // the language.
  const Result r = Run("--out " + P("w.png") + " Quillmark medical WIZ_EAN_MEDICAL_VALIDITY=270229 --then",
                       "LANG=ja_JP.UTF-8");
  EXPECT_EQ(r.status, 1);
  // The widget name stays the same in both languages, while label and rule are translated. The
  // text is matched without its line break, so words may follow it.
  EXPECT_NE(r.err.find("OK refused at widget 'WIZ_EAN_MEDICAL_VALIDITY': 有効期限 (YYMMDD): 270229 は実在する日付ではありません"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(P("w.png")));
}

}  // namespace
