// The mobile-phone records byte for byte, the field profiles, the 1023-byte record limit and the
// wizards' field limits.
#include "qr/ui/mobile_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <cstring>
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

// Taking the array by reference keeps its size known to CopyTextField; a plain pointer would lose
// the field's length.
template <size_t N>
void Set(char (&field)[N], const std::string& utf8) {
  qm::CopyTextField(field, Cp932(utf8).c_str());
}

// A fresh record per case keeps texts from an earlier case out of the composed record. Fields that
// a test leaves alone hold their defaults.
std::unique_ptr<MoiretteSettings> NewSettings() {
  auto s = std::make_unique<MoiretteSettings>();
  qm::ApplyDefaultMoiretteSettings(*s);
  return s;
}

// The bounded text wraps the local buffer together with its size, and the converter appends
// through it. The result can be read straight from the buffer as a terminated string.
std::string Convert(const std::string& cp932, const qm::WizardValueProfile& profile) {
  char buffer[256];
  qm::BoundedText out = qm::MakeBoundedText(buffer, sizeof buffer);
  qm::ConvertWizardValue(cp932.c_str(), profile, out);
  return buffer;
}

TEST(ConvertWizardValue, EachProfileKeepsAndEscapesWhatItsTableSays) {
  // a, space, the three separators, backslash, half-width ｱ, double-byte あ, CR LF, a control
  // character and the last printable byte.
  const std::string input = Cp932("a ,:;\\ｱあ") + "\r\n\x01~";
  // One input goes through all five profiles, so the rows differ just by the profile: whether
  // space, kana and double-byte characters stay, whether separators gain a backslash, and whether
  // a line break is kept. The backslash itself is copied unescaped by each of them.
  struct Row {
    const qm::WizardValueProfile& profile;
    std::string expected;
    const char* reason;
  } rows[] = {
      {qm::kDocomoTextProfile, Cp932("a \\,\\:\\;\\ｱあ~"), "separators escaped, line break and control dropped"},
      {qm::kDocomoAsciiProfile, "a\\,\\:\\;\\~", "no space, no kana, no double-byte"},
      {qm::kDocomoLongProfile, Cp932("a \\,\\:\\;\\ｱあ\\r\\n~"), "the line break becomes the stored escape"},
      {qm::kPlainTextProfile, Cp932("a ,:;\\ｱあ~"), "separators stay as they are"},
      {qm::kPlainAsciiProfile, "a,:;\\~", "plain and single-byte only"},
  };
  for (const Row& row : rows) EXPECT_EQ(Convert(input, row.profile), row.expected) << row.reason;
}

// Runs on the long-text profile, since of the five it is the one that keeps line breaks. In the
// 0x83 0x5C row the second byte belongs to the character, so the one backslash added is for the
// semicolon behind it.
TEST(ConvertWizardValue, LineBreakPairsAndCutCharacters) {
  struct Row {
    // Given as raw bytes, not through Cp932(), because half characters and invalid bytes have no
    // UTF-8 form to convert from.
    std::string input;
    std::string expected;
    const char* reason;
  } rows[] = {
      {"a\n\rb", "a\\r\\nb", "an LF CR pair is one break"},
      {"a\r\rb", "a\\r\\n\\r\\nb", "two CRs are two breaks"},
      {"ab\x82", "ab", "a lead byte without its partner ends the text"},
      {"\x83\x5C;", "\x83\x5C\\;", "a trail byte 0x5C stays inside its character"},
      {"\x80\xFD\xFE\xFF\x7F", "", "bytes that start no character are dropped"},
  };
  for (const Row& row : rows) EXPECT_EQ(Convert(row.input, qm::kDocomoLongProfile), row.expected) << row.reason;
}

struct RecordRow {
  // 1 to 4 are the docomo address book, mail, bookmark and application launch; 5 to 7 the au
  // address book, location and mail; 8 and 9 the Vodafone address book and mail. 0 is the serial
  // wizard.
  short kind;
  // Writes just the fields that the row is about; the rest keep the defaults of a new record.
  std::function<void(MoiretteSettings&)> fill;
  std::string expected;  // UTF-8; backslash-r backslash-n stand for themselves
  const char* reason;
};

