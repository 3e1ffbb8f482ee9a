// The QR table reader: index lines, LZSS expansion, the checks on placement sections, and its
// behaviour on damaged copies of the generated table file.
#include "qr/encode/qr_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/qr_table_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An LZSS stream of literals only: a flag byte of ones before every eight bytes.
Bytes PackLiterals(const Bytes& data) {
  Bytes out;
  for (size_t i = 0; i < data.size(); ++i) {
    if (i % 8 == 0) out.push_back(0xFF);
    out.push_back(data[i]);
  }
  return out;
}

Bytes Expand(const Bytes& stream) {
  int length = -1;
  uint8_t* data = qm::LzssExpand(stream.data(), stream.size(), &length);
  Bytes out;
  if (data != nullptr) out.assign(data, data + length);
  EXPECT_EQ(data == nullptr, length == 0);
  qm::FreeQrTable(data);
  return out;
}

struct Found {
  bool ok = false;
  uint32_t offset = 0;
  uint32_t length = 0;
};

Found Find(const std::string& index, const char* name) {
  Found f;
  f.ok = qm::FindQrSection(reinterpret_cast<const uint8_t*>(index.data()), index.size(), name, &f.offset,
                           &f.length);
  return f;
}

// Reads a section out of a file image; an empty result means not found (and checks that "not
// found" is always no buffer with length 0).
Bytes ReadFromImage(const Bytes& image, const char* name) {
  int length = -1;
  uint8_t* data = qm::ReadQrTableFromImage(image.data(), image.size(), name, &length);
  EXPECT_EQ(data == nullptr, length == 0) << name;
  Bytes out;
  if (data != nullptr) out.assign(data, data + length);
  qm::FreeQrTable(data);
  return out;
}

// A file image: the index text padded with NUL bytes to 8192, then the given section streams.
Bytes MakeImage(const std::string& index, const std::vector<Bytes>& streams = {}) {
  Bytes image = ToBytes(index);
  image.resize(8192, 0);
  for (const Bytes& s : streams) image.insert(image.end(), s.begin(), s.end());
  return image;
}

std::string IndexLine(uint32_t offset, uint32_t length, const std::string& name) {
  char line[64];
  std::snprintf(line, sizeof line, "%08X:%08X:", unsigned(offset), unsigned(length));
  return line + name + "\r\n";
}

