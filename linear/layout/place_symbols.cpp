#include "linear/layout/place_symbols.h"

#include <memory>
#include <new>

#include "common/host_ops.h"
#include "common/serial_grid.h"
#include "common/text_field.h"
#include "host/os/beep.h"
#include "linear/layout/draw_symbol.h"
#include "linear/settings/quillmark_settings.h"

namespace qm {

namespace {

constexpr const char* kSequenceName = "Quillmark";
// A working copy holds a 255-byte text, the two digits IncrementSerial may append and the NUL.
constexpr size_t kSerialTextBytes = 255 + 2 + 1;

struct SerialBarTexts {
  char data[kSerialTextBytes];
  char option[kSerialTextBytes];
};

int PlaceOne(const QuillmarkSettings& settings, const SymbologyParams& params, const PMRect& area) {
  const UIDRef made = DrawSymbol(UIDRef::gNull, (area.left + area.right) / 2, (area.top + area.bottom) / 2,
                                 params.barcode_text, params.option_text, CurrentType(settings),
                                 settings.barcode_toji, params);
  if (!made.IsNull()) return 0;
  MessageBeep(MB_OK);
  return -1;
}

int PlaceBatch(const QuillmarkSettings& settings, const SymbologyParams& params, const PMRect& area) {
  const int type = CurrentType(settings);
  std::unique_ptr<SerialBarTexts> texts(new (std::nothrow) SerialBarTexts());
  std::unique_ptr<BarSymbol> measure(new (std::nothrow) BarSymbol());
  if (!texts || !measure) return 0;
  CopyTextField(texts->data, params.barcode_text);
  CopyTextField(texts->option, params.option_text);

  // One measurement with the first counter value serves the whole batch.
  SizeAndEncodeSymbol(*measure, texts->data, texts->option, type, settings.barcode_toji, params);
  const double W = double(measure->cursor_x) + 2 * double(measure->quiet_zone);
  const double H = double(measure->bar_height) + 2 * double(measure->quiet_zone);
  measure.reset();

  SerialGrid grid = SerialGridOf(settings, W, H);
  grid.single_precision_pitch = true;
  return PlaceSerialGrid(grid, area, texts->data, texts->option, [&](double x, double y) {
    return !DrawSymbol(UIDRef::gNull, x, y, texts->data, texts->option, type, settings.barcode_toji, params).IsNull();
  });
}

}  // namespace

int PlaceSymbols() {
  if (gSettings == nullptr) return -1;
  const QuillmarkSettings& settings = *gSettings;
  const SymbologyParams& params = CurrentParams(settings);
  if (params.barcode_text[0] == 0) return -1;

  ICommandSequence* sequence = HostBeginCommandSequence(kSequenceName);
  int result = -1;
  PMRect area;
  if (HostFrontDocument() != nullptr && HostPlacementArea(&area))
    result = settings.serial_mode == 0 ? PlaceOne(settings, params, area) : PlaceBatch(settings, params, area);
  HostEndCommandSequence(sequence);
  return result;
}

}  // namespace qm
