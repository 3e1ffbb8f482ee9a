// Module placement, format information, mask scoring and mask choice of the QR encoder.
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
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

// The format information under every mask, by level indicator and string character: bit m is
// the character of mask m's string. Row 4 is for an indicator outside 0..3, which takes the first
// string for every mask, as QrFormatString does.
constexpr std::array<std::array<uint8_t, 15>, 5> kFormatBitsOfEveryMask = [] {
  std::array<std::array<uint8_t, 15>, 5> bits{};
  for (int level = 0; level < 5; ++level)
    for (int i = 0; i < 15; ++i)
      for (int m = 0; m < 8; ++m) {
        const char* string = level < 4 ? kFormatStrings[level * 8 + m] : kFormatStrings[0];
        bits[size_t(level)][size_t(i)] |= uint8_t((string[i] == '1') << m);
      }
  return bits;
}();

// Both format copies with the bits of every mask, in the order WriteQrFormat writes them.
void WriteFormatOfEveryMask(const QrPlacement& placement, int level_index, QrWorkMatrix* work) {
  const auto& bits = kFormatBitsOfEveryMask[level_index >= 0 && level_index < 4 ? size_t(level_index) : 4];
  for (int i = 0; i < 15; ++i) {
    work->cells[kFormatCopy1[i][0]][kFormatCopy1[i][1]] = bits[size_t(i)];
    const int x = placement.format_x[i], y = placement.format_y[i];
    if (x < work->size && y < work->size) work->cells[x][y] = bits[size_t(i)];
  }
}

// The mask choice counts bits all the time. The build targets no popcount instruction, so the
// choice is compiled twice on x86, once with it, and the first choice asks the processor (one
// cpuid) which one to run; everything the choice calls is inlined into it to be compiled both
// ways. (target_clones would do the same through the loader, but its resolver runs libgcc's whole
// processor identification whenever the plug-in is loaded, which in a virtual machine costs more
// than a command that draws no QR symbol at all.)
#if defined(__x86_64__) || defined(__i386__)
#define QR_HAS_POPCOUNT_CLONE 1
#define QR_POPCOUNT_CLONE __attribute__((target("popcnt")))
#endif
#define QR_INLINE [[gnu::always_inline]] inline
#define QR_INLINE_LAMBDA __attribute__((always_inline))

// The scoring works on lines of bits: module i of a row or column is bit i % 64 of word i / 64,
// with one line of dark modules and one of the modules outside the finder zones, so that each
// rule looks at 64 modules per step. W words hold a line of the symbol's size: one up to version
// 11, two up to version 27, three beyond. The words are members, not an array, and each operation
// names them: the sanitizer builds check every array element reached through a loop counter as
// pointer arithmetic, which keeps each intermediate line in memory instead of in registers.
template <int W>
struct Bits;
template <>
struct Bits<1> {
  uint64_t w0;
};
template <>
struct Bits<2> {
  uint64_t w0, w1;
};
template <>
struct Bits<3> {
  uint64_t w0, w1, w2;
};
static_assert(kQrMaxSize <= 192);

// Word `at` (0 .. W - 1) set to `word`; `at` is a constant wherever the caller's loops unroll.
template <int W>
QR_INLINE void SetWord(Bits<W>* a, int at, uint64_t word) {
  if (at == 0) a->w0 = word;
  if constexpr (W > 1)
    if (at == 1) a->w1 = word;
  if constexpr (W > 2)
    if (at == 2) a->w2 = word;
}
// Every word f(word of a, word of b), word 0 first.
template <int W, typename F>
QR_INLINE Bits<W> EachWord(const Bits<W>& a, const Bits<W>& b, F f) {
  Bits<W> r;
  r.w0 = f(a.w0, b.w0);
  if constexpr (W > 1) r.w1 = f(a.w1, b.w1);
  if constexpr (W > 2) r.w2 = f(a.w2, b.w2);
  return r;
}
// The words moved one word up (word i holds word i - 1 of a, word 0 is clear) and down.
template <int W>
QR_INLINE Bits<W> WordsUp(const Bits<W>& a) {
  if constexpr (W == 1) return {0};
  else if constexpr (W == 2) return {0, a.w0};
  else return {0, a.w0, a.w1};
}
template <int W>
QR_INLINE Bits<W> WordsDown(const Bits<W>& a) {
  if constexpr (W == 1) return {0};
  else if constexpr (W == 2) return {a.w1, 0};
  else return {a.w1, a.w2, 0};
}
// Every word `word`.
template <int W>
QR_INLINE Bits<W> Fill(uint64_t word) {
  if constexpr (W == 1) return {word};
  else if constexpr (W == 2) return {word, word};
  else return {word, word, word};
}

