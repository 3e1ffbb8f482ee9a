#include <algorithm>

#include "host/sdk/page_model.h"

namespace pm {

const ObjectData* DataOf(const UIDRef& ref) {
  return ref.GetDataBase() ? ref.GetDataBase()->Get(ref.GetUID()) : nullptr;
}

ItemKind KindOf(const UIDRef& ref) {
  const ObjectData* d = DataOf(ref);
  return d ? d->kind : ItemKind::kNone;
}

bool IsPageItem(const UIDRef& ref) {
  const ItemKind k = KindOf(ref);
  return k == ItemKind::kSpline || k == ItemKind::kGroup || k == ItemKind::kTextFrame;
}

UIDRef ParentOf(const UIDRef& item) {
  const ObjectData* d = DataOf(item);
  return d && d->parent != kInvalidUID ? UIDRef(item.GetDataBase(), d->parent) : UIDRef::gNull;
}

UIDList ChildrenOf(const UIDRef& item) {
  UIDList list(item.GetDataBase());
  if (const ObjectData* d = DataOf(item))
    for (UID c : d->children) list.Append(c);
  return list;
}

UIDRef LayerOf(const UIDRef& item) {
  UIDRef r = item;
  while (!r.IsNull()) {
    if (KindOf(r) == ItemKind::kLayer) return r;
    r = ParentOf(r);
  }
  return UIDRef::gNull;
}

namespace {

void CollectItems(IDataBase* db, UID uid, UIDList* out) {
  const ObjectData* d = db->Get(uid);
  if (!d) return;
  for (UID c : d->children) {
    out->Append(c);
    CollectItems(db, c, out);
  }
}

bool HasBounds(const ObjectData& d) {
  return d.kind == ItemKind::kSpline || d.kind == ItemKind::kTextFrame || d.kind == ItemKind::kPage ||
         d.kind == ItemKind::kGroup;
}

}  // namespace

UIDList AllPageItems(const IDocument* document) {
  IDataBase* db = GetDataBase(document);
  UIDList out(db);
  if (!db) return out;
  for (int i = 0; i < document->LayerCount(); ++i) CollectItems(db, document->GetLayer(i).GetUID(), &out);
  return out;
}

PMRect InnerBounds(const UIDRef& item) {
  const ObjectData* d = DataOf(item);
  if (!d || !HasBounds(*d)) return {};
  switch (d->kind) {
    case ItemKind::kSpline: {
      PMRect corners;
      if (d->shape.IsRectangle(&corners))
        return PMRect(PMPoint(corners.left, corners.top), PMPoint(corners.right, corners.bottom));
      bool first = true;
      PMRect r;
      for (const Contour& c : d->shape.Contours())
        for (const PMPathPoint& p : c.points)
          for (const PMPoint& q : {p.anchor, p.left, p.right}) {
            if (first) r = PMRect(q, q), first = false;
            else r.Union(PMRect(q, q));
          }
      return r;
    }
    case ItemKind::kGroup: {
      bool first = true;
      PMRect r;
      for (UID c : d->children) {
        const PMRect b = BoundsInParent(UIDRef(item.GetDataBase(), c));
        if (first) r = b, first = false;
        else r.Union(b);
      }
      return r;
    }
    default:
      return d->details->bounds;
  }
}

PMRect BoundsInParent(const UIDRef& item) { return InnerToParentMatrix(item).Transform(InnerBounds(item)); }

PMRect BoundsOnPasteboard(const UIDRef& item) { return InnerToPasteboardMatrix(item).Transform(InnerBounds(item)); }

}  // namespace pm

PMMatrix InnerToParentMatrix(const UIDRef& item) {
  const pm::ObjectData* d = pm::DataOf(item);
  return d ? d->inner_to_parent : PMMatrix();
}

PMMatrix InnerToPasteboardMatrix(const UIDRef& item) {
  // Layers and the document share the pasteboard's coordinates; so do the pages' parents.
  PMMatrix m;
  UIDRef r = item;
  while (!r.IsNull()) {
    const pm::ObjectData* d = pm::DataOf(r);
    if (!d || d->kind == pm::ItemKind::kLayer || d->kind == pm::ItemKind::kDocument) break;
    m = m.Then(d->inner_to_parent);
    r = pm::ParentOf(r);
  }
  return m;
}

void TransformParentPointToPasteboard(const UIDRef& parent, PMPoint* point) {
  if (point) *point = InnerToPasteboardMatrix(parent).Transform(*point);
}

void TransformPasteboardPointToParent(const UIDRef& parent, PMPoint* point) {
  if (point) *point = InnerToPasteboardMatrix(parent).Inverse().Transform(*point);
}
