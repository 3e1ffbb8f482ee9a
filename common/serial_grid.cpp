#include "common/serial_grid.h"

#include <memory>

#include "common/host_ops.h"
#include "common/serial.h"

namespace qm {

namespace {

double Pitch(const SerialGrid& grid, double interval, double size) {
  const double pitch = interval + size;
  return grid.single_precision_pitch ? static_cast<float>(pitch) : pitch;
}

}  // namespace

int PlaceSerialGrid(const SerialGrid& grid, const PMRect& area, char* data, char* option,
                    const PlaceOneSymbol& place_one) {
  const double room = (area.right - area.left) - grid.offset_h;
  char* counted = grid.counter_in_option ? option : data;
  std::unique_ptr<RangeProgressBar> progress = HostOpenProgress(0, grid.count);
  double x = 0, y = 0;
  for (int32_t i = 0; i < grid.count; ++i) {
    HostSetProgress(progress.get(), i);
    if (HostProgressCancelled(progress.get())) break;
    if (!place_one(area.left + grid.offset_h + x + grid.width / 2, area.top + grid.offset_v + y + grid.height / 2))
      return -1;
    IncrementSerial(counted, grid.counter_step);
    x += Pitch(grid, grid.interval_h, grid.width);
    if (x + grid.width > room) {
      x = 0;
      y += Pitch(grid, grid.interval_v, grid.height);
    }
  }
  return 0;
}

}  // namespace qm
