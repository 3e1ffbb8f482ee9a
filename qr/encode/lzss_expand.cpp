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

// The single decompression window shared by every expansion.
uint8_t g_window[kWindowSize];

}  // namespace

uint8_t* LzssExpand(const uint8_t* compressed, size_t count, int* length) {
  std::memset(g_window, 0, kWindowStart);
  int r = kWindowStart;
  uint8_t* out = nullptr;
  size_t capacity = 0, used = 0;
  auto emit = [&](uint8_t c) -> bool {
    if (used == capacity) {
      // A section is at most a few hundred kilobytes; an int length bounds any stream.
      if (capacity + kOutputStep > size_t(INT32_MAX)) return false;
      auto* grown = static_cast<uint8_t*>(std::realloc(out, capacity + kOutputStep));
      if (grown == nullptr) return false;
      out = grown;
      capacity += kOutputStep;
    }
    out[used++] = c;
    g_window[r] = c;
    r = (r + 1) & (kWindowSize - 1);
    return true;
  };
  size_t in = 0;
  bool ok = true;
  while (ok && in < count) {
    unsigned flags = compressed[in++];
    for (int bit = 0; ok && bit < 8 && in < count; ++bit, flags >>= 1) {
      if (flags & 1) {
        ok = emit(compressed[in++]);
      } else {
        if (count - in < 2) {  // the stream ends inside a reference
          in = count;
          break;
        }
        unsigned b0 = compressed[in], b1 = compressed[in + 1];
        in += 2;
        unsigned source = b0 | ((b1 & 0xF0u) << 4);
        unsigned run = (b1 & 0x0Fu) + 3;
        // Byte by byte, so that a source overlapping the write position repeats the bytes just
        // written.
        for (unsigned k = 0; ok && k < run; ++k) ok = emit(g_window[(source + k) & (kWindowSize - 1)]);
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