template <int W>
QR_INLINE Bits<W> operator&(const Bits<W>& a, const Bits<W>& b) {
  return EachWord(a, b, [](uint64_t x, uint64_t y) QR_INLINE_LAMBDA { return x & y; });
}
template <int W>
QR_INLINE Bits<W> operator|(const Bits<W>& a, const Bits<W>& b) {
  return EachWord(a, b, [](uint64_t x, uint64_t y) QR_INLINE_LAMBDA { return x | y; });
}
template <int W>
QR_INLINE Bits<W> operator^(const Bits<W>& a, const Bits<W>& b) {
  return EachWord(a, b, [](uint64_t x, uint64_t y) QR_INLINE_LAMBDA { return x ^ y; });
}
template <int W>
QR_INLINE Bits<W> operator~(const Bits<W>& a) {
  return EachWord(a, a, [](uint64_t x, uint64_t) QR_INLINE_LAMBDA { return ~x; });
}
// Bit i of the result is bit i - k of a (0 < k < 64): each module sees the one k before it.
template <int W>
QR_INLINE Bits<W> Before(const Bits<W>& a, int k) {
  return EachWord(a, WordsUp(a), [k](uint64_t x, uint64_t below) QR_INLINE_LAMBDA { return (x << k) | (below >> (64 - k)); });
}
// Bit i of the result is bit i + k of a (0 < k < 64): each module sees the one k after it.
template <int W>
QR_INLINE Bits<W> After(const Bits<W>& a, int k) {
  return EachWord(a, WordsDown(a), [k](uint64_t x, uint64_t above) QR_INLINE_LAMBDA { return (x >> k) | (above << (64 - k)); });
}
// Bits 0 .. n - 1 of one word (n clamped to 0 .. 64).
QR_INLINE uint64_t LowBits(int n) {
  return n <= 0 ? 0 : n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1;
}
// Bits lo .. hi - 1.
template <int W>
QR_INLINE Bits<W> Range(int lo, int hi) {
  Bits<W> r;
  for (int i = 0; i < W; ++i) SetWord(&r, i, LowBits(hi - 64 * i) & ~LowBits(lo - 64 * i));
  return r;
}
QR_INLINE int CountWord(uint64_t w) { return __builtin_popcountll(w); }
template <int W>
QR_INLINE int Count(const Bits<W>& a) {
  int n = CountWord(a.w0);
  if constexpr (W > 1) n += CountWord(a.w1);
  if constexpr (W > 2) n += CountWord(a.w2);
  return n;
}
// a + b as one number of W words, word 0 lowest.
template <int W>
QR_INLINE Bits<W> Plus(const Bits<W>& a, const Bits<W>& b) {
  uint64_t carry = 0;
  auto add = [&carry](uint64_t x, uint64_t y) QR_INLINE_LAMBDA {
    const uint64_t sum = x + y;
    const uint64_t with_carry = sum + carry;
    carry = uint64_t(sum < x) | uint64_t(with_carry < sum);
    return with_carry;
  };
  return EachWord(a, b, add);  // word 0 first, so the carry runs up
}
// Of each run of set bits, the first and every second bit after it. A run that starts at an odd
// bit clears when a bit is added at its start (the carry stops in the clear bit after it), so
// the runs starting at odd and at even bits come apart, and each keeps the bits of its start's
// parity.
template <int W>
QR_INLINE Bits<W> EverySecondOfRuns(const Bits<W>& a) {
  const Bits<W> odd_bits = Fill<W>(0xAAAAAAAAAAAAAAAAu), even_bits = Fill<W>(0x5555555555555555u);
  const Bits<W> starts = a & ~Before(a, 1);
  const Bits<W> even_start_runs = a & Plus(a, starts & odd_bits);
  const Bits<W> odd_start_runs = a & ~even_start_runs;
  return (even_start_runs & even_bits) | (odd_start_runs & odd_bits);
}
// Calls f(i) for every set bit i, lowest first.
template <typename F>
QR_INLINE void ForEachBitOfWord(uint64_t word, int first, F f) {
  for (uint64_t w = word; w != 0; w &= w - 1) f(first + __builtin_ctzll(w));
}
template <int W, typename F>
QR_INLINE void ForEachBit(const Bits<W>& a, F f) {
  ForEachBitOfWord(a.w0, 0, f);
  if constexpr (W > 1) ForEachBitOfWord(a.w1, 64, f);
  if constexpr (W > 2) ForEachBitOfWord(a.w2, 128, f);
}

