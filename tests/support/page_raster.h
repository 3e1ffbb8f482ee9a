// Renders page items or pages of the host's page model to grey rasters without anti-aliasing and
// reads symbols back from them with the test oracles.
#pragma once

#include <string>

#include "host/sdk/page_model.h"
#include "tests/support/decode.h"
#include "tests/support/grey_image.h"

namespace qmtest {

// `pixels_per_point` pixels for every point; `margin` points of white around the item's bounds
// (room for the quiet zone when the item does not hold it).
GreyImage RasterizeItem(const UIDRef& item, double pixels_per_point, double margin = 0);
GreyImage RasterizePage(const IDocument* document, int page, double pixels_per_point);

enum class Reader { kZxing, kZbar };

// Renders the item and decodes it; `formats` as for DecodeZxing (ignored by zbar).
Decoded DecodeItem(const UIDRef& item, double pixels_per_point, double margin, Reader reader = Reader::kZxing,
                   const std::string& formats = "");
Decoded DecodePage(const IDocument* document, int page, double pixels_per_point, Reader reader = Reader::kZxing,
                   const std::string& formats = "");

}  // namespace qmtest
