// Module placement, format information, mask scoring and mask choice of the QR encoder.
#include <algorithm>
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

struct DarkMatrix {
  uint8_t dark[kQrMaxSize][kQrMaxSize];
};

// The scoring works on lines of bits: module i of a row or column is bit i % 64 of word i / 64,
// with one line of dark modules and one of the modules outside the finder zones, so that each
// rule looks at 64 modules per step.
struct Bits {
  uint64_t w[3];  // not cleared by itself: the scorer clears only the lines of the symbol's size
};
static_assert(kQrMaxSize <= 192);

Bits operator&(const Bits& a, const Bits& b) { return {{a.w[0] & b.w[0], a.w[1] & b.w[1], a.w[2] & b.w[2]}}; }
Bits operator^(const Bits& a, const Bits& b) { return {{a.w[0] ^ b.w[0], a.w[1] ^ b.w[1], a.w[2] ^ b.w[2]}}; }
Bits operator~(const Bits& a) { return {{~a.w[0], ~a.w[1], ~a.w[2]}}; }
// Bit i of the result is bit i - k of a (0 < k < 64): each module sees the one k before it.
Bits Before(const Bits& a, int k) {
  return {{a.w[0] << k, (a.w[1] << k) | (a.w[0] >> (64 - k)), (a.w[2] << k) | (a.w[1] >> (64 - k))}};
}
// Bit i of the result is bit i + k of a (0 < k < 64): each module sees the one k after it.
Bits After(const Bits& a, int k) {
  return {{(a.w[0] >> k) | (a.w[1] << (64 - k)), (a.w[1] >> k) | (a.w[2] << (64 - k)), a.w[2] >> k}};
}
// Bits lo .. hi - 1.
Bits Range(int lo, int hi) {
  Bits r{};
  for (int i = lo; i < hi; ++i) r.w[i / 64] |= uint64_t(1) << (i % 64);
  return r;
}
// Set bits of one word by halves, nibbles and bytes (the build targets no popcount instruction,
// and the library call would cost more than the count).
int CountWord(uint64_t w) {
  w -= (w >> 1) & 0x5555555555555555u;
  w = (w & 0x3333333333333333u) + ((w >> 2) & 0x3333333333333333u);
  w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return int((w * 0x0101010101010101u) >> 56);
}
int Count(const Bits& a) { return CountWord(a.w[0]) + CountWord(a.w[1]) + CountWord(a.w[2]); }
// Calls f(i) for every set bit i, lowest first.
template <typename F>
void ForEachBit(const Bits& a, F f) {
  for (int k = 0; k < 3; ++k)
    for (uint64_t w = a.w[k]; w != 0; w &= w - 1) f(64 * k + __builtin_ctzll(w));
}

// Rule 1 along one line: a run of five or more modules of one colour scores its length minus 2.
// `same` marks a module of the same colour as the one before it, both outside the zones; a run of
// length L then holds L - 4 modules with four such marks in a row (L - 4 + 2 = L - 2 with the 2
// counted at the first of them).
int ScoreRuns(const Bits& dark, const Bits& open, const Bits& line) {
  const Bits same = ~(dark ^ Before(dark, 1)) & open & Before(open, 1) & line;
  const Bits four = same & Before(same, 1) & Before(same, 2) & Before(same, 3);
  const Bits firsts = four & ~Before(four, 1);
  return Count(four) + 2 * Count(firsts);
}

