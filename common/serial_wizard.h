// The serial-number wizard's fields, which both plug-ins' settings records carry under the same
// names (their text widths differ).
#pragma once

#include "common/text_field.h"

namespace qm {

// The wizard's defaults: counter 201234000001 in the data text, step 1, ten symbols, option text
// シリアル番号 + backslash-r + QUILLMARK, a grid 10 mm from the top-left corner with 5 mm gaps.
template <class Settings>
void ApplySerialWizardDefaults(Settings& s) {
  s.WIZ_QMK_CODE_TYPE = 0;
  CopyTextField(s.WIZ_QMK_START, "201234000001");
  s.WIZ_QMK_STEP = 1;
  s.WIZ_QMK_COUNT = 10;
  CopyTextField(s.WIZ_QMK_OPTION, "\x83\x56\x83\x8A\x83\x41\x83\x8B\x94\xD4\x8D\x86\\rQUILLMARK");
  s.WIZ_QMK_SERIAL = 0;
  s.WIZ_QMK_OFFSET_V = 10.0;
  s.WIZ_QMK_OFFSET_H = 10.0;
  s.WIZ_QMK_INTERVAL_V = 5.0;
  s.WIZ_QMK_INTERVAL_H = 5.0;
}

}  // namespace qm
