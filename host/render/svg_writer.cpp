// SVG of the page model: one <g> per group, <rect> for splines that are axis-parallel four-corner
// rectangles, <path> for every other spline, <text> for each run of like-set characters of a text
// frame. Lengths are points (the viewBox is the page in points).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "host/render/render_common.h"
#include "host/sdk/text_layout.h"

namespace pm {

namespace {

// Six significant digits, as printf's "%.6g" writes them (to_chars: without printf's parsing of
// the format and the locale, with the same digits).
std::string Num(PMReal v) {
  if (std::fabs(v) < 5e-7) v = 0;
  char buf[40];
  const auto [end, error] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return error == std::errc() ? std::string(buf, end) : std::string("0");
}

// Coordinates of shapes lie on a grid of 1/1000 point: each edge is rounded once, and a width is
// the difference of two rounded edges, so that shapes which meet on the page meet in the file.
long long Thousandths(PMReal v) { return std::llround(v * 1000); }

std::string GridNum(long long thousandths) {
  std::string out = thousandths < 0 ? "-" : "";
  const unsigned long long n = thousandths < 0 ? 0ull - (unsigned long long)thousandths : (unsigned long long)thousandths;
  out += std::to_string(n / 1000);
  if (unsigned frac = unsigned(n % 1000)) {
    char buf[8];
    std::snprintf(buf, sizeof buf, ".%03u", frac);
    std::string f = buf;
    while (f.back() == '0') f.pop_back();
    out += f;
  }
  return out;
}

std::string Coord(PMReal v) { return GridNum(Thousandths(v)); }

std::string Escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // XML 1.0 has no place for other control characters.
        if (c >= 0x20 || c == '\t') out.push_back(char(c));
    }
  }
  return out;
}

std::string Colour(const IDocument* doc, UID swatch) {
  PMReal grey;
  if (!SwatchGrey(doc, swatch, &grey)) return "none";
  const int v = int(std::lround(std::clamp(grey, 0.0, 1.0) * 255));
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", v, v, v);
  return buf;
}

std::string Transform(const PMMatrix& m) {
  if (m.IsIdentity()) return {};
  if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1) return " transform=\"translate(" + Num(m.tx) + " " + Num(m.ty) + ")\"";
  return " transform=\"matrix(" + Num(m.a) + " " + Num(m.b) + " " + Num(m.c) + " " + Num(m.d) + " " + Num(m.tx) +
         " " + Num(m.ty) + ")\"";
}

bool IsRectangle(const std::vector<Contour>& contours, PMRect* r) {
  if (contours.size() != 1 || !contours[0].closed || contours[0].points.size() != 4) return false;
  const PMPathPointList& p = contours[0].points;
  for (const PMPathPoint& q : p)
    if (!q.IsCorner()) return false;
  const bool a = p[0].anchor.y == p[1].anchor.y && p[1].anchor.x == p[2].anchor.x && p[2].anchor.y == p[3].anchor.y &&
                 p[3].anchor.x == p[0].anchor.x;
  const bool b = p[0].anchor.x == p[1].anchor.x && p[1].anchor.y == p[2].anchor.y && p[2].anchor.x == p[3].anchor.x &&
                 p[3].anchor.y == p[0].anchor.y;
  if (!a && !b) return false;
  *r = PMRect(p[0].anchor, p[2].anchor);
  return true;
}

// Appends a command letter and its coordinate pairs.
void AppendCommand(std::string* d, char command, std::initializer_list<PMPoint> points) {
  d->push_back(command);
  bool first = true;
  for (const PMPoint& p : points) {
    if (!first) d->push_back(' ');
    first = false;
    d->append(Coord(p.x));
    d->push_back(' ');
    d->append(Coord(p.y));
  }
}

std::string PathData(const std::vector<Contour>& contours) {
  std::string d;
  for (const Contour& c : contours) {
    const PMPathPointList& pts = c.points;
    if (pts.empty()) continue;
    AppendCommand(&d, 'M', {pts[0].anchor});
    const size_t n = pts.size();
    const size_t segments = c.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
      const PMPathPoint& a = pts[i];
      const PMPathPoint& b = pts[(i + 1) % n];
      if (a.right == a.anchor && b.left == b.anchor)
        AppendCommand(&d, 'L', {b.anchor});
      else
        AppendCommand(&d, 'C', {a.right, b.left, b.anchor});
    }
    if (c.closed) d.push_back('Z');
  }
  return d;
}

struct SvgWriter {
  const IDocument* doc;
  std::string out;
  int depth = 1;

  void Indent() { out.append(size_t(depth) * 2, ' '); }

