// Mask penalty on hand-made matrices, mask choice (forced, ties), placement and format writing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "qr/encode/qr_steps.h"

namespace {

struct Dark {
  uint8_t m[qm::kQrMaxSize][qm::kQrMaxSize] = {};
};

// 21 x 21 diagonal stripes two modules wide: no run over 2, no 2 x 2 block, no 1:1:3:1:1, and
// as many dark as light modules outside the finder zones. Scores 0.
std::unique_ptr<Dark> Stripes() {
  auto d = std::make_unique<Dark>();
  for (int x = 0; x < 21; ++x)
    for (int y = 0; y < 21; ++y) d->m[x][y] = uint8_t((x + y) / 2 % 2);
  return d;
}

TEST(QrScoreTest, HandMadeMatrices) {
  struct Case {
    const char* name;
    std::function<void(Dark*)> edit;
    int score;
  };
  const Case cases[] = {
      {"stripes", [](Dark*) {}, 0},
      // Row 10 dark from x = 8 to 13: one run of 6 (+4); with row 9 it forms two 2 x 2 blocks,
      // (9..10, 9..10) and (11..12, 10..11) (+6).
      {"run of six", [](Dark* d) { d->m[10][10] = d->m[11][10] = 1; }, 10},
      // Dark 2 x 3 at x 10-11, y 10-12: the block of rows 10-11 excludes its lower modules, so the
      // rows 11-12 count no second block there; runs of 5 and 3 in columns 10 and 11.
      {"tall block",
       [](Dark* d) {
         for (int x : {10, 11})
           for (int y : {10, 11, 12}) d->m[x][y] = 1;
       },
       14},
      // A 1:1:3:1:1 pattern in row 16 (+40), which also closes one 2 x 2 block (+3).
      {"finder-like",
       [](Dark* d) {
         const int p[7] = {1, 0, 1, 1, 1, 0, 1};
         for (int k = 0; k < 7; ++k) d->m[8 + k][16] = uint8_t(p[k]);
       },
       43},
      // All light: runs 2 x 207, 52 separate blocks (156), balance |0 - 50| -> 100.
      {"all light",
       [](Dark* d) {
         for (auto& column : d->m)
           for (auto& cell : column) cell = 0;
       },
       670},
  };
  for (const Case& c : cases) {
    auto d = Stripes();
    c.edit(d.get());
    EXPECT_EQ(qm::ScoreQrMask(d->m, 21), c.score) << c.name;
  }
}

TEST(QrScoreTest, FinderZonesTakePartInNoRule) {
  auto d = Stripes();
  for (int x = 0; x < 21; ++x)
    for (int y = 0; y < 21; ++y) {
      bool zone = (x < 8 && y < 8) || (x >= 13 && y < 8) || (x < 8 && y >= 13);
      if (zone) d->m[x][y] = 1;  // solid dark corners
    }
  EXPECT_EQ(qm::ScoreQrMask(d->m, 21), 0);
}

// A 10 x 10 matrix leaves four modules outside the finder zones: (8,8), which the first format
// copy covers, and (8,9), (9,8), (9,9), whose mask bytes choose their colour per mask.
std::unique_ptr<qm::QrWorkMatrix> TinyWork(uint8_t a, uint8_t b, uint8_t c) {
  auto w = std::make_unique<qm::QrWorkMatrix>();
  w->size = 10;
  w->cells[8][9] = a;
  w->cells[9][8] = b;
  w->cells[9][9] = c;
  return w;
}

TEST(QrMaskTest, TieOnTheLowestScoreKeepsTheLowerMask) {
  qm::QrPlacement placement;  // second format copy at (0,0), inside a finder zone
  // Level M: format character 7 is dark for masks 3 to 6. Masks 2 and 5 both end with two dark
  // of four (score 0); every other mask scores 50 or more.
  auto w = TinyWork(0x34, 0x14, 0x10);
  EXPECT_EQ(qm::ChooseQrMask(placement, qm::QrLevelIndex('M'), 0, w.get()), 2);
  // Without mask 2's second dark module, mask 5 alone is best.
  auto w5 = TinyWork(0x34, 0x10, 0x10);
  EXPECT_EQ(qm::ChooseQrMask(placement, qm::QrLevelIndex('M'), 0, w5.get()), 5);
}

TEST(QrMaskTest, ForcedMaskIsTakenWithoutScoring) {
  qm::QrPlacement placement;
  for (int forced = 1; forced <= 8; ++forced) {
    auto w = TinyWork(0x34, 0x14, 0x10);
    EXPECT_EQ(qm::ChooseQrMask(placement, 0, forced, w.get()), forced - 1);
  }
  auto w = TinyWork(0x34, 0x14, 0x10);
  EXPECT_EQ(qm::ChooseQrMask(placement, 0, 9, w.get()), 2);  // out of range: automatic
}

TEST(QrMaskTest, FormatStringsAreTheStandardOnes) {
  EXPECT_STREQ(qm::QrFormatString(0, 0), "101010000010010");  // M, mask 0: the XOR mask itself
  EXPECT_STREQ(qm::QrFormatString(qm::QrLevelIndex('L'), 4), "110011000101111");
  EXPECT_STREQ(qm::QrFormatString(qm::QrLevelIndex('H'), 7), "000100000111011");
  EXPECT_STREQ(qm::QrFormatString(qm::QrLevelIndex('Q'), 2), "011111100110001");
  // BCH(15,5) check: every string XORed back is a multiple of the generator 10100110111.
  for (int i = 0; i < 32; ++i) {
    uint32_t value = 0;
    for (const char* p = qm::QrFormatString(i / 8, i % 8); *p; ++p) value = value << 1 | uint32_t(*p == '1');
    value ^= 0x5412;
    EXPECT_EQ(value >> 10, uint32_t((i / 8) << 3 | (i % 8)));
    for (int bit = 14; bit >= 10; --bit)
      if (value >> bit & 1) value ^= 0x537u << (bit - 10);
    EXPECT_EQ(value, 0u) << i;
  }
}

TEST(QrPlaceTest, CodewordBitsTakeTheMaskByteOrItsComplement) {
  // Version 1 has 208 entries: 26 codewords; give every entry a module of its own.
  std::vector<uint8_t> section;
  const int m = 208;
  for (int i = 0; i < m; ++i) section.push_back(uint8_t(i % 21));
  for (int i = 0; i < m; ++i) section.push_back(uint8_t(i / 21));
  for (int i = 0; i < m; ++i) section.push_back(uint8_t(i * 37));
  qm::QrPlacement p = qm::ParseQrPlacement(section.data(), int(section.size()), 1);
  EXPECT_EQ(p.entries, 208);
  EXPECT_EQ(p.ecc_length, 0);  // short section: the rest reads as zero
  EXPECT_TRUE(p.block_lengths.empty());
  auto w = std::make_unique<qm::QrWorkMatrix>();
  w->size = 21;
  std::vector<uint8_t> sequence = {0x80, 0x01};  // bit 0 of codeword 0, bit 7 of codeword 1
  qm::PlaceQrCodewords(sequence, p, w.get());
  for (int e = 0; e < m; ++e) {
    bool one = e == 0 || e == 15;
    uint8_t mask = uint8_t(e * 37);
    EXPECT_EQ(w->cells[e % 21][e / 21], one ? uint8_t(0xFF ^ mask) : mask) << e;
  }
}

TEST(QrPlaceTest, PatternImageGivesTheFunctionModules) {
  // Sizes around the tiles of eight modules; every character other than '1' is light.
  for (int size : {10, 16, 21, 25}) {
    auto dark = [](int x, int y) { return (3 * x + 5 * y) % 7 == 0; };
    std::vector<uint8_t> image;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) image.push_back(dark(x, y) ? '1' : (x + y) % 2 ? '0' : 'x');
      image.push_back('\n');
    }
    auto w = std::make_unique<qm::QrWorkMatrix>();
    w->size = size;
    qm::FillQrPattern(image.data(), w.get());
    for (int x = 0; x < size; ++x)
      for (int y = 0; y < size; ++y) ASSERT_EQ(w->pattern[x][y], dark(x, y) ? 1 : 0) << size << ": " << x << "," << y;
  }
}

TEST(QrPlaceTest, DamagedCoordinatesNeverWriteOutsideTheSymbol) {
  std::vector<uint8_t> section(3 * 208 + 30 + 2, 0xFF);  // every coordinate 255
  qm::QrPlacement p = qm::ParseQrPlacement(section.data(), int(section.size()), 1);
  auto w = std::make_unique<qm::QrWorkMatrix>();
  w->size = 21;
  qm::PlaceQrCodewords(std::vector<uint8_t>(26, 0xAA), p, w.get());
  qm::WriteQrFormat(p, 0, 0, w.get());
  EXPECT_EQ(w->cells[176][176], 0);
}

}  // namespace
