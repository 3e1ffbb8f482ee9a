// The generated QR tables against the published facts of ISO/IEC 18004, against libqrencode and
// zxing-cpp as independent encoder and reader, and the generated file against its sections.
#include <gtest/gtest.h>
#include <qrencode.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "qr/encode/qr_standard.h"
#include "qr/encode/qr_table.h"
#include "tests/support/decode.h"
#include "tests/support/grey_image.h"
#include "tests/support/qr_table_fixture.h"
#include "tools/qr_table/lzss_compress.h"
#include "tools/qr_table/qr_sections.h"

namespace {

using Bytes = std::vector<uint8_t>;
// The position in this string is the level index used across the tests: it picks the row of
// kFormatStrings and of kLevelIndicator, the letter in a placement section's name, and the value
// cast to libqrencode's QRecLevel. Reordering the letters breaks all four.
constexpr char kLevels[] = "LMQH";

// Error-correction characteristics as the standard's table prints them: total codewords of the
// version, error-correction codewords of the level, and the two block groups (count, c total
// codewords per block, k data codewords per block).
struct BlockGroup {
  // A count of 0 marks an absent second group. Where both groups exist, c - k is the same in both
  // and the second group's blocks are one data codeword longer.
  int count, c, k;
};
// The groups must add up to the totals. Version 5-Q: 2 * 33 + 2 * 34 = 134 codewords, and 4 blocks
// of 33 - 15 = 18 error-correction codewords make 72.
struct StandardRow {
  int version;
  char level;
  int total;
  int ecc_total;
  BlockGroup first, second;
};
// 160 rows, four levels for each of the 40 versions. The tests walk the rows and take version and
// level from the row itself, so nothing depends on a row's position.
constexpr StandardRow kStandardBlocks[] = {
    { 1, 'L',   26,    7, { 1,  26,  19}, { 0,   0,   0}},
    { 1, 'M',   26,   10, { 1,  26,  16}, { 0,   0,   0}},
    { 1, 'Q',   26,   13, { 1,  26,  13}, { 0,   0,   0}},
    { 1, 'H',   26,   17, { 1,  26,   9}, { 0,   0,   0}},
    { 2, 'L',   44,   10, { 1,  44,  34}, { 0,   0,   0}},
    { 2, 'M',   44,   16, { 1,  44,  28}, { 0,   0,   0}},
    { 2, 'Q',   44,   22, { 1,  44,  22}, { 0,   0,   0}},
    { 2, 'H',   44,   28, { 1,  44,  16}, { 0,   0,   0}},
    { 3, 'L',   70,   15, { 1,  70,  55}, { 0,   0,   0}},
    { 3, 'M',   70,   26, { 1,  70,  44}, { 0,   0,   0}},
    { 3, 'Q',   70,   36, { 2,  35,  17}, { 0,   0,   0}},
    { 3, 'H',   70,   44, { 2,  35,  13}, { 0,   0,   0}},
    { 4, 'L',  100,   20, { 1, 100,  80}, { 0,   0,   0}},
    { 4, 'M',  100,   36, { 2,  50,  32}, { 0,   0,   0}},
    { 4, 'Q',  100,   52, { 2,  50,  24}, { 0,   0,   0}},
    { 4, 'H',  100,   64, { 4,  25,   9}, { 0,   0,   0}},
    { 5, 'L',  134,   26, { 1, 134, 108}, { 0,   0,   0}},
    { 5, 'M',  134,   48, { 2,  67,  43}, { 0,   0,   0}},
    { 5, 'Q',  134,   72, { 2,  33,  15}, { 2,  34,  16}},
    { 5, 'H',  134,   88, { 2,  33,  11}, { 2,  34,  12}},
    { 6, 'L',  172,   36, { 2,  86,  68}, { 0,   0,   0}},
    { 6, 'M',  172,   64, { 4,  43,  27}, { 0,   0,   0}},
    { 6, 'Q',  172,   96, { 4,  43,  19}, { 0,   0,   0}},
    { 6, 'H',  172,  112, { 4,  43,  15}, { 0,   0,   0}},
    { 7, 'L',  196,   40, { 2,  98,  78}, { 0,   0,   0}},
    { 7, 'M',  196,   72, { 4,  49,  31}, { 0,   0,   0}},
    { 7, 'Q',  196,  108, { 2,  32,  14}, { 4,  33,  15}},
    { 7, 'H',  196,  130, { 4,  39,  13}, { 1,  40,  14}},
    { 8, 'L',  242,   48, { 2, 121,  97}, { 0,   0,   0}},
    { 8, 'M',  242,   88, { 2,  60,  38}, { 2,  61,  39}},
    { 8, 'Q',  242,  132, { 4,  40,  18}, { 2,  41,  19}},
    { 8, 'H',  242,  156, { 4,  40,  14}, { 2,  41,  15}},
    { 9, 'L',  292,   60, { 2, 146, 116}, { 0,   0,   0}},
    { 9, 'M',  292,  110, { 3,  58,  36}, { 2,  59,  37}},
    { 9, 'Q',  292,  160, { 4,  36,  16}, { 4,  37,  17}},
    { 9, 'H',  292,  192, { 4,  36,  12}, { 4,  37,  13}},
    {10, 'L',  346,   72, { 2,  86,  68}, { 2,  87,  69}},
    {10, 'M',  346,  130, { 4,  69,  43}, { 1,  70,  44}},
    {10, 'Q',  346,  192, { 6,  43,  19}, { 2,  44,  20}},
    {10, 'H',  346,  224, { 6,  43,  15}, { 2,  44,  16}},
    {11, 'L',  404,   80, { 4, 101,  81}, { 0,   0,   0}},
    {11, 'M',  404,  150, { 1,  80,  50}, { 4,  81,  51}},
    {11, 'Q',  404,  224, { 4,  50,  22}, { 4,  51,  23}},
    {11, 'H',  404,  264, { 3,  36,  12}, { 8,  37,  13}},
    {12, 'L',  466,   96, { 2, 116,  92}, { 2, 117,  93}},
    {12, 'M',  466,  176, { 6,  58,  36}, { 2,  59,  37}},
    {12, 'Q',  466,  260, { 4,  46,  20}, { 6,  47,  21}},
    {12, 'H',  466,  308, { 7,  42,  14}, { 4,  43,  15}},
    {13, 'L',  532,  104, { 4, 133, 107}, { 0,   0,   0}},
    {13, 'M',  532,  198, { 8,  59,  37}, { 1,  60,  38}},
    {13, 'Q',  532,  288, { 8,  44,  20}, { 4,  45,  21}},
    {13, 'H',  532,  352, {12,  33,  11}, { 4,  34,  12}},
    {14, 'L',  581,  120, { 3, 145, 115}, { 1, 146, 116}},
    {14, 'M',  581,  216, { 4,  64,  40}, { 5,  65,  41}},
    {14, 'Q',  581,  320, {11,  36,  16}, { 5,  37,  17}},
    {14, 'H',  581,  384, {11,  36,  12}, { 5,  37,  13}},
    {15, 'L',  655,  132, { 5, 109,  87}, { 1, 110,  88}},
    {15, 'M',  655,  240, { 5,  65,  41}, { 5,  66,  42}},
    {15, 'Q',  655,  360, { 5,  54,  24}, { 7,  55,  25}},
    {15, 'H',  655,  432, {11,  36,  12}, { 7,  37,  13}},
    {16, 'L',  733,  144, { 5, 122,  98}, { 1, 123,  99}},
    {16, 'M',  733,  280, { 7,  73,  45}, { 3,  74,  46}},
    {16, 'Q',  733,  408, {15,  43,  19}, { 2,  44,  20}},
    {16, 'H',  733,  480, { 3,  45,  15}, {13,  46,  16}},
    {17, 'L',  815,  168, { 1, 135, 107}, { 5, 136, 108}},
    {17, 'M',  815,  308, {10,  74,  46}, { 1,  75,  47}},
    {17, 'Q',  815,  448, { 1,  50,  22}, {15,  51,  23}},
    {17, 'H',  815,  532, { 2,  42,  14}, {17,  43,  15}},
    {18, 'L',  901,  180, { 5, 150, 120}, { 1, 151, 121}},
    {18, 'M',  901,  338, { 9,  69,  43}, { 4,  70,  44}},
    {18, 'Q',  901,  504, {17,  50,  22}, { 1,  51,  23}},
    {18, 'H',  901,  588, { 2,  42,  14}, {19,  43,  15}},
    {19, 'L',  991,  196, { 3, 141, 113}, { 4, 142, 114}},
    {19, 'M',  991,  364, { 3,  70,  44}, {11,  71,  45}},
    {19, 'Q',  991,  546, {17,  47,  21}, { 4,  48,  22}},
    {19, 'H',  991,  650, { 9,  39,  13}, {16,  40,  14}},
    {20, 'L', 1085,  224, { 3, 135, 107}, { 5, 136, 108}},
    {20, 'M', 1085,  416, { 3,  67,  41}, {13,  68,  42}},
    {20, 'Q', 1085,  600, {15,  54,  24}, { 5,  55,  25}},
    {20, 'H', 1085,  700, {15,  43,  15}, {10,  44,  16}},
    {21, 'L', 1156,  224, { 4, 144, 116}, { 4, 145, 117}},
    {21, 'M', 1156,  442, {17,  68,  42}, { 0,   0,   0}},
    {21, 'Q', 1156,  644, {17,  50,  22}, { 6,  51,  23}},
    {21, 'H', 1156,  750, {19,  46,  16}, { 6,  47,  17}},
    {22, 'L', 1258,  252, { 2, 139, 111}, { 7, 140, 112}},
    {22, 'M', 1258,  476, {17,  74,  46}, { 0,   0,   0}},
    {22, 'Q', 1258,  690, { 7,  54,  24}, {16,  55,  25}},
    {22, 'H', 1258,  816, {34,  37,  13}, { 0,   0,   0}},
    {23, 'L', 1364,  270, { 4, 151, 121}, { 5, 152, 122}},
    {23, 'M', 1364,  504, { 4,  75,  47}, {14,  76,  48}},
    {23, 'Q', 1364,  750, {11,  54,  24}, {14,  55,  25}},
    {23, 'H', 1364,  900, {16,  45,  15}, {14,  46,  16}},
    {24, 'L', 1474,  300, { 6, 147, 117}, { 4, 148, 118}},
    {24, 'M', 1474,  560, { 6,  73,  45}, {14,  74,  46}},
    {24, 'Q', 1474,  810, {11,  54,  24}, {16,  55,  25}},
    {24, 'H', 1474,  960, {30,  46,  16}, { 2,  47,  17}},
    {25, 'L', 1588,  312, { 8, 132, 106}, { 4, 133, 107}},
    {25, 'M', 1588,  588, { 8,  75,  47}, {13,  76,  48}},
    {25, 'Q', 1588,  870, { 7,  54,  24}, {22,  55,  25}},
    {25, 'H', 1588, 1050, {22,  45,  15}, {13,  46,  16}},
    {26, 'L', 1706,  336, {10, 142, 114}, { 2, 143, 115}},
    {26, 'M', 1706,  644, {19,  74,  46}, { 4,  75,  47}},
    {26, 'Q', 1706,  952, {28,  50,  22}, { 6,  51,  23}},
    {26, 'H', 1706, 1110, {33,  46,  16}, { 4,  47,  17}},
    {27, 'L', 1828,  360, { 8, 152, 122}, { 4, 153, 123}},
    {27, 'M', 1828,  700, {22,  73,  45}, { 3,  74,  46}},
    {27, 'Q', 1828, 1020, { 8,  53,  23}, {26,  54,  24}},
    {27, 'H', 1828, 1200, {12,  45,  15}, {28,  46,  16}},
    {28, 'L', 1921,  390, { 3, 147, 117}, {10, 148, 118}},
    {28, 'M', 1921,  728, { 3,  73,  45}, {23,  74,  46}},
    {28, 'Q', 1921, 1050, { 4,  54,  24}, {31,  55,  25}},
    {28, 'H', 1921, 1260, {11,  45,  15}, {31,  46,  16}},
    {29, 'L', 2051,  420, { 7, 146, 116}, { 7, 147, 117}},
    {29, 'M', 2051,  784, {21,  73,  45}, { 7,  74,  46}},
    {29, 'Q', 2051, 1140, { 1,  53,  23}, {37,  54,  24}},
    {29, 'H', 2051, 1350, {19,  45,  15}, {26,  46,  16}},
    {30, 'L', 2185,  450, { 5, 145, 115}, {10, 146, 116}},
    {30, 'M', 2185,  812, {19,  75,  47}, {10,  76,  48}},
    {30, 'Q', 2185, 1200, {15,  54,  24}, {25,  55,  25}},
    {30, 'H', 2185, 1440, {23,  45,  15}, {25,  46,  16}},
    {31, 'L', 2323,  480, {13, 145, 115}, { 3, 146, 116}},
    {31, 'M', 2323,  868, { 2,  74,  46}, {29,  75,  47}},
    {31, 'Q', 2323, 1290, {42,  54,  24}, { 1,  55,  25}},
    {31, 'H', 2323, 1530, {23,  45,  15}, {28,  46,  16}},
    {32, 'L', 2465,  510, {17, 145, 115}, { 0,   0,   0}},
    {32, 'M', 2465,  924, {10,  74,  46}, {23,  75,  47}},
    {32, 'Q', 2465, 1350, {10,  54,  24}, {35,  55,  25}},
    {32, 'H', 2465, 1620, {19,  45,  15}, {35,  46,  16}},
    {33, 'L', 2611,  540, {17, 145, 115}, { 1, 146, 116}},
    {33, 'M', 2611,  980, {14,  74,  46}, {21,  75,  47}},
    {33, 'Q', 2611, 1440, {29,  54,  24}, {19,  55,  25}},
    {33, 'H', 2611, 1710, {11,  45,  15}, {46,  46,  16}},
    {34, 'L', 2761,  570, {13, 145, 115}, { 6, 146, 116}},
    {34, 'M', 2761, 1036, {14,  74,  46}, {23,  75,  47}},
    {34, 'Q', 2761, 1530, {44,  54,  24}, { 7,  55,  25}},
    {34, 'H', 2761, 1800, {59,  46,  16}, { 1,  47,  17}},
    {35, 'L', 2876,  570, {12, 151, 121}, { 7, 152, 122}},
    {35, 'M', 2876, 1064, {12,  75,  47}, {26,  76,  48}},
    {35, 'Q', 2876, 1590, {39,  54,  24}, {14,  55,  25}},
    {35, 'H', 2876, 1890, {22,  45,  15}, {41,  46,  16}},
    {36, 'L', 3034,  600, { 6, 151, 121}, {14, 152, 122}},
    {36, 'M', 3034, 1120, { 6,  75,  47}, {34,  76,  48}},
    {36, 'Q', 3034, 1680, {46,  54,  24}, {10,  55,  25}},
    {36, 'H', 3034, 1980, { 2,  45,  15}, {64,  46,  16}},
    {37, 'L', 3196,  630, {17, 152, 122}, { 4, 153, 123}},
    {37, 'M', 3196, 1204, {29,  74,  46}, {14,  75,  47}},
    {37, 'Q', 3196, 1770, {49,  54,  24}, {10,  55,  25}},
    {37, 'H', 3196, 2100, {24,  45,  15}, {46,  46,  16}},
    {38, 'L', 3362,  660, { 4, 152, 122}, {18, 153, 123}},
    {38, 'M', 3362, 1260, {13,  74,  46}, {32,  75,  47}},
    {38, 'Q', 3362, 1860, {48,  54,  24}, {14,  55,  25}},
    {38, 'H', 3362, 2220, {42,  45,  15}, {32,  46,  16}},
    {39, 'L', 3532,  720, {20, 147, 117}, { 4, 148, 118}},
    {39, 'M', 3532, 1316, {40,  75,  47}, { 7,  76,  48}},
    {39, 'Q', 3532, 1950, {43,  54,  24}, {22,  55,  25}},
    {39, 'H', 3532, 2310, {10,  45,  15}, {67,  46,  16}},
    {40, 'L', 3706,  750, {19, 148, 118}, { 6, 149, 119}},
    {40, 'M', 3706, 1372, {18,  75,  47}, {31,  76,  48}},
    {40, 'Q', 3706, 2040, {34,  54,  24}, {34,  55,  25}},
    {40, 'H', 3706, 2430, {20,  45,  15}, {61,  46,  16}},
};

// Remainder bits of versions 1-40.
constexpr int kRemainderBits[40] = {0, 7, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3,
                                    4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0};

// The 32 format information strings (after masking with 101010000010010), by level L, M, Q, H
// and mask pattern 0-7.
const char* const kFormatStrings[4][8] = {
    {"111011111000100", "111001011110011", "111110110101010", "111100010011101",
     "110011000101111", "110001100011000", "110110001000001", "110100101110110"},
    {"101010000010010", "101000100100101", "101111001111100", "101101101001011",
     "100010111111001", "100000011001110", "100111110010111", "100101010100000"},
    {"011010101011111", "011000001101000", "011111100110001", "011101000000110",
     "010010010110100", "010000110000011", "010111011011010", "010101111101101"},
    {"001011010001001", "001001110111110", "001110011100111", "001100111010000",
     "000011101100010", "000001001010101", "000110100001100", "000100000111011"},
};

// Version information of versions 7-40 (18 bits).
constexpr uint32_t kVersionInformation[34] = {
    0x07C94, 0x085BC, 0x09A99, 0x0A4D3, 0x0BBF6, 0x0C762, 0x0D847, 0x0E60D, 0x0F928, 0x10B78,
    0x1145D, 0x12A17, 0x13532, 0x149A6, 0x15683, 0x168C9, 0x177EC, 0x18EC4, 0x191E1, 0x1AFAB,
    0x1B08E, 0x1CC1A, 0x1D33F, 0x1ED75, 0x1F250, 0x209D5, 0x216F0, 0x228BA, 0x2379F, 0x24B0B,
    0x2542E, 0x26A64, 0x27541, 0x28C69};

// Modules of the first format copy, most significant character first (x, y).
constexpr int kFormatCopy1[15][2] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {7, 8}, {8, 8},
                                     {8, 7}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0}};

