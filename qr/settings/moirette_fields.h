// The saved fields of the QR settings record: key, format and default, one row each. The
// preferences file reads them (and writes the first table in its order); ApplyDefaultMoiretteSettings
// assigns the defaults.
#pragma once

#include <cstddef>

#include "common/prefs_syntax.h"
#include "common/serial_wizard.h"
#include "qr/settings/moirette_settings.h"

namespace qm {

#define QR_FIELD(name, kind, default_value)                                                    \
  PrefsField {                                                                                 \
    #name, PrefsFieldKind::kind, offsetof(MoiretteSettings, name), sizeof(MoiretteSettings::name), default_value \
  }

// Written, in this order, and read, with their defaults.
inline constexpr PrefsField kSavedFields[] = {
    QR_FIELD(qr_ecclevel, Int, "1"),  // M
    QR_FIELD(qr_version, Int, "0"),
    QR_FIELD(qr_encodemode, Int, "0"),
    QR_FIELD(qr_cellsize, Double, "0.5"),
    QR_FIELD(qr_division, Int, "0"),
    QR_FIELD(qr_correct, Double, "0"),
    QR_FIELD(qr_correct_unit, Int, "0"),
    QR_FIELD(qr_showhrtext, Int, "0"),
    QR_FIELD(barcode_font, Text, ""),
    QR_FIELD(barcode_option_text, Text, ""),
};

// Read only, with their defaults: the wizards' texts start empty.
inline constexpr PrefsField kReadOnlyFields[] = {
    QR_FIELD(WIZ_DOCOMO_ADDR_NAME1, Text, ""),       QR_FIELD(WIZ_DOCOMO_ADDR_NAME2, Text, ""),
    QR_FIELD(WIZ_DOCOMO_ADDR_KANA, Text, ""),        QR_FIELD(WIZ_DOCOMO_ADDR_TEL1, Text, ""),
    QR_FIELD(WIZ_DOCOMO_ADDR_TEL2, Text, ""),        QR_FIELD(WIZ_DOCOMO_ADDR_TEL3, Text, ""),
    QR_FIELD(WIZ_DOCOMO_ADDR_AVTEL, Text, ""),       QR_FIELD(WIZ_DOCOMO_ADDR_MAIL1, Text, ""),
    QR_FIELD(WIZ_DOCOMO_ADDR_MAIL2, Text, ""),       QR_FIELD(WIZ_DOCOMO_ADDR_MAIL3, Text, ""),
    QR_FIELD(WIZ_DOCOMO_ADDR_NOTE, Text, ""),        QR_FIELD(WIZ_DOCOMO_MAIL_TO, Text, ""),
    QR_FIELD(WIZ_DOCOMO_MAIL_SUB, Text, ""),         QR_FIELD(WIZ_DOCOMO_MAIL_BODY, Text, ""),
    QR_FIELD(WIZ_DOCOMO_BMARK_SITE, Text, ""),       QR_FIELD(WIZ_DOCOMO_BMARK_URL, Text, ""),
    QR_FIELD(WIZ_DOCOMO_IAPPL_NAME, Text, ""),       QR_FIELD(WIZ_DOCOMO_IAPPL_COMMAND, Text, ""),
    QR_FIELD(WIZ_EZWEB_ADDR_MEMORY, Text, ""),       QR_FIELD(WIZ_EZWEB_ADDR_NAME1, Text, ""),
    QR_FIELD(WIZ_EZWEB_ADDR_NAME2, Text, ""),        QR_FIELD(WIZ_EZWEB_ADDR_MAIL1, Text, ""),
    QR_FIELD(WIZ_EZWEB_ADDR_MAIL2, Text, ""),        QR_FIELD(WIZ_EZWEB_ADDR_MAIL3, Text, ""),
    QR_FIELD(WIZ_EZWEB_ADDR_TEL1, Text, ""),         QR_FIELD(WIZ_EZWEB_ADDR_TEL2, Text, ""),
    QR_FIELD(WIZ_EZWEB_ADDR_TEL3, Text, ""),         QR_FIELD(WIZ_EZWEB_ADDR_NOTE, Text, ""),
    QR_FIELD(WIZ_EZWEB_EZNAVI_TITLE, Text, ""),      QR_FIELD(WIZ_EZWEB_EZNAVI_ADDR, Text, ""),
    QR_FIELD(WIZ_EZWEB_EZNAVI_STCITY, Text, ""),     QR_FIELD(WIZ_EZWEB_EZNAVI_LATLON, Text, ""),
    QR_FIELD(WIZ_EZWEB_MAIL_TO, Text, ""),           QR_FIELD(WIZ_EZWEB_MAIL_SUB, Text, ""),
    QR_FIELD(WIZ_EZWEB_MAIL_BODY, Text, ""),         QR_FIELD(WIZ_VODAFONE_ADDR_MEMORY, Text, ""),
    QR_FIELD(WIZ_VODAFONE_ADDR_NAME1, Text, ""),     QR_FIELD(WIZ_VODAFONE_ADDR_NAME2, Text, ""),
    QR_FIELD(WIZ_VODAFONE_ADDR_MAIL1, Text, ""),     QR_FIELD(WIZ_VODAFONE_ADDR_MAIL2, Text, ""),
    QR_FIELD(WIZ_VODAFONE_ADDR_MAIL3, Text, ""),     QR_FIELD(WIZ_VODAFONE_ADDR_TEL1, Text, ""),
    QR_FIELD(WIZ_VODAFONE_ADDR_TEL2, Text, ""),      QR_FIELD(WIZ_VODAFONE_ADDR_TEL3, Text, ""),
    QR_FIELD(WIZ_VODAFONE_MAIL_TO, Text, ""),        QR_FIELD(WIZ_VODAFONE_MAIL_SUB, Text, ""),
    QR_FIELD(WIZ_VODAFONE_MAIL_BODY, Text, ""),      QM_SERIAL_WIZARD_FIELDS(QR_FIELD),
};

#undef QR_FIELD

}  // namespace qm
