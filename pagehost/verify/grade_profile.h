// Print-quality grading of a linear symbol from its scan reflectance profiles (ISO/IEC 15416):
// plain functions on numbers, so that a profile built by hand grades as one measured from a page.
#pragma once

#include <string>
#include <vector>

namespace pagehost {

// Grades as numbers: A 4, B 3, C 2, D 1, F 0.
char GradeLetter(double numeric);  // A from 3.5, B from 2.5, C from 1.5, D from 0.5, else F

int RminGrade(double rmin, double rmax);  // Rmin at most half of Rmax: A, else F
int SymbolContrastGrade(double sc);       // A >= 0.70, B >= 0.55, C >= 0.40, D >= 0.20
int EdgeContrastGrade(double ec_min);     // A >= 0.15, else F
int ModulationGrade(double mod);          // A >= 0.70, B >= 0.60, C >= 0.50, D >= 0.40
int DefectsGrade(double defects);         // A <= 0.15, B <= 0.20, C <= 0.25, D <= 0.30
int DecodabilityGrade(double v);          // A >= 0.62, B >= 0.50, C >= 0.37, D >= 0.25

// One scan reflectance profile: reflectances (0..1) sampled `step` apart, light margin first.
struct ProfileMeasure {
  double rmin = 0, rmax = 0, sc = 0, ec_min = 0, mod = 0, defects = 0;
  // The elements between the quiet zones as the global threshold divides them, in the profile's
  // length units, a bar first; empty when the profile has no bar.
  std::vector<double> widths;
};
ProfileMeasure MeasureProfile(const std::vector<double>& reflectance, double step);

// The reference decode's margin of an EAN/UPC symbol's element widths (guards included, add-on
// excluded): each symbol character's edge-to-similar-edge measurements against the reference
// thresholds of its 7 modules, V = K / (S / 14) at the worst; characters 1/7 and 2/8 also by their
// bars' width. -1 when the widths are not an EAN-13/UPC-A (59), EAN-8 (43) or UPC-E (33) symbol.
double EanUpcDecodability(const std::vector<double>& widths);

// The reflectance a circular aperture of radius `r` centred at `x` sees over dark intervals
// [starts[i], ends[i]] (sorted, apart) on a light ground.
double ApertureReflectance(const std::vector<double>& starts, const std::vector<double>& ends, double x, double r,
                           double light, double dark);

}  // namespace pagehost