// The file is read once, on first use, and shared by the tests that follow. A file that can't be
// opened gives an empty vector, which shows up as missing sections, not as an error here.
const Bytes& GeneratedFile() {
  static const Bytes file = [] {
    std::ifstream in(qmtest::GeneratedQrTablePath(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }();
  return file;
}

// A section of the generated file, as the plug-in's reader returns it (empty when not found).
Bytes Section(const std::string& name) {
  // The reader hands back a buffer that must go to FreeQrTable, so the bytes are copied out and
  // the buffer is released before returning. Callers own a plain vector and judge a missing
  // section by its size.
  int length = 0;
  uint8_t* data = qm::ReadQrTableFromImage(GeneratedFile().data(), GeneratedFile().size(), name.c_str(), &length);
  Bytes out;
  if (data != nullptr) out.assign(data, data + length);
  qm::FreeQrTable(data);
  return out;
}

// Takes the level index, not the letter. The version is padded to two digits: version 1, level 0
// gives "QRA_S01L".
std::string PlacementName(int version, int level) {
  char name[16];
  std::snprintf(name, sizeof name, "QRA_S%2.2d%c", version, kLevels[level]);
  return name;
}
// One pattern serves all four levels of a version, so the name carries no level letter: version 7
// gives "QRB_S07".
std::string PatternName(int version) {
  char name[16];
  std::snprintf(name, sizeof name, "QRB_S%2.2d", version);
  return name;
}
// Here n is the number of error-correction codewords per block, not a version: the blocks of 1-L
// use "QRC_S07" because 26 - 19 = 7.
std::string GeneratorName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "QRC_S%2.2d", n);
  return name;
}