// Composes each row on its own settings record and compares the whole text in code page 932. The
// checks do not stop the loop, so one run reports each wrong row.
void ExpectRecords(const RecordRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const RecordRow& row = rows[i];
    auto s = NewSettings();
    s->wizard_kind = row.kind;
    row.fill(*s);
    EXPECT_EQ(qm::ComposeMobileData(*s), MobileDataResult::kComposed) << row.reason;
    EXPECT_EQ(std::string(s->wizard_data_text), Cp932(row.expected)) << row.reason;
  }
}

// Each item ends in a semicolon and one more closes the record, hence the pair at the end. Whether
// an item is written depends on the field before conversion: a telephone field of double-byte
// characters is not empty, so TEL: appears although nothing of it is left.
TEST(ComposeMobileData, DocomoAddressBookMecard) {
  const RecordRow rows[] = {
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME1, "山田"), Set(s.WIZ_DOCOMO_ADDR_NAME2, "太郎"),
                        Set(s.WIZ_DOCOMO_ADDR_TEL1, "090-1234-5678"); },
       "MECARD:N:山田,太郎;TEL:090-1234-5678;;", "both name parts, one number, two semicolons at the end"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME2, "太郎"); }, "MECARD:N:,太郎;;",
       "a given name alone still writes the empty family name"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_KANA, "ﾔﾏﾀﾞ ﾀﾛｳ"), Set(s.WIZ_DOCOMO_ADDR_TEL2, "03 1234 5678"); },
       "MECARD:SOUND:ﾔﾏﾀﾞ ﾀﾛｳ;TEL:0312345678;;", "no name item; the reading keeps its space, the number loses its"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NOTE, "a;b\r\nc"); }, "MECARD:NOTE:a\\;b\\r\\nc;;",
       "the note escapes its semicolon and keeps its line break as the escape"},
      {1,
       [](auto& s) {
         // Each field gets its own value, so a swapped, repeated or missing item shows in the
         // expected text. The video number comes after the three telephone numbers and before the
         // mail addresses.
         Set(s.WIZ_DOCOMO_ADDR_NAME1, "A"), Set(s.WIZ_DOCOMO_ADDR_NAME2, "B"), Set(s.WIZ_DOCOMO_ADDR_KANA, "C");
         Set(s.WIZ_DOCOMO_ADDR_TEL1, "1"), Set(s.WIZ_DOCOMO_ADDR_TEL2, "2"), Set(s.WIZ_DOCOMO_ADDR_TEL3, "3");
         Set(s.WIZ_DOCOMO_ADDR_AVTEL, "4"), Set(s.WIZ_DOCOMO_ADDR_MAIL1, "a@x"), Set(s.WIZ_DOCOMO_ADDR_MAIL2, "b@x");
         Set(s.WIZ_DOCOMO_ADDR_MAIL3, "c@x"), Set(s.WIZ_DOCOMO_ADDR_NOTE, "n");
       },
       "MECARD:N:A,B;SOUND:C;TEL:1;TEL:2;TEL:3;TEL-AV:4;EMAIL:a@x;EMAIL:b@x;EMAIL:c@x;NOTE:n;;",
       "every item, in the record's order"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NAME1, "Smith, J: Jr;"); }, "MECARD:N:Smith\\, J\\: Jr\\;,;;",
       "separators inside a name are escaped; the comma between the parts is not"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_MAIL1, "taro山@example.jp"), Set(s.WIZ_DOCOMO_ADDR_TEL1, "電話"); },
       "MECARD:TEL:;EMAIL:taro@example.jp;;", "double-byte characters leave address-like fields; a filled field "
                                              "whose characters all leave still writes its item"},
      {1, [](auto& s) { Set(s.WIZ_DOCOMO_ADDR_NOTE, "C:\\dir\tx"); }, "MECARD:NOTE:C\\:\\dirx;;",
       "a backslash is copied once, never escaped; a TAB is dropped"},
  };
  ExpectRecords(rows, std::size(rows));
}

