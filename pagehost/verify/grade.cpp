// pagehost grade: each linear symbol of a PDF graded to ISO/IEC 15416 on a simulated print. The
// page is rasterised at the plate's resolution without anti-aliasing; along ten scan lines over
// the bar height the dark runs are widened by the ink spread and seen through a circular aperture
// on paper and ink of the given reflectances, which gives each line's scan reflectance profile.
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "pagehost/verify/grade_profile.h"
#include "pagehost/verify/readers.h"
#include "pagehost/verify/verify_api.h"

namespace pagehost {

Grey ToGrey(const poppler::image& image);

namespace {

constexpr double kFindDpi = 300;  // where the readers look for the symbols
constexpr int kScans = 10;
constexpr uint8_t kInkBelow = 128;
constexpr int kSamplesPerPixel = 4;
// The profile takes in this many X dimensions of quiet zone on each side (EAN/UPC need 11 and 7).
constexpr double kQuietModules = 12;

bool IsLinear(const std::string& format) {
  return format != "QRCode" && format != "MicroQRCode" && format != "DataMatrix" && format != "Aztec" &&
         format != "PDF417" && format != "MaxiCode" && format != "rMQRCode";
}

// Modules from the first bar's leading edge to the last bar's trailing edge.
int EanUpcModules(const std::string& format) {
  if (format == "EAN-13" || format == "UPC-A") return 95;
  if (format == "EAN-8") return 67;
  if (format == "UPC-E") return 51;
  return 0;
}

// The measuring aperture for an X dimension (ISO/IEC 15416's reference apertures).
double ApertureFor(double x_mm) {
  if (x_mm < 0.180) return 0.075;
  if (x_mm < 0.330) return 0.125;
  if (x_mm < 0.635) return 0.250;
  return 0.500;
}

struct DarkRuns {
  std::vector<double> starts, ends;  // pixels along the row, sorted, apart
};

// The row's ink between `from` and `to` (pixels), each run widened by `gain` on both sides.
DarkRuns RowRuns(const Grey& image, int y, int from, int to, double gain) {
  DarkRuns runs;
  const uint8_t* row = image.pixels.data() + size_t(y) * size_t(image.width);
  for (int x = from; x < to;) {
    if (row[x] >= kInkBelow) {
      ++x;
      continue;
    }
    int end = x;
    while (end < to && row[end] < kInkBelow) ++end;
    const double s = x - gain, e = end + gain;
    x = end;
    if (e <= s) continue;  // lost to ink loss
    if (!runs.ends.empty() && s <= runs.ends.back()) {
      runs.ends.back() = std::max(runs.ends.back(), e);
    } else {
      runs.starts.push_back(s);
      runs.ends.push_back(e);
    }
  }
  return runs;
}

// The narrowest run of ink or paper between the bars along a row: the X dimension of a symbol
// whose module count is not known.
double NarrowestElement(const Grey& image, int y, int left, int right) {
  const uint8_t* row = image.pixels.data() + size_t(y) * size_t(image.width);
  int best = right - left + 1, run = 1;
  for (int x = left + 1; x <= right; ++x) {
    if ((row[x] < kInkBelow) == (row[x - 1] < kInkBelow)) {
      ++run;
    } else {
      best = std::min(best, run);
      run = 1;
    }
  }
  return std::max(1, best);
}

struct ProfileGrade {
  ProfileMeasure m;
  double v = -1;  // decodability, -1 when not measured
  bool decoded = false;
  int grade = 0;
};

std::string Format(const char* name, double value, const char* unit, int grade, int decimals) {
  char text[96];
  std::snprintf(text, sizeof text, "%s=%.*f%s(%c)", name, decimals, value, unit, GradeLetter(grade));
  return text;
}

GradedSymbol GradeLinear(const Grey& image, const Reading& found, double scale, const GradeOptions& o) {
  GradedSymbol g;
  g.graded = true;
  const int left = int(std::floor(found.box.left * scale)), right = int(std::ceil((found.box.right + 1) * scale)) - 1;
  const int top = int(std::floor(found.box.top * scale)), bottom = int(std::ceil((found.box.bottom + 1) * scale)) - 1;
  const double px_per_mm = o.dpi / 25.4;
  const int mid = std::clamp((top + bottom) / 2, 0, image.height - 1);
  const int modules = EanUpcModules(found.format);
  const double x_px = modules ? (right - left + 1) / double(modules) : NarrowestElement(image, mid, left, right);
  // X to a hundredth of a millimetre: the box of a 0.33 mm symbol comes out a pixel short or long.
  const double x_mm = std::round(x_px / px_per_mm * 100) / 100;
  const double aperture_mm = o.aperture_mm > 0 ? o.aperture_mm : ApertureFor(x_mm);
  const double radius = aperture_mm * px_per_mm / 2;
  const double gain = o.gain_mm * px_per_mm;
  const int from = std::max(0, int(left - kQuietModules * x_px)), to = std::min(image.width, int(right + kQuietModules * x_px) + 1);
  std::vector<ProfileGrade> profiles;
  for (int k = 0; k < kScans; ++k) {
    const int y = std::clamp(int(std::lround(top + (bottom - top) * (0.1 + 0.8 * k / (kScans - 1)))), 0, image.height - 1);
    const DarkRuns runs = RowRuns(image, y, from, to, gain);
    std::vector<double> r;
    const double step = 1.0 / kSamplesPerPixel;
    for (double x = from + step / 2; x < to; x += step)
      r.push_back(ApertureReflectance(runs.starts, runs.ends, x, radius, o.light, o.dark));
    ProfileGrade p;
    p.m = MeasureProfile(r, step);
    if (modules) p.v = EanUpcDecodability(p.m.widths);
    // Decode: the profile drawn as an image, read by zxing-cpp.
    Grey drawn{int(r.size()), 8, {}};
    for (int row = 0; row < drawn.height; ++row)
      for (double v : r) drawn.pixels.push_back(uint8_t(std::lround(255 * v)));
    for (const Reading& read : ReadZxing(drawn, found.format))
      if (read.text == found.text) p.decoded = true;
    p.grade = std::min({RminGrade(p.m.rmin, p.m.rmax), SymbolContrastGrade(p.m.sc), EdgeContrastGrade(p.m.ec_min),
                        ModulationGrade(p.m.mod), DefectsGrade(p.m.defects), p.decoded ? 4 : 0});
    if (modules) p.grade = std::min(p.grade, p.v < 0 ? 0 : DecodabilityGrade(p.v));
    profiles.push_back(p);
  }
  // The symbol's grade is the mean of its profiles'; each parameter is shown at its worst.
  double sum = 0;
  ProfileGrade worst = profiles.front();
  bool all_decoded = true;
  for (const ProfileGrade& p : profiles) {
    sum += p.grade;
    worst.m.rmin = std::max(worst.m.rmin, p.m.rmin);
    worst.m.rmax = std::min(worst.m.rmax, p.m.rmax);
    worst.m.sc = std::min(worst.m.sc, p.m.sc);
    worst.m.ec_min = std::min(worst.m.ec_min, p.m.ec_min);
    worst.m.mod = std::min(worst.m.mod, p.m.mod);
    worst.m.defects = std::max(worst.m.defects, p.m.defects);
    worst.v = std::min(worst.v, p.v);
    all_decoded = all_decoded && p.decoded;
  }
  g.numeric = std::round(sum / kScans * 10) / 10;
  g.letter = GradeLetter(g.numeric);
  g.parameters = {
      Format("Rmin", 100 * worst.m.rmin, "%", RminGrade(worst.m.rmin, worst.m.rmax), 1),
      Format("SC", 100 * worst.m.sc, "%", SymbolContrastGrade(worst.m.sc), 1),
      Format("ECmin", 100 * worst.m.ec_min, "%", EdgeContrastGrade(worst.m.ec_min), 1),
      Format("MOD", worst.m.mod, "", ModulationGrade(worst.m.mod), 2),
      Format("Defects", worst.m.defects, "", DefectsGrade(worst.m.defects), 2),
  };
  if (modules)
    g.parameters.push_back(worst.v < 0 ? "Decodability=none(F)" : Format("Decodability", worst.v, "", DecodabilityGrade(worst.v), 2));
  else
    g.parameters.push_back("Decodability=not measured");
  g.parameters.push_back(std::string("Decode=") + (all_decoded ? "A" : "F"));
  char aperture[48];
  std::snprintf(aperture, sizeof aperture, "aperture=%.3fmm", aperture_mm);
  g.parameters.push_back(aperture);
  return g;
}

// A QR symbol (ISO/IEC 15415, in part): each module's reflectance seen through a circular aperture
// at its centre on the plate with the ink spread applied in both directions; symbol contrast,
// the least module modulation and decode.
bool DarkAfterGain(const Grey& image, double x, double y, double gain) {
  const double reach = std::fabs(gain);
  const int r = int(std::ceil(reach));
  const int cx = int(std::floor(x)), cy = int(std::floor(y));
  auto dark = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= image.width || py >= image.height) return false;
    return image.pixels[size_t(py) * size_t(image.width) + size_t(px)] < kInkBelow;
  };
  const bool self = dark(cx, cy);
  if (r == 0) return self;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      // The nearest point of pixel (cx+dx, cy+dy) to (x, y).
      const double nx = std::clamp(x, double(cx + dx), double(cx + dx + 1)) - x;
      const double ny = std::clamp(y, double(cy + dy), double(cy + dy + 1)) - y;
      if (nx * nx + ny * ny > reach * reach) continue;
      const bool d = dark(cx + dx, cy + dy);
      if (gain > 0 && d) return true;
      if (gain < 0 && !d) return false;
    }
  return gain > 0 ? false : self;
}