// The letter must be one of the four in kLevels. For another one, find returns npos, and the
// result is no usable index.
int LevelIndex(char letter) { return int(std::string(kLevels).find(letter)); }

// The placement section taken apart.
struct Placement {
  // Modules per side, without the quiet zone.
  int size = 0;
  int entries = 0;
  // Parallel lists: entry e gives the module that takes bit e of the codeword sequence, and bit m
  // of mask[e] tells whether mask pattern m inverts it.
  Bytes x, y, mask;
  int format_x[15] = {}, format_y[15] = {};
  // Error-correction codewords per block, the same for each block of the symbol.
  int n = 0;
  // Total length of each block in codewords, data and error correction together, in the order the
  // blocks follow in the codeword sequence.
  std::vector<int> blocks;
};

// The section holds, back to back, e column bytes, e row bytes, e mask bytes, 15 columns and 15
// rows of the second format copy, n, the block lengths and a 0 byte. For 1-L, e is 26 * 8 + 0 =
// 208, so rows start at 208, masks at 416, format columns at 624, n sits at 654, the single block
// length at 655 and the 0 at 656.
Placement ParsePlacement(int version, int level, const StandardRow& row) {
  Placement p;
  p.size = 4 * version + 17;
  p.entries = 8 * row.total + kRemainderBits[version - 1];
  Bytes s = Section(PlacementName(version, level));
  const size_t e = size_t(p.entries);
  // A missing or short section returns with size and entries set but the lists empty and n at 0.
  // Tests that go on to index the lists must assert first that they were filled.
  if (s.size() < 3 * e + 32) return p;
  p.x.assign(s.begin(), s.begin() + long(e));
  p.y.assign(s.begin() + long(e), s.begin() + long(2 * e));
  p.mask.assign(s.begin() + long(2 * e), s.begin() + long(3 * e));
  // Element c belongs to character c of a format string, the same order as kFormatCopy1, so both
  // copies can be written or read in one loop.
  for (int c = 0; c < 15; ++c) {
    p.format_x[c] = s[3 * e + c];
    p.format_y[c] = s[3 * e + 15 + c];
  }
  p.n = s[3 * e + 30];
  // The 0 byte ends the list, and the size bound stops the scan if that byte is absent. In that
  // case the size check below fails, being one byte short.
  for (size_t i = 3 * e + 31; i < s.size() && s[i] != 0; ++i) p.blocks.push_back(s[i]);
  EXPECT_EQ(s.size(), 3 * e + 32 + p.blocks.size()) << "section ends with its block list's 0 byte";
  return p;
}

