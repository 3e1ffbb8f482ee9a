/*
 * Runs zbar over a grey raster and turns each symbol it reports into a Reading. ReadZbar walks the
 * symbols of the scanned image; an ordinary one is converted by FromSymbol, and a composite goes
 * through FromComposite, which converts its parts and joins them. Text and coordinates are copied
 * out before the zbar objects are destroyed.
 */
#include <zbar.h>

#include <algorithm>

#include "pagehost/verify/readers.h"

namespace pagehost {

namespace {

PixelBox LocationBox(const zbar::zbar_symbol_t* s) {
  // Stays empty (right -1, left 0) when zbar gives no points; BarsAcross hands such a box back
  // unchanged, and ReadEverything drops the reading.
  PixelBox box;
  const unsigned n = zbar::zbar_symbol_get_loc_size(s);
  for (unsigned i = 0; i < n; ++i) {
    const int x = zbar::zbar_symbol_get_loc_x(s, i), y = zbar::zbar_symbol_get_loc_y(s, i);
    box = i == 0 ? PixelBox{x, y, x, y}
                 : PixelBox{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
  }
  return box;
}

bool IsMatrix(zbar::zbar_symbol_type_t type) { return type == zbar::ZBAR_QRCODE || type == zbar::ZBAR_SQCODE; }

Reading FromSymbol(const Grey& image, const zbar::zbar_symbol_t* s) {
  const zbar::zbar_symbol_type_t type = zbar::zbar_symbol_get_type(s);
  Reading reading;
  reading.format = zbar::zbar_get_symbol_name(type);
  // Taken by length, so a zero byte in the data does not end the text.
  reading.text.assign(zbar::zbar_symbol_get_data(s), zbar::zbar_symbol_get_data_length(s));
  // ZBAR_MOD_GS1 is a bit number, hence the shift; DataBar counts as GS1 whatever the modifiers
  // say.
  reading.gs1 = (zbar::zbar_symbol_get_modifiers(s) & (1u << zbar::ZBAR_MOD_GS1)) != 0 ||
                type == zbar::ZBAR_DATABAR || type == zbar::ZBAR_DATABAR_EXP;
  const PixelBox located = LocationBox(s);
  reading.box = IsMatrix(type) ? located : BarsAcross(image, located);
  CentreOnBox(&reading);
  return reading;
}

// An EAN or UPC symbol with its add-on comes as a composite without a place of its own: the main
// symbol's format and place, the add-on after a space (as zxing-cpp gives it).
Reading FromComposite(const Grey& image, const zbar::zbar_symbol_t* s) {
  Reading reading;
  const zbar::zbar_symbol_set_t* parts = zbar::zbar_symbol_get_components(s);
  for (const zbar::zbar_symbol_t* p = parts ? zbar::zbar_symbol_set_first_symbol(parts) : nullptr; p;
       p = zbar::zbar_symbol_next(p)) {
    const Reading part = FromSymbol(image, p);
    // An empty format marks the first part, whose box and centre the whole reading keeps.
    if (reading.format.empty()) {
      reading = part;
    } else {
      reading.text += " " + part.text;
    }
  }
  return reading;
}

}  // namespace

std::vector<Reading> ReadZbar(const Grey& image) {
  std::vector<Reading> out;
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  // ZBAR_NONE addresses every symbology, so this must precede the two ISBN settings or it would
  // switch them on again.
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
  // A book number is an EAN-13 symbol: read as one, with all its digits.
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_ISBN10, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_ISBN13, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_t* zimage = zbar::zbar_image_create();
  zbar::zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(zimage, unsigned(image.width), unsigned(image.height));
  // With no cleanup handler the pixels stay owned by `image`, which must outlive zimage.
  zbar::zbar_image_set_data(zimage, image.pixels.data(), image.pixels.size(), nullptr);
  // Zero (nothing found) and -1 (failure) both leave the result empty.
  if (zbar::zbar_scan_image(scanner, zimage) > 0)
    for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(zimage); s; s = zbar::zbar_symbol_next(s))
      out.push_back(zbar::zbar_symbol_get_type(s) == zbar::ZBAR_COMPOSITE ? FromComposite(image, s)
                                                                         : FromSymbol(image, s));
  zbar::zbar_image_destroy(zimage);
  zbar::zbar_image_scanner_destroy(scanner);
  return out;
}

}  // namespace pagehost
