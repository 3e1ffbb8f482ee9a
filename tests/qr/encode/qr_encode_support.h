// Helpers of the QR encoder tests: rasterising a QrMatrix for the readers, and text makers.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "qr/encode/qr_matrix.h"
#include "tests/support/decode.h"
#include "tests/support/grey_image.h"

namespace qmtest {

// Whole pixels per module and a light quiet zone of four modules.
inline GreyImage RasterizeQr(const qm::QrMatrix& m, int pixels_per_module) {
  const int side = (m.size + 8) * pixels_per_module;
  GreyImage image(side, side, 255);
  for (int x = 0; x < m.size; ++x)
    for (int y = 0; y < m.size; ++y)
      if (m.cells[x][y])
        image.FillRect((x + 4) * pixels_per_module, (y + 4) * pixels_per_module,
                       (x + 5) * pixels_per_module, (y + 5) * pixels_per_module, 0);
  return image;
}

// Two pixels per module keep the sweeps fast; zxing's detector wants three for version 40.
inline Decoded DecodeQr(const qm::QrMatrix& m, int pixels_per_module = 0) {
  if (pixels_per_module == 0) pixels_per_module = m.size >= 177 ? 3 : 2;
  return DecodeZxing(RasterizeQr(m, pixels_per_module), "QRCode");
}

inline int QrVersionOf(const qm::QrMatrix& m) { return (m.size - 17) / 4; }

// Owns the array EncodeQrSet returns.
struct QrSetResult {
  qm::QrMatrix* set = nullptr;
  int count = 0;
  QrSetResult(const std::string& text, char level, char mode, int version, int division,
              int mask = 0) {
    set = qm::EncodeQrSet(text.c_str(), level, mode, version, division, mask, &count);
  }
  ~QrSetResult() { qm::FreeQrSet(set); }
  QrSetResult(const QrSetResult&) = delete;
  QrSetResult& operator=(const QrSetResult&) = delete;
  const qm::QrMatrix& operator[](int i) const { return set[i]; }
};

// Random texts drawn from a character set; Kanji pairs come from the first Kanji range.
inline std::string RandomText(std::mt19937& rng, const std::string& alphabet, size_t length) {
  std::string s;
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  while (s.size() < length) s.push_back(alphabet[pick(rng)]);
  return s;
}

inline std::string RandomKanji(std::mt19937& rng, size_t characters) {
  std::string s;
  std::uniform_int_distribution<int> lead(0x88, 0x9F), trail(0x40, 0xFC);
  for (size_t i = 0; i < characters; ++i) {
    int t = trail(rng);
    if (t == 0x7F) t = 0x80;
    s.push_back(char(lead(rng)));
    s.push_back(char(t));
  }
  return s;
}

constexpr const char* kDigits = "0123456789";
constexpr const char* kAlnumUpper = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

}  // namespace qmtest
