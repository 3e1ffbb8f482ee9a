// Bit streams of every mode, the set header, version choice with widened count fields,
// terminator and padding, Reed-Solomon against our own GF(256), and the capacity estimates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qr/encode/qr_matrix.h"
#include "qr/encode/qr_steps.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The stream as a string of '0'/'1', items separated by spaces.
std::string Bits(const qm::QrBitStream& s) {
  std::string out;
  for (const qm::QrBitItem& item : s.items) {
    if (!out.empty()) out += ' ';
    for (int b = item.width - 1; b >= 0; --b) out += char('0' + (item.value >> b & 1));
  }
  return out;
}

TEST(QrBitsTest, SegmentsOfEveryMode) {
  struct Case {
    std::string text;
    char mode;
    std::string bits;
  };
  const Case cases[] = {
      // The standard's examples: "01234567" and "AC-42".
      {"01234567", 'N', "0001 0000001000 0000001100 0101011001 1000011"},
      {"0", 'N', "0001 0000000001 0000"},
      {"AC-42", 'A', "0010 000000101 00111001110 11100111001 000010"},
      {"ab", 'A', "0010 000000010 00111001101"},  // lower case as upper case
      {"\x01\xff", 'B', "0100 00000010 00000001 11111111"},
      // 0x935F and 0xE4AA of the standard's Kanji example.
      {"\x93\x5f\xe4\xaa", 'K', "1000 00000010 0110110011111 1101010101010"},
      // Mixed: Kanji run, byte run (with a pair that has no Kanji value), Kanji run.
      {"\x93\x5f" "A\xf0\x40\xe4\xaa", 'M',
       "1000 00000001 0110110011111 0100 00000011 01000001 11110000 01000000 1000 00000001 1101010101010"},
  };
  for (const Case& c : cases) EXPECT_EQ(Bits(qm::BuildQrBits(Bytes(c.text), c.mode, 1, 1, 0)), c.bits) << c.text;
}

TEST(QrBitsTest, StructuredAppendHeaderComesFirst) {
  qm::QrBitStream s = qm::BuildQrBits(Bytes("1"), 'N', 3, 16, 0xA5);
  EXPECT_EQ(Bits(s), "0011 0010 1111 10100101 0001 0000000001 0001");
  EXPECT_EQ(Bits(qm::BuildQrBits(Bytes("1"), 'N', 1, 1, 0xA5)), "0001 0000000001 0001");
}

TEST(QrBitsTest, CountFieldsWidenWithTheVersion) {
  struct Case {
    char mode;
    int version;
    int width;
  };
  const Case cases[] = {{'N', 9, 10}, {'N', 10, 12}, {'N', 26, 12}, {'N', 27, 14}, {'A', 10, 11},
                        {'A', 40, 13}, {'B', 9, 8},   {'B', 10, 16},  {'B', 40, 16},  {'K', 27, 12}};
  for (const Case& c : cases) {
    std::string text = c.mode == 'K' ? "\x93\x5f" : "1";
    qm::QrBitStream s = qm::BuildQrBits(Bytes(text), c.mode, 1, 1, 0);
    qm::WidenQrCountFields(&s, c.version);
    EXPECT_EQ(s.items[1].width, c.width) << c.mode << c.version;
  }
  // Mixed mode: Kanji fields grow like Kanji, byte fields like bytes.
  qm::QrBitStream s = qm::BuildQrBits(Bytes("\x93\x5f" "a\x93\x5f"), 'M', 1, 1, 0);
  EXPECT_EQ(qm::QrCountGrowth(s, 10), 2 + 8 + 2);
  qm::WidenQrCountFields(&s, 27);
  EXPECT_EQ(s.items[1].width, 12);
  EXPECT_EQ(s.items[4].width, 16);
  EXPECT_EQ(s.items[7].width, 12);
}

