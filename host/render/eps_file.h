// EPS files meant to be placed in a page-layout program: cairo's PostScript as it comes, with the
// page as the bounding box and each font under its PostScript name.
#pragma once

#include <string>
#include <vector>

#include "host/sdk/pm_geometry.h"

namespace pm {

// `eps` as cairo wrote it for a page of `width` x `height` points, whose fonts cairo numbers in the
// order of `postscript_names` (cairo calls them f-<font>-<subset>): %%BoundingBox (whole points,
// enclosing) and %%HiResBoundingBox are the page, and every font is defined and used under its
// face's PostScript name, a second and further subset of one face under the name followed by "."
// and its number, so that each resource name is defined once.
std::string PlaceableEps(const std::string& eps, PMReal width, PMReal height,
                         const std::vector<std::string>& postscript_names);

}  // namespace pm
