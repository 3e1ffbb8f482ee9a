// The wizard compositions against hand-worked data texts, option texts and labels.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "linear/ui/wiz_article.h"
#include "linear/ui/wiz_book.h"
#include "linear/ui/wiz_databar.h"
#include "linear/ui/wiz_gs1_128.h"
#include "linear/ui/wiz_lists.h"
#include "linear/ui/wiz_magazine.h"
#include "tests/linear/ui/wizard_support.h"

namespace {

using qm::QuillmarkSettings;
using qmtest::Sjis;
using Prepare = std::function<void(QuillmarkSettings&)>;
using Compose = qm::WizardOutcome (*)(QuillmarkSettings&);

struct Case {
  const char* reason;
  Prepare setup;
  std::string data;    // wizard_data_text
  std::string option;  // wizard_option_text
  int digits;          // digit label count, 0 when none
  std::string warning;
  const char* refused = nullptr;  // the field OK refuses, nullptr when the inputs are sound
};

void Check(Compose compose, const Case& c) {
  SCOPED_TRACE(c.reason);
  auto s = qmtest::DefaultSettings();
  if (c.setup) c.setup(*s);
  const qm::WizardOutcome out = compose(*s);
  EXPECT_EQ(s->wizard_data_text, c.data);
  EXPECT_EQ(s->wizard_option_text, c.option);
  EXPECT_EQ(out.item_digits, c.digits);
  EXPECT_EQ(out.digit_label, c.digits == 0 ? std::string() : Sjis(std::to_string(c.digits) + "桁"));
  EXPECT_EQ(out.warning_text, c.warning);
  EXPECT_EQ(out.can_place, !c.data.empty());
  EXPECT_STREQ(out.refusal.field ? out.refusal.field : "", c.refused ? c.refused : "");
}

void Corp(QuillmarkSettings& s, const char* corp) { qm::CopyTextField(s.WIZ_JAN_ISBN_CORP, corp); }

TEST(DigitHelpers, NormalizeAndCheck) {
  EXPECT_STREQ(qm::NormalizeDigits("49", 7).text, "0000049");
  EXPECT_STREQ(qm::NormalizeDigits("1234567890", 9).text, "123456789");
  EXPECT_STREQ(qm::NormalizeDigits("12-3a4", 0).text, "1234");  // only digits survive
  EXPECT_STREQ(qm::NormalizeDigits("", 3).text, "000");
  EXPECT_EQ(qm::GS1CheckDigit("490123456789"), '4');
  EXPECT_EQ(qm::GS1CheckDigit("1451234567890"), '3');
  EXPECT_EQ(qm::GS1CheckDigit("04901234123456789"), '6');
  EXPECT_EQ(qm::ReadWizardInteger("  1500yen"), 1500);
  EXPECT_EQ(qm::ReadWizardInteger("abc"), 0);
  EXPECT_EQ(qm::ReadWizardInteger("99999999999999"), 2147483647);  // stops at the limit
}

TEST(BookCode, Compositions) {
  const Case cases[] = {
      {"defaults: ISBN-13 form, layout 0", nullptr, "978412345123\\t192101103000",
       "ISBN978-4-12345-123-9\rC1011 \\3000E:1", 3, ""},
      {"a one-digit publisher code is refused, not padded", [](auto& s) { Corp(s, "4"); }, "", "", 6, "",
       "WIZ_JAN_ISBN_CORP"},
      {"a nine-digit publisher code is refused, not cut", [](auto& s) { Corp(s, "123456789"); }, "", "", 1, "",
       "WIZ_JAN_ISBN_CORP"},
      {"a title code that does not fill the ISBN is refused, not padded",
       [](auto& s) { Corp(s, "12-34"); qm::CopyTextField(s.WIZ_JAN_ISBN_TITLE_CD, "12"); }, "", "", 4, "",
       "WIZ_JAN_ISBN_TITLE_CD"},
      {"hyphens between the digits are separators; full-width digits are digits",
       [](auto& s) { Corp(s, "1-2 3"); qm::CopyTextField(s.WIZ_JAN_ISBN_TITLE_CD, Sjis("０１２３４").c_str()); },
       "978412301234\\t192101103000", "ISBN978-4-123-01234-8\rC1011 \\3000E:1", 5, ""},
      {"no one-digit registration group 6", [](auto& s) { s.WIZ_JAN_ISBN_COUNTRY = 6; }, "", "", 3, "",
       "WIZ_JAN_ISBN_COUNTRY"},
      {"ISBN-10 form: modulus 11 over the nine digits after 978", [](auto& s) { s.WIZ_JAN_ISBN_CD_TYPE = 0; },
       "978412345123\\t192101103000", "ISBN4-12345-123-3\rC1011 \\3000E:1", 3, ""},
      {"ISBN-10 form prints X for remainder 1",
       [](auto& s) { s.WIZ_JAN_ISBN_CD_TYPE = 0; qm::CopyTextField(s.WIZ_JAN_ISBN_TITLE_CD, "013"); },
       "978412345013\\t192101103000", "ISBN4-12345-013-X\rC1011 \\3000E:1", 3, ""},
      {"price of a thousand or more gets a thousands comma; layout 1 prints publisher and price",
       [](auto& s) { s.WIZ_JAN_ISBN_PRICE = 1500; s.WIZ_JAN_ISBN_TYPE = 1; }, "978412345123\\t192101101500",
       Sjis("ISBN978-4-12345-123-9\rC1011 \\1500E\rＱＭＫ\r定価(本体1,500円+税):11"), 3, ""},
      {"price below a thousand without comma",
       [](auto& s) { s.WIZ_JAN_ISBN_PRICE = 999; s.WIZ_JAN_ISBN_TYPE = 1; }, "978412345123\\t192101100999",
       Sjis("ISBN978-4-12345-123-9\rC1011 \\999E\rＱＭＫ\r定価(本体999円+税):11"), 3, ""},
      {"the largest price the row carries", [](auto& s) { s.WIZ_JAN_ISBN_PRICE = 99999; },
       "978412345123\\t192101199999", "ISBN978-4-12345-123-9\rC1011 \\99999E:1", 3, ""},
      {"layout 3 without a publisher name: price line alone and value 30 whatever the alignment",
       [](auto& s) { s.WIZ_JAN_ISBN_TYPE = 3; s.WIZ_JAN_ISBN_ALIGN = 2; s.WIZ_JAN_ISBN_PUBLISHER[0] = 0; },
       "978412345123\\t192101103000", Sjis("ISBN978-4-12345-123-9\rC1011 \\3000E\r定価(本体3,000円+税):30"), 3, ""},
      {"layout 3 with a publisher name and its own value", [](auto& s) { s.WIZ_JAN_ISBN_TYPE = 3; },
       "978412345123\\t192101103000", Sjis("ISBN978-4-12345-123-9\rC1011 \\3000E\rＱＭＫ\r定価(本体3,000円+税):31"), 3,
       ""},
      {"a price over 99999 is refused instead of being cut to another price",
       [](auto& s) { s.WIZ_JAN_ISBN_PRICE = 123456; }, "", "", 3, "", "WIZ_JAN_ISBN_PRICE"},
      {"a negative price is refused", [](auto& s) { s.WIZ_JAN_ISBN_PRICE = -5; }, "", "", 3, "", "WIZ_JAN_ISBN_PRICE"},
  };
  for (const Case& c : cases) Check(qm::ComposeBookCode, c);
}

TEST(MagazineCode, Compositions) {
  const Case cases[] = {
      {"T form defaults: kind 2 by month, price 2500 in tens", nullptr, "112123312250", "T1121233122501:1", 0, ""},
      {"T form price over 9999 is refused, not printed as 000", [](auto& s) { s.WIZ_JAN_MAG_PRICE = 12000; }, "", "",
       0, "", "WIZ_JAN_MAG_PRICE"},
      {"T form price not a multiple of ten is refused", [](auto& s) { s.WIZ_JAN_MAG_PRICE = 505; }, "", "", 0, "",
       "WIZ_JAN_MAG_PRICE"},
      {"a two-digit title code is refused, not padded",
       [](auto& s) { qm::CopyTextField(s.WIZ_JAN_MAG_TITLE_CD, "12"); }, "", "", 0, "", "WIZ_JAN_MAG_TITLE_CD"},
      {"T form kind 5 uses the issue number", [](auto& s) { s.WIZ_JAN_MAG_PUBLISH = 5; }, "115123123250",
       "T1151231232506:1", 0, ""},
      {"JAN form: 4910, kind, title, flag, month, year and the price add-on",
       [](auto& s) { s.WIZ_JAN_MAG_CD_TYPE = 1; }, "491021233123\\t02500", "4910212331235\r        02500:1", 0, ""},
      {"JAN form price 12000 is refused, not carried as 00000",
       [](auto& s) { s.WIZ_JAN_MAG_CD_TYPE = 1; s.WIZ_JAN_MAG_PRICE = 12000; }, "", "", 0, "", "WIZ_JAN_MAG_PRICE"},
      {"JAN form kind 5 uses the issue number and keeps the year",
       [](auto& s) { s.WIZ_JAN_MAG_CD_TYPE = 1; s.WIZ_JAN_MAG_PUBLISH = 5; }, "491051231233\\t02500",
       "4910512312330\r        02500:1", 0, ""},
  };
  for (const Case& c : cases) Check(qm::ComposeMagazineCode, c);
}

TEST(MagazineCode, EditStatesFollowKindAndForm) {
  auto s = qmtest::DefaultSettings();
  qm::MagazineEdits e = qm::MagazineEditStates(*s);
  EXPECT_TRUE(e.flag_and_month);
  EXPECT_FALSE(e.number);
  EXPECT_FALSE(e.year);  // T form
  s->WIZ_JAN_MAG_PUBLISH = 5;
  s->WIZ_JAN_MAG_CD_TYPE = 1;
  e = qm::MagazineEditStates(*s);
  EXPECT_FALSE(e.flag_and_month);
  EXPECT_TRUE(e.number);
  EXPECT_TRUE(e.year);
}

void Article(QuillmarkSettings& s, const char* maker, const char* item) {
  qm::CopyTextField(s.WIZ_JAN_ART_MAKER, maker);
  qm::CopyTextField(s.WIZ_JAN_ART_ITEMCD, item);
}

TEST(ArticleCode, Compositions) {
  struct Row {
    const char* reason;
    Prepare setup;
    const char* data;
    const char* preview;
    int digits;
  } rows[] = {
      {"defaults: 7-character prefix, 5-digit item", nullptr, "450123412345", "4501234-12345-0", 5},
      {"a 6-digit prefix makes a JAN-8 body", [](auto& s) { Article(s, "491234", "5"); }, "4912345", "491234-5-6", 1},
      {"9 prefix and 3 item digits", [](auto& s) { Article(s, "450123456", "123"); }, "450123456123",
       "450123456-123-8", 3},
      {"the item reference with its right check digit", [](auto& s) { Article(s, "450123456", "1238"); },
       "450123456123", "450123456-123-8", 3},
      {"frame option 2 after a colon; the check digit still over the digits only",
       [](auto& s) { s.WIZ_JAN_ART_BEARER_TYPE = 2; }, "450123412345:2", "4501234-12345-0:2", 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reason);
    auto s = qmtest::DefaultSettings();
    qm::CopyTextField(s->WIZ_JAN_ART_OPTION, "LINE");
    if (r.setup) r.setup(*s);
    const qm::WizardOutcome out = qm::ComposeArticleCode(*s);
    EXPECT_STREQ(s->wizard_data_text, r.data);
    EXPECT_STREQ(s->wizard_option_text, "LINE");
    EXPECT_STREQ(out.result_text, r.preview);
    EXPECT_EQ(out.item_digits, r.digits);
  }
}

TEST(ItfLogisticsCode, Compositions) {
  struct Row {
    const char* reason;
    const char* maker;
    const char* addon;
    const char* data;
    const char* preview;
    int digits;
  } rows[] = {
      {"indicator 1, 7-character prefix, a five-digit add-on", "4512345", "00012", "1451234512345\\t00012",
       "14512345-12345-8   00012-3", 5},
      {"an empty add-on leaves the number alone", "4512345", "", "1451234512345", "14512345-12345-8", 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reason);
    auto s = qmtest::DefaultSettings();
    s->WIZ_ITF_LOC_PACKAGE = 1;
    qm::CopyTextField(s->WIZ_ITF_LOC_MAKER, r.maker);
    qm::CopyTextField(s->WIZ_ITF_LOC_ADDON, r.addon);
    const qm::WizardOutcome out = qm::ComposeItfLogisticsCode(*s);
    EXPECT_STREQ(s->wizard_data_text, r.data);
    EXPECT_STREQ(out.result_text, r.preview);
    EXPECT_EQ(out.item_digits, r.digits);
  }
}

TEST(Sscc, Compositions) {
  const Case cases[] = {
      {"defaults, check digit 6", nullptr, "[CC][F1]00049012341234567896\\t(00) 0 4901234 123456789 6", "", 0, ""},
      {"a short prefix is refused, not padded", [](auto& s) { qm::CopyTextField(s.WIZ_EAN_SSCC_MAKER, "49"); }, "", "",
       0, "", "WIZ_EAN_SSCC_MAKER"},
      {"a reference longer than the prefix leaves is refused, not cut",
       [](auto& s) { qm::CopyTextField(s.WIZ_EAN_SSCC_CONTAINER, "12345678901"); }, "", "", 0, "",
       "WIZ_EAN_SSCC_CONTAINER"},
      {"a 9-digit prefix leaves 7 for the serial reference",
       [](auto& s) {
         qm::CopyTextField(s.WIZ_EAN_SSCC_MAKER, "490123456");
         qm::CopyTextField(s.WIZ_EAN_SSCC_CONTAINER, "1234567");
       },
       "[CC][F1]00049012345612345670\\t(00) 0 490123456 1234567 0", "", 0, ""},
  };
  for (const Case& c : cases) Check(qm::ComposeSscc, c);
}

TEST(Medical, Compositions) {
  const std::string warning =
      Sjis("※CODE-C 以外の数字は推奨されない事があります。\r数字は２文字単位(識別子を含み４文字以上)で指定して下さい。");
  auto parts = [](const char* q) { return [q](QuillmarkSettings& s) { qm::CopyTextField(s.WIZ_EAN_MEDICAL_PARTS, q); }; };
  const Case cases[] = {
      {"defaults: odd quantity part 30200 puts the head in set B, which warns", nullptr,
       "[CB][F1]0[CC]1145123456789031708100130200[F1]1012345678901234"
       "\\t(01)14512345678903(17)081001(30)200(10)12345678901234",
       "", 5, warning},
      {"an even quantity keeps the head in set C and nothing warns", parts("20"),
       "[CC][F1]0114512345678903170810013020[F1]1012345678901234"
       "\\t(01)14512345678903(17)081001(30)20(10)12345678901234",
       "", 5, ""},
      {"an alphanumeric lot switches to B for the letters and back to C for digit pairs",
       [](auto& s) {
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_PARTS, "20");
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_LOT, "AB123456");
       },
       "[CC][F1]0114512345678903170810013020[F1]10[CB]AB[CC]123456"
       "\\t(01)14512345678903(17)081001(30)20(10)AB123456",
       "", 5, ""},
      {"an odd numeric lot puts the AI's 1 in set B, which warns",
       [](auto& s) {
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_PARTS, "20");
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_LOT, "12345");
       },
       "[CC][F1]0114512345678903170810013020[F1][CB]1[CC]012345\\t(01)14512345678903(17)081001(30)20(10)12345", "", 5,
       warning},
      {"a numeric serial after an even lot stays in set C",
       [](auto& s) {
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_PARTS, "");
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_LOT, "1234");
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_SERIAL, "5678");
       },
       "[CC][F1]011451234567890317081001101234[F1]215678\\t(01)14512345678903(17)081001(10)1234(21)5678", "", 5, ""},
      {"a 7-character prefix gives a 5-digit item reference",
       [](auto& s) {
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_MAKER, "4512345");
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_VALIDITY, "");
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_PARTS, "");
         qm::CopyTextField(s.WIZ_EAN_MEDICAL_LOT, "");
       },
       "[CC][F1]0114512345678903\\t(01)14512345678903", "", 5, ""},
  };
  for (const Case& c : cases) Check(qm::ComposeMedical, c);
}

