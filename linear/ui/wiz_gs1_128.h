// SSCC wizard (QMKWiz06) and medical GS1-128 wizard (QMKWiz07): GS1-128 data texts in the manual
// form of Code 128 ("[CC]", "[CB]", "[F1]" markers), then backslash-t and the printed line.
#pragma once

#include <string>

#include "linear/settings/quillmark_settings.h"
#include "linear/ui/wiz_common.h"

namespace qm {

// From the WIZ_EAN_SSCC_ fields: FNC1, AI 00 and its 18 digits in set C. Outcome: the data text
// as result text; no digit label.
WizardOutcome ComposeSscc(QuillmarkSettings& s);

// From the WIZ_EAN_MEDICAL_ fields: AI 01 and, for each field that is not empty, AI 17, 30, 10
// and 21, with code sets chosen so that digits go in pairs. Outcome: the item digit count, the
// data text as result text, and the warning when digits end up outside set C. A data text that
// would not fit its 255 bytes (long lot and serial numbers) is refused with its own warning.
WizardOutcome ComposeMedical(QuillmarkSettings& s);

// The code-set pass for an alphanumeric lot or serial number: `text` (AI digits and value) in the
// manual form, starting in set `*set` ('B' or 'C') and leaving the set it ends in. Bytes outside
// 32..127 are dropped; '[' and backslash are written as hexadecimal escapes, so that neither
// starts a marker nor ends the encoded part.
std::string CodeSetPass(const std::string& text, char* set);

// True when the manual-form text has a digit outside set C (starting in C).
bool HasDigitOutsideSetC(const std::string& encoded);

}  // namespace qm
