// Check digits worked out by the tests from the standards, independently of the encoders and the
// wizards that compute them.
#pragma once

#include <string>
#include <string_view>

namespace qmtest {

// GS1 modulo 10 (GTIN-8/12/13/14, SSCC, ISBN-13, ITF-14, the add-ons' ITF digit): weights 3 and 1
// alternating from the rightmost digit, which weighs 3; the check digit brings the sum to a
// multiple of ten.
inline char Gs1CheckDigit(std::string_view digits) {
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
  return char('0' + (10 - sum % 10) % 10);
}

inline std::string WithGs1CheckDigit(const std::string& digits) { return digits + Gs1CheckDigit(digits); }

}  // namespace qmtest
