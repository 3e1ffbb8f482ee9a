// Option-text layout (option_text.cpp): the free text attached to a linear symbol, laid out into
// its option-text lines or glyphs. EncodeSymbol calls it as its last step.
#pragma once

#include "linear/encode/bar_symbol.h"

namespace qm {

// Lays out the decoded option text into `lines` (and moves glyphs where the type asks for it).
void LayoutOptionText(const char* decoded_option_text, int type, int barcode_toji, BarSymbol& symbol);

}  // namespace qm
