#include "host/sdk/pm_geometry.h"

#include <algorithm>

PMRect::PMRect(const PMPoint& a, const PMPoint& b)
    : left(std::min(a.x, b.x)), top(std::min(a.y, b.y)), right(std::max(a.x, b.x)), bottom(std::max(a.y, b.y)) {}

void PMRect::Union(const PMRect& r) {
  left = std::min(left, r.left);
  top = std::min(top, r.top);
  right = std::max(right, r.right);
  bottom = std::max(bottom, r.bottom);
}

PMMatrix PMMatrix::ScalingAbout(const PMPoint& about, PMReal sx, PMReal sy) {
  return {sx, 0, 0, sy, about.x - sx * about.x, about.y - sy * about.y};
}

PMRect PMMatrix::Transform(const PMRect& r) const {
  const PMPoint p[4] = {Transform(PMPoint(r.left, r.top)), Transform(PMPoint(r.right, r.top)),
                        Transform(PMPoint(r.right, r.bottom)), Transform(PMPoint(r.left, r.bottom))};
  PMRect out(p[0], p[0]);
  for (const PMPoint& q : p) {
    out.left = std::min(out.left, q.x);
    out.top = std::min(out.top, q.y);
    out.right = std::max(out.right, q.x);
    out.bottom = std::max(out.bottom, q.y);
  }
  return out;
}

PMMatrix PMMatrix::Then(const PMMatrix& n) const {
  return {a * n.a + b * n.c,         a * n.b + b * n.d,         c * n.a + d * n.c,
          c * n.b + d * n.d,         tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

PMMatrix PMMatrix::Inverse() const {
  const PMReal det = a * d - b * c;
  if (det == 0) return {};
  const PMReal ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}
