// The mobile-phone records byte for byte, the field profiles, the 1023-byte record limit and the
// wizards' field limits.
#include "qr/ui/mobile_data.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "common/text_field.h"
#include "host/os/code_page.h"
#include "qr/settings/moirette_settings.h"
#include "qr/ui/dialog_widgets.h"

namespace {

using qm::MoiretteSettings;
using qm::MobileDataResult;

// Test texts are written in UTF-8 and stored in code page 932, as the wizards store them.
std::string Cp932(const std::string& utf8) { return pm::CodePage932FromUtf8(utf8); }

// Taking the field as an array reference keeps its size in the type, so only a real char array
// binds here and a plain char pointer does not compile. Lambdas written with auto& can therefore
// fill fields of different lengths through one helper.
template <size_t N>
void Set(char (&field)[N], const std::string& utf8) {
  qm::CopyTextField(field, Cp932(utf8).c_str());
}

// Every caller gets its own record with the defaults applied, so a field filled for one row cannot
// show up in the next. The caller owns it, and it is apart from qm::gMoiretteSettings, which only
// the test of the current record touches.
std::unique_ptr<MoiretteSettings> NewSettings() {
  auto s = std::make_unique<MoiretteSettings>();
  qm::ApplyDefaultMoiretteSettings(*s);
  return s;
}

// Each row goes through one profile and pins either the stored bytes or the rule that refuses the
// value. The typed text C:\dir shows both steps: the record needs C\:\\dir, and the stored form is
// C\:\\\\dir, because the typed backslash became two and each of those is doubled, while the
// backslash that escapes the colon is stored once.
TEST(ConvertWizardValue, EachProfileWritesOrRefusesWhatItsRecordCarries) {
  // The docomo records escape backslash, comma, colon and semicolon with a backslash (the MECARD
  // family's rule); the stored form then doubles every backslash that is part of the record.
  using R = qm::WizardRule;
  struct Row {
    // A reference, so a row names the profile object itself and tests the one in use, not a copy.
    const qm::WizardValueProfile& profile;
    std::string input;  // UTF-8
    // Left empty in the rows that expect a refusal, where it is not compared.
    std::string expected;  // stored form, UTF-8
    R rule;
    const char* reason;
  } rows[] = {
      {qm::kDocomoTextProfile, "a ,:;ｱあ~", "a \\,\\:\\;ｱあ~", R::kNone, "separators escaped, kana and kanji kept"},
      {qm::kDocomoTextProfile, "C:\\dir", "C\\:\\\\\\\\dir", R::kNone,
       "a backslash is escaped in the record (two) and each is stored doubled (four)"},
      {qm::kDocomoTextProfile, "a\\nb", "a\\\\\\\\nb", R::kNone, "a typed backslash and n stay two characters"},
      {qm::kDocomoLongProfile, "a;b\r\nc", "a\\;b\\r\\nc", R::kNone, "a line break becomes the record's line end"},
      {qm::kDocomoLongProfile, "a\tb", "", R::kControlCharacter, "a tab is refused, not dropped"},
      {qm::kDocomoAsciiProfile, "ｔａｒｏ＠ｅｘ．ｊｐ", "taro@ex.jp", R::kNone, "full-width forms made half-width"},
      {qm::kDocomoAsciiProfile, "a b", "", R::kNoSpaces, "a mail address takes no space"},
      {qm::kDocomoAsciiProfile, "太郎@x", "", R::kHalfWidthOnly, "kanji refused in an address"},
      {qm::kDocomoAsciiProfile, "ｱ@x", "", R::kHalfWidthOnly, "half-width kana refused in an address"},
      {qm::kDocomoTelephoneProfile, "03 1234-5678", "031234-5678", R::kNone, "spaces separate, hyphens stay"},
      {qm::kDocomoTelephoneProfile, "０９０－１２３４", "090-1234", R::kNone, "full-width digits and hyphen"},
      {qm::kDocomoTelephoneProfile, "+81*12#", "+81*12#", R::kNone, "the dialling signs"},
      {qm::kDocomoTelephoneProfile, "03-l234", "", R::kTelephoneCharacters, "a letter l for a one"},
      {qm::kDocomoTelephoneProfile, "- -", "", R::kTelephoneDigits, "separators alone"},
      {qm::kPlainTextProfile, "a,:;\\ｱ", "a,:;\\\\ｱ", R::kNone, "the line records escape nothing; the stored form "
                                                                   "doubles the backslash"},
      {qm::kPlainTextProfile, "a\r\nb", "ab", R::kNone, "a line break would end the record's line: left out"},
      {qm::kPlainTelephoneProfile, "090 1111 2222", "09011112222", R::kNone, "au and Vodafone numbers"},
      {qm::kPlainAsciiProfile, "35.68,139.76", "35.68,139.76", R::kNone, "a position"},
  };
  for (const Row& row : rows) {
    // Uninitialised on purpose of no row: the comparison below reads it only after a conversion
    // that was expected to succeed. It is much longer than the longest expected value, so length
    // plays no part in these rows.
    char buffer[256];
    qm::BoundedText out = qm::MakeBoundedText(buffer, sizeof buffer);
    const R rule = qm::ConvertWizardValue(Cp932(row.input).c_str(), row.profile, out);
    // Compared as int so that a mismatch prints as two rule numbers.
    EXPECT_EQ(int(rule), int(row.rule)) << row.reason;
    // What a refused conversion leaves in the buffer is not pinned, so callers should not rely on
    // it.
    if (row.rule == R::kNone) {
      EXPECT_EQ(std::string(buffer), Cp932(row.expected)) << row.reason;
    }
  }
}

// A double-byte character must be taken as a pair. The first loop covers a lead byte with nothing
// after it (ab then 0x82), bytes that begin no character, and the delete character 0x7F. The case
// after it covers a valid pair whose second byte looks like a backslash.
TEST(ConvertWizardValue, BytesThatStartNoCharacterAreRefused) {
  for (const std::string input : {"ab\x82", "\x80", "\xFD", "\x7F", "\xA0"}) {
    char buffer[16];
    qm::BoundedText out = qm::MakeBoundedText(buffer, sizeof buffer);
    EXPECT_EQ(qm::ConvertWizardValue(input.c_str(), qm::kDocomoLongProfile, out), qm::WizardRule::kControlCharacter)
        << input;
  }
  char buffer[16];
  qm::BoundedText out = qm::MakeBoundedText(buffer, sizeof buffer);
  // Three bytes go in, 83 5C 3B, and four come out, 83 5C 5C 3B: the added 5C escapes the
  // semicolon. A conversion that looked at single bytes would take the first 5C for a typed
  // backslash, double it and break the character.
  EXPECT_EQ(qm::ConvertWizardValue("\x83\x5C;", qm::kDocomoLongProfile, out), qm::WizardRule::kNone);
  EXPECT_STREQ(buffer, "\x83\x5C\\;") << "a trail byte 0x5C stays inside its character";
}

// The full-width block runs parallel to ASCII, so the expected sign is found by distance: U+FF21
// lies 0x20 above U+FF01, and '!' plus 0x20 is 'A'. The loop covers all 94 signs, then come the
// ideographic space, which lies outside the block, and a character with no half-width form.
TEST(HalfWidthOf, EveryFullWidthSignOfCodePage932) {
  // U+FF01..U+FF5E are the full-width forms of "!" to "~" (Unicode's Halfwidth and Fullwidth Forms).
  for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) {
    // The code point goes through UTF-8 to code page 932, so the two bytes tested come from the
    // same conversion the other test texts use, not from a second table kept here.
    const std::string cp932 = pm::CodePage932FromUtf8(pm::EncodeUtf8(std::u32string(1, c)));
    // An ASSERT, since the next line reads a lead and a trail byte and a result of another length
    // would make that comparison meaningless.
    ASSERT_EQ(cp932.size(), 2u) << unsigned(c);
    // The casts matter where plain char is signed: a lead byte such as 0x82 would otherwise be a
    // negative number.
    EXPECT_EQ(qm::HalfWidthOf(uint8_t(cp932[0]), uint8_t(cp932[1])), char('!' + (c - 0xFF01))) << unsigned(c);
  }
  EXPECT_EQ(qm::HalfWidthOf(0x81, 0x40), ' ') << "the ideographic space";
  // Zero is the answer for "no half-width form", so a caller has to test for it before writing the
  // result as a character.
  EXPECT_EQ(qm::HalfWidthOf(0x88, 0x9F), 0) << "a kanji has none";
}

