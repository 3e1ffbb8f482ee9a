// A PNG file written by pagehost read back as a grey raster for the barcode readers.
#pragma once

#include <string>

#include "tests/support/grey_image.h"

namespace qmtest {

// The PNG's green channel (pages are grey, so every channel holds the same level); an empty image
// when the file does not read as a PNG.
GreyImage ReadPng(const std::string& path);

}  // namespace qmtest
