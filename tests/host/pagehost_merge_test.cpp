// pagehost merge end to end: lists in the encodings and formats spreadsheet programs save, each
// row's symbol placed on pages or written to its own file, read back by zxing-cpp from the output
// (the expected data is the list's own text, with GS1 check digits worked out here).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/os/code_page.h"
#include "tests/support/check_digits.h"
#include "tests/support/decode.h"
#include "tests/support/pagehost_run.h"
#include "tests/support/png_file.h"

namespace {

namespace fs = std::filesystem;
using qmtest::PagehostResult;

std::string Gtin13(const std::string& twelve) { return twelve + qmtest::Gs1CheckDigit(twelve); }

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

class PagehostMerge : public qmtest::PagehostTest {
 protected:
  void Write(const char* name, const std::string& bytes) const {
    std::ofstream(P(name), std::ios::binary) << bytes;
  }
  PagehostResult Merge(const std::string& args) const {
    return Run(args, "LSAN_OPTIONS=suppressions=" + std::string(QM_TEST_SOURCE_DIR) + "/tests/lsan.supp");
  }
  // Every symbol of the format on a PNG, as zxing-cpp reads it.
  std::vector<std::string> Read(const std::string& png, const std::string& format) const {
    std::vector<std::string> texts;
    for (const qmtest::Decoded& d : qmtest::DecodeZxingAll(qmtest::ReadPng(png), format)) texts.push_back(d.text);
    return texts;
  }
  static constexpr const char* kPng = "--dpi 300 --no-antialias --out ";
};

TEST_F(PagehostMerge, Utf8WithByteOrderMarkAndJapaneseHeaderPlacesEveryRow) {
  const std::string a = Gtin13("490123456789"), b = Gtin13("453123400001"), c = Gtin13("456995111617");
  // CRLF line ends, a quoted field with a comma, a doubled quote and a line break.
  Write("list.csv", "\xEF\xBB\xBF商品名,ＪＡＮコード\r\n\"りんご, \"\"青森\"\"\r\n産\"," + a + "\r\nみかん," + b +
                        "\r\nぶどう," + c + "\r\n");
  const PagehostResult r = Merge(std::string("--page 120x80 ") + kPng + P("page.png") +
                                 " Quillmark merge " + P("list.csv") + " --column ＪＡＮコード");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Sorted(Read(P("page.png"), "EAN-13")), Sorted({a, b, c}));
}

TEST_F(PagehostMerge, CodePage932ListIsDetectedAndItsTextsReachTheSymbols) {
  // As a Japanese spreadsheet program saves CSV: code page 932, no byte-order mark, CRLF.
  const std::string utf8 = "氏名,電話\r\n山田太郎,03-1234-5678\r\n\"鈴木, 花子\",06-9876-5432\r\n";
  Write("sjis.csv", pm::EncodeCodePage932(pm::DecodeUtf8(utf8)));
  for (const char* encoding : {"auto", "cp932"}) {
    SCOPED_TRACE(encoding);
    const PagehostResult r = Merge(std::string("--page 160x80 ") + kPng + P("qr.png") + " Moirette-LT merge " +
                                   P("sjis.csv") + " --encoding " + encoding +
                                   " --template 'MECARD:N:{氏名};TEL:{電話};;' --grid 2x1 --pitch 60x60 --origin 10,10");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> read = Read(P("qr.png"), "QRCode");
    EXPECT_EQ(Sorted(read), Sorted({"MECARD:N:山田太郎;TEL:03-1234-5678;;", "MECARD:N:鈴木, 花子;TEL:06-9876-5432;;"}));
  }
  // Read as UTF-8 the same bytes are refused, naming the row.
  const PagehostResult wrong = Merge("Moirette-LT merge " + P("sjis.csv") + " --encoding utf-8 --column 1");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("row 1, column 1: the text is not UTF-8"), std::string::npos) << wrong.err;
}