// One composed record: the wizard kind selects the format, fill sets the fields on a default
// record, and expected is the whole stored text. Comparing the whole text also catches an item
// that should have been left out.
struct RecordRow {
  short kind;
  std::function<void(MoiretteSettings&)> fill;
  std::string expected;  // UTF-8; backslash-r backslash-n stand for themselves
  const char* reason;
};

// Shared by the tables of records that must compose. The checks are EXPECTs, so one wrong row is
// reported with its reason and the rows after it still run.
void ExpectRecords(const RecordRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const RecordRow& row = rows[i];
    auto s = NewSettings();
    s->wizard_kind = row.kind;
    // Runs on a record that holds only defaults, so a field the row does not set must add nothing
    // to the expected text, apart from the parts a format writes regardless, such as the MEMORY
    // line of kind 5.
    row.fill(*s);
    EXPECT_EQ(qm::ComposeMobileData(*s), MobileDataResult::kComposed) << row.reason;
    EXPECT_EQ(std::string(s->wizard_data_text), Cp932(row.expected)) << row.reason;
  }
}

// Expected records are written from the formats' rules: MECARD, MATMSG, MEBKM and LAPL are
// "KIND:" then "KEY:value;" items and a closing ";", with backslash, semicolon, colon and comma
// inside a value escaped by a backslash; the au and Vodafone records are "KEY:value" lines ending
// in CR LF, unescaped. In the stored form written here, a line end is backslash-r backslash-n and
// each backslash of the record is doubled.
TEST(ComposeMobileData, DocomoAddressBookMecard) {
  // The literals carry C++ escaping on top of the stored form. The note typed as C:\dir \1,000 is
  // expected as C\:\\\\dir \\\\1\,000: four stored backslashes for each typed one, but a single
  // one before the colon and before the comma.
  const RecordRow rows[] = {
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME1, "山田"), Set(s.WIZ_DOCOMO_ADDR_NAME2, "太郎"),
                        Set(s.WIZ_DOCOMO_ADDR_TEL1, "090-1234-5678"); },
       "MECARD:N:山田,太郎;TEL:090-1234-5678;;", "both name parts, one number, two semicolons at the end"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME2, "太郎"); }, "MECARD:N:,太郎;;",
       "a given name alone still writes the empty family name"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME1, "A"), Set(s.WIZ_DOCOMO_ADDR_KANA, "ﾔﾏﾀﾞ ﾀﾛｳ"),
                        Set(s.WIZ_DOCOMO_ADDR_TEL2, "03 1234 5678"); },
       "MECARD:N:A,;SOUND:ﾔﾏﾀﾞ ﾀﾛｳ;TEL:0312345678;;", "the reading keeps its space, the number loses its"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME1, "A"), Set(s.WIZ_DOCOMO_ADDR_NOTE, "a;b\r\nc"); },
       "MECARD:N:A,;NOTE:a\\;b\\r\\nc;;", "the note escapes its semicolon and keeps its line break"},
      {1,
       [](auto& s) {
         // Each field holds a different value, so two fields read in the wrong order change the
         // text. The three telephone fields share the key TEL and the three mail fields share
         // EMAIL; only their order tells them apart, and the AV number has a key of its own.
         Set(s.WIZ_DOCOMO_ADDR_NAME1, "A"), Set(s.WIZ_DOCOMO_ADDR_NAME2, "B"), Set(s.WIZ_DOCOMO_ADDR_KANA, "C");
         Set(s.WIZ_DOCOMO_ADDR_TEL1, "1"), Set(s.WIZ_DOCOMO_ADDR_TEL2, "2"), Set(s.WIZ_DOCOMO_ADDR_TEL3, "3");
         Set(s.WIZ_DOCOMO_ADDR_AVTEL, "4"), Set(s.WIZ_DOCOMO_ADDR_MAIL1, "a@x"), Set(s.WIZ_DOCOMO_ADDR_MAIL2, "b@x");
         Set(s.WIZ_DOCOMO_ADDR_MAIL3, "c@x"), Set(s.WIZ_DOCOMO_ADDR_NOTE, "n");
       },
       "MECARD:N:A,B;SOUND:C;TEL:1;TEL:2;TEL:3;TEL-AV:4;EMAIL:a@x;EMAIL:b@x;EMAIL:c@x;NOTE:n;;",
       "every item, in the record's order"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME1, "Smith, J: Jr;"); }, "MECARD:N:Smith\\, J\\: Jr\\;,;;",
       "separators inside a name are escaped; the comma between the parts is not"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME1, "A"), Set(s.WIZ_DOCOMO_ADDR_NOTE, "C:\\dir \\1,000"); },
       "MECARD:N:A,;NOTE:C\\:\\\\\\\\dir \\\\\\\\1\\,000;;",
       "the byte 0x5C (a backslash, shown as a yen sign by Japanese fonts) escaped in the record"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME1, "A"), Set(s.WIZ_DOCOMO_ADDR_TEL1, "０３－１２３４－５６７８"),
                        Set(s.WIZ_DOCOMO_ADDR_MAIL1, "ＴＡＲＯ＠ｅｘ．ｊｐ"); },
       "MECARD:N:A,;TEL:03-1234-5678;EMAIL:TARO@ex.jp;;", "full-width digits and letters made half-width"},
  };
  ExpectRecords(rows, std::size(rows));
}

