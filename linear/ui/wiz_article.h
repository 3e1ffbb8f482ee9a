// JAN article code wizard (QMKWiz04) and ITF logistics code wizard (QMKWiz05): a company prefix and
// an item code become a JAN-13 or JAN-8 data text, or the 13 digits of an ITF-14 with an optional
// five-digit add-on.
#pragma once

#include "linear/settings/quillmark_settings.h"
#include "linear/ui/wiz_common.h"

namespace qm {

// From the WIZ_JAN_ART_ fields: data text without check digit, with ":b" for a frame option b;
// option text passed through. Outcome: the item digit count and the preview "P-I-c" as result text.
WizardOutcome ComposeArticleCode(QuillmarkSettings& s);

// From the WIZ_ITF_LOC_ fields: indicator, prefix and item (13 digits), then backslash-t and the
// add-on when there is one; option text passed through. Outcome: the item digit count and the
// preview as result text.
WizardOutcome ComposeItfLogisticsCode(QuillmarkSettings& s);

}  // namespace qm
