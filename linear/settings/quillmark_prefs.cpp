// The preferences file of the linear plug-in, "\Prefs\Quillmark.ini", and its factory file.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/prefs_syntax.h"
#include "linear/settings/quillmark_settings.h"

namespace qm {

namespace {

constexpr const char* kPrefsFileName = "Quillmark.ini";
constexpr const char* kFactoryFileName = "Quillmark.fct";

// A line must hold the longest entry this writer produces: a 35-byte key, "=" and a 255-byte text
// in quotes (spaces are dropped on reading). Longer lines are cut at this length.
constexpr size_t kQuillmarkLineChars = 512;

#define QM_BLOCK_FIELD(name, kind) \
  PrefsField { #name, PrefsFieldKind::kind, offsetof(SymbologyParams, name), sizeof(SymbologyParams::name) }
#define QM_FIELD(name, kind) \
  PrefsField { #name, PrefsFieldKind::kind, offsetof(QuillmarkSettings, name), sizeof(QuillmarkSettings::name) }

// The sixteen saved fields of each type's block, in the order they are written; each key gets
// "_" and the two-digit type index.
constexpr PrefsField kBlockFields[] = {
    QM_BLOCK_FIELD(barcode_text, Text),      QM_BLOCK_FIELD(option_text, Text),
    QM_BLOCK_FIELD(fuse_ocr_text, Short),    QM_BLOCK_FIELD(fuse_check_digit, Short),
    QM_BLOCK_FIELD(fuse_trunc_height, Short), QM_BLOCK_FIELD(fuse_draw_outline, Short),
    QM_BLOCK_FIELD(fuse_text_outline, Short), QM_BLOCK_FIELD(el_trunc_height, Double),
    QM_BLOCK_FIELD(el_size_ratio, Double),   QM_BLOCK_FIELD(el_width_ratio1, Double),
    QM_BLOCK_FIELD(el_width_ratio2, Double), QM_BLOCK_FIELD(el_width_ratio3, Double),
    QM_BLOCK_FIELD(char_gap_ratio, Double),  QM_BLOCK_FIELD(segment_width, Short),
    QM_BLOCK_FIELD(ocrtext_position, Double), QM_BLOCK_FIELD(ocrtext_height, Double),
};

// The saved global fields, in the order they are written.
constexpr PrefsField kGlobalFields[] = {
    QM_FIELD(barcode_fontA, Text),
    QM_FIELD(barcode_fontB, Text),
    QM_FIELD(barcode_fontA_type, Short),
    QM_FIELD(barcode_type, Short),
    QM_FIELD(barcode_toji, Short),

    QM_FIELD(WIZ_JAN_ISBN_CD_TYPE, Short),
    QM_FIELD(WIZ_JAN_ISBN_COUNTRY, Short),
    QM_FIELD(WIZ_JAN_ISBN_CORP, Text),
    QM_FIELD(WIZ_JAN_ISBN_TITLE_CD, Text),
    QM_FIELD(WIZ_JAN_ISBN_C_READER, Short),
    QM_FIELD(WIZ_JAN_ISBN_C_PUBLISH, Short),
    QM_FIELD(WIZ_JAN_ISBN_C_CLASS, Short),
    QM_FIELD(WIZ_JAN_ISBN_PRICE, Int),
    QM_FIELD(WIZ_JAN_ISBN_TOJI, Short),
    QM_FIELD(WIZ_JAN_ISBN_TYPE, Short),
    QM_FIELD(WIZ_JAN_ISBN_PUBLISHER, Text),
    QM_FIELD(WIZ_JAN_ISBN_ALIGN, Short),

    QM_FIELD(WIZ_JAN_MAG_CD_TYPE, Short),
    QM_FIELD(WIZ_JAN_MAG_PUBLISH, Short),
    QM_FIELD(WIZ_JAN_MAG_TITLE_CD, Text),
    QM_FIELD(WIZ_JAN_MAG_FLAG, Text),
    QM_FIELD(WIZ_JAN_MAG_MONTH, Text),
    QM_FIELD(WIZ_JAN_MAG_YEAR, Text),
    QM_FIELD(WIZ_JAN_MAG_NUMBER, Text),
    QM_FIELD(WIZ_JAN_MAG_PRICE, Int),
    QM_FIELD(WIZ_JAN_MAG_TOJI, Short),
    QM_FIELD(WIZ_JAN_MAG_ALIGN, Short),

    QM_FIELD(WIZ_JAN_ART_MAKER, Text),
    QM_FIELD(WIZ_JAN_ART_ITEMCD, Text),
    QM_FIELD(WIZ_JAN_ART_OPTION, Text),
    QM_FIELD(WIZ_JAN_ART_BEARER_TYPE, Short),

    QM_FIELD(WIZ_ITF_LOC_PACKAGE, Short),
    QM_FIELD(WIZ_ITF_LOC_MAKER, Text),
    QM_FIELD(WIZ_ITF_LOC_ITEMCD, Text),
    QM_FIELD(WIZ_ITF_LOC_ADDON, Text),
    QM_FIELD(WIZ_ITF_LOC_OPTION, Text),

    QM_FIELD(WIZ_EAN_SSCC_PACKAGE, Short),
    QM_FIELD(WIZ_EAN_SSCC_MAKER, Text),
    QM_FIELD(WIZ_EAN_SSCC_CONTAINER, Text),
    QM_FIELD(WIZ_EAN_SSCC_OPTION, Text),

    QM_FIELD(WIZ_EAN_MEDICAL_PACKAGE, Short),
    QM_FIELD(WIZ_EAN_MEDICAL_MAKER, Text),
    QM_FIELD(WIZ_EAN_MEDICAL_ITEMCD, Text),
    QM_FIELD(WIZ_EAN_MEDICAL_VALIDITY, Text),
    QM_FIELD(WIZ_EAN_MEDICAL_PARTS, Text),
    QM_FIELD(WIZ_EAN_MEDICAL_LOT, Text),
    QM_FIELD(WIZ_EAN_MEDICAL_SERIAL, Text),
    QM_FIELD(WIZ_EAN_MEDICAL_OPTION, Text),

    QM_FIELD(WIZ_QMK_CODE_TYPE, Short),
    QM_FIELD(WIZ_QMK_START, Text),
    QM_FIELD(WIZ_QMK_STEP, Int),
    QM_FIELD(WIZ_QMK_COUNT, Int),
    QM_FIELD(WIZ_QMK_OPTION, Text),
    QM_FIELD(WIZ_QMK_SERIAL, Short),
    QM_FIELD(WIZ_QMK_OFFSET_V, Double),
    QM_FIELD(WIZ_QMK_OFFSET_H, Double),
    QM_FIELD(WIZ_QMK_INTERVAL_V, Double),
    QM_FIELD(WIZ_QMK_INTERVAL_H, Double),

    QM_FIELD(WIZ_RSS_EAN_GTIN_TYPE, Short),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PACKAGE, Short),
    QM_FIELD(WIZ_RSS_EAN_GTIN_MAKER, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_ITEMCD, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_OPTION, Text),

    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_PACKAGE, Short),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_MAKER, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_ITEMCD, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_OPTION, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_CURRENCY, Short),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_PRICE, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT, Short),

    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_MAKER, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_ITEMCD, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_OPTION, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE, Short),

    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_MAKER, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_ITEMCD, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_OPTION, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT_TYPE, Short),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DECIMALPT, Short),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE, Text),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_TYPE, Short),
};

