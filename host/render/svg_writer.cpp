// SVG of the page model: one <g> per group, <rect> for splines that are axis-parallel four-corner
// rectangles, <path> for every other spline, <text> for each run of like-set characters of a text
// frame. Lengths are points (the viewBox is the page in points).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "host/render/render_common.h"
#include "host/sdk/fonts.h"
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

// The names a face goes by on other systems, for a font-family list that a viewer without the face
// still sets in its like: the face itself first, its generic family last.
struct FamilyNames {
  const char* family;  // as the host names it
  const char* list;    // CSS font-family list
};
constexpr FamilyNames kFamilyNames[] = {
    {"OCR B", "'OCR B', OCRB, 'OCR-B', 'OCR B Std', 'OCR-B 10 BT', 'OCR B MT', monospace"},
    {"IPAGothic",
     "IPAGothic, 'IPAゴシック', 'MS Gothic', 'ＭＳ ゴシック', 'Osaka-Mono', 'Noto Sans Mono CJK JP', "
     "'Hiragino Kaku Gothic ProN', 'Noto Sans CJK JP', monospace"},
    {"IPAPGothic",
     "IPAPGothic, 'IPA Pゴシック', 'MS PGothic', 'ＭＳ Ｐゴシック', 'Hiragino Kaku Gothic ProN', "
     "'ヒラギノ角ゴ ProN W3', 'Yu Gothic', 'Noto Sans CJK JP', sans-serif"},
    {"IPAMincho", "IPAMincho, 'IPA明朝', 'MS Mincho', 'ＭＳ 明朝', 'Noto Serif CJK JP', 'Hiragino Mincho ProN', serif"},
    {"IPAPMincho",
     "IPAPMincho, 'IPA P明朝', 'MS PMincho', 'ＭＳ Ｐ明朝', 'Hiragino Mincho ProN', 'Yu Mincho', 'Noto Serif CJK JP', serif"},
    {"DejaVu Sans Mono", "'DejaVu Sans Mono', 'Bitstream Vera Sans Mono', Menlo, monospace"},
    {"DejaVu Sans", "'DejaVu Sans', 'Bitstream Vera Sans', Verdana, sans-serif"},
    {"DejaVu Serif", "'DejaVu Serif', 'Bitstream Vera Serif', serif"},
    {"Nimbus Sans", "'Nimbus Sans', Helvetica, Arial, 'Liberation Sans', sans-serif"},
    {"Nimbus Roman", "'Nimbus Roman', 'Times New Roman', Times, 'Liberation Serif', serif"},
    {"Nimbus Mono PS", "'Nimbus Mono PS', 'Courier New', Courier, 'Liberation Mono', monospace"},
};

std::string QuotedFamily(const std::string& name) {
  std::string q;
  for (char c : name)
    if (c != '\'' && c != '\\') q.push_back(c);
  return "'" + q + "'";
}

}  // namespace

std::string SvgFontFamilies(const IPMFont* font) {
  const std::string family = font ? font->GetFamilyName() : std::string();
  for (const FamilyNames& f : kFamilyNames)
    if (family == f.family) return f.list;
  // A face of no known family: its family and PostScript names, and the generic family its name
  // suggests.
  std::string list = family.empty() ? std::string() : QuotedFamily(family) + ", ";
  const std::string postscript = font ? font->GetFontName() : std::string();
  if (!postscript.empty() && postscript != family) list += QuotedFamily(postscript) + ", ";
  auto has = [&](const char* word) { return family.find(word) != std::string::npos; };
  const char* generic = has("Mono") || has("Courier") ? "monospace"
                        : has("Serif") || has("Roman") || has("Mincho") || has("Times") ? "serif"
                                                                                          : "sans-serif";
  return list + generic;
}

namespace {

struct SvgWriter {
  const IDocument* doc;
  bool outlines = false;  // text as the outlines of its glyphs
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
        FlushText();
        Indent();
        out += "<g" + Transform(m) + ">\n";
        ++depth;
        for (UID c : d->children) Item(c, false);
        FlushText();
        --depth;
        Indent();
        out += "</g>\n";
        break;
      case ItemKind::kSpline:
        FlushText();
        Spline(*d, m);
        break;
      case ItemKind::kTextFrame:
        Text(*d, m, top);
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