// Rule 3 along one line: dark, light, dark, dark, dark, light, dark outside the finder zones,
// tried at every start before size - 7; a match scores 40 and the search goes on behind it.
int ScoreFinderLike(const Bits& dark, const Bits& open, const Bits& starts) {
  Bits match = dark & ~After(dark, 1) & After(dark, 2) & After(dark, 3) & After(dark, 4) & ~After(dark, 5) &
               After(dark, 6) & starts;
  for (int k = 0; k < 7; ++k) match = match & (k == 0 ? open : After(open, k));
  int score = 0;
  int next = 0;
  ForEachBit(match, [&](int p) {
    if (p < next) return;
    score += 40;
    next = p + 7;
  });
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
  if (size <= 0) return 0;
  if (size > kQrMaxSize) size = kQrMaxSize;
  // Rows and columns as bit lines: dark modules (any non-zero value) and open modules (outside the
  // finder zones).
  Bits row_dark[kQrMaxSize], row_open[kQrMaxSize], column_dark[kQrMaxSize], column_open[kQrMaxSize];
  for (int i = 0; i < size; ++i) row_dark[i] = column_dark[i] = Bits{};
  for (int x = 0; x < size; ++x) {
    const uint64_t row_bit_shift = uint64_t(x % 64);
    const int row_word = x / 64;
    for (int y = 0; y < size; ++y) {
      const uint64_t is_dark = dark[x][y] != 0;
      row_dark[y].w[row_word] |= is_dark << row_bit_shift;
      column_dark[x].w[y / 64] |= is_dark << (y % 64);
    }
  }
  // The finder zones, the 8 x 8 corner squares around the finder patterns, take part in no
  // penalty rule.
  const Bits all = Range(0, size), low = Range(0, std::min(8, size)), high = Range(std::max(0, size - 8), size);
  const Bits both_ends = ~(~low & ~high);
  for (int i = 0; i < size; ++i) {
    const bool near_start = i < 8, near_end = i >= size - 8;
    row_open[i] = all & ~(near_start ? both_ends : near_end ? low : Bits{});
    column_open[i] = row_open[i];
  }
  const Bits line = Range(0, size);
  const Bits starts = Range(0, size - 7);

  int score = 0;
  // 1. Runs of one colour, rows then columns.
  for (int y = 0; y < size; ++y) score += ScoreRuns(row_dark[y], row_open[y], line);
  for (int x = 0; x < size; ++x) score += ScoreRuns(column_dark[x], column_open[x], line);

  // 2. 2 x 2 blocks of one colour, the block at x covering columns x - 1 and x of rows y - 1 and
  // y, tried from the left; a counted block's lower modules are excluded from the next pair of
  // rows, so counted blocks never share a module. In the same pair of rows the search goes on two
  // columns further.
  Bits counted_above{};  // modules of row y - 1 taken by a block of rows y - 2 and y - 1
  const Bits columns_from_1 = Range(1, size);
  for (int y = 1; y < size; ++y) {
    const Bits& a = row_dark[y - 1];
    const Bits& b = row_dark[y];
    const Bits a_left = Before(a, 1), b_left = Before(b, 1);
    const Bits free_above = row_open[y - 1] & ~counted_above;
    const Bits block = ~(a_left ^ a) & ~(a_left ^ b_left) & ~(b_left ^ b) & free_above & Before(free_above, 1) &
                       row_open[y] & Before(row_open[y], 1) & columns_from_1;
    Bits counted{};
    int next = 0;
    ForEachBit(block, [&](int x) {
      if (x < next) return;
      score += 3;
      counted.w[(x - 1) / 64] |= uint64_t(1) << ((x - 1) % 64);
      counted.w[x / 64] |= uint64_t(1) << (x % 64);
      next = x + 2;
    });
    counted_above = counted;
  }

  // 3. Finder-like patterns 1:1:3:1:1, rows then columns.
  for (int y = 0; y < size; ++y) score += ScoreFinderLike(row_dark[y], row_open[y], starts);
  for (int x = 0; x < size; ++x) score += ScoreFinderLike(column_dark[x], column_open[x], starts);

  // 4. Balance of dark and light modules outside the finder zones.
  int n = 0;
  int d = 0;
  for (int y = 0; y < size; ++y) {
    n += Count(row_open[y]);
    d += Count(row_dark[y] & row_open[y]);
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