// Rule 1 along one line: a run of five or more modules of one colour scores its length minus 2.
// `same` marks a module of the same colour as the one before it, both outside the zones (`pairs`);
// a run of length L then holds L - 4 modules with four such marks in a row (L - 4 + 2 = L - 2 with
// the 2 counted at the first of them).
template <int W>
QR_INLINE int ScoreRuns(const Bits<W>& dark, const Bits<W>& pairs) {
  const Bits<W> same = ~(dark ^ Before(dark, 1)) & pairs;
  const Bits<W> two = same & Before(same, 1);
  const Bits<W> four = two & Before(two, 2);
  const Bits<W> firsts = four & ~Before(four, 1);
  return Count(four) + 2 * Count(firsts);
}

// Rule 3 along one line: dark, light, dark, dark, dark, light, dark outside the finder zones,
// tried at every start before size - 7; a match scores 40 and the search goes on behind it.
template <int W>
QR_INLINE int ScoreFinderLike(const Bits<W>& dark, const Bits<W>& seven_open) {
  const Bits<W> match = dark & ~After(dark, 1) & After(dark, 2) & After(dark, 3) & After(dark, 4) &
                        ~After(dark, 5) & After(dark, 6) & seven_open;
  int score = 0;
  int next = 0;
  ForEachBit(match, [&](int p) {
    if (p < next) return;
    score += 40;
    next = p + 7;
  });
  return score;
}

// What the finder zones leave of each line of a symbol's size; rows and columns alike, as the
// zones lie symmetric to the diagonal.
template <int W>
struct Zones {
  int size = 0;
  Bits<W> line;                    // the modules 0 .. size - 1
  Bits<W> open[kQrMaxSize];        // line i outside the zones
  Bits<W> pairs[kQrMaxSize];       // modules of line i that lie outside with the one before them
  Bits<W> seven_open[kQrMaxSize];  // starts before size - 7 of seven modules all open in line i
  int open_modules = 0;
};

template <int W>
QR_INLINE void FillZones(int size, Zones<W>* z) {
  z->size = size;
  z->line = Range<W>(0, size);
  const Bits<W> low = Range<W>(0, std::min(8, size)), high = Range<W>(std::max(0, size - 8), size);
  const Bits<W> both_ends = ~(~low & ~high);
  const Bits<W> starts = Range<W>(0, size - 7);
  z->open_modules = 0;
  for (int i = 0; i < size; ++i) {
    const bool near_start = i < 8, near_end = i >= size - 8;
    z->open[i] = z->line & ~(near_start ? both_ends : near_end ? low : Bits<W>{});
    z->pairs[i] = z->open[i] & Before(z->open[i], 1);
    Bits<W> seven = z->open[i] & starts;
    for (int k = 1; k < 7; ++k) seven = seven & After(z->open[i], k);
    z->seven_open[i] = seven;
    z->open_modules += Count(z->open[i]);
  }
}

// Rule 2 between rows y - 1 (`above`) and y (`row`): 2 x 2 blocks of one colour, the block at x
// covering columns x - 1 and x, tried from the left; a counted block's lower modules are excluded
// from the next pair of rows, so counted blocks never share a module. In the same pair of rows the
// search goes on two columns further. *counted_above holds the modules of row y - 1 taken by a
// block of rows y - 2 and y - 1, and receives those of row y.
template <int W>
QR_INLINE int ScoreBlocks(const Bits<W>& above, const Bits<W>& row, const Bits<W>& pairs_above,
                          const Bits<W>& pairs, Bits<W>* counted_above) {
  const Bits<W> above_left = Before(above, 1), row_left = Before(row, 1);
  const Bits<W> free_above = ~*counted_above & ~Before(*counted_above, 1);
  // The pairs begin at column 1: a block at x needs column x - 1.
  const Bits<W> block = ~(above_left ^ above) & ~(above_left ^ row_left) & ~(row_left ^ row) & pairs_above & pairs & free_above;
  // The search from the left takes, of each run of blocks side by side, the first and every
  // second one after it: the blocks of the run's parity.
  const Bits<W> taken = EverySecondOfRuns(block);
  *counted_above = taken | After(taken, 1);
  return 3 * Count(taken);
}

