#include "linear/encode/symbol_helpers.h"

#include "linear/encode/bar_symbol.h"

namespace qm {

int CollectDigits(const char* text, int length, int max_digits, char* out) {
  int count = 0;
  for (int i = 0; text != nullptr && i < length && text[i] != '\0' && count < max_digits; ++i) {
    if (text[i] >= '0' && text[i] <= '9') out[count++] = text[i];
  }
  out[count] = '\0';
  return count;
}

int Gs1Mod10CheckDigit(const char* digits, int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) {
    const char c = digits[count - 1 - i];
    const int value = (c >= '0' && c <= '9') ? c - '0' : 0;
    sum += (i % 2 == 0) ? 3 * value : value;
  }
  return (10 - sum % 10) % 10;
}

int FirstPartLength(const char* text, const char** next) {
  *next = nullptr;
  if (text == nullptr) return 0;
  int i = 0;
  while (text[i] != '\0') {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      *next = text + i + 1;
      return i;
    }
    if (c == '\\' && text[i + 1] == 't') {
      *next = text + i + 2;
      return i;
    }
    if (IsShiftJisLeadByte(c) && text[i + 1] != '\0') {
      i += 2;
    } else {
      ++i;
    }
  }
  return i;
}

int DecodeOptionText(const char* text, char* out, int out_size) {
  if (out_size <= 0) return 0;
  int n = 0;
  for (int i = 0; text != nullptr && text[i] != '\0';) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsShiftJisLeadByte(c)) {
      if (text[i + 1] == '\0' || n + 2 > out_size - 1) break;
      out[n++] = text[i];
      out[n++] = text[i + 1];
      i += 2;
      continue;
    }
    if (n + 1 > out_size - 1) break;
    const char next = text[i + 1];
    if (c == '\\' && (next == 'r' || next == 'n' || next == 't')) {
      out[n++] = next == 'r' ? '\r' : next == 'n' ? '\n' : '\t';
      i += 2;
      continue;
    }
    out[n++] = text[i++];
  }
  out[n] = '\0';
  return n;
}

}  // namespace qm
