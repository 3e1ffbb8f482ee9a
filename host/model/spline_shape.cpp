#include <algorithm>

#include "host/sdk/page_model.h"

namespace pm {

namespace {

// The corners of `c` when it is the four-corner form, in the order (left, top), (right, top),
// (right, bottom), (left, bottom).
bool AsCorners(const Contour& c, PMRect* corners) {
  if (!c.closed || c.points.size() != 4) return false;
  for (const PMPathPoint& p : c.points)
    if (!p.IsCorner()) return false;
  const PMPoint& a = c.points[0].anchor;
  const PMPoint& b = c.points[1].anchor;
  const PMPoint& d = c.points[2].anchor;
  const PMPoint& e = c.points[3].anchor;
  if (!(b.y == a.y && d.x == b.x && e.y == d.y && e.x == a.x)) return false;
  *corners = PMRect(a.x, a.y, d.x, d.y);
  return true;
}

Contour CornerContour(const PMRect& r) {
  return Contour{{PMPathPoint(PMPoint(r.left, r.top)), PMPathPoint(PMPoint(r.right, r.top)),
                  PMPathPoint(PMPoint(r.right, r.bottom)), PMPathPoint(PMPoint(r.left, r.bottom))},
                 true};
}

// The corners when the one contour of `contours` that is not empty is the four-corner form.
bool OnlyCorners(const std::vector<Contour>& contours, PMRect* corners) {
  const Contour* only = nullptr;
  for (const Contour& c : contours) {
    if (c.points.empty()) continue;
    if (only) return false;
    only = &c;
  }
  return only && AsCorners(*only, corners);
}

}  // namespace

void SplineShape::Assign(const Contour& contour) {
  PMRect corners;
  if (AsCorners(contour, &corners))
    shape_ = corners;
  else
    shape_ = std::vector<Contour>{contour};
}

void SplineShape::Assign(std::vector<Contour>&& contours) {
  PMRect corners;
  if (OnlyCorners(contours, &corners)) {
    shape_ = corners;
    return;
  }
  std::erase_if(contours, [](const Contour& c) { return c.points.empty(); });
  shape_ = std::move(contours);
}

void SplineShape::Assign(const std::vector<Contour>& contours) {
  PMRect corners;
  if (OnlyCorners(contours, &corners))
    shape_ = corners;
  else
    Assign(std::vector<Contour>(contours));
}

bool SplineShape::IsRectangle(PMRect* corners) const {
  const PMRect* r = std::get_if<PMRect>(&shape_);
  if (r && corners) *corners = *r;
  return r != nullptr;
}

std::vector<Contour> SplineShape::Contours() const {
  if (const PMRect* r = std::get_if<PMRect>(&shape_)) return {CornerContour(*r)};
  return std::get<std::vector<Contour>>(shape_);
}

size_t SplineShape::ContourCount() const {
  if (std::holds_alternative<PMRect>(shape_)) return 1;
  return std::get<std::vector<Contour>>(shape_).size();
}

}  // namespace pm
