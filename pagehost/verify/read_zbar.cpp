#include "pagehost/verify/readers.h"

#include <zbar.h>

namespace pagehost {

std::vector<Reading> ReadZbar(const Grey& image) {
  std::vector<Reading> out;
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_t* zimage = zbar::zbar_image_create();
  zbar::zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(zimage, unsigned(image.width), unsigned(image.height));
  zbar::zbar_image_set_data(zimage, image.pixels.data(), image.pixels.size(), nullptr);
  if (zbar::zbar_scan_image(scanner, zimage) > 0) {
    for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(zimage); s; s = zbar::zbar_symbol_next(s)) {
      Reading reading;
      reading.format = zbar::zbar_get_symbol_name(zbar::zbar_symbol_get_type(s));
      reading.text.assign(zbar::zbar_symbol_get_data(s), zbar::zbar_symbol_get_data_length(s));
      const unsigned n = zbar::zbar_symbol_get_loc_size(s);
      for (unsigned i = 0; i < n; ++i) {
        reading.x += zbar::zbar_symbol_get_loc_x(s, i) / double(n);
        reading.y += zbar::zbar_symbol_get_loc_y(s, i) / double(n);
      }
      out.push_back(reading);
    }
  }
  zbar::zbar_image_destroy(zimage);
  zbar::zbar_image_scanner_destroy(scanner);
  return out;
}

}  // namespace pagehost
