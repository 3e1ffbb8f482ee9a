// GS1 DataBar wizards (QMKWiz08 to QMKWiz11): bracketed element strings for the DataBar encoders,
// a plain GTIN or a variable-measure item (indicator 9) with a price, a net weight, or a net weight
// and a date. None of them appends a printed part.
#pragma once

#include "linear/settings/quillmark_settings.h"
#include "linear/ui/wiz_common.h"

namespace qm {

// Each outcome carries the item digit count and the data text as result text.
WizardOutcome ComposeDataBarGtin(QuillmarkSettings& s);        // WIZ_RSS_EAN_GTIN_
WizardOutcome ComposeDataBarPrice(QuillmarkSettings& s);       // WIZ_RSS_EAN_GTIN_PRICE_
WizardOutcome ComposeDataBarWeight(QuillmarkSettings& s);      // WIZ_RSS_EAN_GTIN_WEIGHT_
WizardOutcome ComposeDataBarWeightDate(QuillmarkSettings& s);  // WIZ_RSS_EAN_GTIN_WEIGHT_DATE_

}  // namespace qm