// The penalty of one masked symbol, given its rows (bit x of row y: module (x, y) dark) and
// columns (bit y of column x), or any number from `limit` on once the penalty reaches it. The
// rules' terms only add up, so the lines are taken one at a time, row i and column i together
// (their zones are the same): 1. runs of one colour, 2. blocks of one colour (rows i - 1 and i),
// 3. finder-like patterns; 4. the balance of dark and light modules outside the finder zones
// once all are counted.
template <int W>
QR_INLINE int ScoreLines(const Bits<W>* rows, const Bits<W>* columns, const Zones<W>& z, int limit) {
  const int size = z.size;
  int score = 0;
  int d = 0;                // dark modules outside the zones
  Bits<W> counted_above{};  // rule 2: modules of row i - 1 taken by a block of rows i - 2 and i - 1
  for (int i = 0; i < size && score < limit; ++i) {
    const Bits<W> row = rows[i], column = columns[i];
    score += ScoreRuns(row, z.pairs[i]) + ScoreRuns(column, z.pairs[i]);
    if (i > 0) score += ScoreBlocks(rows[i - 1], row, z.pairs[i - 1], z.pairs[i], &counted_above);
    score += ScoreFinderLike(row, z.seven_open[i]) + ScoreFinderLike(column, z.seven_open[i]);
    d += Count(row & z.open[i]);
  }
  if (score >= limit) return score;
  const int n = z.open_modules;
  if (n > 0) {
    int k = std::abs(100 * d / n - 50);
    if (k >= 5) score += 10 * (k / 5);
  }
  return score;
}

template <int W>
int ScoreDarkMatrix(const uint8_t dark[kQrMaxSize][kQrMaxSize], int size) {
  auto z = std::make_unique_for_overwrite<Zones<W>>();
  FillZones(size, z.get());
  auto rows = std::make_unique<Bits<W>[]>(size_t(size));
  auto columns = std::make_unique<Bits<W>[]>(size_t(size));
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) {
      if (dark[x][y] == 0) continue;
      rows[y] = rows[y] | Range<W>(x, x + 1);
      columns[x] = columns[x] | Range<W>(y, y + 1);
    }
  return ScoreLines(rows.get(), columns.get(), *z, INT_MAX);
}

// Transposes eight bytes as an 8 x 8 bit matrix: bit j of byte i becomes bit i of byte j.
QR_INLINE uint64_t Transpose8(uint64_t x) {
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAu;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCu;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0u;
  x ^= t ^ (t << 28);
  return x;
}

// Transposes an 8 x 8 matrix of bytes: byte j of a[i] becomes byte i of a[j]. Three rounds swap
// the off-diagonal halves of blocks of four, two and one bytes.
QR_INLINE void TransposeBytes(uint64_t a[8]) {
  for (int i = 0; i < 4; ++i) {
    const uint64_t t = ((a[i] >> 32) ^ a[i + 4]) & 0x00000000FFFFFFFFu;
    a[i] ^= t << 32;
    a[i + 4] ^= t;
  }
  for (int i : {0, 1, 4, 5}) {
    const uint64_t t = ((a[i] >> 16) ^ a[i + 2]) & 0x0000FFFF0000FFFFu;
    a[i] ^= t << 16;
    a[i + 2] ^= t;
  }
  for (int i : {0, 2, 4, 6}) {
    const uint64_t t = ((a[i] >> 8) ^ a[i + 1]) & 0x00FF00FF00FF00FFu;
    a[i] ^= t << 8;
    a[i + 1] ^= t;
  }
}