TEST(ComposeMobileData, DocomoMailBookmarkAndApplicationLaunch) {
  const RecordRow rows[] = {
      {2, [](auto& s) { Set(s.WIZ_DOCOMO_MAIL_TO, "taro@example.jp"), Set(s.WIZ_DOCOMO_MAIL_SUB, "会議"),
                        Set(s.WIZ_DOCOMO_MAIL_BODY, "明日10:00\r\nよろしく"); },
       "MATMSG:TO:taro@example.jp;SUB:会議;BODY:明日10\\:00\\r\\nよろしく;;", "MATMSG with a two-line body"},
      {2, [](auto& s) { Set(s.WIZ_DOCOMO_MAIL_TO, "a@b"), Set(s.WIZ_DOCOMO_MAIL_BODY, "\\n is no line"); },
       "MATMSG:TO:a@b;BODY:\\\\\\\\n is no line;;", "a typed backslash and n are two characters"},
      {3, [](auto& s) { Set(s.WIZ_DOCOMO_BMARK_SITE, "Site; A"), Set(s.WIZ_DOCOMO_BMARK_URL, "abc://x/?a=1;b=2"); },
       "MEBKM:TITLE:Site\\; A;URL:abc\\://x/?a=1\\;b=2;;", "colon and semicolon of the URL escaped"},
      {4,
       [](auto& s) {
         // Entries 0, 3 and 15 are filled. The gaps must write nothing and the last index must
         // still be reached. In a PARAM item the comma between name and value is the record's own
         // and stays bare, while the comma typed into the value a,b is escaped.
         Set(s.WIZ_DOCOMO_IAPPL_NAME, "http://x/a.jam"), Set(s.WIZ_DOCOMO_IAPPL_COMMAND, "start");
         Set(s.WIZ_DOCOMO_IAPPL_PARAM[0], "id"), Set(s.WIZ_DOCOMO_IAPPL_VALUE[0], "1");
         Set(s.WIZ_DOCOMO_IAPPL_PARAM[3], "mode"), Set(s.WIZ_DOCOMO_IAPPL_VALUE[3], "a,b");
         Set(s.WIZ_DOCOMO_IAPPL_PARAM[15], "last");
       },
       "LAPL:ADFURL:http\\://x/a.jam;CMD:start;PARAM:id,1;PARAM:mode,a\\,b;PARAM:last,;;",
       "entries with a name in order across the gaps; a name without a value is written"},
  };
  ExpectRecords(rows, std::size(rows));
}