GradedSymbol GradeQr(const Grey& image, const Reading& found, double scale, const GradeOptions& o) {
  GradedSymbol g;
  // The middle half of the reader's box lies inside the symbol: grown outwards while the next row or
  // column still holds ink, it stops at the quiet zone, the symbol's edge.
  const double qx = (found.box.right - found.box.left) * scale / 4, qy = (found.box.bottom - found.box.top) * scale / 4;
  int l = std::clamp(int(found.x * scale - qx), 0, image.width - 1), t = std::clamp(int(found.y * scale - qy), 0, image.height - 1);
  int rt = std::clamp(int(found.x * scale + qx), l, image.width - 1), bt = std::clamp(int(found.y * scale + qy), t, image.height - 1);
  auto ink = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (image.pixels[size_t(y) * size_t(image.width) + size_t(x)] < kInkBelow) return true;
    return false;
  };
  for (bool grew = true; grew;) {
    grew = false;
    if (l > 0 && ink(l - 1, l - 1, t, bt)) --l, grew = true;
    if (rt + 1 < image.width && ink(rt + 1, rt + 1, t, bt)) ++rt, grew = true;
    if (t > 0 && ink(l, rt, t - 1, t - 1)) --t, grew = true;
    if (bt + 1 < image.height && ink(l, rt, bt + 1, bt + 1)) ++bt, grew = true;
  }
  const double left = l, right = rt + 1, top = t;
  // The finder pattern's top edge is 7 modules wide.
  const uint8_t* row = image.pixels.data() + size_t(t) * size_t(image.width);
  int run = 0;
  while (l + run <= rt && row[l + run] < kInkBelow) ++run;
  if (run == 0) return g;
  const double modules_guess = (right - left) / (run / 7.0);
  const int version = std::clamp(int(std::lround((modules_guess - 21) / 4)), 0, 39);
  const int n = 21 + 4 * version;
  const double xm = (right - left) / n;
  const double px_per_mm = o.dpi / 25.4;
  const double aperture_mm = o.aperture_mm > 0 ? o.aperture_mm : 0.8 * xm / px_per_mm;
  const double radius = aperture_mm * px_per_mm / 2, gain = o.gain_mm * px_per_mm;
  constexpr int kGrid = 9;
  // Modules and one ring of quiet zone round them.
  const int m = n + 2;
  std::vector<double> r(size_t(m) * size_t(m));
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) {
      const double cx = left + (j - 1 + 0.5) * xm, cy = top + (i - 1 + 0.5) * xm;
      int in = 0, dark = 0;
      for (int a = 0; a < kGrid; ++a)
        for (int b = 0; b < kGrid; ++b) {
          const double dx = ((b + 0.5) / kGrid * 2 - 1) * radius, dy = ((a + 0.5) / kGrid * 2 - 1) * radius;
          if (dx * dx + dy * dy > radius * radius) continue;
          ++in;
          dark += DarkAfterGain(image, cx + dx, cy + dy, gain);
        }
      r[size_t(i) * size_t(m) + size_t(j)] = o.light - (o.light - o.dark) * (in ? double(dark) / in : 0);
    }
  const double rmin = *std::min_element(r.begin(), r.end()), rmax = *std::max_element(r.begin(), r.end());
  const double sc = rmax - rmin, gt = rmin + sc / 2;
  double mod = 1;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) mod = std::min(mod, sc > 0 ? 2 * std::fabs(r[size_t(i) * size_t(m) + size_t(j)] - gt) / sc : 0);
  const int mod_grade = [&] {
    if (mod >= 0.50) return 4;
    if (mod >= 0.40) return 3;
    if (mod >= 0.30) return 2;
    if (mod >= 0.20) return 1;
    return 0;
  }();
  // Decode: the modules as seen, four pixels each, with four modules of quiet zone, read by zxing-cpp.
  constexpr int kCell = 4, kQuiet = 4;
  const int side = (n + 2 * kQuiet) * kCell;
  Grey drawn{side, side, std::vector<uint8_t>(size_t(side) * size_t(side), uint8_t(std::lround(255 * rmax)))};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const uint8_t v = uint8_t(std::lround(255 * r[size_t(i + 1) * size_t(m) + size_t(j + 1)]));
      for (int a = 0; a < kCell; ++a)
        std::fill_n(drawn.pixels.begin() + long((kQuiet + i) * kCell + a) * side + (kQuiet + j) * kCell, kCell, v);
    }
  bool decoded = false;
  for (const Reading& read : ReadZxing(drawn, "QRCode"))
    if (read.text == found.text) decoded = true;
  const int sc_grade = SymbolContrastGrade(sc);
  g.graded = true;
  g.numeric = std::min({sc_grade, mod_grade, decoded ? 4 : 0});
  g.letter = GradeLetter(g.numeric);
  g.parameters = {Format("SC", 100 * sc, "%", sc_grade, 1), Format("MOD", mod, "", mod_grade, 2),
                  std::string("Decode=") + (decoded ? "A" : "F")};
  char extra[64];
  std::snprintf(extra, sizeof extra, "modules=%d\taperture=%.3fmm", n, aperture_mm);
  g.parameters.push_back(extra);
  return g;
}

}  // namespace

