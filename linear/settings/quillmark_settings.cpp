#include "linear/settings/quillmark_settings.h"

#include <cstring>

#include "common/text_field.h"
#include "linear/settings/quillmark_fields.h"

namespace qm {

static_assert(sizeof(short) == 2 && sizeof(int) == 4 && sizeof(float) == 4 && sizeof(double) == 8);

QuillmarkSettings* gSettings = nullptr;

namespace {

// Wide element, second and third wide element and character gap, in module widths, per type.
struct RatioDefaults {
  double el_width_ratio1, el_width_ratio2, el_width_ratio3, char_gap_ratio;
};

constexpr RatioDefaults kRatioDefaults[kSettingsTypeCount] = {
    {0, 0, 0, 0},        // 0  JAN-13
    {0, 0, 0, 0},        // 1  JAN-8
    {0, 0, 0, 0},        // 2  JAN publication (book code)
    {0, 0, 0, 0},        // 3  UPC-A
    {0, 0, 0, 0},        // 4  UPC-E
    {0, 0, 0, 0},        // 5  add-on
    {2.5, 0, 0, 1.0},    // 6  Industrial 2 of 5
    {2.5, 0, 0, 1.0},    // 7  IATA 2 of 5, 17 digits
    {2.5, 0, 0, 1.0},    // 8  IATA 2 of 5
    {2.5, 0, 0, 1.0},    // 9  Matrix 2 of 5
    {2.5, 0, 0, 0},      // 10 ITF
    {2.5, 0, 0, 1.0},    // 11 weighted 2 of 5
    {2.5, 0, 0, 0},      // 12 ITF logistics
    {2.5, 0, 0, 3.0},    // 13 NW-7
    {2.5, 0, 0, 3.0},    // 14 Code 39
    {2.24, 3.5, 0, 1.0}, // 15 Code 11
    {0, 0, 0, 0},        // 16 Code 93
    {2.0, 3.0, 4.0, 0},  // 17 Code 128
    {2.0, 3.0, 4.0, 0},  // 18 GS1-128
    {0, 0, 0, 1.0},      // 19 Japan Post customer barcode
    {0, 0, 0, 0},        // 20 DataBar Omnidirectional
    {0, 0, 0, 0},        // 21 DataBar Limited
    {0, 0, 0, 0},        // 22 DataBar Expanded
    {0, 0, 0, 0},        // 23 DataBar Truncated
    {0, 0, 0, 0},        // 24 DataBar Stacked
    {0, 0, 0, 0},        // 25 DataBar Stacked Omnidirectional
};

void ApplyBlockDefaults(SymbologyParams& p, const RatioDefaults& ratios) {
  CopyTextField(p.barcode_text, "");
  CopyTextField(p.option_text, "");
  p.fuse_ocr_text = 1;
  p.fuse_check_digit = 1;
  p.fuse_trunc_height = 0;
  p.fuse_draw_outline = 1;
  p.fuse_text_outline = 0;
  p.el_trunc_height = 5.0;
  p.el_size_ratio = 1.0;
  p.el_width_ratio1 = ratios.el_width_ratio1;
  p.el_width_ratio2 = ratios.el_width_ratio2;
  p.el_width_ratio3 = ratios.el_width_ratio3;
  p.char_gap_ratio = ratios.char_gap_ratio;
  p.segment_width = 0;
  p.ocrtext_position = 0.0;
  p.ocrtext_height = 0.0;
  p.ocrtext_align = -1;
  p.ocrtext_tracking = 0.0f;
  for (int k = 0; k < 4; ++k) {
    p.quiet_zones[k] = 0.0;
    p.white_margins[k] = 0.0;
  }
}

}  // namespace

void ApplyDefaultSettings(QuillmarkSettings& s) {
  std::memset(&s, 0, sizeof s);
  for (int type = 0; type < kSettingsTypeCount; ++type) ApplyBlockDefaults(s.params[type], kRatioDefaults[type]);
  s.serial_mode = 0;
  s.bar_width_adjust = 0.0;
  s.bar_width_adjust_percent = 0;
  s.preview_symbol = nullptr;
  s.dialog_result = 0;
  s.wizard_kind = 0;
  ApplyPrefsFieldDefaults(kGlobalFields, &s);  // fonts, type and the wizards' fields
}

void CreateDefaultSettings() { CreateCurrentRecord<QuillmarkRecord>(); }

void ReleaseSettings() { ReleaseCurrentRecord<QuillmarkRecord>(); }

int CurrentType(const QuillmarkSettings& settings) {
  const int type = settings.barcode_type;
  return type >= 0 && type < kSettingsTypeCount ? type : 0;
}

SymbologyParams& CurrentParams(QuillmarkSettings& settings) { return settings.params[CurrentType(settings)]; }

const SymbologyParams& CurrentParams(const QuillmarkSettings& settings) {
  return settings.params[CurrentType(settings)];
}

}  // namespace qm
