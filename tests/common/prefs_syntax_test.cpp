#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/prefs_folder.h"
#include "common/prefs_syntax.h"
#include "common/text_field.h"
#include "tests/common/prefs_test_folder.h"

namespace {

using qm::PrefsEntry;

struct Parsed {
  bool found;
  std::string key;
  std::string value;
};

// The first entry the reader takes from `text`.
Parsed FirstEntry(const std::string& text, size_t limit = 256) {
  qm::PrefsReader reader = qm::BeginPrefsRead(text.c_str(), limit);
  static PrefsEntry entry;
  if (!qm::NextPrefsEntry(reader, entry)) return {false, "", ""};
  return {true, entry.key, entry.value};
}

struct LineCase {
  const char* name;
  std::string line;
  bool found;
  const char* key;
  const char* value;
};

TEST(PrefsSyntax, ReadsLinesByTheFileRules) {
  const LineCase cases[] = {
      {"quoted space kept", "barcode_text_00 = \"A B\"\r\n", true, "barcode_text_00", "A B"},
      {"no spaces round =", "barcode_text_00=\"A B\"\n", true, "barcode_text_00", "A B"},
      {"unquoted spaces dropped", "barcode_text_00 = A B\r\n", true, "barcode_text_00", "AB"},
      {"quoted comma kept", "k = \"x,y\"\r\n", true, "k", "x,y"},
      {"unquoted comma ends the value", "k = x,y\r\n", true, "k", "x"},
      {"quote inside a text", "k = \"ab\"c d\"\r\n", true, "k", "abcd"},
      {"quote closing before a hash", "k = \"a\"#1 b\"\r\n", true, "k", "a#1b"},
      {"TAB lost inside quotes", "k = \"a\tb\"\r\n", true, "k", "ab"},
      {"CR inside a line lost", "k = \"a\rb\"\n", true, "k", "ab"},
      {"quoted = belongs to the key", "k\" = \"v\r\n", false, "", ""},
      {"quotes removed, comma after them ends", "k = \"a,b\"c,d\r\n", true, "k", "a,bc"},
      {"comment line", "'barcode_type = 3\r\n", false, "", ""},
      {"comment after spaces", "   'k = 3\r\n", false, "", ""},
      {"empty quoted value skipped", "k = \"\"\r\n", false, "", ""},
      {"no value", "k =\r\n", false, "", ""},
      {"no =", "k\r\n", false, "", ""},
      {"no key", " = 5\r\n", false, "", ""},
      {"third field ignored", "k = 1,2,3\r\n", true, "k", "1"},
      {"last line without line end", "k = 7", true, "k", "7"},
  };
  for (const LineCase& c : cases) {
    const Parsed p = FirstEntry(c.line);
    EXPECT_EQ(p.found, c.found) << c.name;
    if (p.found && c.found) {
      EXPECT_EQ(p.key, c.key) << c.name;
      EXPECT_EQ(p.value, c.value) << c.name;
    }
  }
}

TEST(PrefsSyntax, SkipsBadLinesAndReadsOn) {
  const std::string text = "'comment\r\n\r\nnovalue =\r\n  \r\na = 1\nb = \"two\"\r\n";
  qm::PrefsReader reader = qm::BeginPrefsRead(text.c_str(), 256);
  PrefsEntry entry;
  std::vector<std::string> seen;
  while (qm::NextPrefsEntry(reader, entry)) seen.push_back(std::string(entry.key) + "|" + entry.value);
  EXPECT_EQ(seen, (std::vector<std::string>{"a|1", "b|two"}));
}

TEST(PrefsSyntax, StrayQuoteDoesNotReachTheNextLine) {
  const std::string text = "k = \"a\"b\"\r\nbarcode_type = 3\r\n";
  qm::PrefsReader reader = qm::BeginPrefsRead(text.c_str(), 256);
  PrefsEntry entry;
  ASSERT_TRUE(qm::NextPrefsEntry(reader, entry));
  ASSERT_TRUE(qm::NextPrefsEntry(reader, entry));
  EXPECT_STREQ(entry.key, "barcode_type");
  EXPECT_STREQ(entry.value, "3");
}

TEST(PrefsSyntax, CutsLongLinesAtTheLimit) {
  const std::string text = "k=\"" + std::string(300, 'x') + "\"\r\nnext = 1\r\n";
  qm::PrefsReader reader = qm::BeginPrefsRead(text.c_str(), 256);
  PrefsEntry entry;
  ASSERT_TRUE(qm::NextPrefsEntry(reader, entry));
  EXPECT_EQ(std::string(entry.value), std::string(256 - 3, 'x'));  // k, =, and the quote count
  ASSERT_TRUE(qm::NextPrefsEntry(reader, entry));  // the rest of the long line is dropped
  EXPECT_STREQ(entry.key, "next");
}

TEST(PrefsSyntax, NumbersFollowTheCRules) {
  EXPECT_EQ(qm::PrefsAtoi("40000"), 40000);
  EXPECT_EQ(qm::PrefsAtoiShort("70000"), 4464);
  EXPECT_EQ(qm::PrefsAtoiShort("-1"), -1);
  EXPECT_EQ(qm::PrefsAtoi("12abc"), 12);
  EXPECT_EQ(qm::PrefsAtoi("abc"), 0);
  EXPECT_DOUBLE_EQ(qm::PrefsAtof("2.24"), 2.24);
  EXPECT_DOUBLE_EQ(qm::PrefsAtof("5"), 5.0);
  EXPECT_DOUBLE_EQ(qm::PrefsAtof("1.5mm"), 1.5);
  EXPECT_EQ(qm::PrefsAtof("x"), 0.0);

  EXPECT_EQ(qm::FormatPrefsInt(-1), "-1");
  EXPECT_EQ(qm::FormatPrefsDouble(5.0), "5");
  EXPECT_EQ(qm::FormatPrefsDouble(2.24), "2.24");
  EXPECT_EQ(qm::FormatPrefsDouble(2.123456789), "2.12346");
  EXPECT_EQ(qm::FormatPrefsDouble(0.0), "0");
  EXPECT_EQ(qm::FormatPrefsDouble(1e-7), "1e-07");
  EXPECT_EQ(qm::FormatPrefsDouble(1234567.0), "1.23457e+06");
}

TEST(TextField, CutsToSizeMinusOneAtACharacterBoundary) {
  struct Case {
    const char* src;
    size_t size;
    const char* expected;
  };
  const Case cases[] = {
      {"abcdef", 4, "abc"},
      {"abc", 4, "abc"},
      {"ab\x83\x5C", 4, "ab"},         // ソ would need bytes 3 and 4: dropped whole
      {"a\x83\x5C" "b", 4, "a\x83\x5C"},
      {"\xB1\xB2\xB3\xB4", 3, "\xB1\xB2"},  // half-width katakana are single bytes
      {"", 1, ""},
      {"abc", 1, ""},
  };
  for (const Case& c : cases) {
    char field[16];
    std::memset(field, 'Z', sizeof field);
    qm::CopyTextField(field, c.size, c.src);
    EXPECT_STREQ(field, c.expected) << c.src << " into " << c.size;
    EXPECT_LE(std::strlen(field), c.size - 1);
  }
  char field[4];
  qm::CopyTextField(field, nullptr);
  EXPECT_STREQ(field, "");
}

using PrefsFiles = qmtest::PrefsFolderTest;

TEST_F(PrefsFiles, BaseFolderIsDocumentsAdobeIndesign) {
  char path[qm::kPrefsPathSize];
  ASSERT_EQ(qm::GetPrefsBaseFolder(path), 0);
  std::string expected = Documents() + "/Adobe/Indesign";
  for (char& c : expected) {
    if (c == '/') c = '\\';
  }
  EXPECT_EQ(std::string(path), expected);
  EXPECT_TRUE(std::filesystem::is_directory(Documents() + "/Adobe/Indesign"));
  EXPECT_FALSE(std::filesystem::exists(PrefsFolder()));  // "\Prefs" comes with the first file access

  char file[qm::kPrefsPathSize];
  ASSERT_TRUE(qm::GetPrefsFilePath("Quillmark.ini", file));
  EXPECT_EQ(std::string(file), expected + "\\Prefs\\Quillmark.ini");
  EXPECT_TRUE(std::filesystem::is_directory(PrefsFolder()));
}

TEST_F(PrefsFiles, DocumentsOfAnyNameOrLengthHoldThePreferences) {
  // A folder name longer than the base folder may be, and one code page 932 lacks a character of:
  // the shell hands out the documents folder's drive, and the files land in the real folder.
  for (const std::string& folder : {Documents() + "/" + std::string(180, 'd'), Documents() + "/caf\u00E9"}) {
    std::filesystem::create_directories(folder);
    pm::SetDocumentsFolder(folder);
    char path[qm::kPrefsPathSize];
    ASSERT_EQ(qm::GetPrefsBaseFolder(path), 0);
    EXPECT_STREQ(path, "P:\\Adobe\\Indesign");
    qm::PrefsWriter writer;
    ASSERT_TRUE(qm::BeginPrefsWrite(writer, "t.ini"));
    qm::WritePrefsText(writer, "k", "v");
    ASSERT_TRUE(qm::EndPrefsWrite(writer));
    std::ifstream in(folder + "/Adobe/Indesign/Prefs/t.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "k = \"v\"\r\n") << folder;
    std::vector<char> text;
    EXPECT_TRUE(qm::ReadPrefsFile("t.ini", text));
  }
}

TEST_F(PrefsFiles, NoDocumentsFolderGivesNoPath) {
  pm::SetDocumentsFolder("");  // the shell knows no documents folder
  char path[qm::kPrefsPathSize] = "x";
  EXPECT_EQ(qm::GetPrefsBaseFolder(path), -1);
  EXPECT_STREQ(path, "");
  EXPECT_FALSE(qm::GetPrefsFilePath("Quillmark.ini", path));
}

TEST_F(PrefsFiles, WriterReplacesTheFileOnlyWhenComplete) {
  WritePrefs("t.ini", "old\r\n");
  qm::PrefsWriter writer;
  ASSERT_TRUE(qm::BeginPrefsWrite(writer, "t.ini"));
  qm::WritePrefsText(writer, "a", "x y");
  qm::WritePrefsInt(writer, "b", -1);
  qm::WritePrefsDouble(writer, "c", 0.5);
  EXPECT_EQ(ReadPrefs("t.ini"), "old\r\n");  // untouched while the new text is written
  ASSERT_TRUE(qm::EndPrefsWrite(writer));
  EXPECT_EQ(ReadPrefs("t.ini"), "a = \"x y\"\r\nb = -1\r\nc = 0.5\r\n");
  EXPECT_FALSE(std::filesystem::exists(PrefsFile("t.ini.tmp")));

  std::vector<char> text;
  ASSERT_TRUE(qm::ReadPrefsFile("t.ini", text));
  EXPECT_STREQ(text.data(), "a = \"x y\"\r\nb = -1\r\nc = 0.5\r\n");
  WritePrefs("empty.ini", "");
  EXPECT_FALSE(qm::ReadPrefsFile("empty.ini", text));
  EXPECT_FALSE(qm::ReadPrefsFile("missing.ini", text));
}

TEST_F(PrefsFiles, EveryTextReadsBackExactly) {
  const struct {
    const char* why;
    std::string text;
    const char* written;  // the value as it stands in the file
  } cases[] = {
      {"a quote and the space after it", "A\"B C", "\"A\"\"B C\""},
      {"a quoted text with a comma", "\"quoted, with comma\"", "\"\"\"quoted, with comma\"\"\""},
      {"a lone quote", "\"", "\"\"\"\""},
      {"two quotes", "\"\"", "\"\"\"\"\"\""},
      {"TAB, CR and LF", "a\tb\rc\nd", "\"a\"#09;b\"#0D;c\"#0A;d\""},
      {"an escape's own text", "\"#09;", "\"\"\"#09;\""},
      {"= , and ' inside", "k = 'v', w", "\"k = 'v', w\""},
      {"a trail byte 0x5C (ソ) before a quote", "\x83\x5C\"", "\"\x83\x5C\"\"\""},
  };
  for (const auto& c : cases) {
    qm::PrefsWriter writer;
    ASSERT_TRUE(qm::BeginPrefsWrite(writer, "e.ini"));
    qm::WritePrefsText(writer, "k", c.text.c_str());
    ASSERT_TRUE(qm::EndPrefsWrite(writer));
    EXPECT_EQ(ReadPrefs("e.ini"), std::string("k = ") + c.written + "\r\n") << c.why;
    const Parsed read = FirstEntry(ReadPrefs("e.ini"));
    EXPECT_TRUE(read.found) << c.why;
    EXPECT_EQ(read.value, c.text) << c.why;
  }
}

TEST(PrefsSyntax, EscapesCountAsOneCharacterOfTheLine) {
  // Ten escaped quotes in a line kept to 5 characters: "k=", the opening quote and two of them.
  EXPECT_EQ(FirstEntry("k = \"" + std::string(20, '"') + "\"\r\n", 5).value, "\"\"");
}

TEST_F(PrefsFiles, CopiesAFileUpToItsFirstNul) {
  WritePrefs("f.fct", std::string("k = 1\r\n\0junk", 12));
  WritePrefs("f.ini", "k = 2\r\n");
  EXPECT_TRUE(qm::CopyPrefsFile("f.fct", "f.ini"));
  EXPECT_EQ(ReadPrefs("f.ini"), "k = 1\r\n");
  EXPECT_FALSE(qm::CopyPrefsFile("missing.fct", "f.ini"));
  EXPECT_EQ(ReadPrefs("f.ini"), "k = 1\r\n");
}

}  // namespace
