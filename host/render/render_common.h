// Shared by the renderers: what to draw and where.
#pragma once

#include <string>

#include "host/sdk/page_model.h"
#include "host/sdk/render.h"

namespace pm {

// The page items at the top of the render: the item alone, or every layer's children.
UIDList RenderRoots(const IDocument* document, const RenderOptions& options);
// Grey level of a swatch (0 black .. 1 white); false for None or an unknown swatch.
bool SwatchGrey(const IDocument* document, UID swatch, PMReal* grey);

// Walks an item and a group's members in stacking order with each item's inner-to-pasteboard
// matrix, handing splines and text frames to `painter.Spline(data, m)` and `painter.Text(data, m)`.
template <class Painter>
void PaintItem(const IDataBase* db, UID uid, const PMMatrix& parent_to_pasteboard, Painter& painter) {
  const ObjectData* d = db->Get(uid);
  if (!d) return;
  const PMMatrix m = d->inner_to_parent.Then(parent_to_pasteboard);
  switch (d->kind) {
    case ItemKind::kGroup:
      for (UID c : d->children) PaintItem(db, c, m, painter);
      break;
    case ItemKind::kSpline:
      painter.Spline(*d, m);
      break;
    case ItemKind::kTextFrame:
      painter.Text(*d, m);
      break;
    default:
      break;
  }
}

}  // namespace pm
