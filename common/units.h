// Millimetres, points and inches. The system turns millimetres into points with a few factors that
// are close but not equal; each is fixed for its own places and none may stand in for another,
// since that would change the size of what is drawn.
#pragma once

namespace qm {

// Every millimetre of the settings, wizards and symbol geometry (not 72 / 25.4).
constexpr double POINTS_PER_MM = 2.83463;
// The linear bar-width adjustment box: millimetres divided by this many millimetres per point.
constexpr double kAdjustMmPerPoint = 0.3528;
// The QR cell size and cell correction handed to the placement by the generation run: millimetres
// divided by this many millimetres per point.
constexpr double kQrCellMmPerPoint = 0.35278;
// The QR dialog's cell-size box shows millimetres times this many points.
constexpr double kQrCellBoxPointsPerMm = 2.834645669291339;

// The utility interfaces measure in inches of 72 points and of 25.4 millimetres.
constexpr double kPointsPerInch = 72;
constexpr double kMillimetresPerInch = 25.4;

}  // namespace qm
