#include "qr/ui/qr_generation.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "common/host_ops.h"
#include "common/serial_grid.h"
#include "common/text_field.h"
#include "common/units.h"
#include "host/os/beep.h"
#include "qr/encode/qr_matrix.h"
#include "qr/layout/qr_layout.h"
#include "qr/settings/moirette_settings.h"

namespace qm {

namespace {

constexpr const char* kSequenceName = "Moirette-LT";
// The grid and the batch sizing turn millimetres into points with POINTS_PER_MM, while the cell
// and its correction handed to the placement are divided by kQrCellMmPerPoint.
// The grid step reserves a text block of 4 cells per line plus one line of air.
constexpr double kBatchBlockAirCells = 4;
// IncrementSerial may append two digits to a text.
constexpr size_t kSerialGrowth = 2;

struct SerialQrTexts {
  char data[kQrBarcodeTextSize + kSerialGrowth];
  char option[sizeof(MoiretteSettings::barcode_option_text) + kSerialGrowth];
};

double CorrectionMillimetres(const MoiretteSettings& s) {
  return s.qr_correct_unit == 1 ? s.qr_correct / 100 * s.qr_cellsize : s.qr_correct;
}

UIDRef PlaceSet(const MoiretteSettings& s, double x, double y, const char* data, const char* option) {
  return PlaceQrSymbol(UIDRef::gNull, x, y, s.qr_cellsize / kQrCellMmPerPoint,
                       -CorrectionMillimetres(s) / kQrCellMmPerPoint, s.qr_showhrtext != 0, data, option,
                       QrLevelLetter(s.qr_ecclevel), QrModeLetter(s.qr_encodemode), s.qr_version, s.qr_division);
}

double BatchBlockCells(int lines) { return lines > 0 ? kQrTextLineCells * lines + kBatchBlockAirCells : 0; }

int PlaceOne(MoiretteSettings& s, const PMRect& area) {
  s.place_progress = 1;
  const UIDRef made = PlaceSet(s, (area.left + area.right) / 2, (area.top + area.bottom) / 2, s.barcode_text,
                               s.barcode_option_text);
  s.place_progress = 0;
  if (!made.IsNull()) return 0;
  MessageBeep(MB_OK);
  return -1;
}

int PlaceBatch(const MoiretteSettings& s, const PMRect& area) {
  std::unique_ptr<SerialQrTexts> texts(new (std::nothrow) SerialQrTexts());
  if (!texts) return -1;
  CopyTextField(texts->data, s.barcode_text);
  CopyTextField(texts->option, s.barcode_option_text);
  // One measurement with the first counter value serves the whole batch.
  const QrBatchStep step = MeasureQrBatchStep(s, texts->data, texts->option);
  return PlaceSerialGrid(SerialGridOf(s, step.width, step.height), area, texts->data, texts->option,
                         [&](double x, double y) { return !PlaceSet(s, x, y, texts->data, texts->option).IsNull(); });
}

}  // namespace

QrBatchStep MeasureQrBatchStep(const MoiretteSettings& s, const char* data_text, const char* option_text) {
  int n = 0;
  const QrSetPtr set(EncodeQrSet(data_text, QrLevelLetter(s.qr_ecclevel),
                                                                QrModeLetter(s.qr_encodemode), s.qr_version,
                                                                s.qr_division, s.qr_mask, &n));
  if (!set || n <= 0 || set.get()[0].size == 0) return {0, 0};
  QrMatrix& first = set.get()[0];
  SplitQrTextLines(first, data_text, option_text, s.qr_showhrtext != 0, s.barcode_font);
  const double c = s.qr_cellsize * POINTS_PER_MM;
  const double w = (first.size + 2 * kQrQuietZoneModules) * c;
  const double height = w + c * BatchBlockCells(first.option_line_count) + c * BatchBlockCells(first.text_line_count);
  // The text lines are measured at 1 point and drawn at 4 cells.
  const double line_size = kQrTextLineCells * c;
  const double width = std::max({n * w, line_size * first.option_width, line_size * first.text_width});
  return {width, height};
}

int RunQrGeneration() {
  if (gMoiretteSettings == nullptr) return -1;
  MoiretteSettings& s = *gMoiretteSettings;
  if (s.barcode_text[0] == 0) return -1;

  ICommandSequence* sequence = HostBeginCommandSequence(kSequenceName);
  int result = -1;
  PMRect area;
  if (HostFrontDocument() != nullptr && HostPlacementArea(&area))
    result = s.serial_mode == 0 ? PlaceOne(s, area) : PlaceBatch(s, area);
  HostEndCommandSequence(sequence);
  return result;
}

}  // namespace qm
