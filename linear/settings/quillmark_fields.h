// The saved fields of the linear settings record: key, format and default, one row each. The
// preferences file reads and writes them in this order; ApplyDefaultSettings assigns the defaults.
#pragma once

#include <cstddef>

#include "common/prefs_syntax.h"
#include "common/serial_wizard.h"
#include "linear/settings/quillmark_settings.h"

namespace qm {

#define QM_BLOCK_FIELD(name, kind) \
  PrefsField { #name, PrefsFieldKind::kind, offsetof(SymbologyParams, name), sizeof(SymbologyParams::name) }
#define QM_FIELD(name, kind, default_value)                                                    \
  PrefsField {                                                                                 \
    #name, PrefsFieldKind::kind, offsetof(QuillmarkSettings, name), sizeof(QuillmarkSettings::name), default_value \
  }

// The sixteen saved fields of each type's block, in the order they are written; each key gets
// "_" and the two-digit type index.
inline constexpr PrefsField kBlockFields[] = {
    QM_BLOCK_FIELD(barcode_text, Text),      QM_BLOCK_FIELD(option_text, Text),
    QM_BLOCK_FIELD(fuse_ocr_text, Short),    QM_BLOCK_FIELD(fuse_check_digit, Short),
    QM_BLOCK_FIELD(fuse_trunc_height, Short), QM_BLOCK_FIELD(fuse_draw_outline, Short),
    QM_BLOCK_FIELD(fuse_text_outline, Short), QM_BLOCK_FIELD(el_trunc_height, Double),
    QM_BLOCK_FIELD(el_size_ratio, Double),   QM_BLOCK_FIELD(el_width_ratio1, Double),
    QM_BLOCK_FIELD(el_width_ratio2, Double), QM_BLOCK_FIELD(el_width_ratio3, Double),
    QM_BLOCK_FIELD(char_gap_ratio, Double),  QM_BLOCK_FIELD(segment_width, Short),
    QM_BLOCK_FIELD(ocrtext_position, Double), QM_BLOCK_FIELD(ocrtext_height, Double),
};

// The saved global fields, in the order they are written, with their defaults.
inline constexpr PrefsField kGlobalFields[] = {
    QM_FIELD(barcode_fontA, Text, "OCRBBU"),
    QM_FIELD(barcode_fontB, Text, "MS-Gothic"),
    QM_FIELD(barcode_fontA_type, Short, "0"),
    QM_FIELD(barcode_type, Short, "0"),
    QM_FIELD(barcode_toji, Short, "0"),

    QM_FIELD(WIZ_JAN_ISBN_CD_TYPE, Short, "1"),
    QM_FIELD(WIZ_JAN_ISBN_COUNTRY, Short, "4"),
    QM_FIELD(WIZ_JAN_ISBN_CORP, Text, "12345"),
    QM_FIELD(WIZ_JAN_ISBN_TITLE_CD, Text, "123"),
    QM_FIELD(WIZ_JAN_ISBN_C_READER, Short, "1"),
    QM_FIELD(WIZ_JAN_ISBN_C_PUBLISH, Short, "0"),
    QM_FIELD(WIZ_JAN_ISBN_C_CLASS, Short, "11"),
    QM_FIELD(WIZ_JAN_ISBN_PRICE, Int, "3000"),
    QM_FIELD(WIZ_JAN_ISBN_TOJI, Short, "0"),
    QM_FIELD(WIZ_JAN_ISBN_TYPE, Short, "0"),
    QM_FIELD(WIZ_JAN_ISBN_PUBLISHER, Text, "\x82\x70\x82\x6C\x82\x6A"),  // ＱＭＫ, full-width
    QM_FIELD(WIZ_JAN_ISBN_ALIGN, Short, "1"),

    QM_FIELD(WIZ_JAN_MAG_CD_TYPE, Short, "0"),
    QM_FIELD(WIZ_JAN_MAG_PUBLISH, Short, "2"),
    QM_FIELD(WIZ_JAN_MAG_TITLE_CD, Text, "123"),
    QM_FIELD(WIZ_JAN_MAG_FLAG, Text, "3"),
    QM_FIELD(WIZ_JAN_MAG_MONTH, Text, "12"),
    QM_FIELD(WIZ_JAN_MAG_YEAR, Text, "3"),
    QM_FIELD(WIZ_JAN_MAG_NUMBER, Text, "123"),
    QM_FIELD(WIZ_JAN_MAG_PRICE, Int, "2500"),
    QM_FIELD(WIZ_JAN_MAG_TOJI, Short, "0"),
    QM_FIELD(WIZ_JAN_MAG_ALIGN, Short, "1"),

    QM_FIELD(WIZ_JAN_ART_MAKER, Text, "4501234"),
    QM_FIELD(WIZ_JAN_ART_ITEMCD, Text, "12345"),
    QM_FIELD(WIZ_JAN_ART_OPTION, Text, ""),
    QM_FIELD(WIZ_JAN_ART_BEARER_TYPE, Short, "0"),

    QM_FIELD(WIZ_ITF_LOC_PACKAGE, Short, "0"),
    QM_FIELD(WIZ_ITF_LOC_MAKER, Text, "4501234"),
    QM_FIELD(WIZ_ITF_LOC_ITEMCD, Text, "12345"),
    QM_FIELD(WIZ_ITF_LOC_ADDON, Text, "12345"),
    QM_FIELD(WIZ_ITF_LOC_OPTION, Text, ""),

    QM_FIELD(WIZ_EAN_SSCC_PACKAGE, Short, "0"),
    QM_FIELD(WIZ_EAN_SSCC_MAKER, Text, "4901234"),
    QM_FIELD(WIZ_EAN_SSCC_CONTAINER, Text, "123456789"),
    QM_FIELD(WIZ_EAN_SSCC_OPTION, Text, ""),

    QM_FIELD(WIZ_EAN_MEDICAL_PACKAGE, Short, "1"),
    QM_FIELD(WIZ_EAN_MEDICAL_MAKER, Text, "4512345"),
    QM_FIELD(WIZ_EAN_MEDICAL_ITEMCD, Text, "67890"),
    QM_FIELD(WIZ_EAN_MEDICAL_VALIDITY, Text, "081001"),
    QM_FIELD(WIZ_EAN_MEDICAL_PARTS, Text, "200"),
    QM_FIELD(WIZ_EAN_MEDICAL_LOT, Text, "12345678901234"),
    QM_FIELD(WIZ_EAN_MEDICAL_SERIAL, Text, ""),
    QM_FIELD(WIZ_EAN_MEDICAL_OPTION, Text, ""),

    QM_SERIAL_WIZARD_FIELDS(QM_FIELD),

    QM_FIELD(WIZ_RSS_EAN_GTIN_TYPE, Short, "0"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PACKAGE, Short, "1"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_MAKER, Text, "4512345"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_ITEMCD, Text, "67890"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_OPTION, Text, ""),

    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_PACKAGE, Short, "1"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_MAKER, Text, "4512345"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_ITEMCD, Text, "67890"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_OPTION, Text, ""),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_CURRENCY, Short, "0"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_PRICE, Text, "3500"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT, Short, "0"),

    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_MAKER, Text, "4512345"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_ITEMCD, Text, "67890"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_OPTION, Text, ""),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT, Text, "100"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE, Short, "0"),

    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_MAKER, Text, "4512345"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_ITEMCD, Text, "67890"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_OPTION, Text, ""),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT, Text, "100"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT_TYPE, Short, "0"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DECIMALPT, Short, "0"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE, Text, "081001"),
    QM_FIELD(WIZ_RSS_EAN_GTIN_WEIGHT_DATE_TYPE, Short, "0"),
};

#undef QM_BLOCK_FIELD
#undef QM_FIELD

}  // namespace qm
