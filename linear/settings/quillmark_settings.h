// QuillmarkSettings: everything the linear-barcode plug-in knows between a menu command and the
// symbols it draws. One record exists at a time, reached through gSettings; every part of the
// plug-in reads and writes its fields in place.
//
// Fields stand in record order. Saved fields carry the name of their preferences key (per-type
// keys add "_" and the two-digit type index). Texts are code page 932, NUL-terminated, and are
// only ever written through CopyTextField.
#pragma once

#include "common/plugin_record.h"

namespace qm {

struct BarSymbol;

constexpr int kSettingsTypeCount = 26;  // one SymbologyParams block per SymbologyType

struct SymbologyParams {
  char barcode_text[256];
  char option_text[256];
  short fuse_ocr_text;
  short fuse_check_digit;
  short fuse_trunc_height;
  short fuse_draw_outline;
  short fuse_text_outline;
  double el_trunc_height;  // mm
  double el_size_ratio;
  double el_width_ratio1;
  double el_width_ratio2;
  double el_width_ratio3;
  double char_gap_ratio;
  short segment_width;
  double ocrtext_position;
  double ocrtext_height;
  // Not saved: the defaults hold unless the utility interface overrides them for one call.
  short ocrtext_align;
  float ocrtext_tracking;
  double quiet_zones[4];    // top, left, right, bottom, in modules
  double white_margins[4];  // top, left, right, bottom, in points
};

struct QuillmarkSettings {
  SymbologyParams params[kSettingsTypeCount];

  // General and fonts.
  short barcode_type;  // index of the selected block; read it through CurrentParams
  short barcode_toji;
  short serial_mode;
  char barcode_fontA[80];
  char barcode_fontB[80];
  short barcode_fontA_type;
  double bar_width_adjust;
  short bar_width_adjust_percent;
  BarSymbol* preview_symbol;
  char size_label[80];
  int dialog_result;
  short wizard_kind;
  char wizard_data_text[256];
  char wizard_option_text[256];

  // Book code wizard.
  short WIZ_JAN_ISBN_CD_TYPE;
  short WIZ_JAN_ISBN_COUNTRY;
  char WIZ_JAN_ISBN_CORP[16];
  char WIZ_JAN_ISBN_TITLE_CD[16];
  short WIZ_JAN_ISBN_C_READER;
  short WIZ_JAN_ISBN_C_PUBLISH;
  short WIZ_JAN_ISBN_C_CLASS;
  int WIZ_JAN_ISBN_PRICE;
  short WIZ_JAN_ISBN_TOJI;
  short WIZ_JAN_ISBN_TYPE;
  char WIZ_JAN_ISBN_PUBLISHER[64];
  short WIZ_JAN_ISBN_ALIGN;

  // Magazine code wizard.
  short WIZ_JAN_MAG_CD_TYPE;
  short WIZ_JAN_MAG_PUBLISH;
  char WIZ_JAN_MAG_TITLE_CD[16];
  char WIZ_JAN_MAG_FLAG[16];
  char WIZ_JAN_MAG_MONTH[16];
  char WIZ_JAN_MAG_YEAR[16];
  char WIZ_JAN_MAG_NUMBER[16];
  int WIZ_JAN_MAG_PRICE;
  short WIZ_JAN_MAG_TOJI;
  short WIZ_JAN_MAG_ALIGN;

  // Article code and ITF logistics wizards.
  char WIZ_JAN_ART_MAKER[16];
  char WIZ_JAN_ART_ITEMCD[16];
  short WIZ_JAN_ART_BEARER_TYPE;
  char WIZ_JAN_ART_OPTION[256];
  short WIZ_ITF_LOC_PACKAGE;
  char WIZ_ITF_LOC_MAKER[16];
  char WIZ_ITF_LOC_ITEMCD[16];
  char WIZ_ITF_LOC_ADDON[16];
  char WIZ_ITF_LOC_OPTION[256];

