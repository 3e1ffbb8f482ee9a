// A text being built into a fixed buffer. An append that does not fit whole is left out and marks
// the text as overflowing; everything after it is left out too, so an overflowing text never ends
// in half a character or half an escape, and the caller can tell it from a complete one.
#pragma once

#include <cstddef>
#include <cstring>

namespace qm {

struct BoundedText {
  char* data;       // capacity + 1 bytes: the text and its NUL
  size_t capacity;  // bytes of text it may hold
  size_t length;
  bool overflow;
};

inline BoundedText MakeBoundedText(char* buffer, size_t buffer_size) {
  if (buffer_size > 0) buffer[0] = 0;
  return {buffer, buffer_size > 0 ? buffer_size - 1 : 0, 0, buffer_size == 0};
}

// Appends `length` bytes whole, or nothing (and sets overflow).
inline void AppendBounded(BoundedText& out, const char* bytes, size_t length) {
  if (out.overflow || length > out.capacity - out.length) {
    out.overflow = true;
    return;
  }
  std::memcpy(out.data + out.length, bytes, length);
  out.length += length;
  out.data[out.length] = 0;
}

inline void AppendBounded(BoundedText& out, const char* text) { AppendBounded(out, text, std::strlen(text)); }

}  // namespace qm