#undef QM_BLOCK_FIELD
#undef QM_FIELD

// "name_NN" with the type index as two digits ("%2.2d").
void BlockKey(char* key, size_t size, const char* name, int type) { std::snprintf(key, size, "%s_%2.2d", name, type); }

// A per-type key is exactly a block field name, "_" and the two digits of a type index 00..25.
bool AssignBlockEntry(QuillmarkSettings& settings, const PrefsEntry& entry) {
  const size_t length = std::strlen(entry.key);
  if (length < 4 || entry.key[length - 3] != '_') return false;
  const char tens = entry.key[length - 2];
  const char ones = entry.key[length - 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return false;
  const int type = (tens - '0') * 10 + (ones - '0');
  if (type >= kSettingsTypeCount) return false;
  const size_t name_length = length - 3;
  for (const PrefsField& field : kBlockFields) {
    if (std::strlen(field.key) == name_length && std::strncmp(field.key, entry.key, name_length) == 0) {
      AssignPrefsField(field, &settings.params[type], entry.value);
      return true;
    }
  }
  return false;
}

bool AssignGlobalEntry(QuillmarkSettings& settings, const PrefsEntry& entry) {
  for (const PrefsField& field : kGlobalFields) {
    if (std::strcmp(field.key, entry.key) == 0) {
      AssignPrefsField(field, &settings, entry.value);
      return true;
    }
  }
  return false;
}

void LoadSettingsInto(QuillmarkSettings& settings) {
  std::vector<char> text;
  if (!ReadPrefsFile(kPrefsFileName, text)) return;
  PrefsReader reader = BeginPrefsRead(text.data(), kQuillmarkLineChars);
  PrefsEntry entry;
  while (NextPrefsEntry(reader, entry)) {
    if (!AssignBlockEntry(settings, entry)) AssignGlobalEntry(settings, entry);
  }
  // Every user indexes the blocks with barcode_type: a value from an edited file that names no
  // type selects the first one.
  if (settings.barcode_type < 0 || settings.barcode_type >= kSettingsTypeCount) settings.barcode_type = 0;
}

}  // namespace

void SaveSettings() {
  if (gSettings == nullptr) return;
  const QuillmarkSettings& settings = *gSettings;
  PrefsWriter writer;
  if (!BeginPrefsWrite(writer, kPrefsFileName)) return;
  char key[64];
  for (int type = 0; type < kSettingsTypeCount; ++type) {
    for (const PrefsField& field : kBlockFields) {
      BlockKey(key, sizeof key, field.key, type);
      WritePrefsField(writer, key, field, &settings.params[type]);
    }
  }
  for (const PrefsField& field : kGlobalFields) WritePrefsField(writer, field.key, field, &settings);
  EndPrefsWrite(writer);
}

void LoadSettings() {
  if (gSettings == nullptr) return;
  LoadSettingsInto(*gSettings);
}

void ResetToFactorySettings() {
  if (gSettings == nullptr) return;
  CopyPrefsFile(kFactoryFileName, kPrefsFileName);
  const short barcode_type = gSettings->barcode_type;
  LoadSettings();
  gSettings->barcode_type = barcode_type;
}

}  // namespace qm
