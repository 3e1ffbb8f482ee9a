// An 8-bit grey raster for reading symbols back: 255 is white (light), 0 is black (dark).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qmtest {

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row-major, width * height

  GreyImage() = default;
  GreyImage(int w, int h, uint8_t fill = 255) : width(w), height(h), pixels(size_t(w) * h, fill) {}

  uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  // Fills the pixels whose centres fall inside [x0, x1) x [y0, y1), clipped to the image.
  void FillRect(double x0, double y0, double x1, double y1, uint8_t value = 0);
  // Writes a binary PGM (for looking at a failing case).
  bool WritePgm(const std::string& path) const;
};

}  // namespace qmtest
