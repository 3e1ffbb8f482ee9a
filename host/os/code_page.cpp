#include "host/os/code_page.h"

#include <iconv.h>

#include <cstring>
#include <vector>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One iconv descriptor per direction and thread; a descriptor keeps shift state and must not be
// shared between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts one whole character; false when iconv rejects it.
  bool Convert(const char* in, size_t in_len, char* out, size_t out_cap, size_t* out_len) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    size_t src_left = in_len;
    char* dst = out;
    size_t dst_left = out_cap;
    if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1) || src_left != 0) {
      return false;
    }
    *out_len = out_cap - dst_left;
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& FromCp932() {
  thread_local Converter converter("UTF-32LE", "CP932");
  return converter;
}

Converter& ToCp932() {
  thread_local Converter converter("CP932", "UTF-32LE");
  return converter;
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The character starting at `bytes`: one byte, or a lead byte with its trail byte.
size_t Cp932CharLength(const unsigned char* bytes, size_t left) {
  if (IsLeadByte(bytes[0]) && left >= 2 && IsTrailByte(bytes[1])) return 2;
  return 1;
}

char32_t DecodeCp932Char(const unsigned char* bytes, size_t length) {
  if (length == 1 && bytes[0] < 0x80) return bytes[0];
  if (length == 1 && IsLeadByte(bytes[0])) return kReplacement;  // lead byte without a trail byte
  unsigned char out[8];
  size_t out_len = 0;
  if (!FromCp932().Convert(reinterpret_cast<const char*>(bytes), length, reinterpret_cast<char*>(out),
                           sizeof out, &out_len) ||
      out_len != 4) {
    return kReplacement;
  }
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
}

// Appends the code page 932 bytes of c; false (nothing appended) when the code page lacks it.
bool EncodeCp932Char(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return true;
  }
  if (IsSurrogate(c) || c > 0x10FFFF) return false;
  const unsigned char in[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                               static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)};
  char bytes[8];
  size_t len = 0;
  if (!ToCp932().Convert(reinterpret_cast<const char*>(in), 4, bytes, sizeof bytes, &len) || len == 0) {
    return false;
  }
  out.append(bytes, len);
  return true;
}

// UTF-8 sequence starting at `s`: replaces an ill-formed sequence by one U+FFFD per maximal
// subpart, the practice recommended by the Unicode standard (chapter 3, U+FFFD substitution).
char32_t DecodeUtf8Char(const unsigned char* s, size_t left, size_t* used) {
  const unsigned char b0 = s[0];
  *used = 1;
  if (b0 < 0x80) return b0;
  int need;
  char32_t c;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return kReplacement;
  }
  for (int k = 1; k <= need; ++k) {
    if (static_cast<size_t>(k) >= left) return kReplacement;
    const unsigned char b = s[k];
    const unsigned char min = k == 1 ? lo : 0x80;
    const unsigned char max = k == 1 ? hi : 0xBF;
    if (b < min || b > max) return kReplacement;
    c = c << 6 | (b & 0x3F);
    *used = k + 1;
  }
  return c;
}

size_t SourceLength(const void* src, int src_len, size_t unit) {
  if (src_len >= 0) return static_cast<size_t>(src_len);
  if (unit == 1) return std::strlen(static_cast<const char*>(src)) + 1;
  const WCHAR* w = static_cast<const WCHAR*>(src);
  size_t n = 0;
  while (w[n] != 0) ++n;
  return n + 1;
}

template <typename Unit>
int DeliverResult(const std::basic_string<Unit>& converted, Unit* dst, int dst_len) {
  if (converted.size() > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int needed = static_cast<int>(converted.size());
  if (dst_len == 0) return needed;
  if (needed > dst_len) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, converted.data(), converted.size() * sizeof(Unit));
  return needed;
}