TEST_F(PagehostMerge, QrTemplateKeepsQuotedCommasQuotesAndLineBreaks) {
  Write("notes.tsv", "id\tnote\n1\t\"a, \"\"b\"\"\nc\"\n2\tplain text\n");
  const PagehostResult r = Merge(std::string("--page 120x60 ") + kPng + P("qr.png") + " Moirette-LT merge " +
                                 P("notes.tsv") + " --template '{id}:{note}' --grid 2x1 --pitch 50x50 --origin 5,5");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Sorted(Read(P("qr.png"), "QRCode")), Sorted({"1:a, \"b\"\nc", "2:plain text"}));
}

TEST_F(PagehostMerge, XlsxFirstSheetSharedAndInlineStringsAndNumbersAsShown) {
  const std::string a = Gtin13("490123456789"), b = Gtin13("049012345678");
  // A workbook as a spreadsheet program writes it: a shared-string header with a phonetic reading,
  // one GTIN as text (inline), one as a number in a 13-digit "0000000000000" format (its leading
  // zero shown), one in General format (shown as 4.90123E+12), and a second sheet that is not read.
  const std::string script = R"PY(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
z.writestr('[Content_Types].xml', '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
z.writestr('xl/workbook.xml', '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="codes" sheetId="1" r:id="rId7"/><sheet name="other" sheetId="2" r:id="rId8"/></sheets></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId8" Target="worksheets/sheet1.xml"/><Relationship Id="rId7" Target="worksheets/sheet2.xml"/></Relationships>')
z.writestr('xl/sharedStrings.xml', '<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>商品</t><rPh sb="0" eb="2"><t>ショウヒン</t></rPh></si></sst>')
z.writestr('xl/styles.xml', '<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="0000000000000"/></numFmts><cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>')
z.writestr('xl/worksheets/sheet1.xml', '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>wrong sheet</t></is></c></row></sheetData></worksheet>')
z.writestr('xl/worksheets/sheet2.xml', '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
  '<row r="1"><c r="B1" t="s"><v>0</v></c></row>'
  '<row r="2"><c r="B2" t="inlineStr"><is><t>' + sys.argv[2] + '</t></is></c></row>'
  '<row r="4"><c r="B4" s="1"><v>' + sys.argv[3].lstrip('0') + '</v></c></row>'
  '<row r="5"><c r="B5"><v>' + sys.argv[2] + '</v></c></row>'
  '</sheetData></worksheet>')
z.close()
)PY";
  Write("make_xlsx.py", script);
  ASSERT_EQ(std::system(("python3 " + P("make_xlsx.py") + " " + P("codes.xlsx") + " " + a + " " + b).c_str()), 0);

  PagehostResult r = Merge("Quillmark merge " + P("codes.xlsx") + " --column 商品");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("row 5, column '商品' (2), value '4.90123E+12': a number in exponent form"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("format the column as text"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(P("page.png")));

  r = Merge(std::string("--page 120x80 ") + kPng + P("page.png") + " Quillmark merge " + P("codes.xlsx") +
            " --column 商品 --skip-bad");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Sorted(Read(P("page.png"), "EAN-13")), Sorted({a, b}));
}

TEST_F(PagehostMerge, RefusedRowsStopTheMergeUnlessSkipped) {
  const std::string good = Gtin13("490123456789");
  Write("list.csv", "jan\n" + good + "\n49012345678A\n4901234567\n" + Gtin13("453123400001") + "\n");
  PagehostResult r = Merge("--out " + P("page.pdf") + " Quillmark merge " + P("list.csv") + " --column jan");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(P("page.pdf")));
  EXPECT_NE(r.err.find("row 3, column 'jan' (1), value '49012345678A': the data text has a character the type does "
                       "not take"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("row 4, column 'jan' (1), value '4901234567': the data text has a length"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("2 of 4 rows refused; nothing written"), std::string::npos) << r.err;

  r = Merge("--out " + P("page.pdf") + " Quillmark merge " + P("list.csv") + " --column jan --skip-bad");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("row 3, column 'jan' (1)"), std::string::npos) << r.err;
  const PagehostResult listed = Merge("verify " + P("page.pdf"));
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("EAN-13\t" + good), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("EAN-13\t" + Gtin13("453123400001")), std::string::npos) << listed.out;
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2) << listed.out;
}

