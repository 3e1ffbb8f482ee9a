// Magazine code wizard (QMKWiz03): a periodical code in the JAN form (4910..., with a five-digit
// price add-on) or in the T form (11..., printed with a leading "T").
#pragma once

#include "linear/settings/quillmark_settings.h"
#include "linear/ui/wiz_common.h"

namespace qm {

// Composes from the WIZ_JAN_MAG_ fields. Outcome: the option text as result text; no digit label.
// A price the form cannot carry gives the code's own "no price" value (add-on 00000, price part 000).
WizardOutcome ComposeMagazineCode(QuillmarkSettings& s);

// Which edits take input for the current kind digit and form.
struct MagazineEdits {
  bool flag_and_month;  // kind digit 0..3: issued by month
  bool number;          // kind digit 4..9: issued by number
  bool year;            // the JAN form only
};
MagazineEdits MagazineEditStates(const QuillmarkSettings& s);

}  // namespace qm
