// Host strings: WideString holds UTF-16 code units; PMString is a plain byte string (UTF-8 in this
// host). Strings handed to commands are shared through boost::shared_ptr.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/make_shared.hpp>
#include <cstdint>
#include <string>

using UTF16TextChar = char16_t;
using PMString = std::string;

class WideString {
 public:
  WideString() = default;
  explicit WideString(std::u16string units) : units_(std::move(units)) {}
  WideString(const char16_t* units) : units_(units) {}
  // From UTF-8; an invalid sequence becomes U+FFFD.
  static WideString FromUTF8(const std::string& utf8);

  int32_t Length() const { return int32_t(units_.size()); }  // in code units
  bool IsEmpty() const { return units_.empty(); }
  const char16_t* GrabUTF16Buffer() const { return units_.c_str(); }
  char16_t operator[](int32_t i) const { return units_[size_t(i)]; }
  void Append(char16_t unit) { units_.push_back(unit); }
  void Append(const WideString& other) { units_ += other.units_; }
  void Insert(const WideString& other, int32_t position) { units_.insert(size_t(position), other.units_); }
  const std::u16string& Units() const { return units_; }
  // To UTF-8; an unpaired surrogate becomes U+FFFD.
  std::string ToUTF8() const;
  bool operator==(const WideString&) const = default;

 private:
  std::u16string units_;
};

using WideStringPtr = boost::shared_ptr<WideString>;

namespace pm {
// Code points of a UTF-16 text (surrogate pairs joined, an unpaired surrogate as U+FFFD).
std::u32string CodePoints(const std::u16string& units);
std::string CodePointToUTF8(char32_t code_point);
}  // namespace pm
