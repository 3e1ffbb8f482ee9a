#include "qr/ui/main_dialog_logic.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/shift_jis.h"
#include "common/text_field.h"
#include "common/text_items.h"
#include "common/units.h"
#include "qr/encode/qr_matrix.h"
#include "qr/layout/qr_layout.h"
#include "qr/settings/moirette_settings.h"
#include "qr/ui/bounded_text.h"
#include "qr/ui/mobile_data.h"
#include "qr/ui/moirette_ids.h"

namespace qm {

namespace {

constexpr double kPercentRange = 20;
constexpr double kMmRangePerCell = 0.2;
constexpr double kSliderFullScale = 100;
constexpr double kSliderDeadBand = 0.01;  // of the range

// The information text's lines, code page 932.
// 最大文字数： %d文字 and 最大文字数： %d(%d)文字 (maximum characters).
constexpr char kMaxCharsLine[] = "\x8D\xC5\x91\xE5\x95\xB6\x8E\x9A\x90\x94\x81\x46 %d\x95\xB6\x8E\x9A\r\n";
constexpr char kMixedMaxCharsLine[] = "\x8D\xC5\x91\xE5\x95\xB6\x8E\x9A\x90\x94\x81\x46 %d(%d)\x95\xB6\x8E\x9A\r\n";
// 図形サイズ： %.1f×%.1fmm (symbol size).
constexpr char kSizeLine[] = "\x90\x7D\x8C\x60\x83\x54\x83\x43\x83\x59\x81\x46 %.1f\x81\x7E%.1fmm\r\n";
// 符号化モード： (encoding mode), then the mode's name.
constexpr char kModeLabel[] = "\x95\x84\x8D\x86\x89\xBB\x83\x82\x81\x5B\x83\x68\x81\x46";

// The same in English.
constexpr char kMaxCharsLineEn[] = "Maximum: %d characters\r\n";
constexpr char kMixedMaxCharsLineEn[] = "Maximum: %d(%d) characters\r\n";
constexpr char kSizeLineEn[] = "Symbol size: %.1f x %.1fmm\r\n";
constexpr char kModeLabelEn[] = "Encoding mode: ";

struct ModeName {
  char mode;
  const char* name;
  const char* name_en;
};
constexpr ModeName kModeNames[] = {
    {'A', "\x89\x70\x90\x94", "alphanumeric"},                // 英数
    {'N', "\x90\x94\x92\x6C", "numeric"},                     // 数値
    {'K', "\x8A\xBF\x8E\x9A", "Kanji"},                       // 漢字
    {'B', "\x83\x6F\x83\x43\x83\x69\x83\x8A", "binary"},  // バイナリ
    {'M', "\x8D\xAC\x8D\xDD", "mixed Kanji and binary"},      // 混在
};

const char* ModeName(char mode, bool japanese) {
  for (const auto& m : kModeNames)
    if (m.mode == mode) return japanese ? m.name : m.name_en;
  return nullptr;
}

// The mode the information text speaks of: the automatic choice is resolved on the text the
// encoder will see.
char InfoMode(const MoiretteSettings& s) {
  const char mode = QrModeLetter(s.qr_encodemode);
  if (mode != '*') return mode;
  int length = 0;
  const std::unique_ptr<char[]> text = UnescapeQrText(s.barcode_text, &length);
  return DetectQrMode(text.get(), length);
}

void AppendFormatted(BoundedText& out, const char* format, auto... values) {
  char line[kQrInfoTextBytes];
  const int n = std::snprintf(line, sizeof line, format, values...);
  if (n < 0 || size_t(n) >= sizeof line) {
    out.overflow = true;
    return;
  }
  AppendBounded(out, line, size_t(n));
}

void AppendMaxChars(const MoiretteSettings& s, char mode, bool ja, BoundedText& out) {
  const char level = QrLevelLetter(s.qr_ecclevel);
  if (mode == 'M') {
    AppendFormatted(out, ja ? kMixedMaxCharsLine : kMixedMaxCharsLineEn, QrMaxChars(level, 'K', s.qr_version),
                    QrMaxChars(level, 'B', s.qr_version));
  } else {
    AppendFormatted(out, ja ? kMaxCharsLine : kMaxCharsLineEn, QrMaxChars(level, mode, s.qr_version));
  }
}

void AppendSymbolSize(const MoiretteSettings& s, bool ja, BoundedText& out) {
  if (s.preview_set == nullptr || s.preview_set_count < 1 || s.preview_set[0].size <= 0) return;
  const double side = (s.preview_set[0].size + 2 * kQrQuietZoneModules) * s.qr_cellsize;
  AppendFormatted(out, ja ? kSizeLine : kSizeLineEn, side, side);
}

void AppendModeLine(char mode, bool ja, BoundedText& out) {
  const char* name = ModeName(mode, ja);
  if (name == nullptr) return;
  AppendBounded(out, ja ? kModeLabel : kModeLabelEn);
  AppendBounded(out, name);
}

// Copies the double-byte character or the byte at text[i] to `out`; returns the next index.
size_t CopyCharacter(const char* text, size_t i, BoundedText& out) {
  const bool pair = IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != 0;
  const size_t width = pair ? 2 : 1;
  AppendBounded(out, text + i, width);
  return i + width;
}

// One escape of the stored form at text[i] (a backslash), shown; returns the next index.
size_t ShowEscape(const char* text, size_t i, BoundedText& out) {
  switch (text[i + 1]) {
    case 't': AppendBounded(out, "\t"); return i + 2;
    case 'r': AppendBounded(out, "\r\n"); return i + 2;
    case 'n': return i + 2;
    case '\\': AppendBounded(out, "\\"); return i + 2;
    default: return CopyCharacter(text, i, out);
  }
}

// A backslash in front of this typed character would be read as an escape: it is stored doubled.
bool StartsAnEscape(char next) {
  return next == 't' || next == 'r' || next == 'n' || next == '\\' || next == '\t' || next == '\r' || next == '\n';
}

// One line break of the shown form at text[i]: a CR LF or LF CR pair is one break.
size_t StoreLineBreak(const char* text, size_t i, size_t end, BoundedText& out) {
  AppendBounded(out, "\\r\\n");
  const char partner = text[i] == '\r' ? '\n' : '\r';
  return i + 1 < end && text[i + 1] == partner ? i + 2 : i + 1;
}

bool StoreIfDifferent(char* field, size_t field_size, const char* value) {
  if (std::strcmp(field, value) == 0) return false;
  CopyTextField(field, field_size, value);
  return true;
}

double Finite(double value) { return std::isfinite(value) ? value : 0; }

bool InMillimetres(const MoiretteSettings& s) { return s.qr_correct_unit == kQrCorrectionMm; }

void FormatEndLabels(QrCorrectionView& v, int unit, double cell_mm, bool at_start) {
  if (unit != kQrCorrectionMm) {
    std::snprintf(v.low, sizeof v.low, "-20%%");
    std::snprintf(v.high, sizeof v.high, "20%%");
    return;
  }
  const double range = QrCorrectionRange(unit, cell_mm);
  std::snprintf(v.low, sizeof v.low, at_start ? "-%.2fmm" : "-%gmm", range);
  std::snprintf(v.high, sizeof v.high, at_start ? "%.2fmm" : "%gmm", range);
}

}  // namespace

// ---- Information text ----

void BuildQrInfoText(const MoiretteSettings& s, char* out, size_t out_size, bool japanese) {
  BoundedText text = MakeBoundedText(out, out_size);
  const char mode = InfoMode(s);
  AppendMaxChars(s, mode, japanese, text);
  AppendSymbolSize(s, japanese, text);
  AppendModeLine(mode, japanese, text);
}

bool RefreshQrInfoText(MoiretteSettings& s, char* out, size_t out_size, bool japanese) {
  BuildQrInfoText(s, out, out_size, japanese);
  return StoreIfDifferent(s.info_text_shown, sizeof s.info_text_shown, out);
}

// ---- Preview set ----

void EncodeQrPreviewSet(MoiretteSettings& s) {
  ReleaseQrPreviewSet(s);
  if (s.barcode_text[0] == 0) return;
  int count = 0;
  s.preview_set = EncodeQrSet(s.barcode_text, QrLevelLetter(s.qr_ecclevel), QrModeLetter(s.qr_encodemode),
                              s.qr_version, s.qr_division, s.qr_mask, &count);
  s.preview_set_count = s.preview_set ? count : 0;
}

void ReleaseQrPreviewSet(MoiretteSettings& s) {
  FreeQrSet(s.preview_set);
  s.preview_set = nullptr;
  s.preview_set_count = 0;
}

// ---- Data text and option text ----

void QrShownText(const char* stored, char* out, size_t out_size) {
  BoundedText text = MakeBoundedText(out, out_size);
  if (stored == nullptr) return;
  for (size_t i = 0; stored[i] != 0 && !text.overflow;) {
    i = stored[i] == '\\' ? ShowEscape(stored, i, text) : CopyCharacter(stored, i, text);
  }
}

void QrStoredText(const char* shown, size_t read_limit, char* out, size_t out_size) {
  BoundedText text = MakeBoundedText(out, out_size);
  if (shown == nullptr) return;
  const size_t end = TextFieldCutLength(shown, read_limit);
  for (size_t i = 0; i < end && !text.overflow;) {
    if (shown[i] == '\t') {
      AppendBounded(text, "\\t");
      ++i;
    } else if (shown[i] == '\r' || shown[i] == '\n') {
      i = StoreLineBreak(shown, i, end, text);
    } else if (shown[i] == '\\' && i + 1 < end && StartsAnEscape(shown[i + 1])) {
      AppendBounded(text, "\\\\");  // a typed backslash stays a backslash
      ++i;
    } else {
      i = CopyCharacter(shown, i, text);
    }
  }
}

bool StoreQrDataText(MoiretteSettings& s, const char* shown) {
  auto stored = std::make_unique<char[]>(sizeof s.barcode_text);
  QrStoredText(shown, kQrDataWidgetReadBytes, stored.get(), sizeof s.barcode_text);
  return StoreIfDifferent(s.barcode_text, sizeof s.barcode_text, stored.get());
}

bool StoreQrOptionText(MoiretteSettings& s, const char* shown) {
  char stored[kQrOptionTextLimit + 1];
  QrStoredText(shown, kQrOptionTextLimit, stored, sizeof stored);
  return StoreIfDifferent(s.barcode_option_text, sizeof s.barcode_option_text, stored);
}

// ---- Cell size ----

double QrCellBoxPoints(double cell_mm) { return cell_mm * kQrCellBoxPointsPerMm; }
double QrCellFromBoxPoints(double points) { return points / kQrCellBoxPointsPerMm; }

// ---- Correction ----

double QrCorrectionRange(int unit, double cell_mm) {
  return unit == kQrCorrectionMm ? kMmRangePerCell * cell_mm : kPercentRange;
}

double ClampQrCorrection(double value, int unit, double cell_mm) {
  const double range = std::fabs(Finite(QrCorrectionRange(unit, cell_mm)));
  if (std::isnan(value)) return 0;
  return value < -range ? -range : value > range ? range : value;
}

double ConvertQrCorrection(double value, int from_unit, int to_unit, double cell_mm) {
  if (from_unit == to_unit) return value;
  const double converted = to_unit == kQrCorrectionPercent ? value / cell_mm * 100 : value / 100 * cell_mm;
  return Finite(converted);
}

double QrCorrectionSliderPosition(double value, int unit, double cell_mm) {
  return Finite(value / QrCorrectionRange(unit, cell_mm) * kSliderFullScale);
}

double QrCorrectionFromSlider(double position, int unit, double cell_mm) {
  return position / kSliderFullScale * QrCorrectionRange(unit, cell_mm);
}

QrCorrectionView MakeQrCorrectionView(const MoiretteSettings& s, bool at_start) {
  QrCorrectionView v{};
  std::snprintf(v.box, sizeof v.box, "%g", s.qr_correct);
  v.slider = QrCorrectionSliderPosition(s.qr_correct, s.qr_correct_unit, s.qr_cellsize);
  FormatEndLabels(v, s.qr_correct_unit, s.qr_cellsize, at_start);
  return v;
}

void PrepareQrCorrection(MoiretteSettings& s) {
  if (InMillimetres(s)) s.qr_correct = ClampQrCorrection(s.qr_correct, kQrCorrectionMm, s.qr_cellsize);
}

QrCorrectionRefresh OnQrCellSizeChanged(MoiretteSettings& s, double cell_mm, bool* changed) {
  *changed = s.qr_cellsize != cell_mm;
  s.qr_cellsize = cell_mm;
  if (!InMillimetres(s)) return {false, false, false};
  PrepareQrCorrection(s);
  return {true, true, true};
}

QrCorrectionRefresh OnQrCorrectionTyped(MoiretteSettings& s, const char* box_text) {
  const double value = ClampQrCorrection(std::atof(box_text ? box_text : ""), s.qr_correct_unit, s.qr_cellsize);
  if (value == s.qr_correct) return {false, false, false};
  s.qr_correct = value;
  return {false, true, false};
}

QrCorrectionRefresh OnQrCorrectionUnitChanged(MoiretteSettings& s, int unit) {
  if (unit == s.qr_correct_unit) return {false, false, false};
  s.qr_correct = ConvertQrCorrection(s.qr_correct, s.qr_correct_unit, unit, s.qr_cellsize);
  s.qr_correct_unit = unit;
  return {true, false, true};
}

QrCorrectionRefresh OnQrCorrectionSliderMoved(MoiretteSettings& s, double position) {
  const double value = QrCorrectionFromSlider(position, s.qr_correct_unit, s.qr_cellsize);
  const double dead_band = kSliderDeadBand * std::fabs(QrCorrectionRange(s.qr_correct_unit, s.qr_cellsize));
  if (!(std::fabs(value - s.qr_correct) > dead_band)) return {false, false, false};
  s.qr_correct = value;
  return {true, false, false};
}

// ---- Factory settings ----

void ResetQrDialogDefaults(MoiretteSettings& s) {
  const auto defaults = std::make_unique<MoiretteSettings>();
  ApplyDefaultMoiretteSettings(*defaults);
  const MoiretteSettings& d = *defaults;
  s.qr_ecclevel = d.qr_ecclevel;
  s.qr_version = d.qr_version;
  s.qr_encodemode = d.qr_encodemode;
  s.qr_cellsize = d.qr_cellsize;
  s.qr_mask = d.qr_mask;
  CopyTextField(s.barcode_text, d.barcode_text);
  CopyTextField(s.barcode_option_text, d.barcode_option_text);
  CopyTextField(s.barcode_font, d.barcode_font);
  s.serial_mode = d.serial_mode;
  s.WIZ_QMK_OFFSET_V = d.WIZ_QMK_OFFSET_V;
  s.WIZ_QMK_OFFSET_H = d.WIZ_QMK_OFFSET_H;
  s.WIZ_QMK_INTERVAL_V = d.WIZ_QMK_INTERVAL_V;
  s.WIZ_QMK_INTERVAL_H = d.WIZ_QMK_INTERVAL_H;
  s.WIZ_QMK_SERIAL = d.WIZ_QMK_SERIAL;
}

// ---- OK ----

namespace {

constexpr double kQrMaxCellMm = 1000;  // what the utility interface's check takes

// The stored form of a shown text, never cut.
std::string StoredFormOf(const char* shown) {
  const size_t length = std::strlen(shown);
  std::string out(4 * length + 1, '\0');
  QrStoredText(shown, length, out.data(), out.size());
  out.resize(std::strlen(out.c_str()));
  return out;
}

const char* RefusalModeName(char mode, bool ja) {
  switch (mode) {
    case 'N': return ja ? "数値" : "numeric";
    case 'A': return ja ? "英数" : "alphanumeric";
    case 'K': return ja ? "漢字" : "Kanji";
    default: return ja ? "バイナリ" : "binary";
  }
}

// The character at text[at] (one or two bytes) as UTF-8.
std::string CharacterAt(const char* text, int length, int at) {
  const bool pair = IsShiftJisLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < length;
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (!pair && (c < 0x20 || c == 0x7F)) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", c);
    return code;
  }
  return Utf8FromShiftJis(text + at, pair ? 2 : 1, false);
}

std::string CellRefusal(const char* box, bool ja) {
  const std::string label = ja ? "セルサイズ (pt)：" : "Cell size (pt): ";
  double points = 0;
  if (box == nullptr || box[0] == 0 || !ReadQrNumberBox(box, &points)) {
    bool blank = true;
    for (const char* c = box ? box : ""; *c; ++c) blank = blank && *c == ' ';
    if (blank) return label + (ja ? "空です。数値を入力してください" : "is empty: enter a number");
    const std::string typed = Utf8FromShiftJis(box, std::strlen(box), false);
    return label + (ja ? "「" + typed + "」は数値ではありません" : "\"" + typed + "\" is not a number");
  }
  const double most = QrCellBoxPoints(kQrMaxCellMm);
  if (points > 0 && points <= most) return "";
  char range[96];
  std::snprintf(range, sizeof range,
                ja ? "0 より大きく %.2f 以下の数値にしてください（%g mm まで）"
                   : "takes a number above 0 and at most %.2f (%g mm)",
                most, kQrMaxCellMm);
  return label + range;
}

std::string DataRefusal(const MoiretteSettings& s, const char* shown, bool ja) {
  const std::string label = ja ? "データ：" : "Data: ";
  if (shown == nullptr || shown[0] == 0) return label + (ja ? "空です" : "is empty");
  const std::string stored = StoredFormOf(shown);
  if (stored.size() >= sizeof s.barcode_text)
    return label + (ja ? "改行などを保存形式にすると " + std::to_string(stored.size()) + " バイトになり、" +
                             std::to_string(sizeof s.barcode_text - 1) + " バイトを超えます"
                       : "takes " + std::to_string(stored.size()) + " bytes in its stored form, more than " +
                             std::to_string(sizeof s.barcode_text - 1));
  int length = 0;
  const std::unique_ptr<char[]> text = UnescapeQrText(stored.c_str(), &length);
  const char mode = QrModeLetter(s.qr_encodemode);
  if (const int at = QrFirstUncarried(text.get(), length, mode); at >= 0) {
    const std::string c = CharacterAt(text.get(), length, at);
    return label + (ja ? std::string(RefusalModeName(mode, true)) + "モードでは「" + c + "」を符号化できません"
                       : "the " + std::string(RefusalModeName(mode, false)) + " mode cannot carry \"" + c + "\"");
  }
  int count = 0;
  QrMatrix* set = EncodeQrSet(stored.c_str(), QrLevelLetter(s.qr_ecclevel), mode, s.qr_version, s.qr_division,
                              s.qr_mask, &count);
  const bool made = set != nullptr && count > 0 && set[0].size != 0;
  FreeQrSet(set);
  if (made) return "";
  return label + (ja ? "選んだ型番・誤り訂正レベル・分割数には入りません"
                     : "does not fit the chosen version, error correction level and division");
}

std::string OptionRefusal(const MoiretteSettings& s, const char* shown, bool ja) {
  if (shown == nullptr) return "";
  const std::string stored = StoredFormOf(shown);
  if (stored.size() < sizeof s.barcode_option_text) return "";
  return (ja ? "オプション文字：改行などを保存形式にすると " + std::to_string(stored.size()) + " バイトになり、" +
                   std::to_string(sizeof s.barcode_option_text - 1) + " バイトを超えます"
             : "Option text: takes " + std::to_string(stored.size()) + " bytes in its stored form, more than " +
                   std::to_string(sizeof s.barcode_option_text - 1));
}

}  // namespace

