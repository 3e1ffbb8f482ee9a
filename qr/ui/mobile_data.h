// The mobile-phone records of the data wizards: each wizard's fields turned into the data text of
// a QR symbol in its carrier's format (docomo MECARD, MATMSG, MEBKM and LAPL; the line records of
// au and Vodafone), every field filtered and escaped by a profile of what it may hold.
//
// Texts are code page 932. A line end inside a record is the four characters backslash-r
// backslash-n, which the QR encoder resolves into CR LF like every other stored data text.
#pragma once

#include "qr/ui/bounded_text.h"

namespace qm {

struct MoiretteSettings;

// What one field keeps of its text. Double-byte characters stay whole; control characters and
// bytes that start no character are always dropped.
struct WizardValueProfile {
  bool escape;       // comma, colon and semicolon get a backslash in front (the docomo records)
  bool line_breaks;  // a CR, an LF, or a CR LF or LF CR pair becomes backslash-r backslash-n
  bool spaces;
  bool ascii;        // the printable bytes "!" to "~"
  bool half_kana;    // half-width katakana, 0xA0..0xDF
  bool double_byte;
};

// docomo names, readings, titles and subjects.
inline constexpr WizardValueProfile kDocomoTextProfile{true, false, true, true, true, true};
// docomo telephone numbers, mail addresses, URLs and application parameters.
inline constexpr WizardValueProfile kDocomoAsciiProfile{true, false, false, true, false, false};
// docomo notes and mail bodies, which may run over several lines.
inline constexpr WizardValueProfile kDocomoLongProfile{true, true, true, true, true, true};
// au and Vodafone texts: a line break would end the record's line, so it is dropped.
inline constexpr WizardValueProfile kPlainTextProfile{false, false, true, true, true, true};
// au and Vodafone numbers and addresses.
inline constexpr WizardValueProfile kPlainAsciiProfile{false, false, false, true, false, false};

// Appends `text` (nullptr counts as empty) converted with the profile: each character whole or
// not at all.
void ConvertWizardValue(const char* text, const WizardValueProfile& profile, BoundedText& out);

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
  kEmpty,     // the kind gives no record: the wizard counts as cancelled
  kTooLong,   // the record needs more than the 1023 bytes of wizard_data_text: it is not stored
              // (a cut record would store a different entry on the phone), the wizard counts as
              // cancelled and the command says so
};

// Composes the record of `settings.wizard_kind` from its fields into wizard_data_text (kind 0
// also sets barcode_option_text). wizard_data_text is empty unless the result is kComposed.
MobileDataResult ComposeMobileData(MoiretteSettings& settings);
// The same on the current record (kEmpty without one).
MobileDataResult ComposeMobileData();

}  // namespace qm