bool GradePdf(const std::string& path, const GradeOptions& options, std::vector<GradedSymbol>* graded,
              std::string* error) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
  if (!doc || doc->is_locked()) {
    *error = path + ": not a readable PDF";
    return false;
  }
  poppler::page_renderer renderer;
  renderer.set_render_hints(0);
  renderer.set_paper_color(0xFFFFFFFF);
  for (int i = 0; i < doc->pages(); ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    if (!page) continue;
    const poppler::image found_at = renderer.render_page(page.get(), kFindDpi, kFindDpi);
    if (!found_at.is_valid()) continue;
    const std::vector<Reading> readings = ReadPage(ToGrey(found_at));
    const bool any_linear = std::any_of(readings.begin(), readings.end(),
                                        [](const Reading& r) { return IsLinear(r.format) || r.format == "QRCode"; });
    Grey plate;
    if (any_linear) {
      const poppler::image image = renderer.render_page(page.get(), options.dpi, options.dpi);
      if (!image.is_valid()) {
        *error = path + ": page " + std::to_string(i + 1) + " cannot be rasterised at that resolution";
        return false;
      }
      plate = ToGrey(image);
    }
    for (const Reading& r : readings) {
      const double scale = options.dpi / kFindDpi;
      GradedSymbol g = IsLinear(r.format)      ? GradeLinear(plate, r, scale, options)
                       : r.format == "QRCode" ? GradeQr(plate, r, scale, options)
                                              : GradedSymbol{};
      g.page = i + 1;
      g.centre = PMPoint(r.x * 72 / kFindDpi, r.y * 72 / kFindDpi);
      g.format = r.format;
      g.data = r.text;
      graded->push_back(std::move(g));
    }
  }
  return true;
}

}  // namespace pagehost
