#include "pagehost/verify/grade_profile.h"

#include <algorithm>
#include <cmath>

namespace pagehost {

char GradeLetter(double numeric) {
  if (numeric >= 3.5) return 'A';
  if (numeric >= 2.5) return 'B';
  if (numeric >= 1.5) return 'C';
  if (numeric >= 0.5) return 'D';
  return 'F';
}

namespace {

// The grade of a value that is better the larger it is, from the least values of A, B, C and D.
int AtLeast(double v, double a, double b, double c, double d) {
  // A small allowance for the sums of floating point: 0.5 - 0.3 is 0.2 as a person counts.
  constexpr double kEps = 1e-9;
  if (v + kEps >= a) return 4;
  if (v + kEps >= b) return 3;
  if (v + kEps >= c) return 2;
  if (v + kEps >= d) return 1;
  return 0;
}

}  // namespace

int RminGrade(double rmin, double rmax) { return rmin <= 0.5 * rmax + 1e-9 ? 4 : 0; }
int SymbolContrastGrade(double sc) { return AtLeast(sc, 0.70, 0.55, 0.40, 0.20); }
int EdgeContrastGrade(double ec_min) { return ec_min + 1e-9 >= 0.15 ? 4 : 0; }
int ModulationGrade(double mod) { return AtLeast(mod, 0.70, 0.60, 0.50, 0.40); }
int DefectsGrade(double defects) { return AtLeast(-defects, -0.15, -0.20, -0.25, -0.30); }
int DecodabilityGrade(double v) { return AtLeast(v, 0.62, 0.50, 0.37, 0.25); }

namespace {

// An element of a profile: a run of samples on one side of the global threshold.
struct Run {
  size_t first = 0, last = 0;  // samples, inclusive
  bool bar = false;
};

// The element reflectance nonuniformity of a run: the highest peak less the lowest valley inside
// it (a bar's peaks, a space's valleys; none in a clean element).
double Nonuniformity(const std::vector<double>& r, const Run& run) {
  double worst = 0;
  if (run.last < run.first + 2) return 0;
  if (run.bar) {
    const double valley = *std::min_element(r.begin() + long(run.first), r.begin() + long(run.last) + 1);
    for (size_t i = run.first + 1; i < run.last; ++i)
      if (r[i] > r[i - 1] && r[i] >= r[i + 1]) worst = std::max(worst, r[i] - valley);
  } else {
    const double peak = *std::max_element(r.begin() + long(run.first), r.begin() + long(run.last) + 1);
    for (size_t i = run.first + 1; i < run.last; ++i)
      if (r[i] < r[i - 1] && r[i] <= r[i + 1]) worst = std::max(worst, peak - r[i]);
  }
  return worst;
}

// Where the profile crosses `gt` between samples i and i + 1, in samples.
double Crossing(const std::vector<double>& r, size_t i, double gt) {
  const double d = r[i + 1] - r[i];
  return d == 0 ? double(i) + 0.5 : double(i) + (gt - r[i]) / d;
}

}  // namespace

ProfileMeasure MeasureProfile(const std::vector<double>& r, double step) {
  ProfileMeasure m;
  if (r.empty()) return m;
  m.rmin = *std::min_element(r.begin(), r.end());
  m.rmax = *std::max_element(r.begin(), r.end());
  m.sc = m.rmax - m.rmin;
  const double gt = m.rmin + m.sc / 2;
  std::vector<Run> runs;
  for (size_t i = 0; i < r.size(); ++i) {
    const bool bar = r[i] < gt;
    if (runs.empty() || runs.back().bar != bar) runs.push_back(Run{i, i, bar});
    runs.back().last = i;
  }
  std::vector<double> extreme;  // each run's space reflectance (peak) or bar reflectance (valley)
  for (const Run& run : runs) {
    const auto b = r.begin() + long(run.first), e = r.begin() + long(run.last) + 1;
    extreme.push_back(run.bar ? *std::min_element(b, e) : *std::max_element(b, e));
  }
  m.ec_min = runs.size() > 1 ? 1.0 : 0.0;
  double ern = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i + 1 < runs.size()) m.ec_min = std::min(m.ec_min, std::fabs(extreme[i] - extreme[i + 1]));
    ern = std::max(ern, Nonuniformity(r, runs[i]));
  }
  if (runs.size() < 2) m.ec_min = 0;
  m.mod = m.sc > 0 ? m.ec_min / m.sc : 0;
  m.defects = m.sc > 0 ? ern / m.sc : 1;
  // Element widths between the edges, quiet zones left out.
  for (size_t i = 1; i + 1 < runs.size(); ++i) {
    const double left = Crossing(r, runs[i].first - 1, gt), right = Crossing(r, runs[i].last, gt);
    m.widths.push_back((right - left) * step);
  }
  if (!m.widths.empty() && !runs[1].bar) m.widths.clear();
  return m;
}