// The fixed part of a version's symbol as text, one character per module.
struct Pattern {
  int size = 0;
  Bytes image;
  // Each row takes size + 1 bytes, so the stride is one more than the width: in version 1, module
  // (20, 20) is byte 20 * 22 + 20 = 460 of 462. Coordinates aren't checked, so callers keep them
  // inside the symbol.
  bool Dark(int x, int y) const { return image[size_t(y) * (size + 1) + x] == '1'; }
};

// The size check is an EXPECT because a gtest ASSERT can be used only in a function returning
// void. A mismatch is recorded and the pattern is still returned.
Pattern ParsePattern(int version) {
  Pattern p;
  p.size = 4 * version + 17;
  p.image = Section(PatternName(version));
  EXPECT_EQ(p.image.size(), size_t(p.size) * (p.size + 1)) << version;
  return p;
}

// GF(256) by logarithms, primitive element 2, field polynomial 0x11D.
struct Field {
  // The 255 powers are stored twice in a row, so that the sum of two logarithms, at most 254 + 254
  // = 508, indexes the table without a modulo.
  uint8_t exp[512] = {};
  // Zero has no logarithm. log[0] keeps its initial 0 and must not be used, which is why Mul tests
  // its operands first.
  int log[256] = {};
  Field() {
    int v = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = exp[i + 255] = uint8_t(v);
      log[v] = i;
      v <<= 1;
      // Reduces by the field polynomial when bit 8 appears: 0x80 doubled is 0x100, which becomes
      // 0x1D.
      if (v & 0x100) v ^= 0x11D;
    }
  }
  // Adds logarithms: 2 times 0x80 is exp[1 + 7] = exp[8] = 0x1D.
  uint8_t Mul(uint8_t a, uint8_t b) const { return a && b ? exp[log[a] + log[b]] : 0; }
};
// Independent of the tables under test, so that the generator sections can be checked against
// field arithmetic done here.
const Field kField;

