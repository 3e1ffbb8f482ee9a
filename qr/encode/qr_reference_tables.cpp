#include "qr/encode/qr_reference_tables.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "qr/encode/qr_standard.h"

namespace qm::qr_reference {


using namespace qm::qr_standard;

namespace {

void SetModule(QrFunctionMap* map, int x, int y, bool dark) {
  map->function[y][x] = 1;
  map->dark[y][x] = dark ? 1 : 0;
}

// Finder pattern (7x7: dark ring, light ring, dark 3x3 core) with its light separator, drawn as
// the 9x9 square around the centre clipped to the symbol.
void DrawFinder(QrFunctionMap* map, int cx, int cy) {
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      int x = cx + dx, y = cy + dy;
      if (x < 0 || y < 0 || x >= map->size || y >= map->size) continue;
      int ring = std::max(std::abs(dx), std::abs(dy));
      SetModule(map, x, y, ring != 2 && ring != 4);
    }
}

// Alignment pattern (5x5: dark ring, light ring, dark centre).
void DrawAlignment(QrFunctionMap* map, int cx, int cy) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      SetModule(map, cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

bool OverlapsFinder(int cx, int cy, int size) {
  int last = size - 7;
  return (cx == 6 && cy == 6) || (cx == last && cy == 6) || (cx == 6 && cy == last);
}

}  // namespace

void BuildFunctionMap(int version, QrFunctionMap* map) {
  *map = QrFunctionMap{};
  int size = SymbolSize(version);
  map->size = size;
  // Timing patterns: row 6 and column 6, dark at even positions; the finders cover their ends.
  for (int i = 0; i < size; ++i) {
    SetModule(map, i, 6, i % 2 == 0);
    SetModule(map, 6, i, i % 2 == 0);
  }
  DrawFinder(map, 3, 3);
  DrawFinder(map, size - 4, 3);
  DrawFinder(map, 3, size - 4);
  const uint8_t* centres = kAlignmentCentres[version - 1];
  for (int a = 0; a < 7 && centres[a] != 0; ++a)
    for (int b = 0; b < 7 && centres[b] != 0; ++b)
      if (!OverlapsFinder(centres[a], centres[b], size)) DrawAlignment(map, centres[a], centres[b]);
  // Format information areas (both copies) are reserved here and written by the encoder.
  for (int i = 0; i <= 8; ++i) {
    if (i != 6) {
      SetModule(map, i, 8, false);
      SetModule(map, 8, i, false);
    }
  }
  for (int i = 0; i < 8; ++i) {
    SetModule(map, size - 1 - i, 8, false);
    SetModule(map, 8, size - 1 - i, false);
  }
  // The dark module beside the lower-left finder: row 4V+9, column 8.
  SetModule(map, 8, size - 8, true);
  // Version information, versions 7-40: bit i in the 6x3 block above the lower-left finder at
  // column i/3, row size-11+i%3, and transposed beside the upper-right finder.
  if (version >= 7) {
    uint32_t bits = VersionInformation(version);
    for (int i = 0; i < 18; ++i) {
      bool dark = (bits >> i) & 1;
      SetModule(map, size - 11 + i % 3, i / 3, dark);
      SetModule(map, i / 3, size - 11 + i % 3, dark);
    }
  }
}

namespace {

int DataModuleCount(int version) {
  static int counts[kMaxVersion + 1] = {};
  if (counts[version] == 0) {
    auto map = std::make_unique<QrFunctionMap>();
    BuildFunctionMap(version, map.get());
    int count = 0;
    for (int y = 0; y < map->size; ++y)
      for (int x = 0; x < map->size; ++x) count += map->function[y][x] ? 0 : 1;
    counts[version] = count;
  }
  return counts[version];
}

}  // namespace

int TotalCodewords(int version) { return DataModuleCount(version) / 8; }
int RemainderBits(int version) { return DataModuleCount(version) % 8; }

std::vector<int> BlockLengths(int version, int level) {
  int total = TotalCodewords(version);
  int blocks = kBlockCount[level][version - 1];
  // The codewords do not always divide evenly: the last (total mod blocks) blocks carry one
  // more data codeword than the first ones.
  int short_length = total / blocks;
  int long_blocks = total % blocks;
  std::vector<int> lengths;
  for (int b = 0; b < blocks; ++b) lengths.push_back(b < blocks - long_blocks ? short_length : short_length + 1);
  return lengths;
}

std::vector<QrModule> PlacementPath(int version) {
  auto map = std::make_unique<QrFunctionMap>();
  BuildFunctionMap(version, map.get());
  int size = map->size;
  std::vector<QrModule> path;
  int strip = 0;
  for (int right = size - 1; right >= 1; right -= 2, ++strip) {
    // The vertical timing pattern (column 6) is skipped as a whole: the strip left of it is
    // columns 5 and 4.
    if (right == 6) right = 5;
    bool upward = strip % 2 == 0;
    for (int step = 0; step < size; ++step) {
      int y = upward ? size - 1 - step : step;
      for (int x = right; x >= right - 1; --x)
        if (!map->function[y][x]) path.push_back({uint8_t(x), uint8_t(y)});
    }
  }
  return path;
}

std::vector<uint8_t> BuildPlacementSection(int version, int level) {
  int size = SymbolSize(version);
  int total = TotalCodewords(version);
  int ecc = kEccPerBlock[level][version - 1];
  std::vector<int> lengths = BlockLengths(version, level);
  int blocks = int(lengths.size());
  std::vector<QrModule> path = PlacementPath(version);
  int entries = int(path.size());  // 8 * total + remainder bits

  // Position in the interleaved stream of each codeword of the sequence "all data codewords in
  // block order, then the error-correction codewords block after block". The stream takes the
  // i-th data codeword of every block in turn (blocks without an i-th one skipped), then the
  // i-th error-correction codeword of every block.
  std::vector<int> sequence_start(blocks);
  int data_total = 0;
  for (int b = 0; b < blocks; ++b) {
    sequence_start[b] = data_total;
    data_total += lengths[b] - ecc;
  }
  std::vector<int> stream_position(total);
  int next = 0;
  for (int i = 0; i < lengths.back() - ecc; ++i)
    for (int b = 0; b < blocks; ++b)
      if (i < lengths[b] - ecc) stream_position[sequence_start[b] + i] = next++;
  for (int i = 0; i < ecc; ++i)
    for (int b = 0; b < blocks; ++b) stream_position[data_total + b * ecc + i] = next++;

  std::vector<uint8_t> out(size_t(3) * entries + 30);
  auto put = [&](int entry, QrModule m) {
    uint8_t mask = 0;
    for (int p = 0; p < 8; ++p)
      if (DataMaskInverts(p, m.y, m.x)) mask |= uint8_t(1 << p);
    out[entry] = m.x;
    out[entries + entry] = m.y;
    out[2 * entries + entry] = mask;
  };
  for (int k = 0; k < total; ++k)
    for (int j = 0; j < 8; ++j) put(8 * k + j, path[8 * stream_position[k] + j]);
  for (int e = 8 * total; e < entries; ++e) put(e, path[e]);

  // Second copy of the format information, most significant bit first: up column 8 from the
  // bottom row (bits 14-8, beside the lower-left finder), then along row 8 from column size-8 to
  // the right edge (bits 7-0, below the upper-right finder).
  uint8_t* cols = &out[3 * size_t(entries)];
  uint8_t* rows = cols + 15;
  for (int c = 0; c < 7; ++c) {
    cols[c] = 8;
    rows[c] = uint8_t(size - 1 - c);
  }
  for (int c = 7; c < 15; ++c) {
    cols[c] = uint8_t(size - 15 + c);
    rows[c] = 8;
  }
  out.push_back(uint8_t(ecc));
  for (int length : lengths) out.push_back(uint8_t(length));
  out.push_back(0);
  return out;
}

std::vector<uint8_t> BuildPatternSection(int version) {
  auto map = std::make_unique<QrFunctionMap>();
  BuildFunctionMap(version, map.get());
  int size = map->size;
  std::vector<uint8_t> out;
  out.reserve(size_t(size) * (size + 1));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) out.push_back(map->function[y][x] && map->dark[y][x] ? '1' : '0');
    out.push_back('\n');
  }
  return out;
}

