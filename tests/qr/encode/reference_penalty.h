// A plain reference for the mask penalty, module by module, written from the four penalty rules
// of ISO/IEC 18004 (weights N1 = 3 with one more per module past five, N2 = 3, N3 = 40, N4 = 10
// per five per cent from the balance) as this system reads them: the three 8 x 8 finder corners
// take part in no rule, counted 2 x 2 blocks never share a module, a finder-like pattern needs no
// light margin, and the balance is taken outside the finder corners. Nothing here is shared with
// the encoder: it checks the encoder's word-parallel scorer at every symbol size.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace qmtest {

// The matrix as the scorer takes it: dark[x][y] is 1 for a dark module; a view of one symbol
// of `size` modules.
class PenaltyMatrix {
 public:
  PenaltyMatrix(const uint8_t* dark, int stride, int size) : dark_(dark), stride_(stride), size_(size) {}
  int size() const { return size_; }
  bool Dark(int x, int y) const { return dark_[x * stride_ + y] != 0; }
  bool InFinderCorner(int x, int y) const {
    const bool left = x < 8, right = x >= size_ - 8, top = y < 8, bottom = y >= size_ - 8;
    return (left && top) || (right && top) || (left && bottom);
  }

 private:
  const uint8_t* dark_;
  int stride_;
  int size_;
};

// One line of the symbol: row y (module x at position x) or column x (module y at position y).
struct PenaltyLine {
  const PenaltyMatrix& m;
  int index;
  bool is_row;
  bool Dark(int p) const { return is_row ? m.Dark(p, index) : m.Dark(index, p); }
  bool InFinderCorner(int p) const { return is_row ? m.InFinderCorner(p, index) : m.InFinderCorner(index, p); }
};

// Rule 1 in one line: a run of L >= 5 modules of one colour outside the corners adds L - 2.
inline int ReferenceRuns(const PenaltyLine& line, int size) {
  int score = 0;
  for (int p = 0; p < size;) {
    if (line.InFinderCorner(p)) {
      ++p;
      continue;
    }
    int length = 1;
    while (p + length < size && !line.InFinderCorner(p + length) && line.Dark(p + length) == line.Dark(p)) ++length;
    if (length >= 5) score += length - 2;
    p += length;
  }
  return score;
}

// Rule 3 in one line: dark, light, dark, dark, dark, light, dark, no module in a corner, at each
// start before size - 7; a match adds 40 and the search goes on behind it.
inline int ReferenceFinderLike(const PenaltyLine& line, int size) {
  static constexpr bool kPattern[7] = {true, false, true, true, true, false, true};
  int score = 0;
  for (int p = 0; p < size - 7;) {
    bool match = true;
    for (int k = 0; k < 7 && match; ++k) match = !line.InFinderCorner(p + k) && line.Dark(p + k) == kPattern[k];
    if (match) {
      score += 40;
      p += 7;
    } else {
      ++p;
    }
  }
  return score;
}

// Rule 2: 2 x 2 blocks of one colour, rows in pairs from the top, each pair from the left; a
// counted block's lower modules are taken out of the next pair.
inline int ReferenceBlocks(const PenaltyMatrix& m) {
  const int size = m.size();
  std::vector<bool> excluded(size_t(size) * size_t(size));
  auto out = [&](int x, int y) { return m.InFinderCorner(x, y) || excluded[size_t(x) * size_t(size) + size_t(y)]; };
  int score = 0;
  for (int y = 1; y < size; ++y)
    for (int x = 1; x < size;) {
      const bool colour = m.Dark(x, y);
      const bool one_colour = m.Dark(x - 1, y - 1) == colour && m.Dark(x, y - 1) == colour && m.Dark(x - 1, y) == colour;
      if (one_colour && !out(x - 1, y - 1) && !out(x, y - 1) && !out(x - 1, y) && !out(x, y)) {
        score += 3;
        excluded[size_t(x - 1) * size_t(size) + size_t(y)] = true;
        excluded[size_t(x) * size_t(size) + size_t(y)] = true;
        x += 2;
      } else {
        ++x;
      }
    }
  return score;
}

// Rule 4: k = |100 d / n - 50| per cent (the quotient truncated) over the n modules outside the
// corners, d of them dark; 10 for every whole five of k.
inline int ReferenceBalance(const PenaltyMatrix& m) {
  int n = 0, d = 0;
  for (int x = 0; x < m.size(); ++x)
    for (int y = 0; y < m.size(); ++y)
      if (!m.InFinderCorner(x, y)) {
        ++n;
        d += m.Dark(x, y) ? 1 : 0;
      }
  if (n == 0) return 0;
  const int k = std::abs(100 * d / n - 50);
  return k >= 5 ? 10 * (k / 5) : 0;
}

inline int ReferencePenalty(const PenaltyMatrix& m) {
  int score = 0;
  for (int i = 0; i < m.size(); ++i)
    for (bool is_row : {true, false}) {
      const PenaltyLine line{m, i, is_row};
      score += ReferenceRuns(line, m.size()) + ReferenceFinderLike(line, m.size());
    }
  return score + ReferenceBlocks(m) + ReferenceBalance(m);
}

}  // namespace qmtest
