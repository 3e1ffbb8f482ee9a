// Reading placed page items back in the layout tests of both plug-ins: the items below a group,
// a text frame's text, one item rendered alone as a barcode reader's raster.
#pragma once

#include <string>
#include <vector>

#include "common/host_ops.h"
#include "host/sdk/render.h"
#include "tests/support/grey_image.h"

namespace qmtest {

// Page items below `item`, depth first, in stacking order, the item itself first.
inline void Flatten(const UIDRef& item, std::vector<UIDRef>* out) {
  out->push_back(item);
  const UIDList children = pm::ChildrenOf(item);
  for (int32_t i = 0; i < children.Length(); ++i) Flatten(children.GetRef(i), out);
}

// Text of a text frame, as UTF-8.
inline std::string FrameText(const UIDRef& frame) { return pm::DataOf(frame)->details->story.text.ToUTF8(); }

// The item alone without antialiasing, `margin` points of white around it.
inline GreyImage RenderItem(const IDocument* doc, const UIDRef& item, double pixels_per_point, double margin) {
  pm::RenderOptions options;
  options.item = item;
  options.margin = margin;
  options.antialias = false;
  const pm::GreyRaster raster = pm::RenderGrey(doc, options, pixels_per_point);
  GreyImage image(raster.width, raster.height);
  image.pixels = raster.pixels;
  return image;
}

}  // namespace qmtest