// An empty mail of this kind still composes its frame and counts as a record, unlike the au
// location and mail, which cancel the wizard when empty.
TEST(ComposeMobileData, DocomoMailBookmarkAndApplicationLaunch) {
  const RecordRow rows[] = {
      {2, [](auto& s) { Set(s.WIZ_DOCOMO_MAIL_TO, "taro@example.jp"), Set(s.WIZ_DOCOMO_MAIL_SUB, "会議"),
                        Set(s.WIZ_DOCOMO_MAIL_BODY, "明日10:00\r\nよろしく"); },
       "MATMSG:TO:taro@example.jp;SUB:会議;BODY:明日10\\:00\\r\\nよろしく;;", "MATMSG with a two-line body"},
      {2, [](auto&) {}, "MATMSG:;", "every field empty: the frame alone"},
      {3, [](auto& s) { Set(s.WIZ_DOCOMO_BMARK_SITE, "Site; A"), Set(s.WIZ_DOCOMO_BMARK_URL, "abc://x/?a=1;b=2"); },
       "MEBKM:TITLE:Site\\; A;URL:abc\\://x/?a=1\\;b=2;;", "colon and semicolon of the URL escaped"},
      {3, [](auto& s) { Set(s.WIZ_DOCOMO_BMARK_URL, "http://a b"); }, "MEBKM:URL:http\\://ab;;",
       "a URL loses its space"},
      {4,
       [](auto& s) {
         // Names and values sit in two arrays joined by index, and the name decides whether an
         // entry is written. The comma between them is added bare, while a comma inside a value is
         // escaped: mode and a,b give PARAM:mode,a\,b.
         Set(s.WIZ_DOCOMO_IAPPL_NAME, "http://x/a.jam"), Set(s.WIZ_DOCOMO_IAPPL_COMMAND, "start");
         Set(s.WIZ_DOCOMO_IAPPL_PARAM[0], "id"), Set(s.WIZ_DOCOMO_IAPPL_VALUE[0], "1");
         Set(s.WIZ_DOCOMO_IAPPL_VALUE[1], "orphan");
         Set(s.WIZ_DOCOMO_IAPPL_PARAM[3], "mode"), Set(s.WIZ_DOCOMO_IAPPL_VALUE[3], "a,b");
         Set(s.WIZ_DOCOMO_IAPPL_PARAM[15], "last");
       },
       "LAPL:ADFURL:http\\://x/a.jam;CMD:start;PARAM:id,1;PARAM:mode,a\\,b;PARAM:last,;;",
       "entries with a name in order across the gaps; a value without a name is left out, a name "
       "without a value is not"},
  };
  ExpectRecords(rows, std::size(rows));
}