TEST(QrBitsTest, AutomaticVersionCountsTheWiderFields) {
  const int m = qm::QrLevelIndex('M');
  // 1-M holds 128 bits: 14 bytes take 4 + 8 + 112 = 124.
  EXPECT_EQ(qm::ChooseQrVersion(qm::BuildQrBits(std::vector<uint8_t>(14, 'x'), 'B', 1, 1, 0), m, 0), 1);
  EXPECT_EQ(qm::ChooseQrVersion(qm::BuildQrBits(std::vector<uint8_t>(15, 'x'), 'B', 1, 1, 0), m, 0), 2);
  // 9-M holds 1456 bits: 180 bytes take 1452 at 8-bit count. Version 10 would need 8 more bits,
  // but 10-M holds 1728. 181 bytes (1460) no longer fit 9 and need 10 with 16-bit count (1468).
  EXPECT_EQ(qm::ChooseQrVersion(qm::BuildQrBits(std::vector<uint8_t>(180, 'x'), 'B', 1, 1, 0), m, 0), 9);
  EXPECT_EQ(qm::ChooseQrVersion(qm::BuildQrBits(std::vector<uint8_t>(181, 'x'), 'B', 1, 1, 0), m, 0), 10);
  // Fixed versions are taken as they are; too much data for 40 gives none.
  EXPECT_EQ(qm::ChooseQrVersion(qm::BuildQrBits(std::vector<uint8_t>(181, 'x'), 'B', 1, 1, 0), m, 3), 3);
  EXPECT_EQ(qm::ChooseQrVersion(qm::BuildQrBits(std::vector<uint8_t>(2332, 'x'), 'B', 1, 1, 0), m, 0), 0);
  EXPECT_EQ(qm::ChooseQrVersion(qm::BuildQrBits(std::vector<uint8_t>(2331, 'x'), 'B', 1, 1, 0), m, 0), 40);
}

TEST(QrBitsTest, TerminatorIsShortenedOrLeftOutAtTheCapacity) {
  struct Case {
    int spare;  // capacity minus data bits
    int terminator;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 4}};
  for (const Case& c : cases) {
    qm::QrBitStream s = qm::BuildQrBits(Bytes("AB"), 'B', 1, 1, 0);  // 28 bits
    const size_t items = s.items.size();
    ASSERT_TRUE(qm::AppendQrTerminator(&s, 28 + c.spare));
    EXPECT_EQ(qm::QrStreamBits(s), 28 + c.terminator) << c.spare;
    EXPECT_EQ(s.items.size(), items + (c.terminator > 0 ? 1 : 0));
  }
  qm::QrBitStream s = qm::BuildQrBits(Bytes("AB"), 'B', 1, 1, 0);
  EXPECT_FALSE(qm::AppendQrTerminator(&s, 27));
}

TEST(QrBitsTest, PackWritesMostSignificantBitFirstAndPads) {
  // "01234567" at 1-M: the standard's data codewords.
  qm::QrBitStream s = qm::BuildQrBits(Bytes("01234567"), 'N', 1, 1, 0);
  qm::WidenQrCountFields(&s, 1);
  ASSERT_TRUE(qm::AppendQrTerminator(&s, 128));
  const std::vector<uint8_t> expected = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                         0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  EXPECT_EQ(qm::PackQrBits(s.items, 16), expected);
  // A partial last byte is filled with zero bits.
  EXPECT_EQ(qm::PackQrBits({{0x5, 3}}, 2), (std::vector<uint8_t>{0xA0, 0xEC}));
}