// The error-correction codewords of one block by polynomial division with the generator
// section's product table, as the encoder divides.
Bytes BlockEcc(const Bytes& data, const Bytes& products, int n) {
  Bytes r = data;
  for (size_t step = 0; step < data.size(); ++step) {
    uint8_t t = r[0];
    r.erase(r.begin());
    // Stands in for the n zero codewords that the division appends to the data. With 16 data
    // codewords and n = 10, zeros start to enter at the seventh step.
    if (r.size() < size_t(n)) r.resize(size_t(n), 0);
    // Row 0 is all zeros, so skipping it changes nothing but time.
    if (t != 0)
      for (int k = 0; k < n; ++k) r[size_t(k)] ^= products[size_t(t) * n + k];
  }
  // Changes the size only for empty data, which skips the loop and gives n zeros.
  r.resize(size_t(n));
  return r;
}

// The codeword sequence of the table file's order for byte-mode data filling the symbol: mode
// 0100, count, bytes, terminator, zero bits to the byte, pad codewords 0xEC 0x11.
Bytes CodewordSequence(const Bytes& text, int version, const Placement& p) {
  // Sums the data part of each block. Version 5-Q has lengths 33, 33, 34, 34 and n = 18, so 15 +
  // 15 + 16 + 16 = 62 data codewords.
  int data_codewords = 0;
  for (int b : p.blocks) data_codewords += b - p.n;
  std::vector<bool> bits;
  // Appends the low bits of value, most significant first, as QR bit streams are read.
  auto put = [&](uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) bits.push_back((value >> i) & 1);
  };
  put(0b0100, 4);
  // The byte-mode count field is 8 bits wide up to version 9 and 16 bits from version 10. The text
  // length computed in the libqrencode test depends on the same split.
  put(uint32_t(text.size()), version < 10 ? 8 : 16);
  for (uint8_t c : text) put(c, 8);
  // The terminator is cut short when fewer than four bits of capacity remain.
  for (int i = 0; i < 4 && int(bits.size()) < 8 * data_codewords; ++i) bits.push_back(false);
  while (bits.size() % 8) bits.push_back(false);
  // Packs the bits into codewords, first bit on top. The loop reads eight bits at a time, so it
  // relies on the filling to a whole byte just above.
  Bytes data;
  for (size_t i = 0; i < bits.size(); i += 8) {
    uint8_t byte = 0;
    for (int j = 0; j < 8; ++j) byte = uint8_t(byte << 1 | bits[i + j]);
    data.push_back(byte);
  }
  // Pad codewords alternate and start with 0xEC. Text sized to fill the symbol, as in the
  // libqrencode test, leaves nothing to pad.
  for (int pad = 0; int(data.size()) < data_codewords; ++pad) data.push_back(pad % 2 ? 0x11 : 0xEC);
  const Bytes products = Section(GeneratorName(p.n));
  // All data codewords come first, followed by each block's error correction in turn. The blocks
  // aren't interleaved here: entry e places bit e of this sequence, so the interleaving of the
  // finished symbol lies in the placement lists.
  Bytes sequence = data;
  size_t at = 0;
  // Cuts the data into consecutive runs of length - n codewords. The runs have to follow the order
  // of the block list, or the error correction would be computed over the wrong bytes.
  for (int length : p.blocks) {
    Bytes block(data.begin() + long(at), data.begin() + long(at) + (length - p.n));
    at += size_t(length - p.n);
    Bytes ecc = BlockEcc(block, products, p.n);
    sequence.insert(sequence.end(), ecc.begin(), ecc.end());
  }
  return sequence;
}

// A whole symbol from the tables, as the encoder builds it: codeword bits through the placement
// lists and mask bytes, both format copies, the pattern image on top.
std::vector<std::vector<int>> BuildSymbol(const Bytes& sequence, const Placement& p, const Pattern& pattern,
                                          int level, int mask) {
  // Indexed row first, as m[y][x], while the coordinate lists and Dark take x first.
  std::vector<std::vector<int>> m(size_t(p.size), std::vector<int>(size_t(p.size), 0));
  for (int e = 0; e < p.entries; ++e) {
    // Entries beyond the last codeword are the remainder bits, taken as 0 and still masked.
    // Version 2 has 44 * 8 = 352 codeword bits and 359 entries, so the last 7 are remainder bits.
    bool bit = e < int(8 * sequence.size()) && ((sequence[size_t(e / 8)] >> (7 - e % 8)) & 1);
    bool inverted = (p.mask[size_t(e)] >> mask) & 1;
    // Not-equal on two bools is the exclusive or that masking asks for.
    m[p.y[size_t(e)]][p.x[size_t(e)]] = bit != inverted;
  }
  // These strings already include the format mask, so the characters go into the modules
  // unchanged.
  const char* format = kFormatStrings[level][mask];
  for (int c = 0; c < 15; ++c) {
    m[size_t(kFormatCopy1[c][1])][size_t(kFormatCopy1[c][0])] = format[c] == '1';
    m[size_t(p.format_y[c])][size_t(p.format_x[c])] = format[c] == '1';
  }
  // Only dark pattern modules are written. The light ones stay 0 because no placement entry or
  // format module should land on them; one that did would show up as a difference from
  // libqrencode.
  for (int y = 0; y < p.size; ++y)
    for (int x = 0; x < p.size; ++x)
      if (pattern.Dark(x, y)) m[size_t(y)][size_t(x)] = 1;
  return m;
}

// Each module becomes a square of pixels by pixels, with a margin of quiet modules on all four
// sides that readers need to find the symbol. Version 1 at 3 pixels is (21 + 8) * 3 = 87 pixels
// wide.
qmtest::GreyImage Rasterize(const std::vector<std::vector<int>>& m, int pixels = 2, int quiet = 4) {
  int size = int(m.size());
  qmtest::GreyImage image((size + 2 * quiet) * pixels, (size + 2 * quiet) * pixels);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (m[size_t(y)][size_t(x)])
        image.FillRect((x + quiet) * pixels, (y + quiet) * pixels, (x + quiet + 1) * pixels, (y + quiet + 1) * pixels);
  return image;
}

// Compares n and the block list with the printed table. The shorter blocks must come first, since
// CodewordSequence deals out the data in list order.
TEST(QrTableContent, BlockStructureMatchesTheStandardTable) {
  for (const StandardRow& row : kStandardBlocks) {
    SCOPED_TRACE(PlacementName(row.version, LevelIndex(row.level)));
    Placement p = ParsePlacement(row.version, LevelIndex(row.level), row);
    int blocks = row.first.count + row.second.count;
    // Each block has the same number of error-correction codewords, so n times the block count
    // must give the row's total. For 5-Q that is 18 * 4 = 72.
    EXPECT_EQ(p.n * blocks, row.ecc_total);
    EXPECT_EQ(p.n, row.first.c - row.first.k);
    std::vector<int> expected(size_t(row.first.count), row.first.c);
    expected.insert(expected.end(), size_t(row.second.count), row.second.c);
    EXPECT_EQ(p.blocks, expected);
  }
}

