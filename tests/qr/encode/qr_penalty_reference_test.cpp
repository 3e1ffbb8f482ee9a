// The encoder's mask penalty (whole 64-bit words of a line at a time: one word up to size 64, two
// up to 128, three up to 177) against the plain module-by-module reference, on random matrices of
// every version 1 to 40: even and uneven dark shares (rule 4), long runs and solid blocks from
// coarse patches (rules 1 and 2), and finder-like patterns written across the word bounds (rule 3).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>

#include "qr/encode/qr_matrix.h"
#include "qr/encode/qr_steps.h"
#include "tests/qr/encode/reference_penalty.h"

namespace {

struct Dark {
  uint8_t m[qm::kQrMaxSize][qm::kQrMaxSize] = {};
};

int Reference(const Dark& d, int size) {
  return qmtest::ReferencePenalty(qmtest::PenaltyMatrix(&d.m[0][0], qm::kQrMaxSize, size));
}

// A whole number below `n` from the generator's raw output (its sequence is fixed by the
// standard library's definition of mt19937, unlike the distributions').
int Below(std::mt19937& rng, int n) { return int(rng() % uint32_t(n)); }

// Every module dark with `per_cent` chance.
void Scatter(Dark& d, int size, int per_cent, std::mt19937& rng) {
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) d.m[x][y] = uint8_t(Below(rng, 100) < per_cent);
}

// Patches of `side` x `side` modules of one colour: runs of five and more, 2 x 2 blocks.
void Patches(Dark& d, int size, int side, std::mt19937& rng) {
  for (int x0 = 0; x0 < size; x0 += side)
    for (int y0 = 0; y0 < size; y0 += side) {
      const uint8_t colour = uint8_t(Below(rng, 2));
      for (int x = x0; x < x0 + side && x < size; ++x)
        for (int y = y0; y < y0 + side && y < size; ++y) d.m[x][y] = colour;
    }
}

// Dark, light, dark, dark, dark, light, dark written into random rows and columns.
void FinderLikes(Dark& d, int size, int count, std::mt19937& rng) {
  static constexpr uint8_t kPattern[7] = {1, 0, 1, 1, 1, 0, 1};
  for (int i = 0; i < count; ++i) {
    const int line = Below(rng, size), start = Below(rng, size - 6);
    const bool row = Below(rng, 2) == 0;
    for (int k = 0; k < 7; ++k) (row ? d.m[start + k][line] : d.m[line][start + k]) = kPattern[k];
  }
}

TEST(QrPenaltyReference, AgreesWithTheHandWorkedScores) {
  auto d = std::make_unique<Dark>();
  EXPECT_EQ(Reference(*d, 21), 670);  // all light: runs 2 x 207, 52 blocks (156), balance 100
  for (int x = 0; x < 21; ++x)
    for (int y = 0; y < 21; ++y) d->m[x][y] = uint8_t((x + y) / 2 % 2);
  EXPECT_EQ(Reference(*d, 21), 0);  // diagonal stripes two modules wide
  d->m[10][10] = d->m[11][10] = 1;
  EXPECT_EQ(Reference(*d, 21), 10);  // a run of six (+4) closing two blocks (+6)
}

TEST(QrPenaltyReference, EncoderScoresEveryVersionAsTheReferenceDoes) {
  std::mt19937 rng(18004);
  auto d = std::make_unique<Dark>();
  for (int version = 1; version <= 40; ++version) {
    const int size = 4 * version + 17;
    struct Fill {
      const char* name;
      void (*fill)(Dark&, int, std::mt19937&);
    };
    static constexpr Fill kFills[] = {
        {"half dark", [](Dark& m, int n, std::mt19937& r) { Scatter(m, n, 50, r); }},
        {"mostly light", [](Dark& m, int n, std::mt19937& r) { Scatter(m, n, 20, r); }},
        {"mostly dark", [](Dark& m, int n, std::mt19937& r) { Scatter(m, n, 83, r); }},
        {"patches of 2", [](Dark& m, int n, std::mt19937& r) { Patches(m, n, 2, r); }},
        {"patches of 3", [](Dark& m, int n, std::mt19937& r) { Patches(m, n, 3, r); }},
        {"patches of 7", [](Dark& m, int n, std::mt19937& r) { Patches(m, n, 7, r); }},
        {"finder-like",
         [](Dark& m, int n, std::mt19937& r) {
           Scatter(m, n, 50, r);
           FinderLikes(m, n, 2 * n, r);
         }},
    };
    for (const Fill& f : kFills) {
      f.fill(*d, size, rng);
      EXPECT_EQ(qm::ScoreQrMask(d->m, size), Reference(*d, size)) << "version " << version << ", " << f.name;
    }
  }
}

}  // namespace