TEST(ComposeMobileData, AuAndVodafoneLineRecords) {
  // Two parts of these formats are written even when empty. Kind 5 begins with MEMORY: and its
  // line end whatever was typed. In kind 6 a position is preceded by the station's line, so
  // without a station an empty line stands before 35.68,139.76; a title alone writes neither of
  // the two.
  const RecordRow rows[] = {
      {5, [](auto& s) { Set(s.WIZ_EZWEB_ADDR_NAME1, "N"); }, "MEMORY:\\r\\nNAME1:N\\r\\n",
       "the memory line is always written"},
      {5,
       [](auto& s) {
         Set(s.WIZ_EZWEB_ADDR_MEMORY, "山田 太郎"), Set(s.WIZ_EZWEB_ADDR_NAME1, "ﾔﾏﾀﾞ");
         Set(s.WIZ_EZWEB_ADDR_NAME2, "ﾀﾛｳ"), Set(s.WIZ_EZWEB_ADDR_MAIL1, "a@b.jp"), Set(s.WIZ_EZWEB_ADDR_MAIL3, "c@d");
         Set(s.WIZ_EZWEB_ADDR_TEL1, "03-1234-5678"), Set(s.WIZ_EZWEB_ADDR_TEL2, "090 1111 2222");
         // The comma, colon and semicolon must come out bare: the line end closes a value in these
         // records, so they separate nothing. Escaping them as the docomo records do would put
         // backslashes into the address.
         Set(s.WIZ_EZWEB_ADDR_NOTE, "東京都, 1:2;3");
       },
       "MEMORY:山田 太郎\\r\\nNAME1:ﾔﾏﾀﾞ\\r\\nNAME2:ﾀﾛｳ\\r\\nMAIL1:a@b.jp\\r\\nMAIL3:c@d\\r\\nTEL1:03-1234-5678\\r\\n"
       "TEL2:09011112222\\r\\nADD:東京都, 1:2;3\\r\\n",
       "au address: separators stay unescaped, numbers lose their spaces"},
      {5, [](auto& s) { Set(s.WIZ_EZWEB_ADDR_MEMORY, "a\r\nb\\nc"); }, "MEMORY:ab\\\\nc\\r\\n",
       "a line break typed into a line field disappears; a typed backslash-n adds no line"},
      {6, [](auto& s) { Set(s.WIZ_EZWEB_EZNAVI_TITLE, "東京駅"), Set(s.WIZ_EZWEB_EZNAVI_ADDR, "千代田区"),
                        Set(s.WIZ_EZWEB_EZNAVI_LATLON, "35.68,139.76"); },
       "住所:東京駅\\r\\nADD:千代田区\\r\\n\\r\\n35.68,139.76\\r\\n",
       "location: a position without a station still writes both lines"},
      {6, [](auto& s) { Set(s.WIZ_EZWEB_EZNAVI_TITLE, "東京駅"); }, "住所:東京駅\\r\\n", "a title alone"},
      {7, [](auto& s) { Set(s.WIZ_EZWEB_MAIL_TO, "a@b.jp"), Set(s.WIZ_EZWEB_MAIL_SUB, "件名"),
                        Set(s.WIZ_EZWEB_MAIL_BODY, "本文"); },
       "MAILTO:a@b.jp\\r\\nBODY:本文\\r\\nSUBJECT:件名\\r\\n", "au mail: the body before the subject"},
      {8,
       [](auto& s) {
         Set(s.WIZ_VODAFONE_ADDR_MEMORY, "M"), Set(s.WIZ_VODAFONE_ADDR_NAME1, "N1"), Set(s.WIZ_VODAFONE_ADDR_NAME2, "N2");
         Set(s.WIZ_VODAFONE_ADDR_MAIL1, "m1"), Set(s.WIZ_VODAFONE_ADDR_MAIL2, "m2"), Set(s.WIZ_VODAFONE_ADDR_MAIL3, "m3");
         Set(s.WIZ_VODAFONE_ADDR_TEL1, "1"), Set(s.WIZ_VODAFONE_ADDR_TEL2, "2"), Set(s.WIZ_VODAFONE_ADDR_TEL3, "3");
         // This is the field that gives kind 5 its ADD line. It is filled here although the kind
         // is 8, and the expected text has no ADD line, so a composer that reads a neighbouring
         // carrier's field fails the row.
         Set(s.WIZ_EZWEB_ADDR_NOTE, "not mine");
       },
       "MEMORY:M\\r\\nNAME1:N1\\r\\nNAME2:N2\\r\\nMAIL1:m1\\r\\nMAIL2:m2\\r\\nMAIL3:m3\\r\\nTEL1:1\\r\\nTEL2:2\\r\\n"
       "TEL3:3\\r\\n",
       "Vodafone address: its own fields, no address line"},
      {9, [](auto& s) { Set(s.WIZ_VODAFONE_MAIL_TO, "v@x.jp"), Set(s.WIZ_VODAFONE_MAIL_SUB, "S"),
                        Set(s.WIZ_VODAFONE_MAIL_BODY, "B\r\nC"); },
       "MAILTO:v@x.jp\\r\\nBODY:BC\\r\\nSUBJECT:S\\r\\n", "Vodafone mail: body first, its line break dropped"},
  };
  ExpectRecords(rows, std::size(rows));
}

