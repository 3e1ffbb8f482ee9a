// Module placement, format information, mask scoring and mask choice of the QR encoder.
#include <cstdlib>
#include <memory>

#include "qr/encode/qr_steps.h"

namespace qm {
namespace {

// The 32 format-information strings (BCH(15,5)-coded, XORed with 101010000010010), most
// significant bit first, by level indicator (M, L, H, Q) times 8 plus mask number.
constexpr const char* kFormatStrings[32] = {
    // M
    "101010000010010", "101000100100101", "101111001111100", "101101101001011",
    "100010111111001", "100000011001110", "100111110010111", "100101010100000",
    // L
    "111011111000100", "111001011110011", "111110110101010", "111100010011101",
    "110011000101111", "110001100011000", "110110001000001", "110100101110110",
    // H
    "001011010001001", "001001110111110", "001110011100111", "001100111010000",
    "000011101100010", "000001001010101", "000110100001100", "000100000111011",
    // Q
    "011010101011111", "011000001101000", "011111100110001", "011101000000110",
    "010010010110100", "010000110000011", "010111011011010", "010101111101101",
};

// Modules (x, y) of the first format copy beside the upper-left finder, for string characters
// 0 (most significant) to 14.
constexpr uint8_t kFormatCopy1[15][2] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {7, 8}, {8, 8},
                                         {8, 7}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0}};

constexpr int kMaxBlocks = 127;

// The three 8 x 8 corner squares around the finder patterns take part in no penalty rule.
bool InFinderZone(int x, int y, int size) {
  return (x < 8 && y < 8) || (x >= size - 8 && y < 8) || (x < 8 && y >= size - 8);
}

struct DarkMatrix {
  uint8_t dark[kQrMaxSize][kQrMaxSize];
};

// Rule 1 along one line; at(i) is the module i of the line, zone(i) whether it is excluded.
template <typename At, typename Zone>
int ScoreRuns(int size, At at, Zone zone) {
  int score = 0;
  int i = 0;
  while (i < size) {
    if (zone(i)) {
      ++i;
      continue;
    }
    int colour = at(i);
    int end = i + 1;
    while (end < size && !zone(end) && at(end) == colour) ++end;
    int run = end - i;
    if (run >= 5) score += run - 2;
    i = end;
  }
  return score;
}

// Rule 3 along one line: dark, light, dark, dark, dark, light, dark outside the finder zones.
template <typename At, typename Zone>
int ScoreFinderLike(int size, At at, Zone zone) {
  static constexpr int kPattern[7] = {1, 0, 1, 1, 1, 0, 1};
  int score = 0;
  for (int p = 0; p < size - 7;) {
    bool match = true;
    for (int k = 0; k < 7 && match; ++k) match = !zone(p + k) && at(p + k) == kPattern[k];
    if (match) {
      score += 40;
      p += 7;
    } else {
      ++p;
    }
  }
  return score;
}

}  // namespace

const char* QrFormatString(int level_index, int mask) {
  if (level_index < 0 || level_index > 3 || mask < 0 || mask > 7) return kFormatStrings[0];
  return kFormatStrings[level_index * 8 + mask];
}

QrPlacement ParseQrPlacement(const uint8_t* section, int length, int version) {
  QrPlacement p;
  p.entries = 8 * QrTotalCodewords(version) + QrRemainderBits(version);
  const size_t m = size_t(p.entries);
  size_t len = section && length > 0 ? size_t(length) : 0;
  auto byte = [&](size_t at) -> uint8_t { return at < len ? section[at] : 0; };
  p.x.resize(m);
  p.y.resize(m);
  p.mask.resize(m);
  for (size_t i = 0; i < m; ++i) {
    p.x[i] = byte(i);
    p.y[i] = byte(m + i);
    p.mask[i] = byte(2 * m + i);
  }
  size_t at = 3 * m;
  for (int i = 0; i < 15; ++i) p.format_x[i] = byte(at + size_t(i));
  for (int i = 0; i < 15; ++i) p.format_y[i] = byte(at + 15 + size_t(i));
  at += 30;
  p.ecc_length = byte(at++);
  for (int b = 0; b < kMaxBlocks && at < len && section[at] != 0; ++b) p.block_lengths.push_back(section[at++]);
  return p;
}