// Checks that no module is used twice among the entries and both format copies, that no entry
// lands on a dark pattern module, and that each mask byte agrees with the eight mask conditions.
TEST(QrTableContent, PlacementListsFillEveryDataModuleOnceWithItsMaskBits) {
  for (const StandardRow& row : kStandardBlocks) {
    SCOPED_TRACE(PlacementName(row.version, LevelIndex(row.level)));
    Placement p = ParsePlacement(row.version, LevelIndex(row.level), row);
    Pattern pattern = ParsePattern(row.version);
    // Stops here if the section was short, because the loop below indexes the lists up to entries.
    ASSERT_EQ(int(p.x.size()), p.entries);
    // How often each module is used by a format copy or a placement entry.
    std::vector<int> used(size_t(p.size) * p.size, 0);
    // Returns the new use count, so a result above 1 means the module was already taken.
    auto use = [&](int x, int y) { return ++used[size_t(y) * p.size + x]; };
    int reused = 0;
    for (int c = 0; c < 15; ++c) {
      reused += use(kFormatCopy1[c][0], kFormatCopy1[c][1]) > 1;
      reused += use(p.format_x[c], p.format_y[c]) > 1;
    }
    int bad_mask = 0, on_pattern = 0;
    for (int e = 0; e < p.entries; ++e) {
      int x = p.x[size_t(e)], y = p.y[size_t(e)];
      // Must come before Dark and use, which index by these coordinates without a check.
      ASSERT_TRUE(x < p.size && y < p.size);
      on_pattern += pattern.Dark(x, y);
      reused += use(x, y) > 1;
      // Mask conditions with i the row and j the column.
      int i = y, j = x;
      // The array index is the mask pattern number and the bit number in the mask byte. For row
      // 20, column 20, conditions 0, 1 and 4 hold, so the byte is 0x13.
      const bool inverts[8] = {(i + j) % 2 == 0, i % 2 == 0, j % 3 == 0, (i + j) % 3 == 0,
                               (i / 2 + j / 3) % 2 == 0, (i * j) % 2 + (i * j) % 3 == 0,
                               ((i * j) % 2 + (i * j) % 3) % 2 == 0, ((i + j) % 2 + (i * j) % 3) % 2 == 0};
      for (int m = 0; m < 8; ++m) bad_mask += ((p.mask[size_t(e)] >> m) & 1) != inverts[m];
    }
    EXPECT_EQ(reused, 0);
    EXPECT_EQ(on_pattern, 0);
    EXPECT_EQ(bad_mask, 0);
  }
}

// Derives the centres by rule and searches the whole image for the 5x5 figure, so that a missing,
// a shifted and an extra alignment pattern each make the sets differ.
TEST(QrTableContent, AlignmentPatternsSitAtTheStandardCentres) {
  for (int version = 1; version <= 40; ++version) {
    Pattern pattern = ParsePattern(version);
    const int size = pattern.size;
    // Centre rows and columns: 6, then evenly spaced up to size - 7 (the step rounded up to even;
    // version 32 takes 26).
    std::vector<int> centres;
    // Version 1 has no alignment patterns, so the list stays empty and the search must find
    // nothing.
    if (version >= 2) {
      int count = version / 7 + 2;
      // Divides the span size - 13 into count - 1 steps, rounded up to an even number. Version 7:
      // size 45, count 3, (32 + 3) / 4 * 2 = 16. For version 32 the formula would give 28, hence
      // the exception.
      int step = version == 32 ? 26 : ((size - 13) + 2 * (count - 1) - 1) / (2 * (count - 1)) * 2;
      centres.push_back(6);
      // Counts back from size - 7, so any unevenness falls between 6 and the second centre.
      // Version 7 gives 6, 22, 38; version 32 gives 6, 34, 60, 86, 112, 138.
      for (int i = count - 2; i >= 0; --i) centres.push_back(size - 7 - i * step);
    }
    // All pairs of centres except the three corners occupied by finder patterns.
    std::set<std::pair<int, int>> expected;
    for (int cx : centres)
      for (int cy : centres)
        if (!((cx == 6 && cy == 6) || (cx == 6 && cy == size - 7) || (cx == size - 7 && cy == 6)))
          expected.insert({cx, cy});
    std::set<std::pair<int, int>> found;
    // The limits keep the 5x5 neighbourhood inside the image, as Dark doesn't check its
    // coordinates.
    for (int cy = 2; cy < size - 2; ++cy)
      for (int cx = 2; cx < size - 2; ++cx) {
        bool match = true;
        // Dark in the middle and on the outer ring, light on the ring at distance 1. The match
        // flag ends both loops at the first wrong module.
        for (int dy = -2; dy <= 2 && match; ++dy)
          for (int dx = -2; dx <= 2 && match; ++dx)
            match = pattern.Dark(cx + dx, cy + dy) == (std::max(std::abs(dx), std::abs(dy)) != 1);
        if (match) found.insert({cx, cy});
      }
    EXPECT_EQ(found, expected) << "version " << version;
  }
}

TEST(QrTableContent, VersionInformationOfVersions7To40) {
  for (int version = 1; version <= 40; ++version) {
    Pattern pattern = ParsePattern(version);
    const int s = pattern.size;
    uint32_t upper_right = 0, lower_left = 0;
    // Bit i lies at column s - 11 + i % 3, row i / 3 in the upper right block, and at the
    // transposed place in the lower left. Going down from bit 17 builds the value most significant
    // bit first. In version 7, bit 17 is at (36, 5).
    for (int i = 17; i >= 0; --i) {
      upper_right = upper_right << 1 | pattern.Dark(s - 11 + i % 3, i / 3);
      lower_left = lower_left << 1 | pattern.Dark(i / 3, s - 11 + i % 3);
    }
    // Versions below 7 carry no version information, so both areas must be light in their pattern
    // images.
    uint32_t expected = version >= 7 ? kVersionInformation[version - 7] : 0;
    EXPECT_EQ(upper_right, expected) << version;
    EXPECT_EQ(lower_left, expected) << version;
  }
  // The same check for one version with the bits written out, so it depends on neither the
  // hexadecimal table nor the shifting above.
  Pattern v7 = ParsePattern(7);
  std::string bits;
  for (int i = 17; i >= 0; --i) bits += v7.Dark(i / 3, 45 - 11 + i % 3) ? '1' : '0';
  EXPECT_EQ(bits, "000111110010010100");
}