  // The glyphs of text frames set side by side in one group, gathered so that each printed line
  // becomes one <text>, whatever the number of frames it was set in (a plug-in sets each digit of a
  // human-readable line in a frame of its own). Positions are in the group's coordinates.
  struct SvgGlyph {
    const IPMFont* font;
    PMReal size, x_scale;
    std::string fill;
    PMPoint at;
    char32_t code_point;
    uint32_t glyph;
  };
  std::vector<SvgGlyph> pending;

  static bool Translation(const PMMatrix& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1; }

  void Gather(const ObjectData& d, const PMMatrix& m, std::vector<SvgGlyph>* into) {
    for (const PlacedLine& line : LayoutFrameText(d))
      for (const PlacedGlyph& g : line.glyphs) {
        if (!g.font) continue;
        const std::string fill = g.fill_swatch == kInvalidUID ? "#000000" : Colour(doc, g.fill_swatch);
        if (fill == "none") continue;
        into->push_back(SvgGlyph{g.font, g.size, g.x_scale, fill, m.Transform(g.origin), g.code_point, g.glyph});
      }
  }

  // A frame inside a group joins the group's text when it is only moved; any other frame is written
  // on its own, with its transform.
  void Text(const ObjectData& d, const PMMatrix& m, bool top) {
    if (!top && Translation(m)) {
      Gather(d, m, &pending);
      return;
    }
    FlushText();
    std::vector<SvgGlyph> own;
    Gather(d, PMMatrix(), &own);
    WriteText(own, m);
  }

  void FlushText() {
    if (pending.empty()) return;
    std::vector<SvgGlyph> glyphs;
    glyphs.swap(pending);
    WriteText(glyphs, PMMatrix());
  }

  // One <text> (or, with outlines, one <path>) per line: the glyphs of one baseline, paint and
  // horizontal scale, left to right; a change of face or size inside it is a <tspan>.
  void WriteText(const std::vector<SvgGlyph>& glyphs, const PMMatrix& m) {
    std::vector<std::vector<SvgGlyph>> lines;
    for (const SvgGlyph& g : glyphs) {
      auto same_line = [&](const std::vector<SvgGlyph>& l) {
        return l[0].at.y == g.at.y && l[0].x_scale == g.x_scale && l[0].fill == g.fill;
      };
      auto it = std::find_if(lines.begin(), lines.end(), same_line);
      if (it == lines.end()) lines.push_back({g});
      else it->push_back(g);
    }
    for (std::vector<SvgGlyph>& line : lines) {
      std::stable_sort(line.begin(), line.end(), [](const SvgGlyph& a, const SvgGlyph& b) { return a.at.x < b.at.x; });
      if (outlines) OutlineLine(line, m);
      else TextLine(line, m);
    }
  }

  // The line with a space character where a gap is a word space beyond the line's letter spacing
  // (a plug-in that sets a line a character at a time places no frame for a space), so that the text
  // reads as its words; the space sits where the glyph before it ends.
  static std::vector<SvgGlyph> WithWordSpaces(const std::vector<SvgGlyph>& line) {
    std::vector<PMReal> ends(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
      IFontInstancePtr inst = GetFontMgr()->QueryFontInstance(line[i].font, line[i].size);
      ends[i] = line[i].at.x + (inst ? inst->GetGlyphAdvance(line[i].glyph) * line[i].x_scale : 0);
    }
    auto gap_of = [&](size_t i) {  // before glyph i, in thousandths of the glyph before's em
      const PMReal em = line[i - 1].size * line[i - 1].x_scale;
      return em > 0 ? std::llround((line[i].at.x - ends[i - 1]) / em * 1000) : 0;
    };
    std::vector<long long> gaps;
    for (size_t i = 1; i < line.size(); ++i) gaps.push_back(gap_of(i));
    std::sort(gaps.begin(), gaps.end());
    long long spacing = 0;
    for (size_t i = 0, best = 0; i < gaps.size();) {
      size_t j = i;
      while (j < gaps.size() && gaps[j] == gaps[i]) ++j;
      if (j - i > best) {
        best = j - i;
        spacing = gaps[i];
      }
      i = j;
    }
    std::vector<SvgGlyph> out;
    for (size_t i = 0; i < line.size(); ++i) {
      if (i > 0 && line[i].code_point != U' ' && line[i - 1].code_point != U' ' && gap_of(i) - spacing >= 250) {
        SvgGlyph space = line[i - 1];
        space.at.x = ends[i - 1];
        space.code_point = U' ';
        out.push_back(space);
      }
      out.push_back(line[i]);
    }
    return out;
  }