// Malformed input of every wizard: refused with the field and rule, nothing composed.
TEST(ComposeMobileData, MalformedFieldsAreRefusedNamingTheField) {
  using R = qm::WizardRule;
  // Each row breaks one rule in one field and leaves the rest acceptable, so the refusal can name
  // only that field. The offset is how a refusal points at its field.
  struct Row {
    short kind;
    std::function<void(MoiretteSettings&)> fill;
    // Byte offset within MoiretteSettings. For an array entry the entry's size is added: the row
    // with a value but no name in entry 2 expects the start of the names plus two entry lengths,
    // so the missing name is reported, not the value typed beside it. Zero in the rows where
    // nothing was typed, which are not compared.
    size_t field_offset;
    R rule;
    const char* reason;
  } rows[] = {
#define AT(f) offsetof(MoiretteSettings, f)
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME1, "A"), Set(s.WIZ_DOCOMO_ADDR_TEL1, "03-ABCD"); },
       AT(WIZ_DOCOMO_ADDR_TEL1), R::kTelephoneCharacters, "letters in a number"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME1, "A"), Set(s.WIZ_DOCOMO_ADDR_MAIL2, "taro山@example.jp"); },
       AT(WIZ_DOCOMO_ADDR_MAIL2), R::kHalfWidthOnly, "kanji in a mail address"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_TEL1, "0312345678"); }, AT(WIZ_DOCOMO_ADDR_NAME1), R::kRequired,
       "an address book entry without a name"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME1, "A"), Set(s.WIZ_DOCOMO_ADDR_NOTE, "a\tb"); },
       AT(WIZ_DOCOMO_ADDR_NOTE), R::kControlCharacter, "a tab in a note"},
      {1, [](auto&) {}, 0, R::kAllEmpty, "nothing typed"},
      {2, [](auto& s) { Set(s.WIZ_DOCOMO_MAIL_SUB, "件名"); }, AT(WIZ_DOCOMO_MAIL_TO), R::kRequired, "a mail without address"},
      {2, [](auto& s) { Set(s.WIZ_DOCOMO_MAIL_TO, "a b@x"); }, AT(WIZ_DOCOMO_MAIL_TO), R::kNoSpaces, "a space"},
      {3, [](auto& s) { Set(s.WIZ_DOCOMO_BMARK_URL, "http://例.jp"); }, AT(WIZ_DOCOMO_BMARK_URL), R::kHalfWidthOnly,
       "a URL with kanji"},
      {3, [](auto& s) { Set(s.WIZ_DOCOMO_BMARK_SITE, "例"); }, AT(WIZ_DOCOMO_BMARK_URL), R::kRequired,
       "a bookmark without its URL"},
      {4, [](auto& s) { Set(s.WIZ_DOCOMO_IAPPL_NAME, "http://x/アプリ.jam"); }, AT(WIZ_DOCOMO_IAPPL_NAME),
       R::kHalfWidthOnly, "non-ASCII in an application-launch record"},
      {4, [](auto& s) { Set(s.WIZ_DOCOMO_IAPPL_NAME, "http://x/a.jam"), Set(s.WIZ_DOCOMO_IAPPL_VALUE[2], "v"); },
       AT(WIZ_DOCOMO_IAPPL_PARAM) + 2 * sizeof MoiretteSettings::WIZ_DOCOMO_IAPPL_PARAM[0], R::kRequired, "a value without its name"},
      {4, [](auto& s) { Set(s.WIZ_DOCOMO_IAPPL_COMMAND, "run"); }, AT(WIZ_DOCOMO_IAPPL_NAME), R::kRequired,
       "a launch without its application"},
      {5, [](auto& s) { Set(s.WIZ_EZWEB_ADDR_TEL2, "０９０１２３４ｘ"); }, AT(WIZ_EZWEB_ADDR_TEL2),
       R::kTelephoneCharacters, "a full-width letter in a number"},
      {5, [](auto&) {}, 0, R::kAllEmpty, "nothing typed"},
      {6, [](auto& s) { Set(s.WIZ_EZWEB_EZNAVI_LATLON, "北緯35度"); }, AT(WIZ_EZWEB_EZNAVI_LATLON), R::kHalfWidthOnly,
       "a position in words"},
      {6, [](auto&) {}, 0, R::kAllEmpty, "nothing typed"},
      {7, [](auto& s) { Set(s.WIZ_EZWEB_MAIL_TO, "ｱ@ezweb"); }, AT(WIZ_EZWEB_MAIL_TO), R::kHalfWidthOnly, "kana"},
      {8, [](auto& s) { Set(s.WIZ_VODAFONE_ADDR_TEL3, "+"); }, AT(WIZ_VODAFONE_ADDR_TEL3), R::kTelephoneDigits,
       "no digit"},
      {9, [](auto& s) { Set(s.WIZ_VODAFONE_MAIL_TO, "v@x.jp"), Set(s.WIZ_VODAFONE_MAIL_BODY, "a\x01"); },
       AT(WIZ_VODAFONE_MAIL_BODY), R::kControlCharacter, "a control character"},
      {9, [](auto&) {}, 0, R::kAllEmpty, "nothing typed"},
