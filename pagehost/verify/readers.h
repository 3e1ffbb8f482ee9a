// The readers on a grey raster: zxing-cpp first, zbar for what zxing-cpp does not read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pagehost {

struct Reading {
  std::string format;  // zxing's format name, or zbar's symbology name
  std::string text;
  double x = 0, y = 0;  // centre, in pixels
  int sequence_index = -1;  // structured append (QR), -1 when none
};

struct Grey {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // 255 white
};

// Every symbol zxing-cpp finds of `formats` (zxing format names joined by '|', empty for every
// format).
std::vector<Reading> ReadZxing(const Grey& image, const std::string& formats);
// Every symbol zbar finds, every symbology enabled.
std::vector<Reading> ReadZbar(const Grey& image);

}  // namespace pagehost
