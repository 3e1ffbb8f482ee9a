// The generation run: what confirming the main dialog writes into the front document.
#pragma once

namespace qm {

// Places the current type's symbol of gSettings: once, centred in the placement area
// (serial_mode 0), or as a serial batch laid out row by row from the area's top-left corner with
// the counter of the data or option text going up by WIZ_QMK_STEP. Everything placed is one undo
// step named "Quillmark"; the settings' texts are never changed. 0 on success or after a cancel,
// -1 when nothing could be placed or a symbol failed (the single symbol also beeps).
int PlaceSymbols();

}  // namespace qm
