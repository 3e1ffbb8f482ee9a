// The sections of the QR table file, computed from the facts of ISO/IEC 18004.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qmtool {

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

// The error-correction lengths that occur in some version and level, ascending.
std::vector<int> EccLengthsInUse();

struct QrSection {
  std::string name;
  std::vector<uint8_t> data;
};
std::string PlacementSectionName(int version, int level);
std::string PatternSectionName(int version);
std::string GeneratorSectionName(int ecc_length);

// Every section of the file: placement sections by version then level, pattern sections,
// generator sections.
std::vector<QrSection> BuildAllSections();

// The whole file: index lines within the first 8192 bytes, then each section LZSS-compressed.
std::vector<uint8_t> BuildTableFile(const std::vector<QrSection>& sections);

}  // namespace qmtool