#undef AT
  };
  for (const Row& row : rows) {
    auto s = NewSettings();
    s->wizard_kind = row.kind;
    row.fill(*s);
    // Old text is put in first, so the empty text checked at the end shows that a refusal clears
    // the record and that no earlier one can be taken for the result.
    qm::CopyTextField(s->wizard_data_text, "left over");
    qm::MoiretteWizardRefusal why;
    EXPECT_EQ(qm::ComposeMobileData(*s, &why), MobileDataResult::kRefused) << row.reason;
    EXPECT_EQ(int(why.rule), int(row.rule)) << row.reason;
    // When everything is empty no single field is at fault, so the offset says nothing and only
    // the rule is checked.
    if (row.rule != R::kAllEmpty) {
      EXPECT_EQ(why.field_offset, row.field_offset) << row.reason;
    }
    EXPECT_STREQ(s->wizard_data_text, "") << row.reason;
  }
}

// Kind 0 makes no formatted record. The start text goes to the data text and the option goes to
// the barcode's own option text. The option holds a typed backslash and r, and it must arrive as
// typed: the doubling done for the phone records does not apply here.
TEST(ComposeMobileData, SerialKindCopiesStartAndOptionText) {
  auto s = NewSettings();
  s->wizard_kind = 0;
  Set(s->WIZ_QMK_START, "A-0001");
  Set(s->WIZ_QMK_OPTION, "LOT\\r1");
  EXPECT_EQ(qm::ComposeMobileData(*s), MobileDataResult::kComposed);
  EXPECT_STREQ(s->wizard_data_text, "A-0001");
  EXPECT_STREQ(s->barcode_option_text, "LOT\\r1");
}

