// The contents of the QR table file's sections, computed from the facts of ISO/IEC 18004
// (qr_standard.h): the table generator writes them into the file, and the table reader compares
// every section it reads with them before the encoder may use it. No host and no file here.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::qr_reference {

constexpr int kMaxSize = 177;

// Function modules of one version: which modules are not data, and which of those are dark.
// Indexed [y][x]; the format-information modules count as function modules (light here).
struct QrFunctionMap {
  int size = 0;
  uint8_t function[kMaxSize][kMaxSize] = {};
  uint8_t dark[kMaxSize][kMaxSize] = {};
};

void BuildFunctionMap(int version, QrFunctionMap* map);

// Codeword capacity of a version: every module that is not a function module carries one bit.
int TotalCodewords(int version);
int RemainderBits(int version);

// The block lengths (data plus error-correction codewords), shorter blocks first.
std::vector<int> BlockLengths(int version, int level);

// The placement path of the standard: the data modules of a version in the order the bits of the
// interleaved codeword stream fill them (two-column strips from the right, up and down in turn).
struct QrModule {
  uint8_t x;
  uint8_t y;
};
std::vector<QrModule> PlacementPath(int version);

// Section contents, exactly as stored before compression.
std::vector<uint8_t> BuildPlacementSection(int version, int level);
std::vector<uint8_t> BuildPatternSection(int version);
std::vector<uint8_t> BuildGeneratorSection(int ecc_length);

}  // namespace qm::qr_reference
