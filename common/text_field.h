// Fixed-size text fields: every writer into a field of N bytes goes through CopyTextField, so a
// field holds at most N−1 bytes of text and is always terminated.
#pragma once

#include <cstddef>

#include "common/shift_jis.h"

namespace qm {

// Length of the longest prefix of `src` that has at most `max_bytes` bytes and does not end
// between the two bytes of a double-byte character (a lead byte left alone at the end would
// swallow whatever text is put after it).
inline size_t TextFieldCutLength(const char* src, size_t max_bytes) {
  size_t length = 0;
  // Reads at most src[max_bytes], so an unterminated field of max_bytes + 1 bytes is safe too.
  while (length < max_bytes && src[length] != 0) {
    const bool pair = IsShiftJisLeadByte(static_cast<unsigned char>(src[length])) && src[length + 1] != 0;
    const size_t next = length + (pair ? 2 : 1);
    if (next > max_bytes) break;
    length = next;
  }
  return length;
}

// Copies `src` (nullptr counts as empty) into the field `dst` of `size` bytes: cut to at most
// size−1 bytes at a character boundary, NUL-terminated. Source and field must not overlap.
inline void CopyTextField(char* dst, size_t size, const char* src) {
  if (size == 0) return;
  if (src == nullptr) {
    dst[0] = 0;
    return;
  }
  const size_t length = TextFieldCutLength(src, size - 1);
  for (size_t i = 0; i < length; ++i) dst[i] = src[i];
  dst[length] = 0;
}

template <size_t N>
inline void CopyTextField(char (&dst)[N], const char* src) {
  CopyTextField(dst, N, src);
}

}  // namespace qm
