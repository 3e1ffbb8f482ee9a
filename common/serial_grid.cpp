#include "common/serial_grid.h"

#include <memory>
#include <string>

#include "common/host_ops.h"
#include "common/serial.h"
#include "host/os/alerts.h"

namespace qm {

namespace {

double Pitch(const SerialGrid& grid, double interval, double size) {
  const double pitch = interval + size;
  return grid.single_precision_pitch ? static_cast<float>(pitch) : pitch;
}

}  // namespace

int PlaceSerialGrid(const SerialGrid& grid, const PMRect& area, char* data, char* option,
                    const PlaceOneSymbol& place_one) {
  if (grid.count > kMaxSerialCount) {
    pm::ShowAlert("the serial batch's count, " + std::to_string(grid.count) + ", is more than one batch holds (at most " +
                  std::to_string(kMaxSerialCount) + ")");
    return -1;
  }
  const double room = (area.right - area.left) - grid.offset_h;
  const double left = area.left + grid.offset_h, top = area.top + grid.offset_v;
  char* counted = grid.counter_in_option ? option : data;
  // The page the area starts on; a row that would run past its bottom starts the next page (made
  // when there is none), at the same place on it. An area off every page has no bottom.
  PMRect page;
  const bool paged = HostPageAt(PMPoint(area.left, area.top), &page);
  double page_shift = 0;  // from the first page down to the current one
  std::unique_ptr<RangeProgressBar> progress = HostOpenProgress(0, grid.count);
  double x = 0, y = 0;
  for (int32_t i = 0; i < grid.count; ++i) {
    HostSetProgress(progress.get(), i);
    if (HostProgressCancelled(progress.get())) break;
    // The first row of a page stays on it even when it is taller than the page.
    if (paged && y > 0 && top + page_shift + y + grid.height > page.bottom) {
      PMRect next;
      if (!HostNextPage(PMPoint(page.left, page.top), &next)) return -1;
      page_shift += next.top - page.top;
      page = next;
      y = 0;
    }
    if (!place_one(left + x + grid.width / 2, top + page_shift + y + grid.height / 2)) return -1;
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