// These cases give kEmpty, not kRefused: there is no field to send the user back to. An untouched
// phone record differs, as it is refused with the rule kAllEmpty. Kinds -1 and 10 lie just outside
// the range 0 to 9.
TEST(ComposeMobileData, NothingToComposeCancelsTheWizard) {
  struct Row {
    short kind;
    const char* reason;
  } rows[] = {
      {0, "an empty start text"}, {10, "no such kind"}, {-1, "no such kind"},
  };
  for (const Row& row : rows) {
    auto s = NewSettings();
    // Cleared by hand so that the row of kind 0 does not depend on what the defaults put into the
    // start text.
    qm::CopyTextField(s->WIZ_QMK_START, "");
    qm::CopyTextField(s->wizard_data_text, "left over");
    s->wizard_kind = row.kind;
    EXPECT_EQ(qm::ComposeMobileData(*s), MobileDataResult::kEmpty) << row.reason;
    EXPECT_STREQ(s->wizard_data_text, "") << row.reason;
  }
}

TEST(ComposeMobileData, RecordLongerThanItsFieldIsRefusedNotCut) {
  // MATMSG:BODY:<body>;; is 14 bytes around the body; every semicolon of the body doubles.
  struct Row {
    // Counted as if the whole record were body, with the address item included as three of them;
    // the body itself gets three fewer.
    int semicolons;
    int letters;
    MobileDataResult result;
    // Length of the stored text afterwards: the full record, or 0 when it is refused, so a
    // shortened record fails the row.
    size_t length;
    const char* reason;
  } rows[] = {
      {498, 13, MobileDataResult::kComposed, 1023, "exactly the 1023 bytes of the field"},
      {499, 12, MobileDataResult::kRefused, 0, "one byte more"},
      {511, 0, MobileDataResult::kRefused, 0, "every body byte escaped: far over"},
  };
  for (const Row& row : rows) {
    auto s = NewSettings();
    s->wizard_kind = 2;
    qm::CopyTextField(s->WIZ_DOCOMO_MAIL_TO, "ab");  // TO:ab; takes the place of three escaped semicolons
    // For the first row this gives 495 semicolons and 13 letters. MATMSG: and BODY: with the
    // closing ;; take 14 bytes, TO:ab; takes 6, the semicolons 990 and the letters 13: 1023 in
    // all. The second row swaps one letter for a semicolon and so needs 1024.
    const std::string body = std::string(size_t(row.semicolons - 3), ';') + std::string(size_t(row.letters), 'a');
    qm::CopyTextField(s->WIZ_DOCOMO_MAIL_BODY, body.c_str());
    qm::CopyTextField(s->wizard_data_text, "left over");
    qm::MoiretteWizardRefusal why;
    EXPECT_EQ(qm::ComposeMobileData(*s, &why), row.result) << row.reason;
    EXPECT_EQ(std::strlen(s->wizard_data_text), row.length) << row.reason;
    if (row.result == MobileDataResult::kRefused) {
      EXPECT_EQ(int(why.rule), int(qm::WizardRule::kRecordTooLong)) << row.reason;
    }
    // The end is looked at only where a record is expected, since substr would throw on the empty
    // text of a refusal. The last 17 bytes are one escaped semicolon, 13 letters and the closing
    // pair, and 1006 plus 17 is 1023, so nothing was dropped at the end.
    if (row.result == MobileDataResult::kComposed) {
      EXPECT_EQ(std::string(s->wizard_data_text).substr(1006), "\\;aaaaaaaaaaaaa;;") << row.reason;
    }
  }
}

