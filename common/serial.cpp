#include "common/serial.h"

#include <cstdio>
#include <cstring>

namespace qm {

namespace {

// The counter never spans more than nine digits, so that it always fits an int before the step
// is added; digits left of those nine stay as they are.
constexpr size_t kMaxCounterDigits = 9;
constexpr size_t kMinCounterDigits = 2;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The last run of digits: [begin, end). begin == end when the text has no digit.
void FindLastDigitRun(const char* text, size_t length, size_t* begin, size_t* end) {
  size_t e = length;
  while (e > 0 && !IsDigit(text[e - 1])) --e;
  size_t b = e;
  while (b > 0 && IsDigit(text[b - 1])) --b;
  *begin = b;
  *end = e;
}

}  // namespace

void IncrementSerial(char* text, int32_t step) {
  if (text == nullptr || text[0] == 0) return;
  size_t length = std::strlen(text);
  size_t begin = 0, end = 0;
  FindLastDigitRun(text, length, &begin, &end);
  if (end - begin < kMinCounterDigits) {
    // "00" always forms a run of at least two digits, so this happens at most once.
    text[length++] = '0';
    text[length++] = '0';
    text[length] = 0;
    FindLastDigitRun(text, length, &begin, &end);
  }
  if (end - begin > kMaxCounterDigits) begin = end - kMaxCounterDigits;

  const size_t n = end - begin;
  int64_t counter = 0;
  for (size_t i = begin; i < end; ++i) counter = counter * 10 + (text[i] - '0');
  // 64 bits hold every nine-digit counter plus any 32-bit step, so the sum never overflows.
  char sum[32];
  const int m = std::snprintf(sum, sizeof sum, "%lld", static_cast<long long>(counter + step));
  const size_t digits = m > 0 ? size_t(m) : 0;
  for (size_t k = 0; k < n; ++k) {
    // Position k of the field from the right takes the sum's character k from the right.
    const size_t from_right = n - 1 - k;
    text[begin + k] = from_right < digits ? sum[digits - 1 - from_right] : '0';
  }
}

}  // namespace qm
