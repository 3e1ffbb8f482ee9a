// Book code wizard (QMKWiz02): the ISBN row beginning with 978, the C-code and price row beginning
// with 192, and the printed ISBN, C-code, publisher and price lines.
#pragma once

#include "linear/settings/quillmark_settings.h"
#include "linear/ui/wiz_common.h"

namespace qm {

// The base price a book code's price row can carry: five digits.
constexpr int kBookPriceLimit = 99999;

// Composes from the WIZ_JAN_ISBN_ fields. Outcome: the title-code digit count and its label, the
// option text as result text, and a warning with can_place false (both wizard texts empty) when
// the price lies outside 0..99999, which the price row cannot hold.
WizardOutcome ComposeBookCode(QuillmarkSettings& s);

// The check character of the ISBN-10 form: the nine digits weighted 10 down to 2, remainder r of
// 11: '0' for r = 0, 'X' for r = 1, else the digit 11 - r.
char Isbn10CheckCharacter(const char* nine_digits);

}  // namespace qm