namespace {

// GF(256) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1.
uint8_t GfMultiply(uint8_t a, uint8_t b) {
  unsigned product = 0;
  for (int bit = 7; bit >= 0; --bit) {
    product = (product << 1) ^ ((product & 0x80) ? 0x11D : 0);
    if ((b >> bit) & 1) product ^= a;
  }
  return uint8_t(product);
}

}  // namespace

std::vector<uint8_t> BuildGeneratorSection(int ecc_length) {
  // Generator polynomial (x - a^0)(x - a^1)...(x - a^(n-1)), coefficients from x^(n-1) down to
  // the constant, the leading 1 left out (in GF(256) subtraction is addition).
  std::vector<uint8_t> coef(ecc_length, 0);
  coef[ecc_length - 1] = 1;
  uint8_t root = 1;
  for (int i = 0; i < ecc_length; ++i) {
    // Multiply by (x + root): shift left one degree, add root times the old coefficients.
    for (int k = 0; k < ecc_length; ++k) {
      coef[k] = GfMultiply(coef[k], root);
      if (k + 1 < ecc_length) coef[k] ^= coef[k + 1];
    }
    root = GfMultiply(root, 2);
  }
  std::vector<uint8_t> out;
  out.reserve(size_t(256) * ecc_length);
  for (int t = 0; t < 256; ++t)
    for (int k = 0; k < ecc_length; ++k) out.push_back(GfMultiply(uint8_t(t), coef[k]));
  return out;
}

}  // namespace qm::qr_reference
