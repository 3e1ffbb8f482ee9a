// pagehost Moirette-LT ACTION end to end: each wizard's inputs, confirmed into the main dialog and
// its OK, place a QR symbol that zxing-cpp reads back as exactly the composed record (its line-end
// escapes resolved into CR LF, in code page 932); the serial wizard places a numbered grid; the
// main dialog's preview reads back; a record too long for the data text is a failed command.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/os/code_page.h"
#include "tests/support/png_file.h"
#include "tests/support/decode.h"
#include "tests/support/grey_image.h"
#include "tests/support/pagehost_run.h"

namespace {

namespace fs = std::filesystem;

std::string Cp932(const std::string& utf8) { return pm::CodePage932FromUtf8(utf8); }

// The lines pagehost itself writes (the leak checker may add its own report).
int PagehostLines(const std::string& err) {
  int n = 0;
  for (size_t at = 0; (at = err.find("pagehost: ", at)) != std::string::npos; ++at) ++n;
  return n;
}

class PagehostWizards : public qmtest::PagehostTest {
 protected:
  qmtest::PagehostResult Invoke(const std::vector<std::string>& args, const std::string& lang = "C") const {
    std::string line = "--page 160x160 --dpi 200 --no-antialias";
    for (const std::string& a : args) line += " " + qmtest::ShellQuote(a);
    return Run(line, "LANG=" + lang);
  }
};

TEST_F(PagehostWizards, EachWizardPlacesItsRecordAsTheSymbolsBytes) {
  struct Case {
    const char* action;
    std::vector<std::string> inputs;
    std::string read;  // UTF-8; real CR LF where the record holds its escapes
  } cases[] = {
      {"docomo-address",
       {"WIZ_DOCOMO_ADDR_NAME1=山田", "WIZ_DOCOMO_ADDR_NAME2=太郎", "WIZ_DOCOMO_ADDR_KANA=ﾔﾏﾀﾞ ﾀﾛｳ",
        "WIZ_DOCOMO_ADDR_TEL1=03 1234 5678", "WIZ_DOCOMO_ADDR_MAIL1=taro@example.jp",
        "WIZ_DOCOMO_ADDR_NOTE=会議室;3F\r\n内線12"},
       "MECARD:N:山田,太郎;SOUND:ﾔﾏﾀﾞ ﾀﾛｳ;TEL:0312345678;EMAIL:taro@example.jp;NOTE:会議室\\;3F\r\n内線12;;"},
      {"docomo-mail", {"WIZ_DOCOMO_MAIL_TO=a@b.jp", "WIZ_DOCOMO_MAIL_SUB=件名", "WIZ_DOCOMO_MAIL_BODY=本文\n2行目"},
       "MATMSG:TO:a@b.jp;SUB:件名;BODY:本文\r\n2行目;;"},
      {"docomo-mail", {"WIZ_DOCOMO_MAIL_TO=ａ＠ｂ．ｊｐ", "WIZ_DOCOMO_MAIL_BODY=C:\\dir\\n \\1,000"},
       "MATMSG:TO:a@b.jp;BODY:C\\:\\\\dir\\\\n \\\\1\\,000;;"},  // backslashes escaped, full-width made half
      {"docomo-bookmark", {"WIZ_DOCOMO_BMARK_SITE=例", "WIZ_DOCOMO_BMARK_URL=http://x.jp/?a=1;b=2"},
       "MEBKM:TITLE:例;URL:http\\://x.jp/?a=1\\;b=2;;"},
      {"docomo-app",
       {"WIZ_DOCOMO_IAPPL_NAME=http://a.jp/x.jam", "WIZ_DOCOMO_IAPPL_COMMAND=run", "WIZ_DOCOMO_IAPPL_PARAM00=id",
        "WIZ_DOCOMO_IAPPL_VALUE00=7"},
       "LAPL:ADFURL:http\\://a.jp/x.jam;CMD:run;PARAM:id,7;;"},
      {"au-address",
       {"WIZ_EZWEB_ADDR_MEMORY=山田 太郎", "WIZ_EZWEB_ADDR_NAME1=ﾔﾏﾀﾞ", "WIZ_EZWEB_ADDR_TEL1=090 1111 2222",
        "WIZ_EZWEB_ADDR_NOTE=東京都"},
       "MEMORY:山田 太郎\r\nNAME1:ﾔﾏﾀﾞ\r\nTEL1:09011112222\r\nADD:東京都\r\n"},
      {"au-map", {"WIZ_EZWEB_EZNAVI_TITLE=東京駅", "WIZ_EZWEB_EZNAVI_LATLON=35.68,139.76"},
       "住所:東京駅\r\n\r\n35.68,139.76\r\n"},
      {"au-mail", {"WIZ_EZWEB_MAIL_TO=a@ezweb.ne.jp", "WIZ_EZWEB_MAIL_SUB=件名", "WIZ_EZWEB_MAIL_BODY=本文"},
       "MAILTO:a@ezweb.ne.jp\r\nBODY:本文\r\nSUBJECT:件名\r\n"},
      {"au-mail", {"WIZ_EZWEB_MAIL_TO=a@ezweb.ne.jp", "WIZ_EZWEB_MAIL_BODY=a\\nb\r\nc"},
       "MAILTO:a@ezweb.ne.jp\r\nBODY:a\\nbc\r\n"},  // a typed backslash-n adds no line; a line break is left out
      {"vodafone-address", {"WIZ_VODAFONE_ADDR_MEMORY=花子", "WIZ_VODAFONE_ADDR_MAIL1=h@x.jp"},
       "MEMORY:花子\r\nMAIL1:h@x.jp\r\n"},
      {"11", {"WIZ_VODAFONE_MAIL_TO=v@x.jp", "WIZ_VODAFONE_MAIL_SUB=件名", "WIZ_VODAFONE_MAIL_BODY=本文"},
       "MAILTO:v@x.jp\r\nBODY:本文\r\nSUBJECT:件名\r\n"},  // Vodafone mail by its offset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    fs::remove(P("x.png"));
    std::vector<std::string> args = {"--out", P("x.png"), "Moirette-LT", c.action};
    args.insert(args.end(), c.inputs.begin(), c.inputs.end());
    args.push_back("--then");
    const qmtest::PagehostResult r = Invoke(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const qmtest::GreyImage image = qmtest::ReadPng(P("x.png"));
    const qmtest::Decoded read = qmtest::DecodeZxing(image, "QRCode");
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.bytes, Cp932(c.read));
    // zbar gives the Shift-JIS data as UTF-8 by JIS X 0201: the byte 0x5C as the yen sign.
    std::string zbar = qmtest::DecodeZbar(image).text;
    for (size_t at; (at = zbar.find("\xC2\xA5")) != std::string::npos;) zbar.replace(at, 2, "\\");
    EXPECT_EQ(zbar, c.read) << "zbar";
  }
}

TEST_F(PagehostWizards, SerialWizardPlacesANumberedGrid) {
  const qmtest::PagehostResult r = Invoke({"--out", P("s.png"), "Moirette-LT", "serial", "WIZ_QMK_START=QR-0098", "WIZ_QMK_COUNT=4",
                           "WIZ_QMK_OPTION=", "--then"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> texts;
  for (const qmtest::Decoded& d : qmtest::DecodeZxingAll(qmtest::ReadPng(P("s.png")), "QRCode")) texts.push_back(d.text);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"QR-0098", "QR-0099", "QR-0100", "QR-0101"}));
}

