// Code-page conversion: Shift-JIS (code page 932, the ANSI code page of the machine the system was
// written for) and UTF-8 to and from UTF-16, with the Windows calling conventions, plus the
// host's own helpers on whole strings.
//
// Code page 932 is converted through iconv's "CP932" table (Microsoft's variant of Shift-JIS:
// 0x5C is U+005C, 0x7E is U+007E, NEC and IBM extensions included). Bytes that are no character
// become U+FFFD; characters that code page 932 cannot hold become the default character '?'.
#pragma once

#include <string>
#include <string_view>

#include "host/os/win_types.h"

constexpr UINT CP_ACP = 0;  // the ANSI code page, which is 932 here
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_SJIS = 932;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;

// src_len −1: src is NUL-terminated and the NUL is converted too (and counted in the result).
// dst_len 0: nothing is written, the result is the number of units needed.
// Result: units written (or needed); 0 on failure, with GetLastError ERROR_INSUFFICIENT_BUFFER
// (dst too small; dst is then left untouched), ERROR_INVALID_PARAMETER, ERROR_INVALID_FLAGS or,
// with MB_ERR_INVALID_CHARS, ERROR_NO_UNICODE_TRANSLATION.
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH src, int src_len, LPWSTR dst, int dst_len);

// The same conventions in the other direction. For code page 932, default_char (one or two bytes,
// nullptr for '?') replaces what the code page cannot hold and *used_default_char reports it;
// for CP_UTF8 both must be nullptr, and a lone surrogate becomes U+FFFD (or, with
// WC_ERR_INVALID_CHARS, fails with ERROR_NO_UNICODE_TRANSLATION).
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH src, int src_len, LPSTR dst, int dst_len,
                        LPCCH default_char, LPBOOL used_default_char);

namespace pm {

// Whole-string conversions for the host. `invalid`, when given, receives the number of
// replacement characters produced (undecodable input, or characters the target cannot hold).
std::u32string DecodeCodePage932(std::string_view bytes, int* invalid = nullptr);
std::string EncodeCodePage932(std::u32string_view text, int* invalid = nullptr);  // '?' for the rest
std::u32string DecodeUtf8(std::string_view bytes, int* invalid = nullptr);
std::string EncodeUtf8(std::u32string_view text);  // surrogate code points become U+FFFD
std::u16string EncodeUtf16(std::u32string_view text);  // surrogate pairs above U+FFFF
std::u32string DecodeUtf16(std::u16string_view text, int* invalid = nullptr);

std::string Utf8FromCodePage932(std::string_view bytes, int* invalid = nullptr);
std::string CodePage932FromUtf8(std::string_view text, int* invalid = nullptr);

}  // namespace pm
