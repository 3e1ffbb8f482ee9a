// MoiretteSettings: the one settings record of the QR plug-in, reached through gMoiretteSettings
// while a command runs. Fields stand in record order; saved and read-only fields carry the name
// of their preferences key. Texts are code page 932, NUL-terminated, written only through
// CopyTextField.
#pragma once

#include "common/plugin_record.h"

namespace qm {

struct QrMatrix;

constexpr int kQrBarcodeTextSize = 8192;  // data text: at most 8191 bytes
constexpr int kIapplEntryCount = 16;      // WIZ_DOCOMO_IAPPL_PARAM00..15 and VALUE00..15

struct MoiretteSettings {
  int dialog_result;
  short place_progress;
  short wizard_kind;
  char wizard_data_text[1024];
  short serial_mode;
  char barcode_font[80];
  char barcode_option_text[80];

  // Mobile-data wizard inputs: read from the file when present, never written.
  char WIZ_DOCOMO_ADDR_NAME1[80];
  char WIZ_DOCOMO_ADDR_NAME2[80];
  char WIZ_DOCOMO_ADDR_KANA[80];
  char WIZ_DOCOMO_ADDR_TEL1[80];
  char WIZ_DOCOMO_ADDR_TEL2[80];
  char WIZ_DOCOMO_ADDR_TEL3[80];
  char WIZ_DOCOMO_ADDR_AVTEL[80];
  char WIZ_DOCOMO_ADDR_MAIL1[80];
  char WIZ_DOCOMO_ADDR_MAIL2[80];
  char WIZ_DOCOMO_ADDR_MAIL3[80];
  char WIZ_DOCOMO_ADDR_NOTE[80];
  char WIZ_DOCOMO_MAIL_TO[80];
  char WIZ_DOCOMO_MAIL_SUB[80];
  char WIZ_DOCOMO_MAIL_BODY[512];
  char WIZ_DOCOMO_BMARK_SITE[80];
  char WIZ_DOCOMO_BMARK_URL[80];
  char WIZ_DOCOMO_IAPPL_NAME[80];
  char WIZ_DOCOMO_IAPPL_COMMAND[80];
  char WIZ_DOCOMO_IAPPL_PARAM[kIapplEntryCount][80];
  char WIZ_DOCOMO_IAPPL_VALUE[kIapplEntryCount][80];
  char WIZ_EZWEB_ADDR_MEMORY[80];
  char WIZ_EZWEB_ADDR_NAME1[80];
  char WIZ_EZWEB_ADDR_NAME2[80];
  char WIZ_EZWEB_ADDR_MAIL1[80];
  char WIZ_EZWEB_ADDR_MAIL2[80];
  char WIZ_EZWEB_ADDR_MAIL3[80];
  char WIZ_EZWEB_ADDR_TEL1[80];
  char WIZ_EZWEB_ADDR_TEL2[80];
  char WIZ_EZWEB_ADDR_TEL3[80];
  char WIZ_EZWEB_ADDR_NOTE[80];
  char WIZ_EZWEB_EZNAVI_TITLE[80];
  char WIZ_EZWEB_EZNAVI_ADDR[80];
  char WIZ_EZWEB_EZNAVI_STCITY[80];
  char WIZ_EZWEB_EZNAVI_LATLON[80];
  char WIZ_EZWEB_MAIL_TO[80];
  char WIZ_EZWEB_MAIL_SUB[80];
  char WIZ_EZWEB_MAIL_BODY[512];
  char WIZ_VODAFONE_ADDR_MEMORY[80];
  char WIZ_VODAFONE_ADDR_NAME1[80];
  char WIZ_VODAFONE_ADDR_NAME2[80];
  char WIZ_VODAFONE_ADDR_MAIL1[80];
  char WIZ_VODAFONE_ADDR_MAIL2[80];
  char WIZ_VODAFONE_ADDR_MAIL3[80];
  char WIZ_VODAFONE_ADDR_TEL1[80];
  char WIZ_VODAFONE_ADDR_TEL2[80];
  char WIZ_VODAFONE_ADDR_TEL3[80];
  char WIZ_VODAFONE_MAIL_TO[80];
  char WIZ_VODAFONE_MAIL_SUB[80];
  char WIZ_VODAFONE_MAIL_BODY[512];

  // Serial batch: read from the file when present, never written.
  short WIZ_QMK_CODE_TYPE;
  char WIZ_QMK_START[80];
  int WIZ_QMK_STEP;
  int WIZ_QMK_COUNT;
  char WIZ_QMK_OPTION[80];
  short WIZ_QMK_SERIAL;
  double WIZ_QMK_OFFSET_V;  // mm
  double WIZ_QMK_OFFSET_H;
  double WIZ_QMK_INTERVAL_V;
  double WIZ_QMK_INTERVAL_H;

  int qr_ecclevel;    // index into "LMQH"
  int qr_version;     // 0 automatic, 1..40
  int qr_encodemode;  // index into "*NABKM"
  int qr_mask;        // 0 automatic, k = mask pattern k − 1
  double qr_cellsize;  // mm
  char info_text_shown[80];
  QrMatrix* preview_set;
  int preview_set_count;
  int qr_division;
  double qr_correct;
  int qr_correct_unit;  // 0 mm, 1 per cent of the cell
  int qr_showhrtext;
  char barcode_text[kQrBarcodeTextSize];
};

// The process-wide current record; nullptr while no command runs.
extern MoiretteSettings* gMoiretteSettings;

// Allocates a zeroed record, applies the defaults and makes it the current record (a previous
// current record is released first). Without memory the current record stays nullptr.
void CreateDefaultMoiretteSettings();
// Frees the current record, if any, and clears gMoiretteSettings. `preview_set` belongs to its owner.
void ReleaseMoiretteSettings();
// Applies the defaults to a record in place (zeroes it first).
void ApplyDefaultMoiretteSettings(MoiretteSettings& settings);

// "\Prefs\Moirette-LT.ini"; both work on gMoiretteSettings and do nothing without one.
void SaveMoiretteSettings();
void LoadMoiretteSettings();
// The file half of the factory-settings button: replaces "\Prefs\Moirette-LT.ini" by the factory
// file "\Prefs\Moirette-LT.fct" when that exists and can be read; true when it did.
bool RestoreMoiretteFactoryFile();

// The record as the plug-in skeleton (common/plugin_record.h) sees it.
using MoiretteRecord = PlugInRecord<MoiretteSettings, &gMoiretteSettings, ApplyDefaultMoiretteSettings, LoadMoiretteSettings>;

}  // namespace qm
