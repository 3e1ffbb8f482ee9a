// Shared by the renderers: what to draw and where.
#pragma once

#include <string>

#include "host/sdk/render.h"

namespace pm {

// The page items at the top of the render: the item alone, or every layer's children.
UIDList RenderRoots(const IDocument* document, const RenderOptions& options);
// Grey level of a swatch (0 black .. 1 white); false for None or an unknown swatch.
bool SwatchGrey(const IDocument* document, UID swatch, PMReal* grey);

}  // namespace pm
