#include "linear/layout/place_symbols.h"

#include <memory>
#include <new>

#include "common/host_ops.h"
#include "common/serial.h"
#include "common/text_field.h"
#include "host/os/beep.h"
#include "linear/layout/draw_symbol.h"
#include "linear/settings/quillmark_settings.h"

namespace qm {

namespace {

constexpr const char* kSequenceName = "Quillmark";
// A working copy holds a 255-byte text, the two digits IncrementSerial may append and the NUL.
constexpr size_t kSerialTextBytes = 255 + 2 + 1;

struct SerialTexts {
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
  std::unique_ptr<SerialTexts> texts(new (std::nothrow) SerialTexts());
  std::unique_ptr<BarSymbol> measure(new (std::nothrow) BarSymbol());
  if (!texts || !measure) return 0;
  CopyTextField(texts->data, params.barcode_text);
  CopyTextField(texts->option, params.option_text);

  // One measurement with the first counter value serves the whole batch.
  SizeAndEncodeSymbol(*measure, texts->data, texts->option, type, settings.barcode_toji, params);
  const double W = double(measure->cursor_x) + 2 * double(measure->quiet_zone);
  const double H = double(measure->bar_height) + 2 * double(measure->quiet_zone);
  measure.reset();

  const double offset_h = settings.WIZ_QMK_OFFSET_H * POINTS_PER_MM;
  const double offset_v = settings.WIZ_QMK_OFFSET_V * POINTS_PER_MM;
  const double room = (area.right - area.left) - offset_h;
  char* counted = settings.WIZ_QMK_SERIAL != 0 ? texts->option : texts->data;

  int result = 0;
  std::unique_ptr<RangeProgressBar> progress = HostOpenProgress(0, settings.WIZ_QMK_COUNT);
  double dx = 0, dy = 0;
  for (int32_t i = 0; i < settings.WIZ_QMK_COUNT; ++i) {
    HostSetProgress(progress.get(), i);
    if (HostProgressCancelled(progress.get())) break;
    const UIDRef made = DrawSymbol(UIDRef::gNull, area.left + offset_h + dx + W / 2, area.top + offset_v + dy + H / 2,
                                   texts->data, texts->option, type, settings.barcode_toji, params);
    if (made.IsNull()) {
      result = -1;
      break;
    }
    IncrementSerial(counted, settings.WIZ_QMK_STEP);
    dx += static_cast<float>(settings.WIZ_QMK_INTERVAL_H * POINTS_PER_MM + W);
    // The next symbol would cross the right edge of the area: it starts the next row.
    if (dx + W > room) {
      dx = 0;
      dy += static_cast<float>(settings.WIZ_QMK_INTERVAL_V * POINTS_PER_MM + H);
    }
  }
  return result;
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