namespace {

// The least distance of a measurement of `s`-wide characters of `n` modules from the reference
// thresholds of 1.5 .. n - 0.5 modules.
double Margin(double e, double s, int n) {
  double k = 1e9;
  for (int j = 1; j < n; ++j) k = std::min(k, std::fabs(e - (j + 0.5) * s / n));
  return k;
}

// Characters of four elements each, starting at element `first`, `count` of them; `left`: a
// left-half character (space, bar, space, bar), else a right-half one (bar first).
double CharactersMargin(const std::vector<double>& w, size_t first, int count, bool left, double worst) {
  for (int c = 0; c < count; ++c) {
    const size_t i = first + size_t(c) * 4;
    const double s = w[i] + w[i + 1] + w[i + 2] + w[i + 3];
    const double e1 = w[i] + w[i + 1], e2 = w[i + 1] + w[i + 2];
    double v = std::min(Margin(e1, s, 7), Margin(e2, s, 7)) / (s / 14);
    // Characters 1 and 7, and 2 and 8, have the same e1 and e2 (3 or 4 modules each); the sum of
    // their bars tells them apart: 3 or 5 modules in set A (e1 = e2), 2 or 4 in sets B and C.
    const long n1 = std::lround(e1 / (s / 7)), n2 = std::lround(e2 / (s / 7));
    if ((n1 == 3 || n1 == 4) && (n2 == 3 || n2 == 4)) {
      const double bars = left ? w[i + 1] + w[i + 3] : w[i] + w[i + 2];
      const double threshold = (left && n1 == n2 ? 4.0 : 3.0) * s / 7;
      v = std::min(v, std::fabs(bars - threshold) / (s / 14));
    }
    worst = std::min(worst, v);
  }
  return worst;
}

}  // namespace

double EanUpcDecodability(const std::vector<double>& w) {
  // Bars of a left-half character come second (space, bar, space, bar); of a right half, first.
  if (w.size() == 59) {  // guard 3, 6 characters, centre 5, 6 characters, guard 3
    double v = CharactersMargin(w, 3, 6, true, 1e9);
    return CharactersMargin(w, 3 + 24 + 5, 6, false, v);
  }
  if (w.size() == 43) {
    double v = CharactersMargin(w, 3, 4, true, 1e9);
    return CharactersMargin(w, 3 + 16 + 5, 4, false, v);
  }
  if (w.size() == 33) return CharactersMargin(w, 3, 6, true, 1e9);  // guard 3, 6 characters, guard 6
  return -1;
}

namespace {

// How much of a unit circle lies left of the chord at t (-1..1) from its centre.
double AreaLeftOf(double t) {
  t = std::clamp(t, -1.0, 1.0);
  return 0.5 + (t * std::sqrt(1 - t * t) + std::asin(t)) / M_PI;
}

}  // namespace

double ApertureReflectance(const std::vector<double>& starts, const std::vector<double>& ends, double x, double r,
                           double light, double dark) {
  double covered = 0;
  const auto from = std::lower_bound(ends.begin(), ends.end(), x - r) - ends.begin();
  for (size_t i = size_t(from); i < starts.size() && starts[i] < x + r; ++i)
    covered += AreaLeftOf((ends[i] - x) / r) - AreaLeftOf((starts[i] - x) / r);
  return light - (light - dark) * std::min(1.0, covered);
}

}  // namespace pagehost
