// pagehost --verify and pagehost verify hold a QR symbol that carries a docomo record (MECARD,
// MATMSG, MEBKM, LAPL) to the record's grammar: "KIND:" then "KEY:value;" items of the kind and
// a closing ";", with backslash, semicolon, colon and comma inside a value escaped by a
// backslash. A symbol that reads as made but breaks it is INVALID, naming the rule, exit 3.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/pagehost_run.h"
#include "tests/support/verify_verdict.h"

namespace {

class VerifyRecord : public qmtest::PagehostTest {};

TEST_F(VerifyRecord, RecordsThatBreakTheirGrammarAreInvalid) {
  struct Row {
    std::string data;     // the data text as stored: backslash-backslash is one backslash
    std::string problem;  // "" for a sound record
  } rows[] = {
      {"MECARD:N:山田,太郎;TEL:03-1234-5678;EMAIL:taro@example.jp;;", ""},
      {"MECARD:N:A,;NOTE:C\\:\\\\\\\\dir;;", ""},  // the note C:\dir, escaped
      {"MEBKM:TITLE:x;URL:http\\://a.jp/?a=1\\;b=2;;", ""},
      {"LAPL:ADFURL:http\\://a.jp/x.jam;PARAM:id,7;;", ""},
      {"HELLO;:", ""},  // no record at all
      {"MECARD:N:A,;NOTE:C:\\\\dir;;", "MECARD NOTE: an unescaped colon in the value"},
      {"MECARD:N:A,;NOTE:C\\:\\\\dir;;",
       "MECARD NOTE: a backslash that escapes nothing (a backslash in a value is written twice)"},
      {"MECARD:TEL:0312345678;;", "MECARD: no N item, which the record needs"},
      {"MECARD:N:A;TEL:03-ABCD;;", "MECARD TEL: 'A' in a telephone number (digits and + - * # only)"},
      {"MECARD:N:A;XYZ:1;;", "MECARD: 'XYZ' is no item of a MECARD record"},
      {"MECARD:N:A,B,C;;", "MECARD N: an unescaped comma in the value"},
      {"MECARD:N:山田,太郎;SOUND:ﾔﾏﾀﾞ,ﾀﾛｳ;ADR:,,1-2,千代田区,東京都,100-0001,日本;;", ""},  // parts by commas
      {"MECARD:N:A;EMAIL:a,b@x;;", "MECARD EMAIL: an unescaped comma in the value"},
      {"MECARD:N:A;", "MECARD: not closed by ';;'"},
      {"MATMSG:SUB:x;;", "MATMSG: no TO item, which the record needs"},
      {"MEBKM:URL:http://a;;", "MEBKM URL: an unescaped colon in the value"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.data);
    std::filesystem::remove(P("out.pdf"));
    const qmtest::PagehostResult r = Run("--page 100x100 --out " + P("out.pdf") + " --verify Moirette-LT create --data " +
                                         qmtest::ShellQuote(row.data));
    qmtest::ExpectVerifyVerdict(r, row.problem, P("out.pdf"));
  }
}

TEST_F(VerifyRecord, VerifyOfAPdfNamesTheBrokenRule) {
  ASSERT_EQ(Run("--page 100x100 --out " + P("bad.pdf") + " Moirette-LT create --data 'MECARD:N:A;NOTE:10:00;;'").status,
            0);
  const qmtest::PagehostResult r = Run("verify " + P("bad.pdf"));
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.out.find("INVALID: page 1 at "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(": QRCode: MECARD NOTE: an unescaped colon in the value\n"), std::string::npos) << r.out;
}

}  // namespace
