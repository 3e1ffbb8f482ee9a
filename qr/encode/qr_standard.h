// Facts of ISO/IEC 18004 (QR Code), written as the standard prints them: the table generator builds
// the sections of the QR table file from them, and the encoder's table reader checks a section
// against them before it hands it out.
#pragma once

#include <array>
#include <cstdint>

namespace qm::qr_standard {

constexpr int kMaxVersion = 40;
constexpr int kLevelCount = 4;

// The error-correction levels in the order of their letters in "LMQH".
enum QrLevel : int { kLevelL = 0, kLevelM = 1, kLevelQ = 2, kLevelH = 3 };
constexpr char kLevelLetters[] = "LMQH";
// Two-bit error-correction indicator of the format information (L 01, M 00, Q 11, H 10).
constexpr int kLevelIndicator[kLevelCount] = {1, 0, 3, 2};

constexpr int SymbolSize(int version) { return 4 * version + 17; }

// Codeword capacity of versions 1-40 and their remainder bits (table of codeword capacities).
constexpr std::array<uint16_t, kMaxVersion> kTotalCodewords = {
    26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,  581,
    655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828, 1921,
    2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};
constexpr std::array<uint8_t, kMaxVersion> kRemainderBits = {0, 7, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3,
                                                           4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0};

// Error-correction codewords per block, by version 1-40 (table of error-correction characteristics).
constexpr std::array<std::array<uint8_t, kMaxVersion>, kLevelCount> kEccPerBlock = {{
    // L
    {7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    // M
    {10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    // Q
    {13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    // H
    {17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};

// Number of error-correction blocks, by version 1-40.
constexpr std::array<std::array<uint8_t, kMaxVersion>, kLevelCount> kBlockCount = {{
    // L
    {1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    // M
    {1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    // Q
    {1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    // H
    {1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};

// Row/column coordinates of the alignment pattern centres, by version (0 ends a row).
constexpr uint8_t kAlignmentCentres[kMaxVersion][7] = {
    {},                                  // 1
    {6, 18},                             // 2
    {6, 22},                             // 3
    {6, 26},                             // 4
    {6, 30},                             // 5
    {6, 34},                             // 6
    {6, 22, 38},                         // 7
    {6, 24, 42},                         // 8
    {6, 26, 46},                         // 9
    {6, 28, 50},                         // 10
    {6, 30, 54},                         // 11
    {6, 32, 58},                         // 12
    {6, 34, 62},                         // 13
    {6, 26, 46, 66},                     // 14
    {6, 26, 48, 70},                     // 15
    {6, 26, 50, 74},                     // 16
    {6, 30, 54, 78},                     // 17
    {6, 30, 56, 82},                     // 18
    {6, 30, 58, 86},                     // 19
    {6, 34, 62, 90},                     // 20
    {6, 28, 50, 72, 94},                 // 21
    {6, 26, 50, 74, 98},                 // 22
    {6, 30, 54, 78, 102},                // 23
    {6, 28, 54, 80, 106},                // 24
    {6, 32, 58, 84, 110},                // 25
    {6, 30, 58, 86, 114},                // 26
    {6, 34, 62, 90, 118},                // 27
    {6, 26, 50, 74, 98, 122},            // 28
    {6, 30, 54, 78, 102, 126},           // 29
    {6, 26, 52, 78, 104, 130},           // 30
    {6, 30, 56, 82, 108, 134},           // 31
    {6, 34, 60, 86, 112, 138},           // 32
    {6, 30, 58, 86, 114, 142},           // 33
    {6, 34, 62, 90, 118, 146},           // 34
    {6, 30, 54, 78, 102, 126, 150},      // 35
    {6, 24, 50, 76, 102, 128, 154},      // 36
    {6, 28, 54, 80, 106, 132, 158},      // 37
    {6, 32, 58, 84, 110, 136, 162},      // 38
    {6, 26, 54, 82, 110, 138, 166},      // 39
    {6, 30, 58, 86, 114, 142, 170},      // 40
};

// Data mask condition m for the module in row i and column j: true where the mask inverts it.
constexpr bool DataMaskInverts(int m, int i, int j) {
  switch (m) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    case 7: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
  return false;
}

// Remainder of data * x^shift divided by the BCH generator polynomial gen of degree shift.
constexpr uint32_t BchRemainder(uint32_t data, int shift, uint32_t gen) {
  uint32_t value = data << shift;
  for (int bit = 31; bit >= shift; --bit)
    if (value & (1u << bit)) value ^= gen << (bit - shift);
  return value;
}

// 15-bit format information: level indicator and mask, BCH(15,5) with x^10+x^8+x^5+x^4+x^2+x+1,
// XORed with 101010000010010 so that no combination is all zero.
constexpr uint32_t FormatInformation(int level_indicator, int mask) {
  uint32_t data = uint32_t(level_indicator << 3 | mask);
  return (data << 10 | BchRemainder(data, 10, 0x537)) ^ 0x5412;
}

// 18-bit version information of versions 7-40: BCH(18,6) with x^12+x^11+x^10+x^9+x^8+x^5+x^2+1.
constexpr uint32_t VersionInformation(int version) {
  return uint32_t(version) << 12 | BchRemainder(uint32_t(version), 12, 0x1F25);
}

// The computed strings against the standard's own tables of them (format information, valid
// strings after masking; version information, versions 7 and 40).
static_assert(FormatInformation(kLevelIndicator[kLevelL], 0) == 0b111011111000100);
static_assert(FormatInformation(kLevelIndicator[kLevelM], 0) == 0b101010000010010);
static_assert(FormatInformation(kLevelIndicator[kLevelQ], 0) == 0b011010101011111);
static_assert(FormatInformation(kLevelIndicator[kLevelH], 0) == 0b001011010001001);
static_assert(FormatInformation(kLevelIndicator[kLevelM], 7) == 0b100101010100000);
static_assert(VersionInformation(7) == 0b000111110010010100);
static_assert(VersionInformation(40) == 0b101000110001101001);

}  // namespace qm::qr_standard
