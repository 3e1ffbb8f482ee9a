// The LZSS expansion of the QR table file's sections (a file of its own: the fuzz build leaves its
// byte loop out of comparison tracing, see fuzz/CMakeLists.txt).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "qr/encode/qr_table.h"

namespace qm {
namespace {

constexpr int kWindowSize = 4096;
constexpr int kWindowStart = 4078;  // 4096 - 18: the look-ahead of the compressor
constexpr size_t kOutputStep = 8192;
constexpr size_t kGroupOutputMax = 8 * 18;  // eight references of the longest run
constexpr size_t kGroupInputMax = 8 * 2;    // eight two-byte references
// A section is at most a few hundred kilobytes; an int length bounds any stream: the output
// never grows past the last whole step below INT32_MAX.
constexpr size_t kMaxOutput = size_t(INT32_MAX) / kOutputStep * kOutputStep;

// The single decompression window shared by every expansion.
uint8_t g_window[kWindowSize];

// Room for `more` bytes after `used`: the buffer doubles (in whole steps, up to kMaxOutput), so
// that a long section is copied a few times rather than once per step. False when the output
// would pass kMaxOutput or the memory is not there.
bool Reserve(uint8_t** out, size_t* capacity, size_t used, size_t more) {
  if (used + more <= *capacity) return true;
  if (used + more > kMaxOutput) return false;
  size_t grown_capacity = *capacity < kOutputStep ? kOutputStep : 2 * *capacity;
  if (grown_capacity > kMaxOutput) grown_capacity = kMaxOutput;
  auto* grown = static_cast<uint8_t*>(std::realloc(*out, grown_capacity));
  if (grown == nullptr) return false;
  *out = grown;
  *capacity = grown_capacity;
  return true;
}

}  // namespace

uint8_t* LzssExpand(const uint8_t* compressed, size_t count, int* length) {
  std::memset(g_window, 0, kWindowStart);
  unsigned r = kWindowStart;
  uint8_t* out = nullptr;
  size_t capacity = 0, used = 0;
  size_t in = 0;
  bool ok = true;
  while (ok && in < count) {
    unsigned flags = compressed[in++];
    // A whole flag group with room for its longest output (eight references) and all of its input
    // (eight references): no step of it can reach the output's end or the stream's.
    if (capacity - used >= kGroupOutputMax && count - in >= kGroupInputMax) {
      for (int bit = 0; bit < 8; ++bit, flags >>= 1) {
        if (flags & 1) {
          const uint8_t c = compressed[in++];
          out[used++] = c;
          g_window[r] = c;
          r = (r + 1) & (kWindowSize - 1);
        } else {
          const unsigned b0 = compressed[in], b1 = compressed[in + 1];
          in += 2;
          const unsigned source = b0 | ((b1 & 0xF0u) << 4);
          const unsigned run = (b1 & 0x0Fu) + 3;
          for (unsigned k = 0; k < run; ++k) {
            const uint8_t c = g_window[(source + k) & (kWindowSize - 1)];
            out[used++] = c;
            g_window[r] = c;
            r = (r + 1) & (kWindowSize - 1);
          }
        }
      }
      continue;
    }
    for (int bit = 0; ok && bit < 8 && in < count; ++bit, flags >>= 1) {
      if (flags & 1) {
        // A literal.
        ok = Reserve(&out, &capacity, used, 1);
        if (!ok) break;
        const uint8_t c = compressed[in++];
        out[used++] = c;
        g_window[r] = c;
        r = (r + 1) & (kWindowSize - 1);
      } else {
        if (count - in < 2) {  // the stream ends inside a reference
          in = count;
          break;
        }
        unsigned b0 = compressed[in], b1 = compressed[in + 1];
        in += 2;
        unsigned source = b0 | ((b1 & 0xF0u) << 4);
        unsigned run = (b1 & 0x0Fu) + 3;
        // A run that would take the output past its limit fails the whole expansion.
        ok = Reserve(&out, &capacity, used, run);
        if (!ok) break;
        // Byte by byte, so that a source overlapping the write position repeats the bytes just
        // written.
        for (unsigned k = 0; k < run; ++k) {
          const uint8_t c = g_window[(source + k) & (kWindowSize - 1)];
          out[used++] = c;
          g_window[r] = c;
          r = (r + 1) & (kWindowSize - 1);
        }
      }
    }
  }
  if (!ok || used == 0) {
    std::free(out);
    *length = 0;
    return nullptr;
  }
  *length = int(used);
  return out;
}

}  // namespace qm