// Eight modules of column x from row y on under all eight masks, byte k for row y + k: bit m set
// where the module is dark under mask m (its cell byte, or every bit of a function module).
// Modules beyond the symbol count as light.
QR_INLINE uint64_t ColumnBytes(const QrWorkMatrix& work, int x, int y) {
  if (x >= work.size) return 0;
  static_assert(std::endian::native == std::endian::little, "byte k of a loaded word is the k-th byte");
  uint64_t cells = 0, pattern = 0;
  std::memcpy(&cells, &work.cells[x][y], 8);
  std::memcpy(&pattern, &work.pattern[x][y], 8);
  const int inside = work.size - y;
  const uint64_t keep = inside >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * inside)) - 1;
  return (cells | pattern * 0xFF) & keep;  // pattern bytes are 0 or 1
}

constexpr int kTiles = kQrPaddedSize / 8;  // tiles of 8 x 8 modules along a side
constexpr int kTileSlots = (kTiles + 7) / 8 * 8;

// Rows and columns of every mask. Built in two steps: each tile of 8 x 8 modules gives, for each
// of its columns and rows, eight bytes, byte m holding the line's eight modules under mask m
// (the "slices"); eight slices along a line then give one word of the line under each mask.
template <int W>
struct MaskLines {
  uint64_t column_slices[kQrPaddedSize][kTileSlots];  // [x][tile of rows]
  uint64_t row_slices[kQrPaddedSize][kTileSlots];     // [y][tile of columns]
  Bits<W> rows[8][kQrMaxSize];
  Bits<W> columns[8][kQrMaxSize];
};

template <int W>
QR_INLINE void SliceTile(const QrWorkMatrix& work, int x0, int y0, MaskLines<W>* lines) {
  uint64_t modules[8];  // byte j of modules[k]: module (x0 + k, y0 + j)
  for (int k = 0; k < 8; ++k) modules[k] = ColumnBytes(work, x0 + k, y0);
  for (int k = 0; k < 8; ++k) lines->column_slices[x0 + k][y0 / 8] = Transpose8(modules[k]);
  TransposeBytes(modules);  // byte k of modules[j]: module (x0 + k, y0 + j)
  for (int j = 0; j < 8; ++j) lines->row_slices[y0 + j][x0 / 8] = Transpose8(modules[j]);
}

// Word w of one line under each mask from its slices; out[m] is the line under mask m.
template <int W>
QR_INLINE void GatherLine(const uint64_t slices[kTileSlots], Bits<W>* const out[8], int line) {
  for (int w = 0; w < W; ++w) {
    uint64_t words[8];
    for (int i = 0; i < 8; ++i) words[i] = slices[8 * w + i];
    TransposeBytes(words);
    for (int m = 0; m < 8; ++m) SetWord(&out[m][line], w, words[m]);
  }
}

template <int W>
QR_INLINE void SplitMasks(const QrWorkMatrix& work, MaskLines<W>* lines) {
  const int size = work.size;
  const int tiles = (size + 7) / 8;
  for (int tx = 0; tx < tiles; ++tx)
    for (int ty = 0; ty < tiles; ++ty) SliceTile(work, 8 * tx, 8 * ty, lines);
  // The slots past the last tile stay clear: they are the light modules beyond the symbol.
  for (int i = 0; i < size; ++i)
    for (int t = tiles; t < 8 * W; ++t) lines->column_slices[i][t] = lines->row_slices[i][t] = 0;
  Bits<W>* columns[8];
  Bits<W>* rows[8];
  for (int m = 0; m < 8; ++m) {
    columns[m] = lines->columns[m];
    rows[m] = lines->rows[m];
  }
  for (int i = 0; i < size; ++i) {
    GatherLine<W>(lines->column_slices[i], columns, i);
    GatherLine<W>(lines->row_slices[i], rows, i);
  }
}