  void Item(UID uid, bool top) {
    const ObjectData* d = GetDataBase(doc)->Get(uid);
    if (!d) return;
    // The top item of an item render brings its parents' transforms along.
    const PMMatrix m = top ? d->inner_to_parent.Then(InnerToPasteboardMatrix(ParentOf(UIDRef(GetDataBase(doc), uid))))
                           : d->inner_to_parent;
    switch (d->kind) {
      case ItemKind::kGroup:
        Indent();
        out += "<g" + Transform(m) + ">\n";
        ++depth;
        for (UID c : d->children) Item(c, false);
        --depth;
        Indent();
        out += "</g>\n";
        break;
      case ItemKind::kSpline:
        Spline(*d, m);
        break;
      case ItemKind::kTextFrame:
        Text(*d, m);
        break;
      default:
        break;
    }
  }

  void Spline(const ObjectData& d, const PMMatrix& m) {
    const std::string fill = Colour(doc, d.graphic.fill_swatch);
    std::string stroke = d.graphic.stroke_weight > 0 ? Colour(doc, d.graphic.stroke_swatch) : "none";
    std::string paint = " fill=\"" + fill + "\"";
    if (fill != "none") paint += std::string(" fill-rule=\"") + (d.fill_rule == FillRule::kEvenOdd ? "evenodd" : "nonzero") + "\"";
    paint += " stroke=\"" + stroke + "\"";
    if (stroke != "none") paint += " stroke-width=\"" + Num(d.graphic.stroke_weight) + "\"";
    Indent();
    PMRect r;
    const std::vector<Contour> contours = d.shape.Contours();
    if (IsRectangle(contours, &r)) {
      const long long left = Thousandths(std::min(r.left, r.right)), right = Thousandths(std::max(r.left, r.right));
      const long long top = Thousandths(std::min(r.top, r.bottom)), bottom = Thousandths(std::max(r.top, r.bottom));
      out += "<rect x=\"" + GridNum(left) + "\" y=\"" + GridNum(top) + "\" width=\"" + GridNum(right - left) +
             "\" height=\"" + GridNum(bottom - top) + "\"" + paint + Transform(m) + "/>\n";
    }
    else
      out += "<path d=\"" + PathData(contours) + "\"" + paint + Transform(m) + "/>\n";
  }

  // One <text> per run; the frame's transform goes on each, so that only groups make a <g>.
  void Text(const ObjectData& d, const PMMatrix& m) {
    for (const PlacedLine& line : LayoutFrameText(d)) {
      size_t i = 0;
      while (i < line.glyphs.size()) {
        const PlacedGlyph& g0 = line.glyphs[i];
        size_t j = i;
        std::string text;
        while (j < line.glyphs.size() && line.glyphs[j].font == g0.font && line.glyphs[j].size == g0.size &&
               line.glyphs[j].x_scale == g0.x_scale && line.glyphs[j].fill_swatch == g0.fill_swatch)
          text += CodePointToUTF8(line.glyphs[j++].code_point);
        const PMReal end = j < line.glyphs.size() ? line.glyphs[j].origin.x : line.left + line.width;
        const std::string fill = g0.fill_swatch == kInvalidUID ? "#000000" : Colour(doc, g0.fill_swatch);
        Indent();
        out += "<text x=\"" + Num(g0.origin.x) + "\" y=\"" + Num(g0.origin.y) + "\" font-family=\"" +
               Escape(g0.font ? g0.font->GetFamilyName() : "") + "\" font-size=\"" + Num(g0.size) + "\"";
        if (g0.font && g0.font->GetStyleName() != "Regular") out += " data-font-style=\"" + Escape(g0.font->GetStyleName()) + "\"";
        // The host's advance widths fix the run's length; the viewer fits its own font to it.
        if (end > g0.origin.x) out += " textLength=\"" + Num(end - g0.origin.x) + "\" lengthAdjust=\"spacingAndGlyphs\"";
        out += " fill=\"" + fill + "\"" + Transform(m) + " xml:space=\"preserve\">" + Escape(text) + "</text>\n";
        i = j;
      }
    }
  }
};

}  // namespace

std::string SvgDocument(const IDocument* document, const RenderOptions& options) {
  const PMRect area = RenderArea(document, options);
  SvgWriter w{document, {}};
  w.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  w.out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Num(area.Width()) + "pt\" height=\"" +
           Num(area.Height()) + "pt\" viewBox=\"" + Num(area.left) + " " + Num(area.top) + " " + Num(area.Width()) + " " +
           Num(area.Height()) + "\">\n";
  const UIDList roots = RenderRoots(document, options);
  for (UID uid : roots.UIDs()) w.Item(uid, true);
  w.out += "</svg>\n";
  return w.out;
}

}  // namespace pm
