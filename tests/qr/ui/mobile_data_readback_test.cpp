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

class MobileDataReadBackTest : public qmtest::QrDocumentTest {
 protected:
  qm::MoiretteSettings& S() { return *qm::gMoiretteSettings; }
  // Draws the composed record as the generation run would (automatic mode and version, level M)
  // and reads it back.
  std::string DrawAndRead() {
    const UIDRef item = qm::PlaceQrSymbol(layer_, 200, 300, 0.5 * qmtest::kPt, 0, false, S().wizard_data_text, "",
                                          'M', '*', 0, 0);
    EXPECT_FALSE(item == UIDRef::gNull);
    return qmtest::DecodeZxing(qmtest::RenderItem(doc_, item, 3, 4), "QRCode").bytes;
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
  // 498 escaped semicolons and 13 letters: a MATMSG of exactly 1023 bytes.
  S().wizard_kind = 2;
  const std::string body = std::string(498, ';') + std::string(13, 'a');
  qm::CopyTextField(S().WIZ_DOCOMO_MAIL_BODY, body.c_str());
  ASSERT_EQ(qm::ComposeMobileData(), qm::MobileDataResult::kComposed);
  std::string read = "MATMSG:BODY:";
  for (int i = 0; i < 498; ++i) read += "\\;";
  read += std::string(13, 'a') + ";;";
  ASSERT_EQ(read.size(), 1023u);
  EXPECT_EQ(DrawAndRead(), read);
}

}  // namespace