template <int W>
QR_INLINE int ChooseBestMask(const QrPlacement& placement, int level_index, QrWorkMatrix* work) {
  // Scratch of the process, like the table reader's window (encodings never overlap): a fresh
  // allocation of these 100-odd kilobytes per symbol costs more than scoring a small one, as
  // the allocator hands the memory back to the system and faults it in again every time.
  static MaskLines<W> lines;
  static Zones<W> zones;  // they depend on the size alone
  WriteFormatOfEveryMask(placement, level_index, work);
  SplitMasks(*work, &lines);
  if (zones.size != work->size) FillZones(work->size, &zones);
  int best = 0;
  int best_score = 0;
  for (int m = 0; m < 8; ++m) {
    // Only a strictly lower score replaces the best (ties keep the lower mask number), so a mask
    // is scored only as long as it stays below the best.
    const int score = ScoreLines(lines.rows[m], lines.columns[m], zones, m == 0 ? INT_MAX : best_score);
    if (m == 0 || score < best_score) {
      best = m;
      best_score = score;
    }
  }
  return best;
}

}  // namespace

const char* QrFormatString(int level_index, int mask) {
  if (level_index < 0 || level_index > 3 || mask < 0 || mask > 7) return kFormatStrings[0];
  return kFormatStrings[level_index * 8 + mask];
}

namespace {

// count bytes of a section from `from` on, those past its end read as zero.
std::vector<uint8_t> SectionBytes(const uint8_t* section, size_t length, size_t from, size_t count) {
  if (from <= length && count <= length - from) return std::vector<uint8_t>(section + from, section + from + count);
  std::vector<uint8_t> bytes(count, 0);
  if (from < length) std::copy_n(section + from, std::min(count, length - from), bytes.begin());
  return bytes;
}

}  // namespace