// The form without arguments works on qm::gMoiretteSettings. The first check needs that pointer to
// be null, so a test in this program that creates the current record has to release it again, as
// this one does in its last line.
TEST(ComposeMobileData, RunsOnTheCurrentRecord) {
  EXPECT_EQ(qm::ComposeMobileData(), MobileDataResult::kEmpty) << "no current record";
  qm::CreateDefaultMoiretteSettings();
  qm::gMoiretteSettings->wizard_kind = 3;
  qm::CopyTextField(qm::gMoiretteSettings->WIZ_DOCOMO_BMARK_URL, "http://x");
  EXPECT_EQ(qm::ComposeMobileData(), MobileDataResult::kComposed);
  // The bookmark has no title here, and the TITLE item is left out altogether, not written empty.
  EXPECT_STREQ(qm::gMoiretteSettings->wizard_data_text, "MEBKM:URL:http\\://x;;");
  qm::ReleaseMoiretteSettings();
}

// A wizard widget by its dialog and offset, from the widget tables.
const qm::DialogWidget& Widget(int wizard, int offset) {
  // Gives a reference into the widget table, so it stays valid after the call.
  for (const qm::DialogWidget& w : qm::FindWizardDialog(wizard)->widgets)
    if (w.offset == offset) return w;
  ADD_FAILURE() << "no widget +" << offset << " in wizard " << wizard;
  // The function has to return some widget once the failure is recorded. The test has failed by
  // then, and the first widget only lets it run to its end.
  return qm::FindWizardDialog(wizard)->widgets[0];
}

// The row's number of stored bytes is the limit, except for double-byte text: 40 characters take
// 80 bytes, the limit is 79, and a cut there would leave half a character, so 39 characters or 78
// bytes remain.
TEST(WizardWidgets, TextsAreCutAtTheirLimitsNeverInsideACharacter) {
  const std::string kanji80 = Cp932("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらり");
  struct Row {
    // The wizard number is not the wizard_kind. Wizard 5 is the application launch, whose record
    // is kind 4. Its entry i has the name at offset 8 + 4i and the value at 10 + 4i, so entry 15's
    // value is at 70.
    int wizard, offset;
    std::string text;
    size_t stored;
    const char* reason;
  } rows[] = {
      {2, 24, std::string(100, 'n'), 79, "a docomo note of 100 bytes keeps 79"},
      {2, 4, kanji80, 78, "40 double-byte characters: the 40th would end past byte 79"},
      {3, 8, std::string(600, 'b'), 511, "a mail body keeps 511"},
      {1, 6, std::string(40, '1'), 31, "the serial start text keeps 31"},
      {1, 8, std::string(100, 'o'), 79, "the serial option text keeps 79"},
      {5, 8 + 4 * 15 + 2, std::string(90, 'v'), 79, "the value of the last application entry"},
  };
  for (const Row& row : rows) {
    auto s = NewSettings();
    const qm::DialogWidget& w = Widget(row.wizard, row.offset);
    // Row texts are already in code page 932, so the limit counts the bytes that are stored.
    qm::StoreWidgetText(*s, w, row.text.c_str());
    const std::string stored = qm::DialogWidgetField(*s, w);
    // The stored text must be the beginning of what was typed, so a wrong cut and altered bytes
    // both fail.
    EXPECT_EQ(stored, row.text.substr(0, row.stored)) << row.reason;
  }
}

// Goes from widget to field to record. Entry 3 must land in index 3 and not move up to the first
// free place, while the record lists the two filled entries one after the other.
TEST(WizardWidgets, ApplicationEntriesTypedWithGapsGiveTwoParameters) {
  auto s = NewSettings();
  // Taken from the dialog table, so the test also ties this wizard's widgets to the kind that
  // composes their fields.
  s->wizard_kind = qm::FindWizardDialog(5)->kind;
  qm::StoreWidgetText(*s, Widget(5, 4), "http://x/a.jam");
  qm::StoreWidgetText(*s, Widget(5, 8), "p0");   // entry 0 name
  qm::StoreWidgetText(*s, Widget(5, 10), "v0");  // entry 0 value
  qm::StoreWidgetText(*s, Widget(5, 20), "p3");  // entry 3 name
  qm::StoreWidgetText(*s, Widget(5, 22), "v3");  // entry 3 value
  // Two neighbours of the filled entries, one further on and the last: a wrong stride between
  // entries would put text in one of them.
  for (int i : {1, 2, 4, 15}) EXPECT_STREQ(s->WIZ_DOCOMO_IAPPL_PARAM[i], "") << i;
  EXPECT_STREQ(s->WIZ_DOCOMO_IAPPL_VALUE[3], "v3");
  EXPECT_EQ(qm::ComposeMobileData(*s), MobileDataResult::kComposed);
  EXPECT_STREQ(s->wizard_data_text, "LAPL:ADFURL:http\\://x/a.jam;PARAM:p0,v0;PARAM:p3,v3;;");
}

}  // namespace
