#include "qr/ui/moirette_utils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "common/host_ops.h"
#include "common/text_field.h"
#include "common/units.h"
#include "qr/encode/qr_matrix.h"
#include "qr/layout/qr_layout.h"
#include "qr/settings/moirette_settings.h"

namespace qm {

namespace {

// The font when neither the caller nor the settings name one.
constexpr char kDefaultFont[] = "MS-Gothic";

// Ranges accepted by CheckAndMeasure.
constexpr int kMaxLevel = 3;
constexpr int kMaxMode = 5;
constexpr int kMaxDataBytes = kMoiretteUtilsDataBytes - 1;
constexpr double kMaxCellSize = 1000;
constexpr double kMaxCorrectionMm = 1000;

bool InRange(int v, int low, int high) { return v >= low && v <= high; }
bool UnsetOrInRange(const std::optional<int>& v, int low, int high) { return !v || InRange(*v, low, high); }

double CellMillimetres(double value, int unit) {
  switch (unit) {
    case kMoirettePoints: return value * kMillimetresPerInch / kPointsPerInch;
    case kMoiretteInches: return value * kMillimetresPerInch;
    default: return value;
  }
}


}  // namespace

void ClearMoiretteUtilsParams(MoiretteUtilsParams& p) { p = MoiretteUtilsParams{}; }

MoiretteResolved ResolveMoiretteUtilsParams(const MoiretteUtilsParams& in, const MoiretteSettings& s) {
  MoiretteResolved r;
  r.data_text = in.data_text ? in.data_text->data() : s.barcode_text;
  r.option_text = in.option_text ? in.option_text->data() : s.barcode_option_text;
  // An empty name keeps the settings' font; without one there either, the interface's own.
  if (in.font_name && (*in.font_name)[0] != 0)
    r.font_name = in.font_name->data();
  else if (s.barcode_font[0] != 0)
    r.font_name = s.barcode_font;
  else
    r.font_name = kDefaultFont;
  r.level = QrLevelLetter(in.level.value_or(s.qr_ecclevel));
  r.mode = QrModeLetter(in.mode.value_or(s.qr_encodemode));
  r.version = in.version.value_or(s.qr_version);
  r.division = in.division.value_or(s.qr_division);
  r.mask = s.qr_mask;
  r.cell_mm = in.cell_size ? CellMillimetres(in.cell_size->value, in.cell_size->unit) : s.qr_cellsize;
  const MoiretteLength correction = in.correction.value_or(MoiretteLength{s.qr_correct, s.qr_correct_unit});
  r.correction_mm =
      correction.unit == kMoiretteCorrectionPercent ? correction.value * r.cell_mm / 100 : correction.value;
  r.show_text = in.show_text.value_or(s.qr_showhrtext != 0);
  return r;
}

int CheckMoiretteUtilsParams(const MoiretteUtilsParams& in, const MoiretteSettings& s) {
  const char* text = in.data_text ? in.data_text->data() : s.barcode_text;
  const size_t length = std::strlen(text);
  if (length == 0 || length > size_t(kMaxDataBytes) || in.data_text_too_long) return kMoiretteBadLength;
  if (!UnsetOrInRange(in.level, 0, kMaxLevel) || !UnsetOrInRange(in.version, 0, kQrMaxVersion) ||
      !UnsetOrInRange(in.mode, 0, kMaxMode) || !UnsetOrInRange(in.division, 0, kQrMaxSetSymbols))
    return kMoiretteOutOfRange;
  if (in.cell_size && !(in.cell_size->value > 0 && in.cell_size->value <= kMaxCellSize)) return kMoiretteOutOfRange;
  // The sizes in effect, wherever they come from: a preferences file may hold any number.
  const MoiretteResolved r = ResolveMoiretteUtilsParams(in, s);
  // A character the mode cannot carry would be left out of the symbol: it would read as other data.
  int unescaped_length = 0;
  const std::unique_ptr<char[]> unescaped = UnescapeQrText(r.data_text, &unescaped_length);
  if (QrFirstUncarried(unescaped.get(), unescaped_length, r.mode) >= 0) return kMoiretteBadCharacter;
  if (!MoiretteSizesUsable(r)) return kMoiretteOutOfRange;
  if (!in.cell_size && r.cell_mm > kMaxCellSize) return kMoiretteOutOfRange;
  // Modules grown by more than the largest cell would reach beyond the page geometry long before
  // they could be drawn; the drawing would fail where the measure succeeds.
  if (std::fabs(r.correction_mm) > kMaxCorrectionMm) return kMoiretteOutOfRange;
  return kMoiretteValid;
}

bool MoiretteSizesUsable(const MoiretteResolved& r) {
  return std::isfinite(r.cell_mm) && r.cell_mm > 0 && std::isfinite(r.correction_mm);
}

bool MeasureMoiretteSet(const MoiretteResolved& v, double* width, double* height) {
  // The same decision as drawing: modules shrunk by half a cell or more give no symbol.
  if (!MoiretteSizesUsable(v) || !QrModulesDrawable(v.cell_mm * POINTS_PER_MM, -v.correction_mm * POINTS_PER_MM))
    return false;
  int n = 0;
  const QrSetPtr set(
      EncodeQrSet(v.data_text, v.level, v.mode, v.version, v.division, v.mask, &n));
  if (!set || n <= 0 || set.get()[0].size == 0) return false;
  QrMatrix& first = set.get()[0];
  SplitQrTextLines(first, v.data_text, v.option_text, v.show_text, v.font_name);
  const double symbol_cells = first.size + 2 * kQrQuietZoneModules;
  // The lines are measured at 1 point and set at 4 cells.
  const double widest_line = kQrTextLineCells * std::max(first.option_width, first.text_width);
  const double width_cells = std::max(n * symbol_cells, widest_line);
  const double height_cells =
      symbol_cells + QrTextBlockCells(first.option_line_count) + QrTextBlockCells(first.text_line_count);
  *width = width_cells * v.cell_mm * POINTS_PER_MM;
  *height = height_cells * v.cell_mm * POINTS_PER_MM;
  return std::isfinite(*width) && std::isfinite(*height) && *width > 0 && *height > 0;
}

MoiretteUtils::MoiretteUtils(IPMUnknown* owner) : PendingUtils(owner) { ClearMoiretteUtilsParams(pending_); }

void MoiretteUtils::SetFontName(const char* name) { SetPendingText(pending_.font_name, name); }

void MoiretteUtils::SetLevel(int level) { pending_.level = level; }

void MoiretteUtils::SetVersion(int version) { pending_.version = version; }

void MoiretteUtils::SetMode(int mode) { pending_.mode = mode; }

void MoiretteUtils::SetDivision(int division) { pending_.division = division; }

void MoiretteUtils::SetCorrection(double value, int unit) { pending_.correction = MoiretteLength{value, unit}; }

void MoiretteUtils::SetShowText(bool show) { pending_.show_text = show; }

void MoiretteUtils::SetCellSize(double value, int unit) { pending_.cell_size = MoiretteLength{value, unit}; }

void MoiretteUtils::SetReservedFlag(unsigned char value) { pending_.reserved = value; }

int MoiretteUtils::CheckAndMeasure(double* width, double* height) {
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  BorrowedRecordScope<MoiretteRecord> settings;
  if (settings.get() == nullptr) return kMoiretteNoSymbol;
  if (const int code = CheckMoiretteUtilsParams(pending_, *settings.get()); code != kMoiretteValid) return code;

  UIDRef none;
  CreateSymbol(&none, UIDRef::gNull, 0, 0, 0);
  if (width != nullptr) *width = pending_.measured_width;
  if (height != nullptr) *height = pending_.measured_height;
  return pending_.measured_width == 0 || pending_.measured_height == 0 ? kMoiretteNoSymbol : kMoiretteValid;
}

void MoiretteUtils::CreateSymbol(UIDRef* result, const UIDRef& parent, double x, double y, double scale) {
  if (result != nullptr) *result = UIDRef::gNull;
  BorrowedRecordScope<MoiretteRecord> scoped;
  const MoiretteSettings* settings = scoped.get();
  if (settings == nullptr) return;
  const MoiretteResolved r = ResolveMoiretteUtilsParams(pending_, *settings);

  const bool measure_only = scale == 0;
  // A measurement that finds no symbol must not leave the size of an earlier one.
  if (measure_only) pending_.measured_width = pending_.measured_height = 0;
  // The caller's text did not fit: the symbol of the cut text would carry other data.
  if (pending_.data_text_too_long) return;

  if (measure_only) {
    double w = 0, h = 0;
    if (MeasureMoiretteSet(r, &w, &h)) {
      pending_.measured_width = w;
      pending_.measured_height = h;
    }
    return;
  }
  // Never drawn from sizes that are not numbers, not above 0 or infinite.
  if (!MoiretteSizesUsable(r)) return;
  const UIDRef group = PlaceQrSymbolInFont(parent, x, y, r.cell_mm * POINTS_PER_MM, -r.correction_mm * POINTS_PER_MM,
                                           r.show_text, r.data_text, r.option_text, r.level, r.mode, r.version,
                                           r.division, r.font_name);
  if (!group.IsNull() && scale != 1) HostScale(group, PMPoint(x, y), scale);
  if (result != nullptr) *result = group;
}

std::unique_ptr<IPMUnknown> NewMoiretteUtilsObject() {
  return MakeImplementation<UtilsHostObject<MoiretteUtils, IID_IMOIRETTEUTILS, IID_IMOIRETTEUTILS_OWNER>>();
}

}  // namespace qm