bool ReadQrNumberBox(const char* text, double* value) {
  std::string half;
  for (size_t i = 0; text != nullptr && text[i] != 0; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsShiftJisLeadByte(c) && text[i + 1] != 0) {
      const char h = HalfWidthOf(c, static_cast<unsigned char>(text[i + 1]));
      if (h == 0) return false;
      half += h;
      ++i;
    } else {
      half += char(c);
    }
  }
  const size_t first = half.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const size_t last = half.find_last_not_of(' ');
  half = half.substr(first, last - first + 1);
  // Plain decimal numbers only: no hexadecimal, infinity or not-a-number spellings.
  if (half.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  const double v = std::strtod(half.c_str(), &end);
  if (end != half.c_str() + half.size() || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

std::string QrMainDialogRefusal(const MoiretteSettings& s, const char* cell_box, const char* data_shown,
                                const char* option_shown, bool ja, int* offset) {
  int ignored = 0;
  int& at = offset ? *offset : ignored;
  at = kMainCellSize;
  if (std::string why = CellRefusal(cell_box, ja); !why.empty()) return why;
  if (s.serial_mode == 1) return "";  // the batch's texts come from the serial wizard
  at = kMainDataText;
  if (std::string why = DataRefusal(s, data_shown, ja); !why.empty()) return why;
  at = kMainOptionText;
  return OptionRefusal(s, option_shown, ja);
}

}  // namespace qm
