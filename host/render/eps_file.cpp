/*
 * Rewrites the EPS text that cairo produces line by line, without parsing the PostScript itself.
 * PlaceableEps goes over the lines twice: the first pass collects the font subsets that are
 * defined, from which the new names are settled, and the second copies the text out while swapping
 * names and bounding boxes. The names have to be complete before the second pass starts, because
 * the header lists them ahead of the fonts. Lines that match no pattern are copied as they stand.
 */
#include "host/render/eps_file.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace pm {

namespace {

// cairo's name of a font subset, "f-<font>-<subset>", at `at` in `line` (after the slash or space
// that precedes it); false when there is none there.
bool CairoFontName(const std::string& line, size_t at, std::pair<int, int>* id, size_t* end) {
  // `at` must not lie past the end of the line, since compare throws there; the callers have
  // already matched the text before it. `id` and `end` are written only on success.
  if (line.compare(at, 2, "f-") != 0) return false;
  size_t p = at + 2;
  auto digits = [&](int* v) {
    // Stops after six digits, so the int cannot overflow. In f-1234567-0 the seventh digit is left
    // standing where the hyphen should be, and the name is refused.
    const size_t start = p;
    *v = 0;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9' && p - start < 6) *v = *v * 10 + (line[p++] - '0');
    return p > start;
  };
  int font = 0, subset = 0;
  if (!digits(&font) || p >= line.size() || line[p] != '-') return false;
  ++p;
  if (!digits(&subset)) return false;
  if (p < line.size() && line[p] != ' ' && line[p] != '\n') return false;
  *id = {font, subset};
  *end = p;
  return true;
}

// A PostScript name: regular characters only.
std::string PostScriptName(const std::string& name) {
  std::string out;
  for (unsigned char c : name)
    if (c > 0x20 && c < 0x7F && std::string("()<>[]{}/%").find(char(c)) == std::string::npos) out.push_back(char(c));
  return out;
}

std::string Number(PMReal v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  // For a finite value %.3f writes a decimal point, which stops the loop below: 100.000 becomes
  // 100. and then 100, not 1.
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // A closing newline starts no extra line, while blank lines inside the text are kept.
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

}  // namespace

std::string PlaceableEps(const std::string& eps, PMReal width, PMReal height,
                         const std::vector<std::string>& postscript_names) {
  const std::vector<std::string> lines = Lines(eps);
  // Every subset cairo defines, in the order of faces and subsets.
  std::set<std::pair<int, int>> subsets;
  for (const std::string& line : lines) {
    std::pair<int, int> id;
    size_t end;
    // 11 is the length of the prefix that has just been matched, so the name is read right after
    // its slash.
    if (line.rfind("/FontName /", 0) == 0 && CairoFontName(line, 11, &id, &end)) subsets.insert(id);
    if (line.size() > 1 && line[0] == '/' && CairoFontName(line, 1, &id, &end) &&
        line.find("definefont", end) != std::string::npos)
      subsets.insert(id);
  }
  std::map<std::pair<int, int>, std::string> names;
  std::map<int, int> seen;  // face -> subsets named so far
  std::set<std::string> taken;
  for (const auto& id : subsets) {
    std::string base = id.first >= 0 && size_t(id.first) < postscript_names.size()
                           ? PostScriptName(postscript_names[size_t(id.first)])
                           : std::string();
    if (base.empty()) base = "Font" + std::to_string(id.first + 1);
    // Subsets (0,0), (0,1) and (1,0), all of faces called Helvetica, become Helvetica, Helvetica.2
    // and Helvetica.3: the last finds both the plain name and .2 taken and moves on.
    const int n = ++seen[id.first];
    std::string name = n == 1 ? base : base + "." + std::to_string(n);
    for (int k = n + 1; taken.count(name); ++k) name = base + "." + std::to_string(k);  // two faces of one name
    taken.insert(name);
    names[id] = name;
  }
  auto renamed = [&](const std::pair<int, int>& id) {
    auto it = names.find(id);
    return it == names.end() ? "f-" + std::to_string(id.first) + "-" + std::to_string(id.second) : it->second;
  };

  // The small allowance keeps rounding noise from adding a point: 612.0000001 gives 612, while
  // 595.276 still gives 596.
  const long box_w = long(std::ceil(width - 1e-6)), box_h = long(std::ceil(height - 1e-6));
  std::string out;
  out.reserve(eps.size() + 256);
  auto put = [&out](const std::string& line) {
    out += line;
    out += '\n';
  };
  bool in_comments = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (in_comments && line.rfind("%%BoundingBox:", 0) == 0) {
      put("%%BoundingBox: 0 0 " + std::to_string(box_w) + " " + std::to_string(box_h));
      put("%%HiResBoundingBox: 0 0 " + Number(width) + " " + Number(height));
      continue;
    }
    if (in_comments && line.rfind("%%HiResBoundingBox:", 0) == 0) continue;
    if (in_comments && line == "%%EndComments") {
      in_comments = false;
      bool first = true;
      for (const auto& [id, name] : names) {
        put((first ? "%%DocumentSuppliedResources: font " : "%%+ font ") + name);
        first = false;
      }
      put(line);
      continue;
    }
    if (line.rfind("%%PageBoundingBox:", 0) == 0) {
      put("%%PageBoundingBox: 0 0 " + std::to_string(box_w) + " " + std::to_string(box_h));
      continue;
    }
    if (line.rfind("%%BeginResource: font ", 0) == 0) {
      // The subset the resource defines, named in its /FontName or its definefont.
      std::pair<int, int> id{-1, -1};
      for (size_t j = i + 1; j < lines.size() && lines[j] != "%%EndResource"; ++j) {
        size_t end;
        const std::string& l = lines[j];
        if ((l.rfind("/FontName /", 0) == 0 && CairoFontName(l, 11, &id, &end)) ||
            (l.size() > 1 && l[0] == '/' && CairoFontName(l, 1, &id, &end) &&
             l.find("definefont", end) != std::string::npos))
          break;
        // CairoFontName fills `id` even when the line then turns out to lack definefont, so it is
        // cleared before the next line is tried.
        id = {-1, -1};
      }
      // Without a subset name the header is kept, and the body goes through the outer loop like
      // other text.
      if (id.first < 0) {
        put(line);
        continue;
      }
      const std::string name = renamed(id);
      put("%%BeginResource: font " + name);
      // Advances the outer index itself: the body up to and including %%EndResource is consumed
      // here, and the outer loop goes on after it.
      for (++i; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        std::pair<int, int> other;
        size_t end;
        if (l.rfind("%!FontType1-1.1 ", 0) == 0 && CairoFontName(l, 16, &other, &end))
          put("%!FontType1-1.1 " + name + l.substr(end));
        else if (l.rfind("/FontName /", 0) == 0 && l.ends_with(" def"))
          put("/FontName /" + name + " def");
        else if (l.size() > 1 && l[0] == '/' && CairoFontName(l, 1, &other, &end))
          put("/" + renamed(other) + l.substr(end));
        else
          put(l);
        if (l == "%%EndResource") break;
      }
      continue;
    }
    std::pair<int, int> id;
    size_t end;
    if (line.size() > 1 && line[0] == '/' && CairoFontName(line, 1, &id, &end)) {
      put("/" + renamed(id) + line.substr(end));
      continue;
    }
    put(line);
  }
  // `put` ends each line with a newline; the last one is taken back when the input did not end in
  // one.
  if (!eps.empty() && eps.back() != '\n') out.pop_back();
  return out;
}

}  // namespace pm
