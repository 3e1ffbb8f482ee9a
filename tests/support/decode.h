// Independent readers used as test oracles: zxing-cpp and zbar, on a grey raster.
#pragma once

#include <string>
#include <vector>

#include "tests/support/grey_image.h"

namespace qmtest {

struct Decoded {
  bool ok = false;
  std::string text;           // decoded content (zxing: UTF-8 text; zbar: raw data)
  std::string bytes;          // the raw content bytes (zxing: bytes(); zbar: same as text)
  std::string format;         // reader's format name, e.g. "EAN-13", "Code128", "QRCode"
  std::string symbology_id;   // e.g. "]C1" for GS1-128, "]E0" for EAN-13 (zxing only)
  std::string ec_level;       // QR error-correction level as reported by zxing
  int sequence_index = -1;    // structured append position (zxing), -1 when none
  int sequence_size = -1;     // structured append total (zxing), -1 when none
  std::string sequence_id;    // structured append parity/id (zxing)
};

// formats: a zxing format list such as "EAN-13|UPC-A", empty for all. Tries harder, no rotation.
Decoded DecodeZxing(const GreyImage& image, const std::string& formats = "");
// Every symbol zxing finds (for sets of several symbols on one raster).
std::vector<Decoded> DecodeZxingAll(const GreyImage& image, const std::string& formats = "");
// zbar with every symbology enabled; the first symbol found.
Decoded DecodeZbar(const GreyImage& image);

}  // namespace qmtest
