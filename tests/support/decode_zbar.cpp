#include "tests/support/decode.h"

#include <zbar.h>

namespace qmtest {

Decoded DecodeZbar(const GreyImage& image) {
  Decoded d;
  zbar::ImageScanner scanner;
  scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::Image zimg(image.width, image.height, "Y800", image.pixels.data(), image.pixels.size());
  if (scanner.scan(zimg) <= 0) return d;
  for (auto sym = zimg.symbol_begin(); sym != zimg.symbol_end(); ++sym) {
    d.ok = true;
    d.text = sym->get_data();
    d.bytes = d.text;
    d.format = sym->get_type_name();
    break;
  }
  zimg.set_data(nullptr, 0);
  return d;
}

}  // namespace qmtest
