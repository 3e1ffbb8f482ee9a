// read_symbols FILE.png: every symbol zxing-cpp finds in the PNG, one JSON line each
// {"format": ..., "text": ...}, for the browser tests to compare with what they placed.
#include <cairo.h>

#include <cstdio>
#include <string>

#include "tests/support/decode.h"

namespace {

qmtest::GreyImage ReadPng(const char* path) {
  qmtest::GreyImage image;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path);
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(png);
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    const int stride = cairo_image_surface_get_stride(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    image = qmtest::GreyImage(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = *reinterpret_cast<const uint32_t*>(data + size_t(y) * stride + size_t(x) * 4);
        image.pixels[size_t(y) * w + x] = uint8_t((((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3);
      }
  }
  cairo_surface_destroy(png);
  return image;
}

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_symbols FILE.png\n");
    return 2;
  }
  const qmtest::GreyImage image = ReadPng(argv[1]);
  if (image.width == 0) {
    std::fprintf(stderr, "read_symbols: %s is no PNG\n", argv[1]);
    return 1;
  }
  for (const qmtest::Decoded& d : qmtest::DecodeZxingAll(image))
    std::printf("{\"format\": %s, \"text\": %s}\n", Json(d.format).c_str(), Json(d.text).c_str());
  return 0;
}
