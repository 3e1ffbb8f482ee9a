#include "tests/support/grey_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qmtest {

void GreyImage::FillRect(double x0, double y0, double x1, double y1, uint8_t value) {
  // A pixel belongs to the rectangle when its centre is inside: rectangles that share an edge
  // never both claim a pixel, and none is lost between them.
  int ix0 = std::max(0, int(std::ceil(x0 - 0.5)));
  int ix1 = std::min(width, int(std::ceil(x1 - 0.5)));
  int iy0 = std::max(0, int(std::ceil(y0 - 0.5)));
  int iy1 = std::min(height, int(std::ceil(y1 - 0.5)));
  for (int y = iy0; y < iy1; ++y)
    std::fill(pixels.begin() + size_t(y) * width + ix0, pixels.begin() + size_t(y) * width + ix1, value);
}

bool GreyImage::WritePgm(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P5\n%d %d\n255\n", width, height);
  std::fwrite(pixels.data(), 1, pixels.size(), f);
  return std::fclose(f) == 0;
}

}  // namespace qmtest
