// The widget tables of both plug-ins name the settings field a widget edits by its place in the
// record (offsetof) and its size (sizeof); these read and store such a field through those two.
// A whole-number field is a short or an int, told apart by its size.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "common/text_field.h"

namespace qm {

// The bytes of the field at `offset` in the record.
template <class Record>
char* RecordFieldAt(Record& record, size_t offset) {
  return reinterpret_cast<char*>(&record) + offset;
}
template <class Record>
const char* RecordFieldAt(const Record& record, size_t offset) {
  return reinterpret_cast<const char*>(&record) + offset;
}

// A short or int field's value; 0 for a field of another size.
inline int ReadWholeField(const char* field, size_t size) {
  if (size == sizeof(short)) {
    short value = 0;
    std::memcpy(&value, field, sizeof value);
    return value;
  }
  int value = 0;
  if (size == sizeof(int)) std::memcpy(&value, field, sizeof value);
  return value;
}

// Into a short field the value as a short; a field of another size than short or int is left.
inline void StoreWholeField(char* field, size_t size, int value) {
  if (size == sizeof(short)) {
    const short narrow = short(value);
    std::memcpy(field, &narrow, sizeof narrow);
  } else if (size == sizeof(int)) {
    std::memcpy(field, &value, sizeof value);
  }
}

inline double ReadRealField(const char* field) {
  double value = 0;
  std::memcpy(&value, field, sizeof value);
  return value;
}

inline void StoreRealField(char* field, double value) { std::memcpy(field, &value, sizeof value); }

// At most `max_bytes` of the text (and never more than the field holds with its NUL) into a text
// field, cut at a character boundary.
inline void StoreTextWithin(char* field, size_t field_size, size_t max_bytes, const char* text) {
  CopyTextField(field, std::min(field_size, max_bytes + 1), text);
}

}  // namespace qm
