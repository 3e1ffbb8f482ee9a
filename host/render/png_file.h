// PNG files of grey rasters: grey only (colour type 0), one bit a pixel when every pixel is black or
// white, and the resolution in a pHYs chunk, so that a page-layout program places the image at its
// size and in the black ink alone.
#pragma once

#include <string>

#include "host/sdk/render.h"

namespace pm {

// The PNG file of `raster` at `dpi` pixels per inch.
std::string GreyPng(const GreyRaster& raster, PMReal dpi);

}  // namespace pm
