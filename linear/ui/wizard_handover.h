// What a confirmed data wizard hands to the symbology it is for: the target type, the data text
// and the option text (in its stored form), the human-readable switch and the binding direction.
#pragma once

#include <cstddef>

#include "linear/settings/quillmark_settings.h"

namespace qm {

// Wizard kinds: 0 serial numbers, 1 book, 2 magazine, 3 article, 4 ITF logistics, 5 SSCC,
// 6 medical, 7 DataBar GTIN, 8 price, 9 weight, 10 weight and date.
constexpr int kWizardKindCount = 11;

struct WizardTarget {
  int type = 0;               // SymbologyType the texts go to
  short fuse_ocr_text = 1;    // that type's human-readable line
  bool sets_toji = false;     // whether barcode_toji is taken from the wizard
  short barcode_toji = 0;
};

// The hand-over row of wizard kind k for the settings' current wizard values. A type that would
// name no block (a serial-number type outside 0..25 from an edited preferences file) is type 0.
WizardTarget WizardTargetOf(const QuillmarkSettings& settings, int k);

// The stored form of an option text typed in a wizard: CR, LF and TAB become backslash-r, -n and
// -t, double-byte characters are copied whole; the result is cut to size−1 bytes at a character.
void ToStoredOptionText(const char* typed, char* stored, size_t size);

// Step 3 of the hand-over after a confirmed wizard of kind k: for kind 0 the serial start and
// option texts become the wizard texts first; then the target type is selected and its block
// gets the data text, the converted option text and the human-readable switch. An empty data
// text (a wizard that composed nothing) changes no type.
void HandOverWizardResult(QuillmarkSettings& settings, int k);

}  // namespace qm