TEST_F(PagehostMerge, LostLeadingZeroAndDataInTheHeaderRowAreSaid) {
  // The 12 digits 049012345678 (check digit left to the plug-in) as a spreadsheet keeps a number.
  Write("list.csv", "jan\n49012345678\n");
  const PagehostResult r = Merge("Quillmark merge " + P("list.csv") + " --column jan");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("value '49012345678'"), std::string::npos) << r.err;
  // A list without a header row: its first number would be taken for the header; that is said.
  Write("bare.csv", Gtin13("490123456789") + "\n" + Gtin13("453123400001") + "\n");
  const PagehostResult bare = Merge("Quillmark merge " + P("bare.csv"));
  EXPECT_EQ(bare.status, 0) << bare.err;
  EXPECT_NE(bare.err.find("row 1 is read as the header ('" + Gtin13("490123456789") + "', ...) and is not placed"),
            std::string::npos)
      << bare.err;
  EXPECT_NE(r.err.find("a leading zero may have been lost"), std::string::npos) << r.err;
}

TEST_F(PagehostMerge, GridContinuesOnNewPagesInListOrder) {
  std::string list = "n\n";
  std::vector<std::string> expected;
  for (int i = 0; i < 5; ++i) {
    expected.push_back(Gtin13("49012345678" + std::to_string(i)));
    list += expected.back() + "\n";
  }
  Write("list.csv", list);
  const PagehostResult r = Merge("--page 100x50 --out " + P("pages.pdf") + " Quillmark merge " + P("list.csv") +
                                 " --grid 2x1 --pitch 45x40 --origin 5,5");
  ASSERT_EQ(r.status, 0) << r.err;
  const PagehostResult listed = Merge("verify " + P("pages.pdf"));
  ASSERT_EQ(listed.status, 0) << listed.err;
  // Two per page, in list order: pages 1, 1, 2, 2, 3; each box centred in its 45 x 40 mm cell from
  // 5,5, so its bars' middle lies 2 modules (0.66 mm: quiet zones of 11 and 7 modules) right of it.
  for (int i = 0; i < 5; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%d\t%.1f,", i / 2 + 1, (5 + 22.5 + 45 * (i % 2) + 0.66) * 72 / 25.4);
    EXPECT_NE(listed.out.find(std::string(line)), std::string::npos) << line << "\n" << listed.out;
  }
  for (const std::string& e : expected) EXPECT_NE(listed.out.find("EAN-13\t" + e + "\n"), std::string::npos) << e;
}