  // SSCC and medical wizards.
  short WIZ_EAN_SSCC_PACKAGE;
  char WIZ_EAN_SSCC_MAKER[16];
  char WIZ_EAN_SSCC_CONTAINER[16];
  char WIZ_EAN_SSCC_OPTION[256];
  short WIZ_EAN_MEDICAL_PACKAGE;
  char WIZ_EAN_MEDICAL_MAKER[16];
  char WIZ_EAN_MEDICAL_ITEMCD[16];
  char WIZ_EAN_MEDICAL_VALIDITY[16];
  char WIZ_EAN_MEDICAL_PARTS[16];
  char WIZ_EAN_MEDICAL_LOT[32];
  char WIZ_EAN_MEDICAL_SERIAL[32];
  char WIZ_EAN_MEDICAL_OPTION[256];

  // Serial-number batch.
  short WIZ_QMK_CODE_TYPE;
  char WIZ_QMK_START[32];
  int WIZ_QMK_STEP;
  int WIZ_QMK_COUNT;
  char WIZ_QMK_OPTION[256];
  short WIZ_QMK_SERIAL;
  double WIZ_QMK_OFFSET_V;  // mm
  double WIZ_QMK_OFFSET_H;
  double WIZ_QMK_INTERVAL_V;
  double WIZ_QMK_INTERVAL_H;

  // DataBar wizards.
  short WIZ_RSS_EAN_GTIN_TYPE;
  short WIZ_RSS_EAN_GTIN_PACKAGE;
  char WIZ_RSS_EAN_GTIN_MAKER[16];
  char WIZ_RSS_EAN_GTIN_ITEMCD[16];
  char WIZ_RSS_EAN_GTIN_OPTION[256];
  short WIZ_RSS_EAN_GTIN_PRICE_PACKAGE;
  char WIZ_RSS_EAN_GTIN_PRICE_MAKER[16];
  char WIZ_RSS_EAN_GTIN_PRICE_ITEMCD[16];
  char WIZ_RSS_EAN_GTIN_PRICE_OPTION[256];
  short WIZ_RSS_EAN_GTIN_PRICE_CURRENCY;
  char WIZ_RSS_EAN_GTIN_PRICE_PRICE[16];
  short WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT;
  char WIZ_RSS_EAN_GTIN_WEIGHT_MAKER[16];
  char WIZ_RSS_EAN_GTIN_WEIGHT_ITEMCD[16];
  char WIZ_RSS_EAN_GTIN_WEIGHT_OPTION[256];
  char WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT[16];
  short WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE;
  char WIZ_RSS_EAN_GTIN_WEIGHT_DATE_MAKER[16];
  char WIZ_RSS_EAN_GTIN_WEIGHT_DATE_ITEMCD[16];
  char WIZ_RSS_EAN_GTIN_WEIGHT_DATE_OPTION[256];
  char WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT[16];
  short WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT_TYPE;
  short WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DECIMALPT;
  char WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE[16];
  short WIZ_RSS_EAN_GTIN_WEIGHT_DATE_TYPE;
};

// The process-wide current record; nullptr while no command runs.
extern QuillmarkSettings* gSettings;

// Allocates a zeroed record, applies the defaults and makes it the current record (a previous
// current record is released first). Without memory the current record stays nullptr.
void CreateDefaultSettings();
// Frees the current record, if any, and clears gSettings. `preview_symbol` belongs to its owner.
void ReleaseSettings();

// Applies the defaults to a record in place (zeroes it first).
void ApplyDefaultSettings(QuillmarkSettings& settings);

// The selected type's block. A barcode_type outside 0..25 is never an index: it selects block 0.
int CurrentType(const QuillmarkSettings& settings);
SymbologyParams& CurrentParams(QuillmarkSettings& settings);
const SymbologyParams& CurrentParams(const QuillmarkSettings& settings);

// The preferences file: "\Prefs\Quillmark.ini" and the factory file "\Prefs\Quillmark.fct".
// Save and load work on gSettings and do nothing without one.
void SaveSettings();
void LoadSettings();
// The factory-settings button: the factory file, if readable, replaces the preferences file; then
// the preferences are loaded over the current record, which keeps its barcode_type.
void ResetToFactorySettings();

// The record as the plug-in skeleton (common/plugin_record.h) sees it.
using QuillmarkRecord = PlugInRecord<QuillmarkSettings, &gSettings, ApplyDefaultSettings, LoadSettings>;

}  // namespace qm