TEST(Medical, ElementsOverTheirAiLimitsAreRefused) {
  auto s = qmtest::DefaultSettings();
  qm::CopyTextField(s->WIZ_EAN_MEDICAL_PARTS, "123456789");
  qm::WizardOutcome out = qm::ComposeMedical(*s);
  EXPECT_FALSE(out.can_place);
  EXPECT_STREQ(s->wizard_data_text, "");
  EXPECT_STREQ(out.refusal.field, "WIZ_EAN_MEDICAL_PARTS");
  qm::CopyTextField(s->WIZ_EAN_MEDICAL_PARTS, "12");
  qm::CopyTextField(s->WIZ_EAN_MEDICAL_LOT, "12345678901234567890");
  qm::CopyTextField(s->WIZ_EAN_MEDICAL_SERIAL, "12345678901234567890");
  out = qm::ComposeMedical(*s);
  EXPECT_STREQ(out.refusal.field, "WIZ_EAN_MEDICAL_SERIAL");
  // (01) 16, (17) 8, (30) 4 and a separator, (10) 22 and a separator, (21) 22: 74
  EXPECT_STREQ(out.refusal.en, "a GS1-128 symbol takes at most 48 data characters (74 with this)");
}

TEST(Medical, CodeSetPassEscapesMarkersAndDropsControlBytes) {
  char set = 'C';
  EXPECT_EQ(qm::CodeSetPass("10A[F1]\x01" "B", &set), "10[CB]A\\x5BF1]B");
  EXPECT_EQ(set, 'B');
  set = 'C';
  EXPECT_EQ(qm::CodeSetPass("21X\\t", &set), "21[CB]X\\x5Ct");  // never ends the encoded part
}