TEST_F(PagehostMerge, EachRowItsOwnFileWithTheManifest) {
  const std::string a = Gtin13("490123456789"), b = Gtin13("453123400001");
  // Two rows with the same name and one with a folder separator: names made safe and unique.
  Write("list.csv", "name,jan\nsoap,'bad\nsoap," + a + "\nsoap," + b + "\n../up," + a + "\n");
  const PagehostResult r = Merge("--dpi 300 --no-antialias --verify Quillmark merge " + P("list.csv") +
                                 " --column jan --each " + P("{name}.png") + " --manifest " + P("m.csv") +
                                 " --skip-bad");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read(P("soap.png"), "EAN-13"), std::vector<std::string>{a});
  EXPECT_EQ(Read(P("soap-2.png"), "EAN-13"), std::vector<std::string>{b});
  EXPECT_EQ(Read(P("_._up.png"), "EAN-13"), std::vector<std::string>{a});
  const std::string manifest = qmtest::Slurp(P("m.csv"));
  EXPECT_NE(manifest.find("row,file,data,verification\r\n"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("2,,'bad,refused: the data text has a character"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("3," + P("soap.png") + "," + a + ",verified\r\n"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("4," + P("soap-2.png") + "," + b + ",verified\r\n"), std::string::npos) << manifest;
  // Each page is the symbol's box with its quiet zones: a JAN-13 at nominal size is 37.29 x 25.93 mm
  // in the standard; the PNG at 300 dpi is that box.
  const qmtest::GreyImage image = qmtest::ReadPng(P("soap.png"));
  EXPECT_LT(image.width, 300 / 25.4 * 45);
  EXPECT_GT(image.width, 300 / 25.4 * 30);
}

TEST_F(PagehostMerge, VerifyRefusesARowThatReadsButBreaksItsStandard) {
  // 29 February 2027 is no date (2027 is not a leap year), so AI (17) 270229 breaks the GS1 rules
  // although the symbol reads back as made; 280229 is a real date.
  const std::string gtin = "(01)0" + Gtin13("490123456789");  // a GTIN-14 with indicator 0
  Write("list.csv", "gs1\n" + gtin + "(17)280229\n" + gtin + "(17)270229\n");
  const PagehostResult r = Merge("--verify Quillmark merge " + P("list.csv") + " --type 18 --column gs1 --each " +
                                 P("{row}.svg") + " --manifest " + P("m.csv"));
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.out.find("row 3: INVALID: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("row 2: verified"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(P("2.svg")));
  EXPECT_FALSE(fs::exists(P("3.svg")));
}

}  // namespace

namespace {

TEST_F(PagehostMerge, WizardMergeRunsTheBookCodeWizardPerRowWithItsChecks) {
  // Publisher 12345 of group 4, C-code 1011 (the wizard's defaults), one title and price a row;
  // the wizard refuses a base price above 99999 yen.
  Write("books.csv", "title,price\n123,3000\n456,1200\n789,123456\n");
  const std::string merge = "Quillmark merge " + P("books.csv") +
                            " book WIZ_JAN_ISBN_CORP=12345 'WIZ_JAN_ISBN_TITLE_CD={title}' 'WIZ_JAN_ISBN_PRICE={price}'";
  // The wizard's fields as saved before the merge: the merge leaves them so.
  ASSERT_EQ(Merge("Quillmark book WIZ_JAN_ISBN_TITLE_CD=321 WIZ_JAN_ISBN_PRICE=999 --then").status, 0);
  const fs::path prefs = dir_ / "Documents" / "Adobe" / "Indesign" / "Prefs" / "Quillmark.ini";
  const std::string saved = qmtest::Slurp(prefs);
  ASSERT_NE(saved.find("WIZ_JAN_ISBN_TITLE_CD = \"321\""), std::string::npos) << saved;

  PagehostResult r = Merge("--page 210x297 --out " + P("books.pdf") + " " + merge);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("row 4, wizard book, value 'WIZ_JAN_ISBN_CORP=12345 WIZ_JAN_ISBN_TITLE_CD=789 "
                       "WIZ_JAN_ISBN_PRICE=123456': "),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(P("books.pdf")));

  r = Merge("--page 210x297 --verify --out " + P("books.pdf") + " " + merge + " --skip-bad --manifest " + P("m.csv"));
  ASSERT_EQ(r.status, 0) << r.err;
  const PagehostResult listed = Merge("verify " + P("books.pdf"));
  ASSERT_EQ(listed.status, 0) << listed.err;
  // ISBN 978-4-12345-123 and 978-4-12345-456 with their check digits; the second rows 192, the
  // C-code, the price in five digits and the check digit.
  for (const std::string& e : {Gtin13("978412345123"), Gtin13("192101103000"), Gtin13("978412345456"),
                               Gtin13("192101101200")})
    EXPECT_NE(listed.out.find("EAN-13\t" + e + "\n"), std::string::npos) << e << "\n" << listed.out;
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 4) << listed.out;
  const std::string manifest = qmtest::Slurp(P("m.csv"));
  EXPECT_NE(manifest.find("2,page 1,978412345123\\t192101103000,\r\n"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("4,,"), std::string::npos) << manifest;
  EXPECT_EQ(qmtest::Slurp(prefs), saved);
}

}  // namespace