TEST_F(PagehostWizards, MainDialogPreviewReadsBack) {
  const qmtest::PagehostResult r = Invoke({"Moirette-LT", "main", "barcode_text=PREVIEW 2D", "qr_showhrtext=1", "--cancel",
                           "--preview", P("p.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  const qmtest::Decoded read = qmtest::DecodeZxing(qmtest::ReadPng(P("p.png")), "QRCode");
  EXPECT_EQ(read.text, "PREVIEW 2D");
  EXPECT_FALSE(fs::exists(dir_ / "Documents" / "Adobe" / "Indesign" / "Prefs" / "Moirette-LT.ini"))
      << "a cancelled main dialog saves nothing";
}

TEST_F(PagehostWizards, RecordLongerThanTheDataTextIsAFailedCommand) {
  const std::string body = std::string(496, ';') + std::string(12, 'a');  // 1024 bytes composed
  const qmtest::PagehostResult r = Invoke({"--out", P("x.png"), "Moirette-LT", "docomo-mail", "WIZ_DOCOMO_MAIL_TO=ab",
                           "WIZ_DOCOMO_MAIL_BODY=" + body, "--then"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("pagehost: Moirette-LT docomo-mail: dialog 253: OK refused at widget 'message': the record "
                       "takes 1024 bytes, more than the 1023 bytes of the data text\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(P("x.png")));
}

// Each malformed input refuses OK of its wizard with one line naming the field and the rule, in
// the dialog's language; nothing is written.
TEST_F(PagehostWizards, MalformedFieldsRefuseOKNamingFieldAndRule) {
  struct Case {
    const char* lang;
    const char* action;
    std::vector<std::string> inputs;
    std::string message;  // after "OK refused at widget '": the widget, then the message
  } cases[] = {
      {"C", "docomo-address", {"WIZ_DOCOMO_ADDR_NAME1=A", "WIZ_DOCOMO_ADDR_TEL1=03-l234-5678"},
       "WIZ_DOCOMO_ADDR_TEL1': Telephone 1: takes only digits and + * # (hyphens and spaces may separate them)"},
      {"ja_JP.UTF-8", "docomo-address", {"WIZ_DOCOMO_ADDR_NAME1=A", "WIZ_DOCOMO_ADDR_TEL1=03-l234-5678"},
       "WIZ_DOCOMO_ADDR_TEL1': 電話番号1：数字と + * # だけが使えます（ハイフンと空白は区切りとして使えます）"},
      {"C", "docomo-address", {"WIZ_DOCOMO_ADDR_MAIL1=a@b.jp"},
       "WIZ_DOCOMO_ADDR_NAME1': Family name: enter a family or given name (an address book entry needs a name)"},
      {"C", "docomo-mail", {"WIZ_DOCOMO_MAIL_TO=a b@x.jp"}, "WIZ_DOCOMO_MAIL_TO': To: takes no spaces"},
      {"C", "docomo-bookmark", {"WIZ_DOCOMO_BMARK_URL=http://例.jp"},
       "WIZ_DOCOMO_BMARK_URL': URL: takes only half-width letters, digits and signs (full-width ones are made half-width)"},
      {"C", "docomo-app", {"WIZ_DOCOMO_IAPPL_NAME=http://a.jp/x.jam", "WIZ_DOCOMO_IAPPL_VALUE02=7"},
       "WIZ_DOCOMO_IAPPL_PARAM02': Parameter name 3: is empty, but the value beside it needs it"},
      {"C", "docomo-app", {"WIZ_DOCOMO_IAPPL_NAME=http://a.jp/ア.jam"},
       "WIZ_DOCOMO_IAPPL_NAME': Application (ADF URL): takes only half-width letters, digits and signs (full-width ones are made "
       "half-width)"},
      {"C", "au-address", {"WIZ_EZWEB_ADDR_TEL1=+"}, "WIZ_EZWEB_ADDR_TEL1': Telephone 1: holds no digit"},
      {"C", "vodafone-address", {"WIZ_VODAFONE_ADDR_TEL2=03\\1234"},
       "WIZ_VODAFONE_ADDR_TEL2': Telephone 2: takes only digits and + * # (hyphens and spaces may separate them)"},
      {"C", "au-map", {"WIZ_EZWEB_EZNAVI_LATLON=３５．６８，１３９．７６ Ｎ"},
       "WIZ_EZWEB_EZNAVI_LATLON': Latitude and longitude: takes no spaces"},
      {"C", "au-map", {},
       "message': every field is empty (Title, Address, Station or city, Latitude and longitude): fill in at least one"},
      {"ja_JP.UTF-8", "au-map", {},
       "message': すべての項目が空です（名称、住所、駅名・都市名、緯度・経度）。一つ以上入力してください"},
      {"C", "vodafone-mail", {"WIZ_VODAFONE_MAIL_TO=ｖ＠ｘ．ｊｐ", "WIZ_VODAFONE_MAIL_BODY=a\tb"},
       "WIZ_VODAFONE_MAIL_BODY': Body: takes no tab, other control character or byte that is no character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.message);
    std::vector<std::string> args = {"--out", P("x.png"), "Moirette-LT", c.action};
    args.insert(args.end(), c.inputs.begin(), c.inputs.end());
    args.push_back("--then");
    const qmtest::PagehostResult r = Invoke(args, c.lang);
    EXPECT_EQ(r.status, 1);
    const std::string line = "OK refused at widget '" + c.message + "\n";
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    EXPECT_EQ(PagehostLines(r.err), 1) << r.err;
    EXPECT_FALSE(fs::exists(P("x.png")));
  }
}

TEST_F(PagehostWizards, DisabledCorrectionWidgetsRefuseInput) {
  const qmtest::PagehostResult r = Invoke({"Moirette-LT", "main", "qr_correct=5"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("qr_correct"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// The main dialog's refusals: each OK refused with one line naming the field and the rule, nothing
// written and nothing saved.
TEST_F(PagehostWizards, MainDialogRefusesNumbersAndDataItCannotUse) {
  const std::string ja = "ja_JP.UTF-8";
  struct Case {
    std::string lang;
    std::vector<std::string> inputs;
    std::string message;  // after "OK refused at widget '": the widget, then the message
  } cases[] = {
      {"C", {"qr_cellsize="}, "qr_cellsize': Cell size (pt): is empty: enter a number"},
      {"C", {"qr_cellsize=1,5"}, "qr_cellsize': Cell size (pt): \"1,5\" is not a number"},
      {"C", {"qr_cellsize=0"}, "qr_cellsize': Cell size (pt): takes a number above 0 and at most 2834.65 (1000 mm)"},
      {"C", {"qr_cellsize=-2"}, "qr_cellsize': Cell size (pt): takes a number above 0 and at most 2834.65 (1000 mm)"},
      {"C", {"qr_cellsize=3000"}, "qr_cellsize': Cell size (pt): takes a number above 0 and at most 2834.65 (1000 mm)"},
      {ja, {"qr_cellsize=abc"}, "qr_cellsize': セルサイズ (pt)：「abc」は数値ではありません"},
      {"C", {"barcode_text="}, "barcode_text': Data: is empty"},
      {"C", {"qr_encodemode=1", "barcode_text=12A4"}, "barcode_text': Data: the numeric mode cannot carry \"A\""},
      {"C", {"qr_encodemode=2", "barcode_text=ABc"}, "barcode_text': Data: the alphanumeric mode cannot carry \"c\""},
      {ja, {"qr_encodemode=4", "barcode_text=漢字A"}, "barcode_text': データ：漢字モードでは「A」を符号化できません"},
      {"C", {"qr_version=1", "qr_ecclevel=3", "barcode_text=" + std::string(300, 'a')},
       "barcode_text': Data: does not fit the chosen version, error correction level and division"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"--out", P("m.png"), "Moirette-LT", "main"};
    args.insert(args.end(), c.inputs.begin(), c.inputs.end());
    const qmtest::PagehostResult r = Invoke(args, c.lang);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("pagehost: Moirette-LT main: dialog 250: OK refused at widget '" + c.message + "\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(PagehostLines(r.err), 1) << r.err;
    EXPECT_FALSE(fs::exists(P("m.png")));
    EXPECT_FALSE(fs::exists(dir_ / "Documents" / "Adobe" / "Indesign" / "Prefs" / "Moirette-LT.ini"))
        << "a refused OK saves nothing";
  }
}

TEST_F(PagehostWizards, MainDialogTakesFullWidthDigitsAsTheNumberTheyAre) {
  const qmtest::PagehostResult r =
      Invoke({"--out", P("m.png"), "Moirette-LT", "main", "qr_cellsize=２．５", "barcode_text=FULL WIDTH"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(qmtest::DecodeZxing(qmtest::ReadPng(P("m.png")), "QRCode").text, "FULL WIDTH");
}

}  // namespace
