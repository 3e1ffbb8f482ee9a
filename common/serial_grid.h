// The grid of a serial batch, the same for both plug-ins: symbols row by row from the placement
// area's top-left corner, the counter going up from one symbol to the next.
#pragma once

#include <cstdint>
#include <functional>

#include "common/units.h"
#include "host/sdk/pm_geometry.h"

namespace qm {

// The most symbols one serial batch places: a larger count is refused before the batch starts
// (the serial-number wizards' count fields say so too).
constexpr int32_t kMaxSerialCount = 1000000;

// The batch's grid in points: the serial-number wizard's count, counter step, offsets and gaps,
// and the measured box of one symbol (one measurement serves the whole batch).
struct SerialGrid {
  int32_t count = 0;
  int32_t counter_step = 0;
  bool counter_in_option = false;  // WIZ_QMK_SERIAL: the option text counts, not the data text
  double offset_h = 0, offset_v = 0;
  double interval_h = 0, interval_v = 0;
  double width = 0, height = 0;
  // The linear run has always rounded each pitch of the grid (gap plus box) to single precision,
  // where its symbols' own geometry lives; the QR run keeps the pitch as it is.
  bool single_precision_pitch = false;
};

// The grid of a settings record carrying the serial-number wizard's fields (millimetres).
template <class Settings>
SerialGrid SerialGridOf(const Settings& s, double width, double height) {
  SerialGrid g;
  g.count = s.WIZ_QMK_COUNT;
  g.counter_step = s.WIZ_QMK_STEP;
  g.counter_in_option = s.WIZ_QMK_SERIAL != 0;
  g.offset_h = s.WIZ_QMK_OFFSET_H * POINTS_PER_MM;
  g.offset_v = s.WIZ_QMK_OFFSET_V * POINTS_PER_MM;
  g.interval_h = s.WIZ_QMK_INTERVAL_H * POINTS_PER_MM;
  g.interval_v = s.WIZ_QMK_INTERVAL_V * POINTS_PER_MM;
  g.width = width;
  g.height = height;
  return g;
}

// Places one symbol centred on (x, y) with the texts as they stand; false when it failed.
using PlaceOneSymbol = std::function<bool(double x, double y)>;

// Walks the grid over `area` under a progress bar: places each symbol, then advances the counter
// of the data or option text (buffers with room for two more bytes, see IncrementSerial). A symbol
// that would cross the right edge of the area starts the next row; a row that would run past the
// bottom of the page starts the next page (made, of the same size, when there is none), with the
// same origin and pitch. 0 when all were placed or the user cancelled, -1 as soon as one fails. A
// count above kMaxSerialCount places nothing: the host alerts the user with the limit, and -1.
int PlaceSerialGrid(const SerialGrid& grid, const PMRect& area, char* data, char* option,
                    const PlaceOneSymbol& place_one);

}  // namespace qm
