#include "linear/encode/symbol_helpers.h"

#include "linear/encode/bar_symbol.h"
#include "linear/encode/data_characters.h"

namespace qm {

bool IsDataDigit(char c) { return c >= '0' && c <= '9'; }

namespace {

// Without a branch: a digit's value, else 0.
int DigitOrZero(char c) {
  const unsigned value = static_cast<unsigned char>(c) - unsigned{'0'};
  return value < 10 ? static_cast<int>(value) : 0;
}

}  // namespace

int CollectDigits(const char* text, int length, int max_digits, char* out) {
  int count = 0;
  if (text != nullptr) {
    // Every byte is stored and only a digit kept (the next byte overwrites any other): no branch
    // per byte. out[count] is inside `out` while count < max_digits.
    for (int i = 0; i < length && text[i] != '\0' && count < max_digits; ++i) {
      out[count] = text[i];
      count += IsDataDigit(text[i]);
    }
  }
  out[count] = '\0';
  return count;
}

int Gs1Mod10CheckDigit(const char* digits, int count) {
  // One pass from the left, the weight of the first digit set by the parity of the count: the
  // digits are summed in a single loop the compiler unrolls.
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += DigitOrZero(digits[i]) * ((count - i) % 2 == 1 ? 3 : 1);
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
