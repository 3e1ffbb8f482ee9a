// The serial-number wizard's fields, which both plug-ins' settings records carry under the same
// names (their text widths differ).
#pragma once

// The wizard's rows of a field table, the same in both plug-ins: FIELD(name, kind, default).
// Defaults: counter 201234000001 in the data text, step 1, ten symbols, option text
// シリアル番号 + backslash-r + QUILLMARK, a grid 10 mm from the top-left corner with 5 mm gaps.
#define QM_SERIAL_WIZARD_FIELDS(FIELD)                                                          \
  FIELD(WIZ_QMK_CODE_TYPE, Short, "0"), FIELD(WIZ_QMK_START, Text, "201234000001"),             \
      FIELD(WIZ_QMK_STEP, Int, "1"), FIELD(WIZ_QMK_COUNT, Int, "10"),                           \
      FIELD(WIZ_QMK_OPTION, Text, "\x83\x56\x83\x8A\x83\x41\x83\x8B\x94\xD4\x8D\x86\\rQUILLMARK"), \
      FIELD(WIZ_QMK_SERIAL, Short, "0"), FIELD(WIZ_QMK_OFFSET_V, Double, "10"),                 \
      FIELD(WIZ_QMK_OFFSET_H, Double, "10"), FIELD(WIZ_QMK_INTERVAL_V, Double, "5"),            \
      FIELD(WIZ_QMK_INTERVAL_H, Double, "5")
