#include "tests/support/png_file.h"

#include <cairo.h>

namespace qmtest {

GreyImage ReadPng(const std::string& path) {
  GreyImage image;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(png);
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    const int stride = cairo_image_surface_get_stride(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    image = GreyImage(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.pixels[size_t(y) * w + x] = data[size_t(y) * stride + 4 * x + 1];
  }
  cairo_surface_destroy(png);
  return image;
}

}  // namespace qmtest
