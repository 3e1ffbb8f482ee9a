#include "tests/support/bar_raster.h"

#include <algorithm>
#include <cmath>

namespace qmtest {

GreyImage RasterizeBars(const qm::BarSymbol& symbol, int pixels_per_module, int quiet_modules) {
  const double module = symbol.module_width > 0 ? symbol.module_width : 1.0;
  const double scale = pixels_per_module / module;  // pixels per point
  double min_x = 0, max_x = symbol.cursor_x, min_y = 0, max_y = 0;
  for (int i = 0; i < symbol.bar_count; ++i) {
    const qm::BarRect& b = symbol.bars[i];
    min_x = std::min<double>(min_x, b.x);
    max_x = std::max<double>(max_x, b.x + b.width);
    min_y = std::min<double>(min_y, b.y);
    max_y = std::max<double>(max_y, b.y + b.height);
  }
  const int margin = quiet_modules * pixels_per_module;
  const int w = int(std::ceil((max_x - min_x) * scale)) + 2 * margin;
  const int h = int(std::ceil((max_y - min_y) * scale)) + 2 * margin;
  GreyImage img(std::max(w, 1), std::max(h, 1), 255);
  for (int i = 0; i < symbol.bar_count; ++i) {
    const qm::BarRect& b = symbol.bars[i];
    // Snap to whole pixels so that module edges do not blur.
    double x0 = std::round((b.x - min_x) * scale) + margin;
    double x1 = std::round((b.x + b.width - min_x) * scale) + margin;
    double y0 = std::round((b.y - min_y) * scale) + margin;
    double y1 = std::round((b.y + b.height - min_y) * scale) + margin;
    img.FillRect(x0, y0, x1, y1, 0);
  }
  return img;
}

}  // namespace qmtest
