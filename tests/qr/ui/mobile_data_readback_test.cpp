// Composed mobile-phone records drawn as QR symbols and read back by zxing-cpp: the symbol holds
// exactly the record, its stored line-end escapes resolved into CR LF, in code page 932.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/text_field.h"
#include "host/os/code_page.h"
#include "qr/layout/qr_layout.h"
#include "qr/ui/mobile_data.h"
#include "tests/qr/layout/qr_layout_support.h"

namespace {

std::string Cp932(const std::string& utf8) { return pm::CodePage932FromUtf8(utf8); }

template <size_t N>
void Set(char (&field)[N], const std::string& utf8) {
  qm::CopyTextField(field, Cp932(utf8).c_str());
}

// zbar gives Shift-JIS data as UTF-8 by JIS X 0201, where the byte 0x5C is the yen sign: back to
// code page 932 bytes.
std::string FromZbar(std::string utf8) {
  for (size_t at; (at = utf8.find("\xC2\xA5")) != std::string::npos;) utf8.replace(at, 2, "\\");
  return Cp932(utf8);
}

class MobileDataReadBackTest : public qmtest::QrDocumentTest {
 protected:
  qm::MoiretteSettings& S() { return *qm::gMoiretteSettings; }
  // Draws the composed record as the generation run would (automatic mode and version, level M)
  // and reads it back with zxing-cpp; zbar must read the same bytes.
  std::string DrawAndRead() {
    const UIDRef item = qm::PlaceQrSymbol(layer_, 200, 300, 0.5 * qmtest::kPt, 0, false, S().wizard_data_text, "",
                                          'M', '*', 0, 0);
    EXPECT_FALSE(item == UIDRef::gNull);
    const qmtest::GreyImage image = qmtest::RenderItem(doc_, item, 3, 4);
    const std::string bytes = qmtest::DecodeZxing(image, "QRCode").bytes;
    EXPECT_EQ(FromZbar(qmtest::DecodeZbar(image).text), bytes) << "zbar reads what zxing-cpp reads";
    return bytes;
  }
};

TEST_F(MobileDataReadBackTest, RecordsReadBackAsComposed) {
  struct Row {
    short kind;
    std::function<void(qm::MoiretteSettings&)> fill;
    std::string read;  // UTF-8, real CR LF where the record has its escapes
    const char* reason;
  } rows[] = {
      {1,
       [](auto& s) {
         Set(s.WIZ_DOCOMO_ADDR_NAME1, "山田"), Set(s.WIZ_DOCOMO_ADDR_NAME2, "太郎");
         Set(s.WIZ_DOCOMO_ADDR_KANA, "ﾔﾏﾀﾞ ﾀﾛｳ"), Set(s.WIZ_DOCOMO_ADDR_TEL1, "03 1234 5678");
         Set(s.WIZ_DOCOMO_ADDR_MAIL1, "taro@example.jp"), Set(s.WIZ_DOCOMO_ADDR_NOTE, "会議室;3F\r\n内線12");
       },
       "MECARD:N:山田,太郎;SOUND:ﾔﾏﾀﾞ ﾀﾛｳ;TEL:0312345678;EMAIL:taro@example.jp;NOTE:会議室\\;3F\r\n内線12;;",
       "docomo address book with a Japanese name and a two-line note"},
      {1,
       [](auto& s) {
         Set(s.WIZ_DOCOMO_ADDR_NAME1, "A"), Set(s.WIZ_DOCOMO_ADDR_TEL1, "０３－１２３４");
         Set(s.WIZ_DOCOMO_ADDR_NOTE, "C:\\dir\\n \\1,000");
       },
       "MECARD:N:A,;TEL:03-1234;NOTE:C\\:\\\\dir\\\\n \\\\1\\,000;;",
       "a backslash (0x5C, a yen sign in Japanese fonts) escaped by a backslash; a typed backslash-n "
       "stays two characters; full-width digits made half-width"},
      {7, [](auto& s) { Set(s.WIZ_EZWEB_MAIL_TO, "a@b"), Set(s.WIZ_EZWEB_MAIL_BODY, "C:\\n"); },
       "MAILTO:a@b\r\nBODY:C:\\n\r\n", "a line record keeps a backslash as it is, and adds no line"},
      {3, [](auto& s) { Set(s.WIZ_DOCOMO_BMARK_SITE, "例"), Set(s.WIZ_DOCOMO_BMARK_URL, "http://x.jp/?a=1;b=2"); },
       "MEBKM:TITLE:例;URL:http\\://x.jp/?a=1\\;b=2;;", "docomo bookmark, its URL escaped"},
      {5,
       [](auto& s) {
         Set(s.WIZ_EZWEB_ADDR_MEMORY, "山田 太郎"), Set(s.WIZ_EZWEB_ADDR_NAME1, "ﾔﾏﾀﾞ");
         Set(s.WIZ_EZWEB_ADDR_TEL1, "090 1111 2222");
       },
       "MEMORY:山田 太郎\r\nNAME1:ﾔﾏﾀﾞ\r\nTEL1:09011112222\r\n", "au address book in lines"},
      {6, [](auto& s) { Set(s.WIZ_EZWEB_EZNAVI_TITLE, "東京駅"), Set(s.WIZ_EZWEB_EZNAVI_LATLON, "35.68,139.76"); },
       "住所:東京駅\r\n\r\n35.68,139.76\r\n", "au location with its pair of lines"},
      {9, [](auto& s) { Set(s.WIZ_VODAFONE_MAIL_TO, "v@x.jp"), Set(s.WIZ_VODAFONE_MAIL_SUB, "件名"),
                        Set(s.WIZ_VODAFONE_MAIL_BODY, "本文"); },
       "MAILTO:v@x.jp\r\nBODY:本文\r\nSUBJECT:件名\r\n", "Vodafone mail"},
  };
  for (const Row& row : rows) {
    qm::ApplyDefaultMoiretteSettings(S());
    S().wizard_kind = row.kind;
    row.fill(S());
    ASSERT_EQ(qm::ComposeMobileData(), qm::MobileDataResult::kComposed) << row.reason;
    EXPECT_EQ(DrawAndRead(), Cp932(row.read)) << row.reason;
  }
}

TEST_F(MobileDataReadBackTest, LongestRecordReadsBackWhole) {
  // An address, 495 escaped semicolons and 13 letters: a MATMSG of exactly 1023 bytes.
  S().wizard_kind = 2;
  qm::CopyTextField(S().WIZ_DOCOMO_MAIL_TO, "ab");
  const std::string body = std::string(495, ';') + std::string(13, 'a');
  qm::CopyTextField(S().WIZ_DOCOMO_MAIL_BODY, body.c_str());
  ASSERT_EQ(qm::ComposeMobileData(), qm::MobileDataResult::kComposed);
  std::string read = "MATMSG:TO:ab;BODY:";
  for (int i = 0; i < 495; ++i) read += "\\;";
  read += std::string(13, 'a') + ";;";
  ASSERT_EQ(read.size(), 1023u);
  EXPECT_EQ(DrawAndRead(), read);
}

}  // namespace