void PlaceQrCodewords(const std::vector<uint8_t>& sequence, const QrPlacement& placement,
                      QrWorkMatrix* work) {
  const int size = work->size;
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) work->cells[x][y] = 0;
  for (int e = 0; e < placement.entries; ++e) {
    int x = placement.x[size_t(e)];
    int y = placement.y[size_t(e)];
    if (x >= size || y >= size) continue;  // a damaged table must not write outside the symbol
    uint8_t mask = placement.mask[size_t(e)];
    size_t k = size_t(e) / 8;
    // Entries past the codewords are the remainder bits: value 0, so only the mask shows.
    bool bit = k < sequence.size() && (sequence[k] >> (7 - e % 8) & 1);
    work->cells[x][y] = bit ? uint8_t(0xFF ^ mask) : mask;
  }
}

void WriteQrFormat(const QrPlacement& placement, int level_index, int mask, QrWorkMatrix* work) {
  const char* bits = QrFormatString(level_index, mask);
  for (int i = 0; i < 15; ++i) {
    uint8_t value = bits[i] == '1' ? 0xFF : 0x00;
    work->cells[kFormatCopy1[i][0]][kFormatCopy1[i][1]] = value;
    int x = placement.format_x[i];
    int y = placement.format_y[i];
    if (x < work->size && y < work->size) work->cells[x][y] = value;
  }
}

void ApplyQrMask(const QrWorkMatrix& work, int mask, uint8_t dark[kQrMaxSize][kQrMaxSize]) {
  for (int x = 0; x < work.size; ++x)
    for (int y = 0; y < work.size; ++y)
      dark[x][y] = uint8_t((work.cells[x][y] >> mask & 1) | work.pattern[x][y]);
}

int ScoreQrMask(const uint8_t dark[kQrMaxSize][kQrMaxSize], int size) {
  int score = 0;
  // 1. Runs of one colour, rows then columns.
  for (int y = 0; y < size; ++y)
    score += ScoreRuns(size, [&](int i) { return int(dark[i][y]); },
                       [&](int i) { return InFinderZone(i, y, size); });
  for (int x = 0; x < size; ++x)
    score += ScoreRuns(size, [&](int i) { return int(dark[x][i]); },
                       [&](int i) { return InFinderZone(x, i, size); });

  // 2. 2 x 2 blocks of one colour; a counted block's lower modules are excluded from the next
  // pair of rows, so counted blocks never share a module.
  auto excluded = std::make_unique<uint8_t[]>(size_t(kQrMaxSize) * kQrMaxSize);
  auto ex = [&](int x, int y) -> uint8_t& { return excluded[size_t(x) * kQrMaxSize + size_t(y)]; };
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) ex(x, y) = InFinderZone(x, y, size);
  for (int y = 1; y < size; ++y) {
    for (int x = 1; x < size;) {
      int c = dark[x - 1][y - 1];
      bool block = dark[x][y - 1] == c && dark[x - 1][y] == c && dark[x][y] == c && !ex(x - 1, y - 1) &&
                   !ex(x, y - 1) && !ex(x - 1, y) && !ex(x, y);
      if (block) {
        score += 3;
        ex(x - 1, y) = 1;
        ex(x, y) = 1;
        x += 2;
      } else {
        x += 1;
      }
    }
  }

  // 3. Finder-like patterns 1:1:3:1:1, rows then columns.
  for (int y = 0; y < size; ++y)
    score += ScoreFinderLike(size, [&](int i) { return int(dark[i][y]); },
                             [&](int i) { return InFinderZone(i, y, size); });
  for (int x = 0; x < size; ++x)
    score += ScoreFinderLike(size, [&](int i) { return int(dark[x][i]); },
                             [&](int i) { return InFinderZone(x, i, size); });

  // 4. Balance of dark and light modules outside the finder zones.
  int n = 0;
  int d = 0;
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y)
      if (!InFinderZone(x, y, size)) {
        ++n;
        d += dark[x][y];
      }
  if (n > 0) {
    int k = std::abs(100 * d / n - 50);
    if (k >= 5) score += 10 * (k / 5);
  }
  return score;
}

int ChooseQrMask(const QrPlacement& placement, int level_index, int forced_mask,
                 QrWorkMatrix* work) {
  if (forced_mask >= 1 && forced_mask <= 8) return forced_mask - 1;
  auto masked = std::make_unique<DarkMatrix>();
  int best = 0;
  int best_score = 0;
  for (int m = 0; m < 8; ++m) {
    WriteQrFormat(placement, level_index, m, work);
    ApplyQrMask(*work, m, masked->dark);
    int score = ScoreQrMask(masked->dark, work->size);
    // Only a strictly lower score replaces the best: ties keep the lower mask number.
    if (m == 0 || score < best_score) {
      best = m;
      best_score = score;
    }
  }
  return best;
}

}  // namespace qm