Bytes LoadGeneratedFile() {
  std::ifstream in(QM_DATA_DIR "/MOIR_QR.DAT", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

const Bytes& GeneratedFile() {
  static const Bytes file = LoadGeneratedFile();
  return file;
}

// Every section name the encoder may ask for, and some it never should.
std::vector<std::string> AllSectionNames() {
  std::vector<std::string> names;
  char name[16];
  for (int v = 1; v <= 40; ++v) {
    for (char level : std::string("LMQH")) {
      std::snprintf(name, sizeof name, "QRA_S%2.2d%c", v, level);
      names.push_back(name);
    }
    std::snprintf(name, sizeof name, "QRB_S%2.2d", v);
    names.push_back(name);
  }
  for (int n : {7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30}) {
    std::snprintf(name, sizeof name, "QRC_S%2.2d", n);
    names.push_back(name);
  }
  return names;
}

TEST(LzssExpand, LiteralsReferencesAndOverlappingRuns) {
  struct Case {
    const char* what;
    Bytes stream;
    Bytes expected;
  };
  const Case cases[] = {
      {"literals", PackLiterals(ToBytes("QR table")), ToBytes("QR table")},
      // Flag 0b10: a literal 'a', then a reference to slot 4078 (where 'a' went) of length 18: the
      // copy reads each byte it has just written, so the run repeats 'a'.
      {"overlapping run", {0x01, 'a', 0xEE, 0xFF}, Bytes(19, 'a')},
      // A reference into the cleared part of the window yields zero bytes.
      {"cleared window", {0x00, 0x00, 0x02}, Bytes(5, 0)},
      // The source position takes the high nibble of the second byte: 0xFEE = 4078.
      {"position high nibble", {0x03, 'x', 'y', 0xEE, 0xF0}, ToBytes("xyxyx")},
      // 18 literals fill slots 4078-4095; a reference from 4094 then reads across the end of the
      // window into slots 0 and 1, which it has just written itself.
      {"window wrap",
       {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xFF, 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0x03, 'q', 'r',
        0xFE, 0xF1},
       ToBytes("abcdefghijklmnopqrqrqr")},
      // The input ends inside a flag group, or after the first byte of a reference.
      {"ends in flag group", {0x07, 'a', 'b'}, ToBytes("ab")},
      {"ends in reference", {0x01, 'a', 0xEE}, ToBytes("a")},
      {"flag byte only", {0xFF}, {}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.stream), c.expected) << c.what;
}

TEST(LzssExpand, StartsEveryExpansionFromAClearedWindow) {
  Expand(PackLiterals(Bytes(5000, 0x5A)));  // fills the whole window with 0x5A
  EXPECT_EQ(Expand({0x00, 0x00, 0x0F}), Bytes(18, 0));
}

TEST(LzssExpand, GrowsItsOutputPastManySteps) {
  // A literal, then references of 18 bytes that repeat it: 18 output bytes per 2 stream bytes.
  Bytes stream = {0x01, 'z'};
  for (int i = 0; i < 7; ++i) {
    stream.push_back(0xEE);
    stream.push_back(0xFF);
  }
  for (int group = 0; group < 2000; ++group) {
    stream.push_back(0x00);
    for (int i = 0; i < 8; ++i) {
      stream.push_back(0xEE);
      stream.push_back(0xFF);
    }
  }
  Bytes out = Expand(stream);
  EXPECT_EQ(out.size(), 1u + 7u * 18u + 2000u * 8u * 18u);
  EXPECT_EQ(std::count(out.begin(), out.end(), 'z'), long(out.size()));
}

TEST(QrTableIndex, MatchesOnlyWellFormedLines) {
  struct Case {
    const char* what;
    std::string index;
    bool found;
    uint32_t offset, length;
  };
  const Case cases[] = {
      {"plain", "00002000:000001A0:QRB_S01\r\n", true, 0x2000, 0x1A0},
      {"LF alone", "00002000:000001A0:QRB_S01\n", true, 0x2000, 0x1A0},
      {"CR alone", "00002000:000001A0:QRB_S01\r", true, 0x2000, 0x1A0},
      {"all hex digits", "89ABCDEF:01234567:QRB_S01\n", true, 0x89ABCDEF, 0x01234567},
      {"lower-case hex", "00002000:000001a0:QRB_S01\n", false, 0, 0},
      {"name then space", "00002000:000001A0:QRB_S01 \n", false, 0, 0},
      {"name prefix", "00002000:000001A0:QRB_S0\n", false, 0, 0},
      {"other case", "00002000:000001A0:qrb_s01\n", false, 0, 0},
      {"no colon at 8", "00002000;000001A0:QRB_S01\n", false, 0, 0},
      {"no colon at 17", "00002000:000001A0;QRB_S01\n", false, 0, 0},
      {"short field", "0002000:000001A0:QRB_S01\n", false, 0, 0},
      {"non-digit", "0000200G:000001A0:QRB_S01\n", false, 0, 0},
      {"sign", "-0002000:000001A0:QRB_S01\n", false, 0, 0},
      {"unterminated last line", "00002000:000001A0:QRB_S01", false, 0, 0},
      {"first match wins", "\r\n\nx\n00003000:00000010:QRB_S01\n00002000:000001A0:QRB_S01\n", true, 0x3000, 0x10},
      {"NUL ends the index", std::string("00000001:00000001:A\n\0", 21) + "00002000:000001A0:QRB_S01\n",
       false, 0, 0},
      {"overlong line", "00002000:000001A0:QRB_S01" + std::string(300, 'x') + "\n", false, 0, 0},
  };
  for (const Case& c : cases) {
    Found f = Find(c.index, "QRB_S01");
    EXPECT_EQ(f.ok, c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(f.offset, c.offset) << c.what;
      EXPECT_EQ(f.length, c.length) << c.what;
    }
  }
}

TEST(QrTableIndex, LongestLineStillMatches) {
  // 255 bytes is the longest line: an 18-byte head and a 237-byte name.
  std::string name(237, 'N');
  EXPECT_TRUE(Find(IndexLine(0x2000, 1, name), name.c_str()).ok);
  std::string longer(238, 'N');
  EXPECT_FALSE(Find(IndexLine(0x2000, 1, longer), longer.c_str()).ok);
}

TEST(QrTableIndex, EndsAtByte8192) {
  std::string line = "00003000:00000004:QRB_S01\n";
  std::string index(8192 - line.size(), '\n');
  EXPECT_TRUE(Find(index + line, "QRB_S01").ok);          // ends exactly at byte 8192
  EXPECT_FALSE(Find("\n" + index + line, "QRB_S01").ok);  // its LF is byte 8193
}

TEST(QrTableImage, OffsetAndLengthMustLieInTheFile) {
  const Bytes stream = PackLiterals(ToBytes("pattern"));
  const uint32_t n = uint32_t(stream.size());
  struct Case {
    const char* what;
    uint32_t offset, length;
    bool found;
  };
  const Case cases[] = {
      {"exact", 8192, n, true},
      {"zero offset", 0, n, false},
      {"zero length", 8192, 0, false},
      {"one byte too long", 8192, n + 1, false},
      {"offset at end", 8192 + n, 1, false},
      {"offset beyond", 0x7FFFFFFF, 1, false},
      {"wrapping length", 8193, 0xFFFFFFFF, false},
      {"offset inside the index", 16, 8, true},
  };
  for (const Case& c : cases) {
    Bytes image = MakeImage(IndexLine(c.offset, c.length, "SECTION"), {stream});
    EXPECT_EQ(!ReadFromImage(image, "SECTION").empty(), c.found) << c.what;
  }
  EXPECT_EQ(ReadFromImage(MakeImage(IndexLine(8192, n, "SECTION"), {stream}), "SECTION"),
            ToBytes("pattern"));
  EXPECT_TRUE(ReadFromImage(MakeImage(IndexLine(8192, n, "SECTION"), {stream}), "SECTION2").empty());
}

// A placement section of version 1 at level M as the reader requires it: 208 entries of
// coordinates below 21, 30 format positions, n = 10, one block of 26 codewords.
// The generated file's placement section of version 1-M (its contents are checked against the
// standard's tables in tests/tools).
Bytes SoundPlacementSection() {
  std::ifstream in(qmtest::GeneratedQrTablePath(), std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), {});
  return ReadFromImage(file, "QRA_S01M");
}

TEST(QrTableImage, RefusesPlacementSectionsTheEncoderCouldNotUseSafely) {
  const size_t n_at = 3 * 208 + 30;
  struct Case {
    const char* what;
    void (*change)(Bytes&);
    bool found;
  };
  const Case cases[] = {
      {"sound", [](Bytes&) {}, true},
      {"column outside", [](Bytes& s) { s[5] = 21; }, false},
      {"row outside", [](Bytes& s) { s[208 + 7] = 200; }, false},
      {"another mask byte", [](Bytes& s) { s[2 * 208 + 3] ^= 0x01; }, false},
      {"two modules swapped in the walk", [](Bytes& s) { std::swap(s[0], s[8]); std::swap(s[208], s[208 + 8]); }, false},
      {"format position outside", [](Bytes& s) { s[3 * 208 + 29] = 21; }, false},
      {"n of another level", [](Bytes& s) { s[n_at] = 7; }, false},
      {"n zero", [](Bytes& s) { s[n_at] = 0; }, false},
      {"no block", [](Bytes& s) { s[n_at + 1] = 0; }, false},
      {"unterminated", [](Bytes& s) { s.pop_back(); }, false},
      {"ends before n", [](Bytes& s) { s.resize(n_at); }, false},
      {"short block sum", [](Bytes& s) { s[n_at + 1] = 25; }, false},
      {"two blocks", [](Bytes& s) { s[n_at + 1] = 13; s.back() = 13; s.push_back(0); }, false},
      {"block no longer than n", [](Bytes& s) { s[n_at + 1] = 10; }, false},
      {"bytes after the terminator", [](Bytes& s) { s.push_back(0x55); }, false},
  };
  for (const Case& c : cases) {
    Bytes section = SoundPlacementSection();
    c.change(section);
    Bytes stream = PackLiterals(section);
    Bytes image = MakeImage(IndexLine(8192, uint32_t(stream.size()), "QRA_S01M") +
                                IndexLine(8192, uint32_t(stream.size()), "NOT_PLACEMENT"),
                            {stream});
    EXPECT_EQ(ReadFromImage(image, "QRA_S01M").size(), c.found ? section.size() : 0u) << c.what;
    if (!c.found) {
      EXPECT_NE(qm::QrTableRefusal("QRA_S01M"), "") << c.what;
    }
    // The same bytes under a name that is not a placement section are handed out as they are.
    EXPECT_EQ(ReadFromImage(image, "NOT_PLACEMENT"), section) << c.what;
  }
}

TEST(QrTableImage, RefusesBlockListsLongerThan127) {
  // Version 40 at level H: 81 blocks, so a list of 128 is refused long before its sum is known.
  const size_t entries = 8 * 3706;
  Bytes s(3 * entries + 30, 0);
  s.push_back(30);
  for (int b = 0; b < 128; ++b) s.push_back(31);
  s.push_back(0);
  Bytes stream = PackLiterals(s);
  EXPECT_TRUE(ReadFromImage(MakeImage(IndexLine(8192, uint32_t(stream.size()), "QRA_S40H"), {stream}), "QRA_S40H")
                  .empty());
}

// The pattern and generator sections of the generated file, changed as in each case, under their
// own name and under one the reader does not check.
TEST(QrTableImage, RefusesPatternAndGeneratorSectionsOfTheWrongShape) {
  constexpr size_t kLine = 22;  // version 1: 21 modules and a separator per line
  auto at = [](int x, int y) { return size_t(y) * kLine + size_t(x); };
  struct Case {
    const char* what;
    const char* name;
    std::function<void(Bytes&)> change;
    bool found;
  };
  const Case cases[] = {
      {"sound pattern", "QRB_S01", [](Bytes&) {}, true},
      {"pattern one byte short", "QRB_S01", [](Bytes& s) { s.pop_back(); }, false},
      {"pattern one byte long", "QRB_S01", [](Bytes& s) { s.push_back('0'); }, false},
      {"pattern of version 2 for 1", "QRB_S01", [](Bytes& s) { s.resize(25 * 26, '0'); }, false},
      {"pattern all light", "QRB_S01", [](Bytes& s) { std::fill(s.begin(), s.end(), '0'); }, false},
      {"finder centre light", "QRB_S01", [&](Bytes& s) { s[at(3, 3)] = '0'; }, false},
      {"upper-right finder border light", "QRB_S01", [&](Bytes& s) { s[at(20, 0)] = '0'; }, false},
      {"lower-left separator dark", "QRB_S01", [&](Bytes& s) { s[at(7, 20)] = '1'; }, false},
      {"timing module flipped", "QRB_S01", [&](Bytes& s) { s[at(6, 10)] = '0'; }, false},
      {"dark module missing", "QRB_S01", [&](Bytes& s) { s[at(8, 13)] = '0'; }, false},
      {"data module byte other than 1", "QRB_S01", [&](Bytes& s) { s[at(12, 12)] = 'x'; }, true},
      {"sound generator", "QRC_S10", [](Bytes&) {}, true},
      {"generator one row short", "QRC_S10", [](Bytes& s) { s.resize(255 * 10); }, false},
      {"generator one byte long", "QRC_S10", [](Bytes& s) { s.push_back(0); }, false},
      {"generator half", "QRC_S10", [](Bytes& s) { s.resize(128 * 10); }, false},
  };
  for (const Case& c : cases) {
    Bytes section = ReadFromImage(GeneratedFile(), c.name);
    ASSERT_FALSE(section.empty()) << c.name;
    c.change(section);
    const Bytes stream = PackLiterals(section);
    const Bytes image = MakeImage(IndexLine(8192, uint32_t(stream.size()), c.name) +
                                      IndexLine(8192, uint32_t(stream.size()), "UNCHECKED"),
                                  {stream});
    EXPECT_EQ(ReadFromImage(image, c.name).size(), c.found ? section.size() : 0u) << c.what;
    EXPECT_EQ(ReadFromImage(image, "UNCHECKED"), section) << c.what;
  }
}

TEST(QrTableGeneratedFile, HoldsEverySectionWithinTheIndex) {
  const Bytes& file = GeneratedFile();
  ASSERT_GT(file.size(), 8192u);
  for (const std::string& name : AllSectionNames()) EXPECT_FALSE(ReadFromImage(file, name.c_str()).empty()) << name;
  EXPECT_TRUE(ReadFromImage(file, "QRA_S41L").empty());
  EXPECT_TRUE(ReadFromImage(file, "QRC_S08").empty());
}

TEST(QrTableGeneratedFile, DamagedCopiesAreReadSafely) {
  const Bytes& file = GeneratedFile();
  ASSERT_GT(file.size(), 8192u);
  const std::vector<std::string> names = AllSectionNames();
  std::mt19937 random(18004);
  // Truncated copies: inside the index, at its end, inside and at the ends of sections.
  std::vector<size_t> cuts = {0, 1, 18, 100, 4000, 8191, 8192, 8193, file.size() - 1};
  for (int i = 0; i < 16; ++i) cuts.push_back(8192 + random() % (file.size() - 8192));
  for (size_t cut : cuts) {
    const Bytes copy(file.begin(), file.begin() + long(cut));
    for (size_t k = cut % 11; k < names.size(); k += 11) ReadFromImage(copy, names[k].c_str());
  }
  // Bit-flipped copies: single flips in the index, bursts in the section data; each damaged
  // section is asked for.
  Bytes copy = file;
  for (int i = 0; i < 40; ++i) {
    const size_t at = i < 20 ? random() % 8192 : 8192 + random() % (file.size() - 8192);
    const int flips = i < 20 ? 1 : 16;
    for (int k = 0; k < flips; ++k) copy[(at + k) % copy.size()] ^= uint8_t(1 << (random() % 8));
    for (size_t k = size_t(i) % 9; k < names.size(); k += 9) ReadFromImage(copy, names[k].c_str());
    for (int k = 0; k < flips; ++k) copy[(at + k) % copy.size()] = file[(at + k) % copy.size()];
  }
}

enum class Reading;

class QrTableFile : public qmtest::QrTableFixture {
 protected:
  void KeptSectionsFollowEveryChangeOfTheFile(Reading how);
};

TEST_F(QrTableFile, ReadsSectionsFromThePreferencesFolder) {
  const Bytes& file = GeneratedFile();
  for (const char* name : {"QRA_S01M", "QRA_S40H", "QRB_S07", "QRC_S30"}) {
    int length = -1;
    uint8_t* data = qm::ReadQrTable(name, &length);
    ASSERT_NE(data, nullptr) << name;
    EXPECT_EQ(Bytes(data, data + length), ReadFromImage(file, name)) << name;
    qm::FreeQrTable(data);
  }
  int length = -1;
  EXPECT_EQ(qm::ReadQrTable("QRA_S00M", &length), nullptr);
  EXPECT_EQ(length, 0);
}

TEST_F(QrTableFile, MissingOrDamagedFileIsNotFound) {
  int length = -1;
  RemoveTable();
  EXPECT_EQ(qm::ReadQrTable("QRB_S01", &length), nullptr);
  EXPECT_EQ(length, 0);
  // A file cut inside its sections, and one whose index points past its end.
  Bytes cut(GeneratedFile().begin(), GeneratedFile().begin() + 9000);
  InstallTable(cut);
  uint8_t* first = qm::ReadQrTable("QRA_S01L", &length);  // lies wholly in the first 9000 bytes
  EXPECT_NE(first, nullptr);
  qm::FreeQrTable(first);
  const std::vector<std::string> names = AllSectionNames();
  for (const std::string& name : names) {
    uint8_t* data = qm::ReadQrTable(name.c_str(), &length);
    EXPECT_EQ(data == nullptr, length == 0);
    qm::FreeQrTable(data);
  }
  // Copies with flipped bits in the index and in the section data.
  std::mt19937 random(7);
  for (int i = 0; i < 6; ++i) {
    Bytes copy = GeneratedFile();
    size_t at = i < 3 ? random() % 8192 : 8192 + random() % (copy.size() - 8192);
    for (int k = 0; k < 8; ++k) copy[(at + k * 3) % copy.size()] ^= uint8_t(1 << (random() % 8));
    InstallTable(copy);
    for (size_t k = size_t(i); k < names.size(); k += 6) {
      uint8_t* data = qm::ReadQrTable(names[k].c_str(), &length);
      EXPECT_EQ(data == nullptr, length == 0);
      qm::FreeQrTable(data);
    }
  }
  Bytes stream = PackLiterals(ToBytes("x"));
  InstallTable(MakeImage(IndexLine(8192, uint32_t(stream.size()) + 1, "QRB_S01"), {stream}));
  EXPECT_EQ(qm::ReadQrTable("QRB_S01", &length), nullptr);
  EXPECT_EQ(length, 0);
}

// The installed file's section, empty when it is not found.
Bytes ReadInstalled(const char* name) {
  int length = -1;
  uint8_t* data = qm::ReadQrTable(name, &length);
  EXPECT_EQ(data == nullptr, length == 0) << name;
  Bytes out;
  if (data != nullptr) out.assign(data, data + length);
  qm::FreeQrTable(data);
  return out;
}

// Waits (up to 10 s) until a second read of the section no longer reads the file: the reader
// keeps a file only once its last change has settled.
bool WaitUntilKept(const char* name) {
  for (int i = 0; i < 100; ++i) {
    ReadInstalled(name);
    const uint64_t before = qm::QrTableFileReads();
    ReadInstalled(name);
    if (qm::QrTableFileReads() == before) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The offset of a section's compressed data in a file image.
size_t SectionOffset(const Bytes& image, const char* name) {
  uint32_t offset = 0, length = 0;
  EXPECT_TRUE(qm::FindQrSection(image.data(), image.size(), name, &offset, &length)) << name;
  return offset;
}

void Overwrite(const std::filesystem::path& path, const Bytes& bytes) {
  std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);  // in place: no truncation
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The sections as a caller sees them: read one by one, or as one group (a symbol's way).
enum class Reading { kOneByOne, kAsGroup };

std::vector<Bytes> ReadInstalled(Reading how, const std::vector<const char*>& names) {
  std::vector<Bytes> sections;
  if (how == Reading::kOneByOne) {
    for (const char* name : names) sections.push_back(ReadInstalled(name));
    return sections;
  }
  char path[qm::kQrTablePathSize];
  EXPECT_TRUE(qm::GetQrTablePath(path, sizeof path));
  qm::QrSectionView views[qm::kQrMaxGroupSections];
  qm::ReadQrTableGroupAt(path, names.data(), int(names.size()), views);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(views[i].data == nullptr, views[i].length == 0) << names[i];
    sections.emplace_back(views[i].data, views[i].data + views[i].length);
  }
  return sections;
}

void ExpectSectionsOf(const Bytes& image, Reading how, const std::vector<const char*>& names) {
  const std::vector<Bytes> sections = ReadInstalled(how, names);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(sections[i], ReadFromImage(image, names[i])) << names[i];
}

void QrTableFile::KeptSectionsFollowEveryChangeOfTheFile(Reading how) {
  const Bytes& file = GeneratedFile();
  const std::vector<const char*> names = {"QRB_S01", "QRA_S01M", "QRC_S10", "QRA_S07H"};
  // A second copy beside the installed one, settling with it, to be renamed over it later.
  const std::filesystem::path beside = table().table_path().string() + ".new";
  Bytes renamed = file;
  renamed[SectionOffset(file, "QRB_S01") + 1] ^= 0x01;  // a literal of the pattern image
  {
    std::ofstream out(beside, std::ios::binary);
    out.write(reinterpret_cast<const char*>(renamed.data()), std::streamsize(renamed.size()));
  }
  ASSERT_TRUE(WaitUntilKept(names[0]));

  // Kept: the same bytes as the file, without reading it again.
  ExpectSectionsOf(file, how, names);
  const uint64_t reads = qm::QrTableFileReads();
  ExpectSectionsOf(file, how, names);
  EXPECT_EQ(qm::QrTableFileReads(), reads);

  // Rewritten in place at the same size: one section's data and another's index line changed.
  Bytes changed = file;
  changed[SectionOffset(file, "QRC_S10") + 3] ^= 0x40;
  const std::string line_name = "QRA_S01M";
  const auto at = std::search(changed.begin(), changed.begin() + 8192, line_name.begin(), line_name.end());
  ASSERT_NE(at, changed.begin() + 8192);
  at[7] = 'm';
  ASSERT_NE(ReadFromImage(changed, "QRC_S10"), ReadFromImage(file, "QRC_S10"));
  Overwrite(table().table_path(), changed);
  ExpectSectionsOf(changed, how, names);
  EXPECT_TRUE(ReadInstalled(how, {"QRA_S01M"})[0].empty());

  // Replaced by another file renamed over it.
  std::filesystem::rename(beside, table().table_path());
  ASSERT_NE(ReadFromImage(renamed, "QRB_S01"), ReadFromImage(file, "QRB_S01"));
  ExpectSectionsOf(renamed, how, names);

  // Removed, then installed again.
  RemoveTable();
  for (const Bytes& section : ReadInstalled(how, names)) EXPECT_TRUE(section.empty());
  InstallTable(file);
  ExpectSectionsOf(file, how, names);
}

TEST_F(QrTableFile, KeptSectionsFollowEveryChangeOfTheFile) { KeptSectionsFollowEveryChangeOfTheFile(Reading::kOneByOne); }

TEST_F(QrTableFile, KeptGroupsFollowEveryChangeOfTheFile) { KeptSectionsFollowEveryChangeOfTheFile(Reading::kAsGroup); }

}  // namespace
