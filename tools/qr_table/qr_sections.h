// The sections of the QR table file, computed from the facts of ISO/IEC 18004.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qr/encode/qr_reference_tables.h"

namespace qmtool {

// The sections' standard contents live with the encoder, which checks the file against them.
using qm::qr_reference::BlockLengths;
using qm::qr_reference::BuildFunctionMap;
using qm::qr_reference::BuildGeneratorSection;
using qm::qr_reference::BuildPatternSection;
using qm::qr_reference::BuildPlacementSection;
using qm::qr_reference::kMaxSize;
using qm::qr_reference::PlacementPath;
using qm::qr_reference::QrFunctionMap;
using qm::qr_reference::QrModule;
using qm::qr_reference::RemainderBits;
using qm::qr_reference::TotalCodewords;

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
