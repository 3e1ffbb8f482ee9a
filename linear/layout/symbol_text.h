// The text of a drawn linear symbol: its human-readable characters and its option-text lines,
// each one text frame (NewTextItem).
#pragma once

#include "host/sdk/uid.h"
#include "linear/encode/bar_symbol.h"

namespace qm {

// The fonts of the current settings record: barcode_fontA sets single-byte characters and the
// one-string line, barcode_fontB double-byte characters and the option text. Without a current
// record the defaults "OCRBBU" and "MS-Gothic".
const char* SymbolFontA();
const char* SymbolFontB();

// Creates the text frames of `symbol` (of SymbologyType `type`) under `parent`, the bar-area
// origin at (ox, oy): first the human-readable characters (one string when ocrtext_align is 0, 1
// or 2; else one frame per character), then the option-text lines. Every frame that was made is
// appended to `texts`.
void DrawSymbolText(const UIDRef& parent, const BarSymbol& symbol, int type, double ox, double oy, bool to_outlines,
                    UIDList* texts);

}  // namespace qm
