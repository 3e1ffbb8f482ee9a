// Geometry of the page model: points in PostScript points (1/72 inch), x to the right, y downwards.
#pragma once

#include <vector>

using PMReal = double;

struct PMPoint {
  PMReal x = 0;
  PMReal y = 0;

  PMPoint() = default;
  PMPoint(PMReal px, PMReal py) : x(px), y(py) {}
  PMReal X() const { return x; }
  PMReal Y() const { return y; }
  bool operator==(const PMPoint&) const = default;
};

struct PMRect {
  PMReal left = 0;
  PMReal top = 0;
  PMReal right = 0;
  PMReal bottom = 0;

  PMRect() = default;
  PMRect(PMReal l, PMReal t, PMReal r, PMReal b) : left(l), top(t), right(r), bottom(b) {}
  PMRect(const PMPoint& a, const PMPoint& b);  // the rectangle spanned by two corners, in any order
  PMReal Left() const { return left; }
  PMReal Top() const { return top; }
  PMReal Right() const { return right; }
  PMReal Bottom() const { return bottom; }
  PMReal Width() const { return right - left; }
  PMReal Height() const { return bottom - top; }
  PMPoint LeftTop() const { return {left, top}; }
  PMPoint RightBottom() const { return {right, bottom}; }
  PMPoint GetCenter() const { return {(left + right) / 2, (top + bottom) / 2}; }
  bool IsEmpty() const { return !(right > left) || !(bottom > top); }
  bool Contains(const PMPoint& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
  // Grows this rectangle to hold `r` too.
  void Union(const PMRect& r);
  bool operator==(const PMRect&) const = default;
};

// Affine map (x, y) -> (a x + c y + tx, b x + d y + ty), the PDF/PostScript convention.
struct PMMatrix {
  PMReal a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  PMMatrix() = default;
  PMMatrix(PMReal pa, PMReal pb, PMReal pc, PMReal pd, PMReal ptx, PMReal pty)
      : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}
  static PMMatrix Translation(PMReal dx, PMReal dy) { return {1, 0, 0, 1, dx, dy}; }
  static PMMatrix Scaling(PMReal sx, PMReal sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Scaling by (sx, sy) that leaves `about` where it is.
  static PMMatrix ScalingAbout(const PMPoint& about, PMReal sx, PMReal sy);

  PMPoint Transform(const PMPoint& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  void TransformPoint(PMPoint* p) const { *p = Transform(*p); }
  // The bounding box of the four transformed corners.
  PMRect Transform(const PMRect& r) const;
  // this, then `next`: (this * next)(p) = next(this(p)).
  PMMatrix Then(const PMMatrix& next) const;
  PMMatrix Inverse() const;  // identity when not invertible
  bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  bool operator==(const PMMatrix&) const = default;
};

// One point of a path: the anchor with its two direction handles. The segment from point i to point
// i + 1 is the cubic Bezier anchor_i, right_i, left_{i+1}, anchor_{i+1}; a handle lying on its anchor
// makes that end straight, so a point with both handles on the anchor is a corner point.
struct PMPathPoint {
  PMPoint anchor;
  PMPoint left;   // handle towards the previous point
  PMPoint right;  // handle towards the next point

  PMPathPoint() = default;
  explicit PMPathPoint(const PMPoint& corner) : anchor(corner), left(corner), right(corner) {}
  PMPathPoint(const PMPoint& a, const PMPoint& l, const PMPoint& r) : anchor(a), left(l), right(r) {}
  const PMPoint& GetAnchorPoint() const { return anchor; }
  const PMPoint& GetLDirPoint() const { return left; }
  const PMPoint& GetRDirPoint() const { return right; }
  bool IsCorner() const { return left == anchor && right == anchor; }
  bool operator==(const PMPathPoint&) const = default;
};

using PMPathPointList = std::vector<PMPathPoint>;
