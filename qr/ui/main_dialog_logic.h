// What the QR main dialog computes, apart from its widgets: the information text, the two forms
// of the data and option texts (stored with escapes, shown with real line breaks), the cell-size
// box, the correction box, unit, slider and end labels, the preview encoding and the in-memory
// half of the factory-settings button. The dialog's observer calls these and moves the results
// into its widgets.
//
// Texts are code page 932; double-byte characters are always taken whole, so a trail byte 0x5C is
// never read as a backslash.
#pragma once

#include <cstddef>
#include <string>

namespace qm {

struct MoiretteSettings;

// ---- Information text ----

// Room for the longest information text (a cell size in the thousands of millimetres included).
constexpr size_t kQrInfoTextBytes = 256;

// The information text of the settings: the maximum number of characters of the mode (for mixed
// mode the Kanji maximum with the byte maximum in parentheses), the symbol size of the preview
// set's first symbol with its quiet zone when it has one, and the mode. Lines end in CR LF. In
// Japanese, or with `japanese` false in English.
void BuildQrInfoText(const MoiretteSettings& settings, char* out, size_t out_size, bool japanese = true);
// Builds the text into `out`; when it differs from info_text_shown it becomes the shown text
// (kept cut to its field) and the result is true: the widget must be rewritten with `out`.
bool RefreshQrInfoText(MoiretteSettings& settings, char* out, size_t out_size, bool japanese = true);

// ---- Preview set ----

// Encodes the data text with the settings' level, version, mode, division and mask into
// preview_set (the previous set is freed first); an empty data text leaves no set.
void EncodeQrPreviewSet(MoiretteSettings& settings);
void ReleaseQrPreviewSet(MoiretteSettings& settings);

// ---- Data text and option text ----

constexpr size_t kQrDataWidgetReadBytes = 8192;  // bytes of the data-text widget taken in
constexpr size_t kQrOptionTextLimit = 79;        // bytes of the option text, read and stored

// Stored form -> widget: backslash-t becomes TAB, backslash-r becomes CR LF and backslash-n is
// dropped (so the stored pair shows as one line break); everything else is copied. The shown
// form is never longer than the stored form. Writes at most out_size - 1 bytes and a NUL.
void QrShownText(const char* stored, char* out, size_t out_size);
// Widget -> stored form: the first `read_limit` bytes of `shown` (never half a character), TAB
// becomes backslash-t and a CR, an LF, or a CR LF or LF CR pair becomes backslash-r backslash-n.
// The result holds at most out_size - 1 bytes and is cut before a character or escape that would
// not fit whole.
void QrStoredText(const char* shown, size_t read_limit, char* out, size_t out_size);
// The data-text and option-text widgets, read into their fields; true when the field changed.
bool StoreQrDataText(MoiretteSettings& settings, const char* shown);
bool StoreQrOptionText(MoiretteSettings& settings, const char* shown);

// ---- Cell size ----

// The cell-size box shows points of 1/72 inch; the record keeps millimetres.
double QrCellBoxPoints(double cell_mm);
double QrCellFromBoxPoints(double points);

// ---- Correction ----

enum QrCorrectionUnit : int { kQrCorrectionMm = 0, kQrCorrectionPercent = 1 };

// The largest correction either way: 20 per cent, or 0.2 cell in millimetres.
double QrCorrectionRange(int unit, double cell_mm);
// The value limited to the range (a value that is not a number becomes 0).
double ClampQrCorrection(double value, int unit, double cell_mm);
// The same correction in the other unit: per cent = mm / cell x 100, mm = per cent / 100 x cell;
// 0 when it has no size (a cell of 0).
double ConvertQrCorrection(double value, int from_unit, int to_unit, double cell_mm);
// Slider position -100..100 of a value, and the value of a position.
double QrCorrectionSliderPosition(double value, int unit, double cell_mm);
double QrCorrectionFromSlider(double position, int unit, double cell_mm);

// What the correction box, slider and end labels show.
struct QrCorrectionView {
  char box[32];     // "%g" of qr_correct
  double slider;    // position -100..100
  char low[32];     // "-20%", or "-%.2fmm" / "-%gmm" of 0.2 cell
  char high[32];
};
// `at_start`: the labels as the dialog fills them when it opens ("%.2f"); later refills use "%g".
QrCorrectionView MakeQrCorrectionView(const MoiretteSettings& settings, bool at_start);

// Which correction widgets a reaction asks to refill from MakeQrCorrectionView(settings, false).
struct QrCorrectionRefresh {
  bool box;
  bool slider;
  bool labels;
};

// The observer's reactions: each stores into the settings and says what to refill.
// Opening the dialog: in millimetres the correction is limited to the cell's range.
void PrepareQrCorrection(MoiretteSettings& settings);
// A new cell size; *changed tells whether qr_cellsize changed (which re-encodes the preview). In
// millimetres the correction is limited to the new range and every correction widget refilled.
QrCorrectionRefresh OnQrCellSizeChanged(MoiretteSettings& settings, double cell_mm, bool* changed);
// The box is read as a number and limited; only the slider follows (the box keeps what is typed).
QrCorrectionRefresh OnQrCorrectionTyped(MoiretteSettings& settings, const char* box_text);
// The value is converted into the new unit; the slider keeps its place, which means the same.
QrCorrectionRefresh OnQrCorrectionUnitChanged(MoiretteSettings& settings, int unit);
// A slider move counts only when it is more than a hundredth of the range away from qr_correct,
// so that the rounding of a refilled slider does not rewrite a typed value.
QrCorrectionRefresh OnQrCorrectionSliderMoved(MoiretteSettings& settings, double position);

// ---- OK ----

// Reads a number box as a person typed it: full-width digits and signs made half-width, spaces
// around it ignored; false when it is empty or not a number as a whole.
bool ReadQrNumberBox(const char* text, double* value);

// Why OK of the main dialog is refused, as one line in Japanese or English (UTF-8), or "" when it
// is not: the cell-size box must hold a number above 0 up to 1000 mm; outside a serial batch the
// data text must not be empty, its stored form must fit barcode_text, the chosen encoding mode
// must carry every character and the chosen version, level and division must hold it; the option
// text's stored form must fit its field.
// `offset`, when given, receives the widget offset of the refused box.
std::string QrMainDialogRefusal(const MoiretteSettings& settings, const char* cell_box, const char* data_shown,
                                const char* option_shown, bool japanese, int* offset = nullptr);

// ---- Factory settings ----

// The in-memory reset of the factory-settings button: level M, automatic version and mode, cell
// 0.5 mm, automatic mask, the sample data text, empty option text and font, no serial mode, the
// serial grid's offsets and gaps and its counter in the data text. The caller restores the
// factory file first and reads the preferences file afterwards.
void ResetQrDialogDefaults(MoiretteSettings& settings);

}  // namespace qm