TEST(QrTableContent, DarkModuleAndTimingPatterns) {
  for (int version : {1, 2, 7, 40}) {
    Pattern pattern = ParsePattern(version);
    const int s = pattern.size;
    // The single dark module beside the lower left finder, at row 4 * version + 9, which equals s
    // - 8.
    EXPECT_TRUE(pattern.Dark(8, s - 8)) << version;
    // The timing lines run between the finder separators, dark at even coordinates. In version 1,
    // i goes from 8 to 12, with 8, 10 and 12 dark.
    for (int i = 8; i < s - 8; ++i) {
      EXPECT_EQ(pattern.Dark(i, 6), i % 2 == 0) << version << " row 6, column " << i;
      EXPECT_EQ(pattern.Dark(6, i), i % 2 == 0) << version << " column 6, row " << i;
    }
    // Finder: 7x7 ring, 3x3 core, light separator.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // Distance from the finder's centre: 0 and 1 are the core, 2 the light ring, 3 the dark
        // ring and 4 the separator. The same 8x8 area is checked mirrored for the other two
        // corners.
        int ring = std::max(std::abs(x - 3), std::abs(y - 3));
        bool dark = ring != 2 && ring < 4;
        EXPECT_EQ(pattern.Dark(x, y), dark);
        EXPECT_EQ(pattern.Dark(s - 1 - x, y), dark);
        EXPECT_EQ(pattern.Dark(x, s - 1 - y), dark);
      }
  }
}

// Checks the generator's own bit computations against the printed strings, independently of any
// section in the file.
TEST(QrTableContent, FormatInformationStringsOfTheStandard) {
  for (int level = 0; level < 4; ++level)
    for (int mask = 0; mask < 8; ++mask) {
      // kLevelIndicator turns the L, M, Q, H index into the standard's two-bit level code, which
      // doesn't run in that order.
      uint32_t bits = qm::qr_standard::FormatInformation(qm::qr_standard::kLevelIndicator[level], mask);
      std::string text;
      for (int i = 14; i >= 0; --i) text += (bits >> i) & 1 ? '1' : '0';
      EXPECT_EQ(text, kFormatStrings[level][mask]) << kLevels[level] << mask;
    }
  for (int version = 7; version <= 40; ++version)
    EXPECT_EQ(qm::qr_standard::VersionInformation(version), kVersionInformation[version - 7]) << version;
}

TEST(QrTableContent, GeneratorProductsOfEveryLengthInUse) {
  std::set<int> lengths;
  // The first group is enough, since both groups of a row have the same c - k.
  for (const StandardRow& row : kStandardBlocks) lengths.insert(row.first.c - row.first.k);
  EXPECT_EQ(lengths, (std::set<int>{7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30}));
  for (int n : lengths) {
    Bytes products = Section(GeneratorName(n));
    // One row of n bytes for each possible leading codeword.
    ASSERT_EQ(products.size(), size_t(256) * n) << n;
    // The generator (x - a^0)...(x - a^(n-1)), highest coefficient first.
    Bytes g = {1};
    // Multiplies g by (x - a^i), where subtraction is exclusive or: g[k] goes to next[k] for the x
    // term, and g[k] * a^i to next[k + 1]. After two rounds g is {1, 3, 2}.
    for (int i = 0; i < n; ++i) {
      Bytes next(g.size() + 1, 0);
      for (size_t k = 0; k < g.size(); ++k) {
        next[k] ^= g[k];
        next[k + 1] ^= kField.Mul(g[k], kField.exp[i]);
      }
      g = next;
    }
    // The table leaves out the leading coefficient, which is 1, so column k compares with g[k +
    // 1].
    for (int t = 0; t < 256; ++t)
      for (int k = 0; k < n; ++k)
        ASSERT_EQ(products[size_t(t) * n + k], kField.Mul(uint8_t(t), g[size_t(k) + 1])) << n << " row " << t;
  }
  // The standard's printed generator of degree 7: exponents 87, 229, 146, 149, 238, 102, 21.
  Bytes seven = Section(GeneratorName(7));
  // Row 1 is the generator itself, so its coefficients start at byte 7 of the section and can be
  // compared directly with the printed exponents.
  const int exponents[7] = {87, 229, 146, 149, 238, 102, 21};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(seven[size_t(7 + k)], kField.exp[exponents[k]]);
}

