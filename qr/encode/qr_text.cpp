// Text side of the QR encoder: escape resolution, automatic mode choice and the input filter.
#include <array>
#include <cstdint>
#include <cstring>

#include "qr/encode/qr_matrix.h"
#include "qr/encode/qr_standard.h"
#include "qr/encode/qr_steps.h"

namespace qm {
namespace {

constexpr char kModeLetters[] = "*NABKM";
constexpr int kMaxTextBytes = kQrTextBufferSize - 1;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The nine specials of the alphanumeric set in the order of their values 36..44.
constexpr char kAlnumSpecials[] = " $%*+-./:";

// QrAlnumValue of every byte, looked up: the text scans ask it of every character.
constexpr std::array<int8_t, 256> kAlnumValues = [] {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (int c = '0'; c <= '9'; ++c) values[size_t(c)] = int8_t(c - '0');
  for (int c = 'A'; c <= 'Z'; ++c) values[size_t(c)] = int8_t(c - 'A' + 10);
  for (int c = 'a'; c <= 'z'; ++c) values[size_t(c)] = int8_t(c - 'a' + 10);
  for (int i = 0; kAlnumSpecials[i] != 0; ++i) values[uint8_t(kAlnumSpecials[i])] = int8_t(36 + i);
  return values;
}();

bool IsLowerCase(uint8_t c) { return c >= 'a' && c <= 'z'; }

}  // namespace

char QrLevelLetter(int ecclevel_index) {
  return ecclevel_index >= 0 && ecclevel_index < 4 ? qr_standard::kLevelLetters[ecclevel_index] : '?';
}

char QrModeLetter(int encodemode_index) {
  return encodemode_index >= 0 && encodemode_index < 6 ? kModeLetters[encodemode_index] : '?';
}

bool IsQrKanji(uint8_t lead, uint8_t trail) {
  if (trail < 0x40 || trail > 0xFC || trail == 0x7F) return false;
  if (lead >= 0x81 && lead <= 0x9F) return true;
  // The second Kanji range ends at 0xEBBF: beyond it the 13-bit value would overflow.
  if (lead >= 0xE0 && lead <= 0xEA) return true;
  return lead == 0xEB && trail <= 0xBF;
}

int QrKanjiValue(uint8_t lead, uint8_t trail) {
  int code = lead << 8 | trail;
  int diff = code - (lead <= 0x9F ? 0x8140 : 0xC140);
  return (diff >> 8) * 0xC0 + (diff & 0xFF);
}

int QrAlnumValue(uint8_t c) { return kAlnumValues[c]; }

std::unique_ptr<char[]> UnescapeQrText(const char* text, int* length) {
  auto out = std::make_unique_for_overwrite<char[]>(kQrTextBufferSize);  // the text and its NUL are written
  int n = 0;
  const auto* in = reinterpret_cast<const uint8_t*>(text ? text : "");
  for (size_t i = 0; in[i] != 0 && n < kMaxTextBytes;) {
    uint8_t c = in[i];
    if (IsShiftJisLeadByte(c) && in[i + 1] != 0) {
      // A double-byte character stays whole (its trail byte may be 0x5C, never a backslash here);
      // one that would not fit completely is cut.
      if (n + 2 > kMaxTextBytes) break;
      out[n++] = char(c);
      out[n++] = char(in[i + 1]);
      i += 2;
      continue;
    }
    if (c == '\\') {
      uint8_t next = in[i + 1];
      // backslash-backslash is one backslash: what follows it is never an escape.
      char control = next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next == '\\' ? '\\' : 0;
      if (control) {
        out[n++] = control;
        i += 2;
        continue;
      }
    }
    out[n++] = char(c);
    ++i;
  }
  out[n] = 0;
  if (length) *length = n;
  return out;
}

char DetectQrMode(const char* text, int length) {
  const auto* s = reinterpret_cast<const uint8_t*>(text);
  bool numeric = true;
  bool alnum = true;
  for (int i = 0; i < length; ++i) {
    uint8_t c = s[i];
    if (!IsDigit(c)) numeric = false;
    bool upper_alnum = kAlnumValues[c] >= 0 && !IsLowerCase(c);
    if (!upper_alnum) alnum = false;
  }
  if (numeric) return 'N';
  if (alnum) return 'A';

  // Kanji only when the whole text is double-byte characters that have a Kanji value.
  bool kanji = true;
  bool any_lead = false;
  for (int i = 0; i < length;) {
    if (IsShiftJisLeadByte(s[i])) any_lead = true;
    if (i + 1 < length && IsShiftJisLeadByte(s[i]) && IsQrKanji(s[i], s[i + 1])) {
      i += 2;
    } else {
      kanji = false;
      ++i;
    }
  }
  if (kanji) return 'K';
  if (any_lead) return 'M';
  return 'B';
}

char DetectQrMode(const char* text) {
  return DetectQrMode(text ? text : "", text ? int(std::strlen(text)) : 0);
}

int QrFirstUncarried(const char* text, int length, char mode) {
  const auto* s = reinterpret_cast<const uint8_t*>(text);
  for (int i = 0; i < length; ++i) {
    const uint8_t c = s[i];
    const bool pair = IsShiftJisLeadByte(c) && i + 1 < length;
    bool carried = true;
    switch (mode) {
      case 'N': carried = IsDigit(c); break;
      case 'A': carried = !pair && kAlnumValues[c] >= 0 && !IsLowerCase(c); break;
      case 'K': carried = pair && IsQrKanji(c, s[i + 1]); break;
      default: break;  // automatic, byte and mixed carry every byte
    }
    if (!carried) return i;
    if (pair) ++i;
  }
  return -1;
}

std::vector<uint8_t> FilterQrText(const char* text, int length, char mode) {
  const auto* s = reinterpret_cast<const uint8_t*>(text);
  std::vector<uint8_t> kept;
  kept.reserve(size_t(length > 0 ? length : 0));
  for (int i = 0; i < length; ++i) {
    uint8_t c = s[i];
    if ((mode == 'N' || mode == 'A') && IsShiftJisLeadByte(c) && i + 1 < length) {
      // A double-byte character is dropped whole: its trail byte may look like a letter or a
      // digit (0x8341 ends in "A") but is not one.
      ++i;
      continue;
    }
    switch (mode) {
      case 'N':
        if (IsDigit(c)) kept.push_back(c);
        break;
      case 'A':
        if (QrAlnumValue(c) >= 0) kept.push_back(c);
        break;
      case 'K':
        // Double-byte characters only; one without a Kanji value is dropped whole, since no
        // Kanji segment can carry it.
        if (IsShiftJisLeadByte(c) && i + 1 < length) {
          if (IsQrKanji(c, s[i + 1])) {
            kept.push_back(c);
            kept.push_back(s[i + 1]);
          }
          ++i;
        }
        break;
      case 'B':
      case 'M':
        kept.push_back(c);
        break;
      default:
        break;  // an unknown mode keeps nothing
    }
  }
  return kept;
}

}  // namespace qm
