// The generation run of Moirette-LT: what confirming the main dialog writes into the front
// document, one QR symbol set centred in the placement area or a serial-numbered batch laid out
// on a grid from its top-left corner, all as one undoable step.
#pragma once

namespace qm {

struct MoiretteSettings;

// Placement sizes of one batch set, in points: the step of the grid.
struct QrBatchStep {
  double width;
  double height;
};

// Reads the current settings (gMoiretteSettings). 0 on success or after a cancel; -1 when the data
// text is empty, there is no document or placement area, or a placement failed (a single failure
// beeps).
int RunQrGeneration();

// The grid step of a batch of the settings' data and option texts: the set's width, or the drawn
// width of the widest text line when that is wider, and its height with a text block of
// 4 x lines + 4 cells for each text that has lines. {0, 0} when the data gives no symbol.
QrBatchStep MeasureQrBatchStep(const MoiretteSettings& settings, const char* data_text, const char* option_text);

}  // namespace qm