TEST(QrTableContent, ErrorCorrectionOfTheStandardsExample) {
  // "01234567" at version 1-M: data and error-correction codewords as the standard shows them.
  const Bytes data = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  // 1-M is a single block of 16 data and 10 error-correction codewords, so BlockEcc gives the
  // whole result without any splitting.
  const Bytes ecc = {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
  EXPECT_EQ(BlockEcc(data, Section(GeneratorName(10)), 10), ecc);
}

// Every version and level, built from the tables alone, equals libqrencode's symbol for the same
// byte-mode data with the mask libqrencode chose; some are also read back by zxing.
TEST(QrTableContent, SymbolsEqualLibqrencodeAndDecode) {
  // A fixed seed keeps the texts the same from run to run, so a failure can be repeated.
  std::mt19937 random(2023);
  // Covers versions with and without alignment patterns and version information, both count widths
  // and the largest size, while keeping the reader's share of the run short.
  const std::set<int> decoded_versions = {1, 2, 7, 10, 22, 27, 40};
  for (const StandardRow& row : kStandardBlocks) {
    const int level = LevelIndex(row.level);
    SCOPED_TRACE(PlacementName(row.version, level));
    Placement p = ParsePlacement(row.version, level, row);
    Pattern pattern = ParsePattern(row.version);
    // An empty block list means the section couldn't be parsed, and nothing could be built from
    // it.
    ASSERT_FALSE(p.blocks.empty());
    int data_codewords = row.total - row.ecc_total;
    int count_bits = row.version < 10 ? 8 : 16;
    // The longest text that fits after the mode and count fields. For 1-L, (8 * 19 - 4 - 8) / 8 =
    // 17 bytes; with the 4-bit terminator that makes exactly 152 bits.
    Bytes text(size_t((8 * data_codewords - 4 - count_bits) / 8));
    for (uint8_t& c : text) c = uint8_t(random());

    QRcode* reference = QRcode_encodeData(int(text.size()), text.data(), row.version, QRecLevel(level));
    ASSERT_NE(reference, nullptr);
    // libqrencode moves to a larger version when the data doesn't fit, which would make the
    // comparison meaningless.
    ASSERT_EQ(reference->version, row.version);
    ASSERT_EQ(reference->width, p.size);
    // The lowest bit of each libqrencode module byte is its colour; the higher bits describe the
    // kind of module.
    auto dark = [&](int x, int y) { return (reference->data[y * reference->width + x] & 1) != 0; };
    std::string format1, format2;
    for (int c = 0; c < 15; ++c) {
      format1 += dark(kFormatCopy1[c][0], kFormatCopy1[c][1]) ? '1' : '0';
      format2 += dark(p.format_x[c], p.format_y[c]) ? '1' : '0';
    }
    // Reads the second copy through the table's coordinates, so a wrong position in the section
    // shows up here against libqrencode's symbol.
    EXPECT_EQ(format2, format1) << "second format copy";
    // libqrencode doesn't report the mask it picked, so it is recovered by matching the format
    // string for this level. A value of -1 means no string matched.
    int mask = -1;
    for (int m = 0; m < 8; ++m)
      if (format1 == kFormatStrings[level][m]) mask = m;
    ASSERT_GE(mask, 0) << format1;

    // Using the reference's mask leaves mask selection out of the test: what remains to compare is
    // codewords, placement, format and pattern.
    auto ours = BuildSymbol(CodewordSequence(text, row.version, p), p, pattern, level, mask);
    int differences = 0;
    for (int y = 0; y < p.size; ++y)
      for (int x = 0; x < p.size; ++x) differences += ours[size_t(y)][size_t(x)] != int(dark(x, y));
    EXPECT_EQ(differences, 0);
    // The dark lambda reads through reference, so the release has to follow the last comparison.
    QRcode_free(reference);

    if (decoded_versions.count(row.version)) {
      qmtest::Decoded d = qmtest::DecodeZxing(Rasterize(ours, 3), "QRCode");
      EXPECT_TRUE(d.ok);
      // The text is random bytes, so the raw bytes are compared, and EXPECT_TRUE keeps them out of
      // the failure message.
      EXPECT_TRUE(d.bytes == std::string(text.begin(), text.end()));
      EXPECT_EQ(d.ec_level, std::string(1, row.level));
    }
  }
}

TEST(QrTableFileContent, GeneratedFileIsTheGeneratorsOutput) {
  // Builds the file again in memory and compares it byte for byte, so a table file left over from
  // before a change to the generator fails here.
  EXPECT_EQ(GeneratedFile(), qmtool::BuildTableFile(qmtool::BuildAllSections()));
}

class QrTableRoundTrip : public qmtest::QrTableFixture {};

// Unlike Section, which passes the file's bytes to ReadQrTableFromImage, this reads by name alone
// through ReadQrTable and so also covers finding the file.
TEST_F(QrTableRoundTrip, EverySectionExpandsToWhatTheGeneratorWrote) {
  const auto sections = qmtool::BuildAllSections();
  // Four levels for each of 40 versions, one pattern per version, and one generator for each of
  // the 13 block lengths that GeneratorProductsOfEveryLengthInUse lists.
  EXPECT_EQ(sections.size(), 160u + 40u + 13u);
  for (const qmtool::QrSection& s : sections) {
    int length = 0;
    uint8_t* data = qm::ReadQrTable(s.name.c_str(), &length);
    // Asserted before the bytes are used, since the comparison below builds a vector from this
    // pointer.
    ASSERT_NE(data, nullptr) << s.name;
    EXPECT_TRUE(Bytes(data, data + length) == s.data) << s.name;
    qm::FreeQrTable(data);
  }
}

// Packs each input and expands it with the plug-in's own expander, so compressor and expander are
// tested as a pair.
TEST(LzssCompress, ExpandsBackToItsInput) {
  std::mt19937 random(7);
  std::vector<Bytes> inputs = {
      {},
      {0},
      Bytes(20000, 0),                      // references into the cleared window, then runs
      Bytes(5000, 0xAB),
  };
  Bytes noise(30000);
  // Random bytes hold few repeats, so this input is mostly literals, the opposite of the runs
  // above.
  for (uint8_t& c : noise) c = uint8_t(random());
  inputs.push_back(noise);
  // A block repeated at distances around the window size.
  Bytes block(4095);
  // Four byte values only, so short matches are plentiful beside the one long repeat.
  for (uint8_t& c : block) c = uint8_t(random() % 4);
  for (size_t distance : {4094u, 4095u, 4096u, 4097u}) {
    // Makes a unit of exactly distance bytes: at 4094 the block loses its last byte, and at 4097
    // two bytes of 7 are added. Doubling the unit puts each byte's repeat at that distance.
    Bytes repeated(block.begin(), block.begin() + long(std::min(distance, block.size())));
    repeated.resize(distance, 7);
    Bytes twice = repeated;
    twice.insert(twice.end(), repeated.begin(), repeated.end());
    inputs.push_back(twice);
  }
  for (const Bytes& input : inputs) {
    // Leave something other than zero behind in the window's uncleared end first.
    Bytes dirty = qmtool::LzssCompress(Bytes(4200, 0xEE));
    int length = 0;
    // The expanded bytes aren't looked at, only released. The call matters for what it leaves in
    // the window before the real input is expanded.
    qm::FreeQrTable(qm::LzssExpand(dirty.data(), dirty.size(), &length));

    Bytes packed = qmtool::LzssCompress(input);
    uint8_t* data = qm::LzssExpand(packed.data(), packed.size(), &length);
    EXPECT_TRUE(Bytes(data, data + length) == input) << input.size();
    qm::FreeQrTable(data);
  }
}

}  // namespace