QrPlacement ParseQrPlacement(const uint8_t* section, int length, int version) {
  QrPlacement p;
  p.entries = 8 * QrTotalCodewords(version) + QrRemainderBits(version);
  const size_t m = size_t(p.entries);
  size_t len = section && length > 0 ? size_t(length) : 0;
  auto byte = [&](size_t at) -> uint8_t { return at < len ? section[at] : 0; };
  p.x = SectionBytes(section, len, 0, m);
  p.y = SectionBytes(section, len, m, m);
  p.mask = SectionBytes(section, len, 2 * m, m);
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
  for (int x = 0; x < size; ++x) std::memset(work->cells[x], 0, size_t(size));
  const uint8_t* xs = placement.x.data();
  const uint8_t* ys = placement.y.data();
  const uint8_t* masks = placement.mask.data();
  const size_t entries = size_t(std::max(placement.entries, 0));
  auto place = [&](int x, int y, uint8_t mask, unsigned bit) QR_INLINE_LAMBDA {
    if (x >= size || y >= size) return;  // a damaged table must not write outside the symbol
    // 0xFF ^ mask for a 1 bit: computed, not chosen, as the data bits follow no pattern a branch
    // could predict.
    work->cells[x][y] = uint8_t(mask ^ (0u - bit));
  };
  // Entry 8k + j is bit j (0 = most significant) of codeword k: the eight entries of a codeword
  // read at once. Entries past the codewords are the remainder bits: value 0, so only the mask
  // shows.
  const size_t whole_codewords = entries / 8;
  for (size_t k = 0; k < whole_codewords; ++k) {
    uint64_t x8 = 0, y8 = 0, mask8 = 0;
    std::memcpy(&x8, xs + 8 * k, 8);
    std::memcpy(&y8, ys + 8 * k, 8);
    std::memcpy(&mask8, masks + 8 * k, 8);
    const unsigned codeword = k < sequence.size() ? sequence[k] : 0;
    for (int j = 0; j < 8; ++j)
      place(int(x8 >> (8 * j) & 0xFF), int(y8 >> (8 * j) & 0xFF), uint8_t(mask8 >> (8 * j)), codeword >> (7 - j) & 1);
  }
  for (size_t e = 8 * whole_codewords; e < entries; ++e) {
    const size_t k = e / 8;
    place(xs[e], ys[e], masks[e], k < sequence.size() ? sequence[k] >> (7 - e % 8) & 1 : 0);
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
  const bool masked = mask >= 0 && mask < 8;  // any other mask leaves only the function image
  constexpr uint64_t kLowBitOfEachByte = 0x0101010101010101u;
  for (int x = 0; x < work.size; ++x) {
    int y = 0;
    for (; y + 8 <= work.size; y += 8) {  // eight modules at a time: bit `mask` of each cell byte
      uint64_t cells = 0, pattern = 0;
      std::memcpy(&cells, &work.cells[x][y], 8);
      std::memcpy(&pattern, &work.pattern[x][y], 8);
      const uint64_t modules = (masked ? cells >> mask & kLowBitOfEachByte : 0) | pattern;
      std::memcpy(&dark[x][y], &modules, 8);
    }
    for (; y < work.size; ++y) dark[x][y] = uint8_t((masked ? work.cells[x][y] >> mask & 1 : 0) | work.pattern[x][y]);
  }
}

namespace {

// Eight characters of line y of a pattern image from column x on, those beyond the line's size
// characters read as '0', turned into one byte each: 1 for '1', else 0.
uint64_t PatternBytes(const uint8_t* image, int size, int x, int y) {
  constexpr uint64_t kEachByte = 0x0101010101010101u;
  const uint8_t* at = image + size_t(y) * size_t(size + 1) + size_t(x);
  uint64_t chars = '0' * kEachByte;
  if (size - x >= 8)
    std::memcpy(&chars, at, 8);
  else
    std::memcpy(&chars, at, size_t(size - x));
  // A byte of `other` is 0 where the character is '1'; its top bit is then set where it is not.
  const uint64_t other = chars ^ ('1' * kEachByte);
  const uint64_t nonzero = (other | ((other & 0x7F * kEachByte) + 0x7F * kEachByte)) & 0x80 * kEachByte;
  return (~nonzero & 0x80 * kEachByte) >> 7;
}

}  // namespace

void FillQrPattern(const uint8_t* image, QrWorkMatrix* work) {
  const int size = work->size;
  for (int y0 = 0; y0 < size; y0 += 8)
    for (int x0 = 0; x0 < size; x0 += 8) {
      uint64_t tile[8];  // byte k of tile[j]: module (x0 + k, y0 + j)
      for (int j = 0; j < 8; ++j) tile[j] = y0 + j < size ? PatternBytes(image, size, x0, y0 + j) : 0;
      TransposeBytes(tile);  // byte j of tile[k]: module (x0 + k, y0 + j)
      for (int k = 0; k < 8; ++k) std::memcpy(&work->pattern[x0 + k][y0], &tile[k], 8);
    }
}

int ScoreQrMask(const uint8_t dark[kQrMaxSize][kQrMaxSize], int size) {
  if (size <= 0) return 0;
  if (size > kQrMaxSize) size = kQrMaxSize;
  if (size <= 64) return ScoreDarkMatrix<1>(dark, size);
  if (size <= 128) return ScoreDarkMatrix<2>(dark, size);
  return ScoreDarkMatrix<3>(dark, size);
}

namespace {

QR_INLINE int ChooseBestMaskOfSize(const QrPlacement& placement, int level_index, QrWorkMatrix* work) {
  if (work->size <= 64) return ChooseBestMask<1>(placement, level_index, work);
  if (work->size <= 128) return ChooseBestMask<2>(placement, level_index, work);
  return ChooseBestMask<3>(placement, level_index, work);
}

int ChooseBestMaskPlain(const QrPlacement& placement, int level_index, QrWorkMatrix* work) {
  return ChooseBestMaskOfSize(placement, level_index, work);
}

#ifdef QR_HAS_POPCOUNT_CLONE
QR_POPCOUNT_CLONE int ChooseBestMaskPopcount(const QrPlacement& placement, int level_index,
                                             QrWorkMatrix* work) {
  return ChooseBestMaskOfSize(placement, level_index, work);
}

bool ProcessorHasPopcount() {
  static const bool has = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_POPCNT) != 0;
  }();
  return has;
}
#endif

int ChooseBestMaskForProcessor(const QrPlacement& placement, int level_index, QrWorkMatrix* work) {
#ifdef QR_HAS_POPCOUNT_CLONE
  if (ProcessorHasPopcount()) return ChooseBestMaskPopcount(placement, level_index, work);
#endif
  return ChooseBestMaskPlain(placement, level_index, work);
}

}  // namespace

int ChooseQrMask(const QrPlacement& placement, int level_index, int forced_mask,
                 QrWorkMatrix* work) {
  if (forced_mask >= 1 && forced_mask <= 8) return forced_mask - 1;
  if (work->size <= 0 || work->size > kQrMaxSize) return 0;
  return ChooseBestMaskForProcessor(placement, level_index, work);
}

}  // namespace qm