bool IsCp932(UINT code_page) { return code_page == CP_SJIS || code_page == CP_ACP || code_page == CP_OEMCP; }

}  // namespace

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH src, int src_len, LPWSTR dst, int dst_len) {
  if (src == nullptr || src_len == 0 || src_len < -1 || dst_len < 0 || (dst_len > 0 && dst == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & ~(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const std::string_view bytes(src, SourceLength(src, src_len, 1));
  int invalid = 0;
  std::u32string text;
  if (IsCp932(code_page)) {
    text = pm::DecodeCodePage932(bytes, &invalid);
  } else if (code_page == CP_UTF8) {
    text = pm::DecodeUtf8(bytes, &invalid);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (invalid > 0 && (flags & MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return DeliverResult(pm::EncodeUtf16(text), dst, dst_len);
}

int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH src, int src_len, LPSTR dst, int dst_len,
                        LPCCH default_char, LPBOOL used_default_char) {
  if (src == nullptr || src_len == 0 || src_len < -1 || dst_len < 0 || (dst_len > 0 && dst == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string_view units(src, SourceLength(src, src_len, 2));
  int invalid = 0;
  const std::u32string text = pm::DecodeUtf16(units, &invalid);
  std::string out;
  if (IsCp932(code_page)) {
    if (flags & ~(WC_NO_BEST_FIT_CHARS)) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    const bool given = default_char != nullptr && default_char[0] != 0;
    const bool pair = given && IsLeadByte(static_cast<unsigned char>(default_char[0])) && default_char[1] != 0;
    const std::string fallback = given ? std::string(default_char, pair ? 2 : 1) : std::string(1, '?');
    bool used_default = false;
    for (char32_t c : text) {
      if (c == kReplacement || !EncodeCp932Char(c, out)) {
        out += fallback;
        used_default = true;
      }
    }
    if (used_default_char != nullptr) *used_default_char = used_default ? TRUE : FALSE;
  } else if (code_page == CP_UTF8) {
    if (default_char != nullptr || used_default_char != nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (flags & ~(WC_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    if (invalid > 0 && (flags & WC_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    out = pm::EncodeUtf8(text);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return DeliverResult(out, dst, dst_len);
}

namespace pm {

std::u32string DecodeCodePage932(std::string_view bytes, int* invalid) {
  std::u32string text;
  text.reserve(bytes.size());
  int bad = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < bytes.size();) {
    const size_t len = Cp932CharLength(s + i, bytes.size() - i);
    const char32_t c = DecodeCp932Char(s + i, len);
    if (c == kReplacement) ++bad;
    text.push_back(c);
    i += len;
  }
  if (invalid) *invalid = bad;
  return text;
}

std::string EncodeCodePage932(std::u32string_view text, int* invalid) {
  std::string out;
  out.reserve(text.size() * 2);
  int bad = 0;
  for (char32_t c : text) {
    if (c == kReplacement || !EncodeCp932Char(c, out)) {
      out.push_back('?');
      ++bad;
    }
  }
  if (invalid) *invalid = bad;
  return out;
}

std::u32string DecodeUtf8(std::string_view bytes, int* invalid) {
  std::u32string text;
  text.reserve(bytes.size());
  int bad = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < bytes.size();) {
    size_t used = 1;
    const char32_t c = DecodeUtf8Char(s + i, bytes.size() - i, &used);
    if (c == kReplacement && !(used == 3 && s[i] == 0xEF)) ++bad;  // a real U+FFFD is no error
    text.push_back(c);
    i += used;
  }
  if (invalid) *invalid = bad;
  return text;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u16string EncodeUtf16(std::u32string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  return out;
}

std::u32string DecodeUtf16(std::u16string_view text, int* invalid) {
  std::u32string out;
  out.reserve(text.size());
  int bad = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsSurrogate(u)) {
      out.push_back(kReplacement);
      ++bad;
    } else {
      out.push_back(u);
    }
  }
  if (invalid) *invalid = bad;
  return out;
}

std::string Utf8FromCodePage932(std::string_view bytes, int* invalid) {
  return EncodeUtf8(DecodeCodePage932(bytes, invalid));
}

std::string CodePage932FromUtf8(std::string_view text, int* invalid) {
  // Plain ASCII, as most paths are, is the same in UTF-8 and code page 932.
  size_t ascii = 0;
  while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
  if (ascii == text.size()) {
    if (invalid) *invalid = 0;
    return std::string(text);
  }
  int bad_utf8 = 0;
  int bad_cp = 0;
  std::string out = EncodeCodePage932(DecodeUtf8(text, &bad_utf8), &bad_cp);
  if (invalid) *invalid = bad_cp;  // every undecodable UTF-8 sequence is also one '?'
  return out;
}

}  // namespace pm