// GF(256) with x^8 + x^4 + x^3 + x^2 + 1, for building product tables and checking codewords.
struct Gf {
  uint8_t exp[512];
  int log[256];
  Gf() {
    int v = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = uint8_t(v);
      log[v] = i;
      v <<= 1;
      if (v & 0x100) v ^= 0x11D;
    }
    for (int i = 255; i < 512; ++i) exp[i] = exp[i - 255];
    log[0] = -1;
  }
  uint8_t Mul(uint8_t a, uint8_t b) const { return a && b ? exp[log[a] + log[b]] : 0; }
  // Generator (x - a^0)...(x - a^(n-1)), coefficients of x^(n-1) down to x^0, leading 1 omitted.
  std::vector<uint8_t> Generator(int n) const {
    std::vector<uint8_t> g = {1};
    for (int i = 0; i < n; ++i) {
      std::vector<uint8_t> next(g.size() + 1, 0);
      for (size_t k = 0; k < g.size(); ++k) {
        next[k] ^= g[k];
        next[k + 1] ^= Mul(g[k], exp[i]);
      }
      g = next;
    }
    return std::vector<uint8_t>(g.begin() + 1, g.end());
  }
  std::vector<uint8_t> Products(int n) const {
    std::vector<uint8_t> g = Generator(n), table;
    for (int t = 0; t < 256; ++t)
      for (uint8_t c : g) table.push_back(Mul(uint8_t(t), c));
    return table;
  }
  // The codeword polynomial (highest power first) at x = a^i.
  uint8_t Evaluate(const std::vector<uint8_t>& poly, int i) const {
    uint8_t r = 0;
    for (uint8_t c : poly) r = Mul(r, exp[i]) ^ c;
    return r;
  }
};

TEST(QrEccTest, StandardExampleOneM) {
  const Gf gf;
  const std::vector<uint8_t> data = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                     0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  std::vector<uint8_t> products = gf.Products(10);
  std::vector<uint8_t> seq = qm::ComputeQrEcc(data, 10, {26}, products.data());
  const std::vector<uint8_t> ecc = {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
  ASSERT_EQ(seq.size(), 26u);
  EXPECT_EQ(std::vector<uint8_t>(seq.begin(), seq.begin() + 16), data);
  EXPECT_EQ(std::vector<uint8_t>(seq.begin() + 16, seq.end()), ecc);
}

TEST(QrEccTest, EveryBlockIsACodewordOfTheGenerator) {
  const Gf gf;
  // 5-Q: two blocks of 15 and two of 16 data codewords, 18 error-correction codewords each.
  const int n = 18;
  const std::vector<int> blocks = {33, 33, 34, 34};
  std::vector<uint8_t> data(62);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 97 + 13);
  std::vector<uint8_t> products = gf.Products(n);
  std::vector<uint8_t> seq = qm::ComputeQrEcc(data, n, blocks, products.data());
  ASSERT_EQ(seq.size(), 62u + 4 * 18);
  size_t next = 0;
  for (size_t b = 0; b < blocks.size(); ++b) {
    const size_t k = size_t(blocks[b] - n);
    std::vector<uint8_t> word(data.begin() + std::ptrdiff_t(next), data.begin() + std::ptrdiff_t(next + k));
    word.insert(word.end(), seq.begin() + std::ptrdiff_t(62 + b * n), seq.begin() + std::ptrdiff_t(62 + (b + 1) * n));
    for (int i = 0; i < n; ++i) EXPECT_EQ(gf.Evaluate(word, i), 0) << "block " << b << " root " << i;
    next += k;
  }
}

TEST(QrCapacityTest, TablesOfTheStandard) {
  EXPECT_EQ(qm::QrCapacityBits(1, qm::QrLevelIndex('L')), 152);
  EXPECT_EQ(qm::QrCapacityBits(1, qm::QrLevelIndex('M')), 128);
  EXPECT_EQ(qm::QrCapacityBits(1, qm::QrLevelIndex('Q')), 104);
  EXPECT_EQ(qm::QrCapacityBits(1, qm::QrLevelIndex('H')), 72);
  EXPECT_EQ(qm::QrCapacityBits(40, qm::QrLevelIndex('L')), 23648);
  EXPECT_EQ(qm::QrCapacityBits(41, 0), 0);
  EXPECT_EQ(qm::QrTotalCodewords(1), 26);
  EXPECT_EQ(qm::QrTotalCodewords(40), 3706);
  for (int v = 1; v <= 40; ++v) {
    int expected = v >= 2 && v <= 6 ? 7 : (v >= 14 && v <= 20) || (v >= 28 && v <= 34) ? 3 : v >= 21 && v <= 27 ? 4 : 0;
    EXPECT_EQ(qm::QrRemainderBits(v), expected) << v;
  }
}

