// LZSS compression into the stream the plug-in's table reader expands: 4096-byte window whose
// first 4078 bytes start as zero, writing from 4078; flag bytes least significant bit first (1 a
// literal byte, 0 a two-byte reference: position low byte, then position high nibble and length-3).
#pragma once

#include <cstdint>
#include <vector>

namespace qmtool {

std::vector<uint8_t> LzssCompress(const std::vector<uint8_t>& input);

}  // namespace qmtool
