// Rasterises a BarSymbol straight from its bar list: `pixels_per_module` whole pixels for every
// module, a light quiet zone of `quiet_modules` modules on every side.
#pragma once

#include "linear/encode/bar_symbol.h"
#include "tests/support/grey_image.h"

namespace qmtest {

GreyImage RasterizeBars(const qm::BarSymbol& symbol, int pixels_per_module = 3, int quiet_modules = 12);

}  // namespace qmtest