TEST(QrCapacityTest, MaxCharsAtOneL) {
  // The standard's capacities of 1-L: 41 digits, 25 alphanumeric characters, 17 bytes, 10 Kanji.
  EXPECT_EQ(qm::QrMaxChars('L', 'A', 1), 25);
  EXPECT_EQ(qm::QrMaxChars('L', 'N', 1), 41);
  EXPECT_EQ(qm::QrMaxChars('L', 'B', 1), 17);
  EXPECT_EQ(qm::QrMaxChars('L', 'K', 1), 10);
  EXPECT_EQ(qm::QrMaxChars('L', 'M', 1), 0);
  EXPECT_EQ(qm::QrMaxChars('L', 'B', 41), 0);
  EXPECT_EQ(qm::QrMaxChars('L', 'B', 0), qm::QrMaxChars('L', 'B', 40));
  // What the estimate promises really fits: the stream stays within the capacity.
  for (char mode : {'A', 'N', 'B', 'K'}) {
    for (int v : {1, 9, 10, 26, 27, 40}) {
      for (char level : {'L', 'H'}) {
        int n = qm::QrMaxChars(level, mode, v);
        std::string text;
        for (int i = 0; i < n; ++i) text += mode == 'K' ? "\x93\x5f" : "7";
        qm::QrBitStream s = qm::BuildQrBits(Bytes(text), mode, 1, 1, 0);
        qm::WidenQrCountFields(&s, v);
        EXPECT_LE(qm::QrStreamBits(s), qm::QrCapacityBits(v, qm::QrLevelIndex(level))) << mode << v << level;
      }
    }
  }
}

TEST(QrFitTest, CountsExactBitsAndStopsBeforeOverflow) {
  struct Case {
    std::string text;
    char mode;
    int version;
    bool header;
    int fit;
  };
  const std::string digits(100, '5');
  const Case cases[] = {
      // 1-H: 72 - 4 - 10 = 58 bits: five groups of three digits (50) and a last two (7).
      {digits, 'N', 1, false, 17},
      // Non-digits cost nothing in mode N and are counted.
      {"12x3456", 'N', 1, false, 7},
      // With the set header 20 bits go first: 72 - 20 - 14 = 38, three groups and a last two.
      {digits, 'N', 1, true, 11},
      // 1-H bytes: 72 - 4 - 8 = 60 bits, 7 bytes; a double-byte character costs 16.
      {"abcdefghij", 'B', 1, false, 7},
      {"abcde\x93\x5f" "fg", 'B', 1, false, 7},
      {"abcdef\x93\x5f", 'B', 1, false, 6},  // the pair is not split
      // Kanji: 60 / 13 = 4 characters, single bytes dropped for free.
      {"\x93\x5f\x93\x5f" "ab\x93\x5f\x93\x5f\x93\x5f", 'K', 1, false, 10},
      // Mixed: Kanji, bytes, Kanji take 25 + 28 + 25 = 78 bits; one byte segment takes 60.
      {"\x93\x5f" "ab\x93\x5f", 'M', 1, false, 6},
      // Mixed with a run of digits: a Kanji segment (25 bits) and a numeric one leave 72 - 25 - 14 =
      // 33 bits, nine digits; one byte segment would hold the Kanji and five digits.
      {"\x93\x5f" + digits, 'M', 1, false, 2 + 9},
      // Version 0 means 40, above 40 fits nothing.
      {digits, 'N', 0, false, 100},
      {digits, 'N', 41, false, 0},
      {digits, 'N', -1, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qm::FitQrText('H', c.text.data(), int(c.text.size()), c.mode, c.version, c.header), c.fit)
        << c.text << " " << c.mode << c.version;
}

}  // namespace