// Here each item is a line that ends in the stored escape, four characters and not a real CR LF.
// Separators have no special meaning in this format and so stay unescaped.
TEST(ComposeMobileData, AuAndVodafoneLineRecords) {
  const RecordRow rows[] = {
      {5, [](auto&) {}, "MEMORY:\\r\\n", "the memory line is always written"},
      {5,
       [](auto& s) {
         // The second mail address and the third number are left empty to show that a skipped
         // field leaves no empty line and that later items keep their own number, as MAIL3 does.
         Set(s.WIZ_EZWEB_ADDR_MEMORY, "山田 太郎"), Set(s.WIZ_EZWEB_ADDR_NAME1, "ﾔﾏﾀﾞ");
         Set(s.WIZ_EZWEB_ADDR_NAME2, "ﾀﾛｳ"), Set(s.WIZ_EZWEB_ADDR_MAIL1, "a@b.jp"), Set(s.WIZ_EZWEB_ADDR_MAIL3, "c@d");
         Set(s.WIZ_EZWEB_ADDR_TEL1, "03-1234-5678"), Set(s.WIZ_EZWEB_ADDR_TEL2, "090 1111 2222");
         Set(s.WIZ_EZWEB_ADDR_NOTE, "東京都, 1:2;3");
       },
       "MEMORY:山田 太郎\\r\\nNAME1:ﾔﾏﾀﾞ\\r\\nNAME2:ﾀﾛｳ\\r\\nMAIL1:a@b.jp\\r\\nMAIL3:c@d\\r\\nTEL1:03-1234-5678\\r\\n"
       "TEL2:09011112222\\r\\nADD:東京都, 1:2;3\\r\\n",
       "au address: separators stay unescaped, numbers lose their spaces"},
      {5, [](auto& s) { Set(s.WIZ_EZWEB_ADDR_MEMORY, "a\r\nb"); }, "MEMORY:ab\\r\\n",
       "a line break typed into a plain field disappears"},
      {6, [](auto& s) { Set(s.WIZ_EZWEB_EZNAVI_TITLE, "東京駅"), Set(s.WIZ_EZWEB_EZNAVI_ADDR, "千代田区"),
                        Set(s.WIZ_EZWEB_EZNAVI_LATLON, "35.68, 139.76"); },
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
         // A field of the au address book, filled to show that the Vodafone kind does not read it.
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

// This kind builds no record. The start text becomes the data text, and the option text goes to
// the barcode's own option field, with its backslash-r copied as two characters and not resolved.
TEST(ComposeMobileData, SerialKindCopiesStartAndOptionText) {
  auto s = NewSettings();
  s->wizard_kind = 0;
  Set(s->WIZ_QMK_START, "A-0001");
  Set(s->WIZ_QMK_OPTION, "LOT\\r1");
  EXPECT_EQ(qm::ComposeMobileData(*s), MobileDataResult::kComposed);
  EXPECT_STREQ(s->wizard_data_text, "A-0001");
  EXPECT_STREQ(s->barcode_option_text, "LOT\\r1");
}

// An unknown kind on either side of the valid range is treated like an empty form: the result is
// kEmpty and the data text is cleared.
TEST(ComposeMobileData, NothingToComposeCancelsTheWizard) {
  struct Row {
    short kind;
    const char* reason;
  } rows[] = {
      {0, "an empty start text"}, {6, "a location without any field"}, {7, "a mail without any field"},
      {10, "no such kind"},       {-1, "no such kind"},
  };
  for (const Row& row : rows) {
    auto s = NewSettings();
    // The start text is emptied explicitly so that kind 0 has nothing to copy, whatever the
    // defaults put there.
    qm::CopyTextField(s->WIZ_QMK_START, "");
    // Old text is planted so that the check below proves the function clears the field, which
    // keeps a previous record from being used after a cancelled wizard.
    qm::CopyTextField(s->wizard_data_text, "left over");
    s->wizard_kind = row.kind;
    EXPECT_EQ(qm::ComposeMobileData(*s), MobileDataResult::kEmpty) << row.reason;
    EXPECT_STREQ(s->wizard_data_text, "") << row.reason;
  }
}

// Worked through: 498 × 2 + 13 + 14 = 1023 fits, 499 × 2 + 12 + 14 = 1024 does not, and 511 × 2 +
// 14 = 1036 is well over. A cut record would lose its closing semicolons, so the function refuses
// it.
TEST(ComposeMobileData, RecordLongerThanItsFieldIsRefusedNotCut) {
  // MATMSG:BODY:<body>;; is 14 bytes around the body; every semicolon of the body doubles.
  struct Row {
    // Semicolons and letters add up to 511 in each row, the limit of the mail body widget, so the
    // bodies are ones the wizard can really deliver.
    int semicolons;
    int letters;
    MobileDataResult result;
    // Zero for the refused rows: the field is emptied, and neither the old text nor a partial
    // record stays in it.
    size_t length;
    const char* reason;
  } rows[] = {
      {498, 13, MobileDataResult::kComposed, 1023, "exactly the 1023 bytes of the field"},
      {499, 12, MobileDataResult::kTooLong, 0, "one byte more"},
      {511, 0, MobileDataResult::kTooLong, 0, "every body byte escaped: far over"},
  };
  for (const Row& row : rows) {
    auto s = NewSettings();
    s->wizard_kind = 2;
    const std::string body = std::string(size_t(row.semicolons), ';') + std::string(size_t(row.letters), 'a');
    qm::CopyTextField(s->WIZ_DOCOMO_MAIL_BODY, body.c_str());
    qm::CopyTextField(s->wizard_data_text, "left over");
    EXPECT_EQ(qm::ComposeMobileData(*s), row.result) << row.reason;
    EXPECT_EQ(std::strlen(s->wizard_data_text), row.length) << row.reason;
    // The guard is needed because substr(1006) throws on the empty text of a refused row.
    if (row.result == MobileDataResult::kComposed) {
      // The last 17 bytes are the final escaped semicolon (2), the 13 letters and the two closing
      // semicolons: 1006 + 17 = 1023.
      EXPECT_EQ(std::string(s->wizard_data_text).substr(1006), "\\;aaaaaaaaaaaaa;;") << row.reason;
    }
  }
}

// The overload without an argument works on the global gMoiretteSettings and reports kEmpty when
// there is none.
TEST(ComposeMobileData, RunsOnTheCurrentRecord) {
  // Must come before the record is created, and relies on no earlier test having left one behind.
  EXPECT_EQ(qm::ComposeMobileData(), MobileDataResult::kEmpty) << "no current record";
  qm::CreateDefaultMoiretteSettings();
  qm::gMoiretteSettings->wizard_kind = 3;
  qm::CopyTextField(qm::gMoiretteSettings->WIZ_DOCOMO_BMARK_URL, "http://x");
  EXPECT_EQ(qm::ComposeMobileData(), MobileDataResult::kComposed);
  EXPECT_STREQ(qm::gMoiretteSettings->wizard_data_text, "MEBKM:URL:http\\://x;;");
  // Releases the global record so that later tests again start without one.
  qm::ReleaseMoiretteSettings();
}

// A wizard widget by its dialog and offset, from the widget tables.
const qm::DialogWidget& Widget(int wizard, int offset) {
  // The wizard number must be one that FindWizardDialog knows, because its result is used without
  // a check; an unknown offset is reported below instead.
  for (const qm::DialogWidget& w : qm::FindWizardDialog(wizard)->widgets)
    if (w.offset == offset) return w;
  ADD_FAILURE() << "no widget +" << offset << " in wizard " << wizard;
  // A reference has to refer to something, so after the reported failure the first widget is
  // returned to let the test finish.
  return qm::FindWizardDialog(wizard)->widgets[0];
}

// Limits count bytes in code page 932. The expected text is the plain prefix of what was typed, so
// nothing but the end may change.
TEST(WizardWidgets, TextsAreCutAtTheirLimitsNeverInsideACharacter) {
  // Forty characters of two bytes, 80 bytes in all. A limit of 79 falls inside the last one, so 39
  // characters and 78 bytes remain.
  const std::string kanji80 = Cp932("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらり");
  struct Row {
    // The wizard is the dialog's number, not the record kind: the docomo address book is dialog 2
    // but kind 1. The offset identifies the widget within that dialog.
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
    qm::StoreWidgetText(*s, w, row.text.c_str());
    const std::string stored = qm::DialogWidgetField(*s, w);
    EXPECT_EQ(stored, row.text.substr(0, row.stored)) << row.reason;
  }
}

// Entry i has its name at offset 8 + 4 × i and its value two further, so entry 3 uses 20 and 22.
// This follows typed text from the widget table through the parallel arrays into the record.
TEST(WizardWidgets, ApplicationEntriesTypedWithGapsGiveTwoParameters) {
  auto s = NewSettings();
  // The kind is taken from the dialog table, since dialog number and kind differ.
  s->wizard_kind = qm::FindWizardDialog(5)->kind;
  qm::StoreWidgetText(*s, Widget(5, 8), "p0");   // entry 0 name
  qm::StoreWidgetText(*s, Widget(5, 10), "v0");  // entry 0 value
  qm::StoreWidgetText(*s, Widget(5, 20), "p3");  // entry 3 name
  qm::StoreWidgetText(*s, Widget(5, 22), "v3");  // entry 3 value
  // Samples of the gaps and the last entry: a wrong offset calculation would put p3 into a
  // neighbour, which the composed text alone might not show.
  for (int i : {1, 2, 4, 15}) EXPECT_STREQ(s->WIZ_DOCOMO_IAPPL_PARAM[i], "") << i;
  EXPECT_STREQ(s->WIZ_DOCOMO_IAPPL_VALUE[3], "v3");
  EXPECT_EQ(qm::ComposeMobileData(*s), MobileDataResult::kComposed);
  EXPECT_STREQ(s->wizard_data_text, "LAPL:PARAM:p0,v0;PARAM:p3,v3;;");
}

}  // namespace
