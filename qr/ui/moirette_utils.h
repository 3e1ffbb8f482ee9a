// MoiretteUtils, the implementation of IMoiretteUtils: the values a caller has set, each empty
// until it is set, resolved against the current settings record at every call.
// The value work is plain functions over the pending record so that it can be checked without
// the object.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "common/plugin_skeleton.h"
#include "qr/ui/IMoiretteUtils.h"

namespace qm {

struct MoiretteSettings;

constexpr int kMoiretteUtilsTextBytes = 256;      // 255 bytes of text and the terminating NUL
constexpr int kMoiretteUtilsDataBytes = 8192 + 1;  // the encoder takes 8192 bytes of data text

// A size with the unit it was given in.
struct MoiretteLength {
  double value;
  int unit;
};

// What the caller has set; an empty value comes from the settings record.
struct MoiretteUtilsParams {
  std::optional<std::array<char, kMoiretteUtilsTextBytes>> font_name;
  std::optional<std::array<char, kMoiretteUtilsDataBytes>> data_text;
  // A data text longer than its field: the symbol of the cut text would carry other data.
  bool data_text_too_long = false;
  std::optional<std::array<char, kMoiretteUtilsTextBytes>> option_text;
  std::optional<int> level;     // index into "LMQH"
  std::optional<int> version;   // 0 automatic
  std::optional<int> mode;      // index into "*NABKM"
  std::optional<int> division;  // 0 automatic
  std::optional<MoiretteLength> correction;  // unit: MoiretteCorrectionUnit
  std::optional<bool> show_text;
  std::optional<MoiretteLength> cell_size;  // unit: MoiretteCellUnit
  unsigned char reserved = 0;

  double measured_width = 0, measured_height = 0;
};

// Nothing set, measured size 0.
void ClearMoiretteUtilsParams(MoiretteUtilsParams& params);

// The values of one set: the settings with every set value applied, lengths in millimetres.
struct MoiretteResolved {
  const char* data_text;
  const char* option_text;
  const char* font_name;
  char level, mode;  // letters
  int version, division, mask;
  double cell_mm;
  double correction_mm;
  bool show_text;
};

// `pending` and `settings` must outlive the result (it points into them).
MoiretteResolved ResolveMoiretteUtilsParams(const MoiretteUtilsParams& pending, const MoiretteSettings& settings);

// The data-text length, its characters (1002 for one the chosen mode cannot carry) and the ranges
// of the set values: 0, 1001, 1002 or 1003. The cell size and the
// correction in effect are checked whatever their source: finite, the cell above 0 and (from the
// settings) at most 1000 mm, the correction at most 1000 mm either way.
int CheckMoiretteUtilsParams(const MoiretteUtilsParams& pending, const MoiretteSettings& settings);

// A finite cell above 0 and a finite correction.
bool MoiretteSizesUsable(const MoiretteResolved& values);

// Width and height in points of the set as drawn (quiet zones, text blocks, text lines wider than
// the row); false when the data gives no symbol or the sizes give no drawable modules.
bool MeasureMoiretteSet(const MoiretteResolved& values, double* width, double* height);

// The add-on: interface queries go to the owning object; its state is the pending values.
class MoiretteUtils : public PendingUtils<IMoiretteUtils, MoiretteUtilsParams> {
 public:
  explicit MoiretteUtils(IPMUnknown* owner);

  void SetFontName(const char* name) override;
  void SetLevel(int level) override;
  void SetVersion(int version) override;
  void SetMode(int mode) override;
  void SetDivision(int division) override;
  void SetCorrection(double value, int unit) override;
  void SetShowText(bool show) override;
  void SetCellSize(double value, int unit) override;
  void SetReservedFlag(unsigned char value) override;
  int CheckAndMeasure(double* width, double* height) override;
  void CreateSymbol(UIDRef* result, const UIDRef& parent, double x, double y, double scale) override;
};

// The host object registered as kMoiretteUtilsImpl: it owns the add-on and hands it out.
std::unique_ptr<IPMUnknown> NewMoiretteUtilsObject();

}  // namespace qm