TEST(DataBar, Compositions) {
  struct Row {
    const char* reason;
    Compose compose;
    Prepare setup;
    const char* data;
    int digits;
  } rows[] = {
      {"GTIN defaults", qm::ComposeDataBarGtin, nullptr, "(01)14512345678903", 5},
      {"GTIN with a 9-character prefix: 3 item digits", qm::ComposeDataBarGtin,
       [](auto& s) {
         qm::CopyTextField(s.WIZ_RSS_EAN_GTIN_MAKER, "451234567");
         qm::CopyTextField(s.WIZ_RSS_EAN_GTIN_ITEMCD, "567");
       },
       "(01)14512345675674", 3},
      {"price defaults: local currency, no decimals", qm::ComposeDataBarPrice, nullptr, "(01)94512345678909(3920)3500", 5},
      {"currency index 34 (euro) with 2 decimals", qm::ComposeDataBarPrice,
       [](auto& s) { s.WIZ_RSS_EAN_GTIN_PRICE_CURRENCY = 34; s.WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT = 2; },
       "(01)94512345678909(3932)9783500", 5},
      {"weight defaults: kilograms, three decimals", qm::ComposeDataBarWeight, nullptr, "(01)94512345678909(3103)000100", 5},
      {"kilogram weight over 32767 as typed", qm::ComposeDataBarWeight,
       [](auto& s) { qm::CopyTextField(s.WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT, "40000"); }, "(01)94512345678909(3103)040000", 5},
      {"pounds with two decimals over 9999 as typed", qm::ComposeDataBarWeight,
       [](auto& s) {
         s.WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE = 1;
         qm::CopyTextField(s.WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT, "12345");
       },
       "(01)94512345678909(3202)012345", 5},
      {"weight and date defaults", qm::ComposeDataBarWeightDate, nullptr, "(01)94512345678909(3100)000100(11)081001", 5},
      {"weight and date: weight over 99999 as typed, pounds, expiry date", qm::ComposeDataBarWeightDate,
       [](auto& s) {
         qm::CopyTextField(s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT, "123456");
         s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT_TYPE = 1;
         s.WIZ_RSS_EAN_GTIN_WEIGHT_DATE_TYPE = 3;
       },
       "(01)94512345678909(3200)123456(17)081001", 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reason);
    auto s = qmtest::DefaultSettings();
    if (r.setup) r.setup(*s);
    const qm::WizardOutcome out = r.compose(*s);
    EXPECT_STREQ(s->wizard_data_text, r.data);
    EXPECT_STREQ(out.result_text, r.data);
    EXPECT_EQ(out.item_digits, r.digits);
  }
}

TEST(WizardLists, IndicesAreDenseAndCurrenciesMatchTheirAis) {
  for (const qm::QuillmarkWizardDialog& d : qm::kQuillmarkWizardDialogs) {
    SCOPED_TRACE(d.name);
    for (int w = 0; w < d.count; ++w) {
      const qm::WizardList& list = d.widgets[w].list;
      if (d.widgets[w].field != nullptr && std::string(d.widgets[w].field) == "WIZ_JAN_ISBN_C_CLASS") continue;
      for (int i = 0; i < list.count; ++i) EXPECT_EQ(list.entries[i].value, i) << d.widgets[w].field;
    }
  }
  EXPECT_STREQ(qm::kCurrencies[34].iso_number, "978");  // euro
  EXPECT_STREQ(qm::kCurrencies[21].iso_number, "392");  // yen
  EXPECT_STREQ(qm::kCurrencies[38].iso_number, "643");  // rouble
}

}  // namespace
