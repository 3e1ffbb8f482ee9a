#include <gtest/gtest.h>

#include <string>

#include "host/os/windows_services.h"

namespace {

std::u16string ToWide(const std::string& bytes, UINT code_page = CP_SJIS) {
  const int needed = MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(needed), u'\0');
  EXPECT_EQ(MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), needed),
            needed);
  return out;
}

std::string ToBytes(const std::u16string& text, UINT code_page = CP_SJIS) {
  const int needed =
      WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(needed), '\0');
  EXPECT_EQ(WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), out.data(), needed,
                                nullptr, nullptr),
            needed);
  return out;
}

struct RoundTrip {
  const char* name;
  std::string sjis;
  std::u16string unicode;
};

TEST(CodePage932, RoundTripsBothWays) {
  const RoundTrip cases[] = {
      {"ascii with backslash and tilde", "a\\b~", u"a\\b~"},
      {"so: trail byte 0x5C", "\x83\x5C", u"\u30BD"},
      {"hyou: trail byte 0x5C", "\x95\x5C", u"\u8868"},
      {"half-width katakana", "\xB1\xDF\xA1", u"\uFF71\uFF9F\uFF61"},
      {"full-width letters", "\x82\x70\x82\x6C\x82\x6A", u"\uFF31\uFF2D\uFF2B"},
      {"wave dash of code page 932", "\x81\x60", u"\uFF5E"},
      {"NEC row 13 circled one", "\x87\x40", u"\u2460"},
      {"serial number text", "\x83\x56\x83\x8A\x83\x41\x83\x8B\x94\xD4\x8D\x86",
       u"\u30B7\u30EA\u30A2\u30EB\u756A\u53F7"},
  };
  for (const RoundTrip& c : cases) {
    EXPECT_EQ(ToWide(c.sjis), c.unicode) << c.name;
    EXPECT_EQ(ToBytes(c.unicode), c.sjis) << c.name;
  }
}

TEST(CodePage932, InvalidBytesBecomeReplacementCharacters) {
  const RoundTrip cases[] = {
      {"0x80 is no character", "a\x80z", u"a\uFFFDz"},
      {"0xFD..0xFF are no characters", "\xFD\xFE\xFF", u"\uFFFD\uFFFD\uFFFD"},
      {"lead byte at the end", "ab\x83", u"ab\uFFFD"},
      {"lead byte before a control character keeps it", "\x83\n", u"\uFFFD\n"},
      {"unassigned pair is one character", "\x85\x40x", u"\uFFFDx"},
  };
  for (const RoundTrip& c : cases) EXPECT_EQ(ToWide(c.sjis), c.unicode) << c.name;

  const char bad[] = "\x80";
  WCHAR out[4];
  EXPECT_EQ(MultiByteToWideChar(CP_SJIS, MB_ERR_INVALID_CHARS, bad, -1, out, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePage932, UnmappableCharactersBecomeTheDefaultCharacter) {
  BOOL used = FALSE;
  const std::u16string text = u"A\u00E9\U0001F600\xD800" u"B";  // e-acute, an emoji, a lone surrogate
  char out[16] = {};
  const int n = WideCharToMultiByte(CP_SJIS, 0, text.data(), static_cast<int>(text.size()), out, sizeof out,
                                    nullptr, &used);
  EXPECT_EQ(std::string(out, static_cast<size_t>(n)), "A???B");
  EXPECT_TRUE(used);
}

TEST(CodePage932, FollowsTheWindowsCallingConventions) {
  // Length -1: the terminating NUL is converted and counted.
  EXPECT_EQ(MultiByteToWideChar(CP_SJIS, 0, "\x83\x5C" "a", -1, nullptr, 0), 3);
  WCHAR wide[3] = {1, 1, 1};
  EXPECT_EQ(MultiByteToWideChar(CP_SJIS, 0, "\x83\x5C" "a", -1, wide, 3), 3);
  EXPECT_EQ(wide[2], 0);

  // Too small a buffer: 0, ERROR_INSUFFICIENT_BUFFER, nothing written.
  WCHAR small[2] = {7, 7};
  EXPECT_EQ(MultiByteToWideChar(CP_SJIS, 0, "abc", -1, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(small[0], 7);

  EXPECT_EQ(WideCharToMultiByte(CP_SJIS, 0, u"\u30BD", -1, nullptr, 0, nullptr, nullptr), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_SJIS, 0, "abc", 0, wide, 3), 0);  // empty input is an error
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, wide, 3), 0);  // only 932 and UTF-8 are known
}

TEST(CodePageUtf8, ConvertsAndReplacesIllFormedSequences) {
  EXPECT_EQ(ToWide("\xE3\x82\xBD\xF0\x9F\x98\x80", CP_UTF8), u"\u30BD\U0001F600");
  EXPECT_EQ(ToBytes(u"\u30BD\U0001F600", CP_UTF8), "\xE3\x82\xBD\xF0\x9F\x98\x80");
  // A truncated sequence is one U+FFFD; an overlong form and a stray continuation byte are one each.
  EXPECT_EQ(ToWide("a\xE3\x82z\xC0\xAF\x80", CP_UTF8), u"a\uFFFDz\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(ToBytes(u"\xDC00", CP_UTF8), "\xEF\xBF\xBD");
}

}  // namespace
