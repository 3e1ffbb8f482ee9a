#include "tools/qr_table/lzss_compress.h"

#include <algorithm>
#include <cstddef>

namespace qmtool {
namespace {

constexpr int kWindow = 4096;
constexpr int kStart = 4078;       // first write position; the bytes before it start as zero
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 18;
constexpr int kMaxDistance = kWindow - 1;
constexpr int kChainLimit = 256;   // candidates tried per position (speed against ratio)
constexpr int kHashSize = 1 << 15;

int Hash(const uint8_t* p) { return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & (kHashSize - 1); }

}  // namespace

std::vector<uint8_t> LzssCompress(const std::vector<uint8_t>& input) {
  // The expander's history: kStart zero bytes (the cleared window), then the output so far.
  // Virtual position q lives in window slot q mod 4096; a reference may reach back at most
  // 4095 bytes and never before position 0 (the slots after 4078 are not cleared).
  std::vector<uint8_t> history(kStart, 0);
  history.insert(history.end(), input.begin(), input.end());
  const int end = int(history.size());
  std::vector<int> head(kHashSize, -1);
  std::vector<int> prev(history.size(), -1);
  auto insert = [&](int q) {
    if (q + kMinMatch > end) return;
    int h = Hash(&history[q]);
    prev[q] = head[h];
    head[h] = q;
  };
  // Only the last few zero positions matter: a reference may only reach back 4095 bytes.
  for (int q = 0; q < kStart; ++q) insert(q);

  std::vector<uint8_t> out;
  size_t flag_at = 0;
  int flag_bit = 8;
  auto next_flag = [&](bool literal) {
    if (flag_bit == 8) {
      flag_at = out.size();
      out.push_back(0);
      flag_bit = 0;
    }
    if (literal) out[flag_at] |= uint8_t(1 << flag_bit);
    ++flag_bit;
  };

  int p = kStart;
  while (p < end) {
    int best_length = 0, best_source = 0;
    int limit = std::min(kMaxMatch, end - p);
    if (limit >= kMinMatch) {
      int tries = 0;
      for (int q = head[Hash(&history[p])]; q >= 0 && p - q <= kMaxDistance && tries < kChainLimit;
           q = prev[q], ++tries) {
        int length = 0;
        // Overlap is allowed: the expander copies byte by byte, so history[q + k] for
        // q + k >= p is the byte this very reference has just written.
        while (length < limit && history[q + length] == history[p + length]) ++length;
        if (length > best_length) {
          best_length = length;
          best_source = q;
          if (length == limit) break;
        }
      }
    }
    if (best_length >= kMinMatch) {
      next_flag(false);
      int slot = best_source % kWindow;
      out.push_back(uint8_t(slot & 0xFF));
      out.push_back(uint8_t(((slot >> 4) & 0xF0) | (best_length - kMinMatch)));
      for (int k = 0; k < best_length; ++k) insert(p + k);
      p += best_length;
    } else {
      next_flag(true);
      out.push_back(history[p]);
      insert(p);
      ++p;
    }
  }
  return out;
}

}  // namespace qmtool
