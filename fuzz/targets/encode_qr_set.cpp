// EncodeQrSet with a fuzzed text, level, version, mode, division and mask. Besides the shape of
// the result, every symbol of a small set is read back with zxing-cpp: the symbols joined must
// carry exactly the text the mode keeps, at the level asked for.
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8 1
#endif
#include <ZXing/ReadBarcode.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/shift_jis.h"
#include "fuzz/fuzz_entries.h"
#include "qr/encode/qr_matrix.h"

namespace qmfuzz {
namespace {

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsAlnumSpecial(uint8_t c) { return c != 0 && std::string_view(" $%*+-./:").find(char(c)) != std::string_view::npos; }

// A double-byte character inside the standard's Kanji ranges (0x8140-0x9FFC, 0xE040-0xEBBF) with
// a trail byte of code page 932. Others have no defined 13-bit value.
bool IsStandardKanji(uint8_t lead, uint8_t trail) {
  if (trail < 0x40 || trail > 0xFC || trail == 0x7F) return false;
  const unsigned code = unsigned(lead) << 8 | trail;
  return (code >= 0x8140 && code <= 0x9FFC) || (code >= 0xE040 && code <= 0xEBBF);
}

// The bytes a reader gets back from the whole set: the mode's input filter over the unescaped
// text. False where the content is not defined (a double-byte character outside the Kanji ranges,
// a lead byte without its trail byte, an unknown mode letter).
bool ExpectedContent(const std::string& text, char mode, std::string* kept) {
  kept->clear();
  if (mode != 'N' && mode != 'A' && mode != 'B' && mode != 'K' && mode != 'M') return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = uint8_t(text[i]);
    if (qm::IsShiftJisLeadByte(c)) {
      // Whether the single-byte modes drop a double-byte character whole or byte by byte is
      // the encoder's own choice.
      if (mode == 'N' || mode == 'A') return false;
      if (i + 1 >= text.size() || !IsStandardKanji(c, uint8_t(text[i + 1]))) {
        if (mode != 'B') return false;
        *kept += char(c);
        continue;
      }
      if (mode == 'B' || mode == 'K' || mode == 'M') *kept += text.substr(i, 2);
      ++i;
      continue;
    }
    switch (mode) {
      case 'N':
        if (IsDigit(c)) *kept += char(c);
        break;
      case 'A':
        if (IsDigit(c) || (c >= 'A' && c <= 'Z') || IsAlnumSpecial(c)) *kept += char(c);
        if (c >= 'a' && c <= 'z') *kept += char(c - 'a' + 'A');
        break;
      case 'K':
        break;
      default:
        *kept += char(c);
        break;
    }
  }
  return true;
}

// The symbol's bytes as zxing reads them from a clean raster of `scale` pixels a module with four
// modules of quiet zone.
bool ReadBackAt(const qm::QrMatrix& m, int scale, std::string* bytes, std::string* level) {
  const size_t side = size_t(m.size + 8) * size_t(scale);
  // One raster for all reads: a fresh one of up to 140 KB per read would fault in its pages anew.
  static std::vector<uint8_t> pixels;
  pixels.assign(side * side, 255);
  // Each row of modules drawn once into its first line of pixels, then copied to the others.
  for (int y = 0; y < m.size; ++y) {
    uint8_t* line = &pixels[size_t((y + 4) * scale) * side];
    for (int x = 0; x < m.size; ++x)
      if (m.cells[x][y]) std::memset(line + size_t((x + 4) * scale), 0, size_t(scale));
    for (int dy = 1; dy < scale; ++dy) std::memcpy(line + size_t(dy) * side, line, side);
  }
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryRotate(false);
  hints.setTryDownscale(false);
  // The raster holds only 0 and 255: a fixed threshold gives the same black and white modules as
  // the default local-average binarizer, without its block statistics.
  hints.setBinarizer(ZXing::Binarizer::FixedThreshold);
  const ZXing::Result result =
      ZXing::ReadBarcode(ZXing::ImageView(pixels.data(), int(side), int(side), ZXing::ImageFormat::Lum), hints);
  if (!result.isValid()) return false;
  bytes->assign(result.bytes().begin(), result.bytes().end());
  *level = result.ecLevel();
  return true;
}

// Two pixels a module (three for the largest versions) are quick to read, but zxing misses some
// correct symbols at that scale (kept in fuzz/regressions/encode_qr_set/); a miss is read again
// at four pixels a module before it counts.
bool ReadBack(const qm::QrMatrix& m, std::string* bytes, std::string* level) {
  return ReadBackAt(m, m.size >= 157 ? 3 : 2, bytes, level) || ReadBackAt(m, 4, bytes, level);
}

// Reading costs far more than encoding: only sets of a few symbols are read, and in the fuzzer
// only one input in kReadBackOneIn (SampleCostlyChecks).
constexpr int kMaxReadSymbols = 4;
constexpr unsigned kReadBackOneIn = 8;

void CheckReadBack(const qm::QrMatrix* set, int count, const char* raw_text, char level, char mode) {
  int length = 0;
  const std::unique_ptr<char[]> unescaped = qm::UnescapeQrText(raw_text, &length);
  const std::string text(unescaped.get(), size_t(length));
  if (mode == '*') mode = qm::DetectQrMode(text.c_str(), length);
  std::string expected;
  if (!ExpectedContent(text, mode, &expected)) return;
  int symbols = 0;
  for (int i = 0; i < count; ++i) symbols += set[i].size != 0;
  if (symbols == 0 || symbols > kMaxReadSymbols) return;

  const std::string expected_level(1, level == 'L' || level == 'Q' || level == 'H' ? level : 'M');
  std::string joined;
  for (int i = 0; i < count; ++i) {
    if (set[i].size == 0) continue;
    std::string bytes, read_level;
    Require(ReadBack(set[i], &bytes, &read_level), "a symbol zxing cannot read");
    Require(read_level == expected_level, "a symbol at another error-correction level");
    joined += bytes;
  }
  Require(joined == expected, "the set reads back as other data");
}

// A byte below `range` is the value itself; the other byte values fall on the `small` lowest
// values. Every value stays reachable, but most inputs ask for small versions and few symbols: a
// set of sixteen version-40 symbols costs a thousand times a version-1 symbol and runs the same
// code, so the fuzzer spends its time on more inputs instead.
int SkewedToSmall(uint8_t byte, int range, int small) { return byte < range ? byte : (byte - range) % small; }

}  // namespace

