// Escape resolution, automatic mode choice, input filters and the Kanji values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qr/encode/qr_matrix.h"
#include "qr/encode/qr_steps.h"

namespace {

std::string Unescape(const std::string& text) {
  int length = -1;
  auto out = qm::UnescapeQrText(text.c_str(), &length);
  EXPECT_EQ(length, int(std::strlen(out.get())));
  return std::string(out.get(), size_t(length));
}

TEST(QrTextTest, UnescapeResolvesTabReturnAndNewlineOnly) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a\\nb", "a\nb"},
      {"\\t\\r\\n", "\t\r\n"},
      {"\\x\\\\n", "\\x\\n"},          // an unknown escape stays; backslash-backslash is one backslash
      {"end\\", "end\\"},
      {"\x95\x5cn", "\x95\x5cn"},      // 表 + "n": its trail byte 0x5C is no backslash
      {"\x83\x5c\\t", "\x83\x5c\t"},   // ソ then a real escape
      {"\xe0\x5c\\n", "\xe0\x5c\n"},
      {"tail\x81", "tail\x81"},        // a lead byte at the end is copied alone
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Unescape(c.in), c.out) << c.in;
  EXPECT_EQ(Unescape(std::string()), "");
  int length = -1;
  EXPECT_EQ(qm::UnescapeQrText(nullptr, &length)[0], 0);
  EXPECT_EQ(length, 0);
}

TEST(QrTextTest, UnescapeCutsLongTextsWithoutSplittingACharacter) {
  EXPECT_EQ(Unescape(std::string(9000, 'z')), std::string(8192, 'z'));
  // A double-byte character that would end past byte 8192 is left out whole.
  std::string text = std::string(8191, 'z') + "\x93\xfa";
  EXPECT_EQ(Unescape(text), std::string(8191, 'z'));
}

TEST(QrTextTest, DetectMode) {
  struct Case {
    std::string text;
    char mode;
  };
  const Case cases[] = {
      {"", 'N'},
      {"0123456789", 'N'},
      {"HELLO WORLD $%*+-./:", 'A'},
      {"abc", 'B'},          // lower case is not in the detection's alphanumeric set
      {"Hello", 'B'},
      {"\x93\xfa\x96\x7b", 'K'},
      {"\x93\xfa" "A", 'M'},
      {"A\x93\xfa", 'M'},
      {"\x93", 'M'},          // a lone lead byte
      {"\xf0\x40", 'M'},      // lead 0xF0: no Kanji value
      {"\x93\x3f", 'M'},      // trail below 0x40
      {"\x93\x7f", 'M'},
      {"\xeb\xbf", 'K'},      // the last Kanji of the second range
      {"\xeb\xc0", 'M'},      // just past it
      {"\xa0\xb1", 'B'},      // half-width katakana are single bytes
  };
  for (const Case& c : cases) EXPECT_EQ(qm::DetectQrMode(c.text.data(), int(c.text.size())), c.mode) << c.text;
  EXPECT_EQ(qm::DetectQrMode("12A"), 'A');
}

TEST(QrTextTest, FilterKeepsWhatTheModeCanEncode) {
  struct Case {
    std::string text;
    char mode;
    std::string kept;
  };
  const Case cases[] = {
      {"1a2B-3", 'N', "123"},
      {"ab c!$", 'A', "ab c$"},
      {"\x83\x41Z", 'A', "Z"},                            // ア: 0x41 is a trail byte, not "A"
      {"\x82\x4f" "7", 'N', "7"},
      {"A\x93\xfa" "b\x96\x7b\x93", 'K', "\x93\xfa\x96\x7b"},  // a lone lead at the end is dropped
      {"\xf0\x40\x93\xfa", 'K', "\x93\xfa"},              // no Kanji value: dropped whole
      {"any \x93\xfa\x01", 'B', "any \x93\xfa\x01"},
      {"any \x93\xfa\x01", 'M', "any \x93\xfa\x01"},
      {"text", '?', ""},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> kept = qm::FilterQrText(c.text.data(), int(c.text.size()), c.mode);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), c.kept) << c.text << " " << c.mode;
  }
}

TEST(QrTextTest, KanjiValuesOfTheStandard) {
  // The standard's examples: 0x935F -> 0x0D9F, 0xE4AA -> 0x1AAA; the ends of both ranges.
  EXPECT_EQ(qm::QrKanjiValue(0x93, 0x5F), 0x0D9F);
  EXPECT_EQ(qm::QrKanjiValue(0xE4, 0xAA), 0x1AAA);
  EXPECT_EQ(qm::QrKanjiValue(0x81, 0x40), 0);
  EXPECT_EQ(qm::QrKanjiValue(0xEB, 0xBF), 0x1FFF);
  EXPECT_TRUE(qm::IsQrKanji(0x9F, 0xFC));
  EXPECT_TRUE(qm::IsQrKanji(0xE0, 0x40));
  EXPECT_FALSE(qm::IsQrKanji(0xA0, 0x40));
  EXPECT_FALSE(qm::IsQrKanji(0xEC, 0x40));
  EXPECT_FALSE(qm::IsQrKanji(0x93, 0xFD));
}

TEST(QrTextTest, SettingsIndicesOutsideTheirStringsGiveNoLetter) {
  EXPECT_EQ(qm::QrLevelLetter(0), 'L');
  EXPECT_EQ(qm::QrLevelLetter(3), 'H');
  EXPECT_EQ(qm::QrLevelLetter(4), '?');
  EXPECT_EQ(qm::QrLevelLetter(-1), '?');
  EXPECT_EQ(qm::QrModeLetter(0), '*');
  EXPECT_EQ(qm::QrModeLetter(5), 'M');
  EXPECT_EQ(qm::QrModeLetter(6), '?');
  EXPECT_EQ(qm::QrLevelIndex('?'), qm::QrLevelIndex('M'));
}

}  // namespace

namespace {

// What each mode can carry, from ISO/IEC 18004: numeric 0-9; alphanumeric 0-9, A-Z and
// space $ % * + - . / :; Kanji the double-byte characters 0x8140..0x9FFC and 0xE040..0xEBBF.
TEST(QrTextTest, FirstUncarriedCharacterOfEachMode) {
  struct Case {
    char mode;
    std::string text;
    int at;
  } cases[] = {
      {'N', "0123456789", -1},  {'N', "12 34", 2},     {'A', "AZ09 $%*+-./:", -1}, {'A', "ABc", 2},
      {'A', "A\x82\xA0", 1},     {'K', "\x8A\xBF\x8E\x9A", -1},                     {'K', "\x8A\xBF" "A", 2},
      {'K', "\xEB\xC0", 0},      {'B', "any\x01\xFF", -1}, {'M', "\x8A\xBF" "x", -1}, {'*', "abc", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(qm::QrFirstUncarried(c.text.data(), int(c.text.size()), c.mode), c.at) << c.text;
}

}  // namespace
