// The mobile-phone records of the data wizards: each wizard's fields turned into the data text of
// a QR symbol in its carrier's format (docomo MECARD, MATMSG, MEBKM and LAPL; the line records of
// au and Vodafone). Every field is checked against what its record can carry: a value is used as
// typed (full-width letters, digits and signs of the half-width-only fields made half-width, the
// spaces and hyphens of a telephone number taken as separators) or the record is refused, naming
// the field and the rule.
//
// Texts are code page 932. The composed text is in the stored form of every data text: a line end
// of the record is the four characters backslash-r backslash-n, and a backslash of the record that
// could be read as the start of an escape is written twice (backslash-backslash), so that what a
// person types never becomes a line break when the QR encoder resolves the escapes.
#pragma once

#include <cstddef>

#include "qr/ui/bounded_text.h"

namespace qm {

struct MoiretteSettings;

// What one field may hold and how it is written.
struct WizardValueProfile {
  bool escape;       // the docomo records: comma, colon, semicolon and backslash get a backslash
  bool line_breaks;  // a CR, an LF, or a CR LF or LF CR pair becomes a line end of the record;
                     // without: a line break is left out (the line records end a field at one)
  bool spaces;
  bool ascii;        // the printable bytes "!" to "~"
  bool half_kana;    // half-width katakana, 0xA1..0xDF
  bool double_byte;
  bool telephone = false;  // digits, "+", "*" and "#"; hyphens kept and spaces left out as separators
};

// docomo names, readings, titles and subjects.
inline constexpr WizardValueProfile kDocomoTextProfile{true, false, true, true, true, true};
// docomo mail addresses, URLs and application parameters.
inline constexpr WizardValueProfile kDocomoAsciiProfile{true, false, false, true, false, false};
// docomo telephone numbers.
inline constexpr WizardValueProfile kDocomoTelephoneProfile{true, false, false, true, false, false, true};
// docomo notes and mail bodies, which may run over several lines.
inline constexpr WizardValueProfile kDocomoLongProfile{true, true, true, true, true, true};
// au and Vodafone texts: a line break would end the record's line, so it is left out.
inline constexpr WizardValueProfile kPlainTextProfile{false, false, true, true, true, true};
// au and Vodafone mail addresses and positions.
inline constexpr WizardValueProfile kPlainAsciiProfile{false, false, false, true, false, false};
// au and Vodafone telephone numbers.
inline constexpr WizardValueProfile kPlainTelephoneProfile{false, false, false, true, false, false, true};

// Why a wizard's record is refused.
enum class WizardRule : unsigned char {
  kNone,
  kHalfWidthOnly,        // a character other than half-width letters, digits and signs
  kNoSpaces,             // a space in a field that cannot hold one
  kTelephoneCharacters,  // a telephone number with other than digits, + * # and separators
  kTelephoneDigits,      // a telephone number without a digit
  kControlCharacter,     // a tab, another control character or a byte that is no character
  kRequired,             // a field the record cannot do without is empty
  kAllEmpty,             // every field of the wizard is empty
  kRecordTooLong,        // the record needs more than the 1023 bytes of the data text
};

struct MoiretteWizardRefusal {
  WizardRule rule = WizardRule::kNone;
  const char* field = nullptr;  // the settings field concerned (nullptr: the whole record)
  size_t field_offset = 0;      // of that field in MoiretteSettings
  size_t record_bytes = 0;      // kRecordTooLong: what the record would take
};

// Appends `text` (nullptr counts as empty) written by the profile; kNone, or the rule it breaks
// (then what was appended is not to be used).
WizardRule ConvertWizardValue(const char* text, const WizardValueProfile& profile, BoundedText& out);

// The record kinds, by wizard_kind.
enum MobileDataKind : short {
  kMobileSerial = 0,            // start text and option text of a batch
  kMobileDocomoAddress = 1,     // MECARD
  kMobileDocomoMail = 2,        // MATMSG
  kMobileDocomoBookmark = 3,    // MEBKM
  kMobileDocomoAppLaunch = 4,   // LAPL
  kMobileAuAddress = 5,         // MEMORY/NAME/MAIL/TEL/ADD lines
  kMobileAuMap = 6,             // location lines for EZnavi
  kMobileAuMail = 7,            // MAILTO/BODY/SUBJECT lines
  kMobileVodafoneAddress = 8,   // MEMORY/NAME/MAIL/TEL lines
  kMobileVodafoneMail = 9,      // MAILTO/BODY/SUBJECT lines
};

enum class MobileDataResult {
  kComposed,  // wizard_data_text holds the record
  kEmpty,     // the kind gives no record (no such kind, an empty serial start text)
  kRefused,   // a field breaks its rule, every field is empty, or the record is longer than the
              // 1023 bytes of wizard_data_text (a cut record would store a different entry)
};

// Composes the record of `settings.wizard_kind` from its fields into wizard_data_text (kind 0
// also sets barcode_option_text). wizard_data_text is empty unless the result is kComposed; with
// kRefused, `refusal` (when given) says why.
MobileDataResult ComposeMobileData(MoiretteSettings& settings, MoiretteWizardRefusal* refusal = nullptr);
// The same on the current record (kEmpty without one).
MobileDataResult ComposeMobileData();

// The single-byte form of a full-width letter, digit, sign or space (code page 932 lead and trail
// byte), or 0 when it has none.
char HalfWidthOf(unsigned char lead, unsigned char trail);

}  // namespace qm