int EncodeQrSetEntry(const uint8_t* data, size_t size) {
  UseDocuments();
  Input in{data, size};
  // Each parameter byte reaches every valid value and a few beyond on either side.
  const char level = "LMQHX"[in.Byte() % 5];
  const char mode = "*NABKMZ"[in.Byte() % 7];
  const int version = SkewedToSmall(in.Byte(), 43, 12) - 1;  // -1 .. 41
  const int division = SkewedToSmall(in.Byte(), 19, 5) - 1;  // -1 .. 17
  const int mask = int(in.Byte() % 11) - 1;      // -1 .. 9
  // A settings text holds at most 8191 bytes.
  const std::string text = in.Text(8191);

  int count = -1;
  qm::QrMatrix* set = qm::EncodeQrSet(text.c_str(), level, mode, version, division, mask, &count);
  Require((set == nullptr) == (count == 0), "a set and its count disagree");
  Require(count >= 0 && count <= qm::kQrMaxSetSymbols, "more than 16 symbols in a set");
  for (int i = 0; i < count; ++i) {
    const qm::QrMatrix& m = set[i];
    const bool sized = m.size == 0 || (m.size >= 21 && m.size <= qm::kQrMaxSize && (m.size - 17) % 4 == 0);
    Require(sized, "a symbol size that is no QR version");
    if (m.size != 0 && version >= 1 && version <= qm::kQrMaxVersion)
      Require(m.size == 17 + 4 * version, "a fixed version not kept");
    // Every module looked at, one check for all of them.
    bool all_modules_0_or_1 = true;
    for (int x = 0; x < m.size; ++x)
      for (int y = 0; y < m.size; ++y) all_modules_0_or_1 &= m.cells[x][y] <= 1;
    Require(all_modules_0_or_1, "a module that is neither dark nor light");
  }
  if (count > 0 && CostlyCheckDue(data, size, kReadBackOneIn)) CheckReadBack(set, count, text.c_str(), level, mode);
  qm::FreeQrSet(set);
  return 0;
}

}  // namespace qmfuzz