  void TextLine(const std::vector<SvgGlyph>& spaced, const PMMatrix& m) {
    const std::vector<SvgGlyph> line = WithWordSpaces(spaced);
    const SvgGlyph& g0 = line[0];
    // A horizontal scale goes on the element, the positions divided by it.
    const PMMatrix total = g0.x_scale == 1 ? m : PMMatrix(g0.x_scale, 0, 0, 1, 0, 0).Then(m);
    auto font_attributes = [](const SvgGlyph& g) {
      std::string a = " font-family=\"" + Escape(SvgFontFamilies(g.font)) + "\" font-size=\"" + Num(g.size) + "\"";
      if (g.font->GetStyleName() != "Regular") a += " data-font-style=\"" + Escape(g.font->GetStyleName()) + "\"";
      return a;
    };
    std::vector<std::pair<size_t, size_t>> runs;  // [from, to) of one face and size
    for (size_t i = 0; i < line.size(); ++i) {
      if (runs.empty() || line[i].font != line[runs.back().first].font || line[i].size != line[runs.back().first].size)
        runs.emplace_back(i, i + 1);
      else
        runs.back().second = i + 1;
    }
    auto positions = [&](size_t from, size_t to) {
      std::string x;
      for (size_t i = from; i < to; ++i) x += (i > from ? " " : "") + Coord(line[i].at.x / g0.x_scale);
      return x;
    };
    auto characters = [&](size_t from, size_t to) {
      std::string text;
      for (size_t i = from; i < to; ++i) text += CodePointToUTF8(line[i].code_point);
      return Escape(text);
    };
    Indent();
    if (runs.size() == 1) {
      out += "<text x=\"" + positions(0, line.size()) + "\" y=\"" + Coord(g0.at.y) + "\"" + font_attributes(g0) +
             " fill=\"" + g0.fill + "\"" + Transform(total) + " xml:space=\"preserve\">" + characters(0, line.size()) +
             "</text>\n";
      return;
    }
    out += "<text y=\"" + Coord(g0.at.y) + "\" fill=\"" + g0.fill + "\"" + Transform(total) + " xml:space=\"preserve\">";
    for (const auto& [from, to] : runs)
      out += "<tspan x=\"" + positions(from, to) + "\"" + font_attributes(line[from]) + ">" + characters(from, to) +
             "</tspan>";
    out += "</text>\n";
  }

  // The line's glyphs as one path of their outlines, so that it looks the same without the fonts.
  void OutlineLine(const std::vector<SvgGlyph>& line, const PMMatrix& m) {
    std::vector<Contour> all;
    for (const SvgGlyph& g : line) {
      IFontInstancePtr inst = GetFontMgr()->QueryFontInstance(g.font, g.size);
      if (!inst) continue;
      const PMMatrix place(g.x_scale, 0, 0, 1, g.at.x, g.at.y);
      for (Contour& c : inst->GetGlyphOutline(g.glyph)) {
        for (PMPathPoint& p : c.points) {
          place.TransformPoint(&p.anchor);
          place.TransformPoint(&p.left);
          place.TransformPoint(&p.right);
        }
        all.push_back(std::move(c));
      }
    }
    if (all.empty()) return;
    Indent();
    out += "<path d=\"" + PathData(all) + "\" fill=\"" + line[0].fill + "\" fill-rule=\"nonzero\" stroke=\"none\"" +
           Transform(m) + "/>\n";
  }
};

}  // namespace

std::string SvgDocument(const IDocument* document, const RenderOptions& options) {
  const PMRect area = RenderArea(document, options);
  SvgWriter w{document, options.svg_text_outlines, {}};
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
