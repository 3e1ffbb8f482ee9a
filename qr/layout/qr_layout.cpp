#include "qr/layout/qr_layout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <cstdint>
#include <memory>
#include <string>

#include "common/host_ops.h"
#include "common/text_field.h"
#include "common/text_items.h"
#include "qr/encode/qr_matrix.h"
#include "qr/settings/moirette_settings.h"

namespace qm {

namespace {

// The quiet-zone rectangle and the modules carry a hairline weight, though neither is stroked.
constexpr PMReal kShapeStrokeWeight = 0.1;
// The name a placed set is reported under (HostReportSymbol).
constexpr const char* kReportingProduct = "Moirette-LT";

const char* SettingsFont() { return gMoiretteSettings != nullptr ? gMoiretteSettings->barcode_font : ""; }
int SettingsMask() { return gMoiretteSettings != nullptr ? gMoiretteSettings->qr_mask : 0; }
bool SingleProgressWanted() { return gMoiretteSettings != nullptr && gMoiretteSettings->place_progress == 1; }

// One line table of a QrMatrix, as pointers into its fields.
struct LineTable {
  int16_t* starts;
  int16_t* lengths;
  int16_t* count;
  double* width;
};

// One printed line of a stored text as UTF-8: an escaped backslash (backslash-backslash) is
// printed once, as the symbol holds it; double-byte characters stay whole.
std::string LineUtf8(const char* line, size_t length) {
  std::string bytes;
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (IsShiftJisLeadByte(c) && i + 1 < length) {
      bytes.append(line + i, 2);
      ++i;
      continue;
    }
    bytes += char(c);
    if (c == '\\' && i + 1 < length && line[i + 1] == '\\') ++i;
  }
  return Utf8FromShiftJis(bytes.data(), bytes.size(), false);
}

// Splits `text` into the table. A double-byte character is taken whole, so that a trail byte 0x5C
// is never read as the backslash of an escape.
void SplitLines(const char* text, const LineTable& table) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  int line = 0;
  table.starts[0] = -1;
  table.lengths[0] = 0;
  auto extend = [&](size_t at, int bytes) {
    if (table.starts[line] < 0) table.starts[line] = int16_t(at);
    table.lengths[line] = int16_t(table.lengths[line] + bytes);
  };
  // False once the table is full: the rest of the text is not shown.
  auto next_line = [&]() {
    if (line + 1 >= kQrMaxTextLines) return false;
    ++line;
    table.starts[line] = -1;
    table.lengths[line] = 0;
    return true;
  };
  for (size_t i = 0; s[i] != 0;) {
    const unsigned char c = s[i];
    if (IsShiftJisLeadByte(c) && s[i + 1] != 0) {
      extend(i, 2);
      i += 2;
    } else if (c == '\r' || c == '\n') {
      const unsigned char pair = c == '\r' ? '\n' : '\r';
      i += s[i + 1] == pair ? 2 : 1;
      if (!next_line()) break;
    } else if (c == '\\' && s[i + 1] == '\\') {
      extend(i, 2);  // an escaped backslash: the letter after it starts no line
      i += 2;
    } else if (c == '\\' && (s[i + 1] == 'r' || s[i + 1] == 'n')) {
      const unsigned char pair = s[i + 1] == 'r' ? 'n' : 'r';
      i += 2;
      if (s[i] == '\\' && s[i + 1] == pair) i += 2;
      if (!next_line()) break;
    } else {
      extend(i, 1);
      ++i;
    }
  }
  *table.count = int16_t(line + 1);
}

void MeasureLines(const char* text, const LineTable& table, const char* font_name) {
  double widest = 0;
  for (int i = 0; i < *table.count; ++i) {
    if (table.starts[i] < 0 || table.lengths[i] == 0) continue;
    const std::string utf8 = LineUtf8(text + table.starts[i], size_t(table.lengths[i]));
    widest = std::max(widest, MeasureText(font_name, utf8.c_str()));
  }
  *table.width = widest;
}

LineTable OptionTable(QrMatrix& m) {
  return {m.option_line_starts, m.option_line_lengths, &m.option_line_count, &m.option_width};
}
LineTable TextTable(QrMatrix& m) { return {m.text_line_starts, m.text_line_lengths, &m.text_line_count, &m.text_width}; }

void ClearTable(const LineTable& table) {
  *table.count = 0;
  *table.width = 0;
}

void FillTable(const char* text, const LineTable& table, const char* font_name) {
  SplitLines(text, table);
  MeasureLines(text, table, font_name);
}

// False when the host refused the item.
bool AddPainted(const UIDRef& item, const UIDRef& fill, const HostSwatchPair& swatches, UIDList* shapes) {
  if (item.IsNull()) return false;
  HostApplyPaint(item, kShapeStrokeWeight, swatches.none, fill, 0, 0);
  shapes->Append(item);
  return true;
}

bool FitsSinglePrecision(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
  return true;
}

bool IsDark(const QrMatrix& m, int x, int y) { return x >= 0 && y >= 0 && x < m.size && y < m.size && m.cells[x][y] != 0; }

// The dark modules of one record, each a filled square of one cell. A positive `inset` (a shrink)
// moves only the sides that face a light module or the quiet zone, so touching dark modules stay
// one dark area narrowed at its outer edges (a module shrunk on every side would leave light seams
// through every finder pattern and bar of modules); a negative one grows every module on every
// side, over its neighbours. `progress` (may be null) advances once per column. False as soon as
// the host refuses a module: a symbol with modules missing would not read, or read as other data.
bool DrawModules(const QrMatrix& m, const UIDRef& parent, double left, double top, double cell, double inset,
                 const HostSwatchPair& swatches, UIDList* shapes, RangeProgressBar* progress, int32_t* done) {
  // Cell edges on the grid, through single precision as the host's page geometry keeps them:
  // neighbours share the very same edge.
  const auto edge_x = [&](int x) { return float(left + (kQrQuietZoneModules + x) * cell); };
  const auto edge_y = [&](int y) { return float(top + (kQrQuietZoneModules + y) * cell); };
  const bool shrink = inset > 0;
  const auto side = [&](int x, int y) { return shrink && IsDark(m, x, y) ? 0.0 : inset; };
  for (int x = 0; x < m.size; ++x) {
    for (int y = 0; y < m.size; ++y) {
      if (m.cells[x][y] == 0) continue;
      const PMRect module(edge_x(x) + side(x - 1, y), edge_y(y) + side(x, y - 1), edge_x(x + 1) - side(x + 1, y),
                          edge_y(y + 1) - side(x, y + 1));
      if (!AddPainted(HostNewRectangle(parent, module), swatches.black, swatches, shapes)) return false;
    }
    if (progress != nullptr) progress->SetPosition(++*done);
  }
  return true;
}

// One centred text frame per line with characters; blank lines keep their place.
void DrawLines(const char* text, const QrMatrix& m, bool option, const UIDRef& parent, double centre_x,
               double first_baseline, double cell, const char* font_name, UIDList* texts) {
  const int count = option ? m.option_line_count : m.text_line_count;
  const int16_t* starts = option ? m.option_line_starts : m.text_line_starts;
  const int16_t* lengths = option ? m.option_line_lengths : m.text_line_lengths;
  const double size = kQrTextLineCells * cell;
  for (int i = 0; i < count; ++i) {
    if (starts[i] < 0 || lengths[i] == 0) continue;
    const std::string utf8 = LineUtf8(text + starts[i], size_t(lengths[i]));
    const UIDRef frame = NewTextItem(parent, font_name, utf8.c_str(), centre_x, first_baseline + size * i, size, 1.0,
                                     kAlignCenter, false, 0);
    if (!frame.IsNull()) texts->Append(frame);
  }
}

// The set's data as the encoder took it, escapes resolved, for whoever reads symbols back.
void ReportSet(const UIDRef& group, const char* data_text) {
  if (group.IsNull() || !HostSymbolReportsWanted()) return;
  int length = 0;
  const std::unique_ptr<char[]> encoded = UnescapeQrText(data_text, &length);
  HostReportSymbol(group, kReportingProduct, 0, encoded.get(), size_t(length));
}

UIDRef GroupShapesAndTexts(const UIDList& shapes, const UIDList& texts) {
  const UIDRef shape_group = HostGroup(shapes);
  const UIDRef text_group = HostGroup(texts);
  if (shape_group.IsNull()) return text_group;
  if (text_group.IsNull()) return shape_group;
  UIDList both(shape_group.GetDataBase());
  both.Append(shape_group);
  both.Append(text_group);
  return HostGroup(both);
}

}  // namespace

double QrTextBlockCells(int lines) { return lines > 0 ? kQrTextBlockAirCells + kQrTextLineCells * lines : 0; }

bool QrModulesDrawable(double cell, double inset) {
  return std::isfinite(cell) && cell > 0 && std::isfinite(inset) && 2 * inset < cell;
}

int SplitQrTextLines(QrMatrix& record, const char* data_text, const char* option_text, bool show_text,
                     const char* font_name) {
  if (font_name == nullptr) font_name = SettingsFont();
  const LineTable option = OptionTable(record);
  const LineTable text = TextTable(record);
  ClearTable(option);
  ClearTable(text);
  if (option_text != nullptr && option_text[0] != 0) FillTable(option_text, option, font_name);
  if (show_text && data_text != nullptr) FillTable(data_text, text, font_name);
  return record.option_line_count;
}

UIDRef PlaceQrSymbol(const UIDRef& parent, double centre_x, double centre_y, double cell, double inset,
                     bool show_text, const char* data_text, const char* option_text, char level, char mode,
                     int version, int count) {
  return PlaceQrSymbolInFont(parent, centre_x, centre_y, cell, inset, show_text, data_text, option_text, level,
                             mode, version, count, nullptr);
}

UIDRef PlaceQrSymbolInFont(const UIDRef& parent_in, double centre_x, double centre_y, double cell, double inset,
                           bool show_text, const char* data_text, const char* option_text, char level, char mode,
                           int version, int count, const char* font_name) {
  if (font_name == nullptr) font_name = SettingsFont();
  if (data_text == nullptr) data_text = "";
  if (option_text == nullptr) option_text = "";
  int n = 0;
  const QrSetPtr set(EncodeQrSet(data_text, level, mode, version, count, SettingsMask(), &n));
  if (!set || n <= 0 || set.get()[0].size == 0) return UIDRef::gNull;
  if (!QrModulesDrawable(cell, inset)) return UIDRef::gNull;
  const UIDRef parent = parent_in.IsNull() ? HostActiveParent() : parent_in;
  if (parent.IsNull()) return UIDRef::gNull;

  QrMatrix& first = set.get()[0];
  SplitQrTextLines(first, data_text, option_text, show_text, font_name);
  const double option_height = cell * QrTextBlockCells(first.option_line_count);
  const double text_height = cell * QrTextBlockCells(first.text_line_count);
  const double w = (first.size + 2 * kQrQuietZoneModules) * cell;
  const double row = n * w;
  const double total = w + option_height + text_height;
  const double top = centre_y - total / 2;
  const double bottom = centre_y + total / 2;
  const double x0 = centre_x - row / 2;
  const double y0 = top + option_height;
  // The module corners go through single precision: a set reaching beyond it would lose its modules.
  if (!FitsSinglePrecision({x0, x0 + row, top, bottom, x0 - inset, x0 + row + inset, top - inset, bottom + inset}))
    return UIDRef::gNull;

  const HostSwatchPair swatches = HostSwatches(parent.GetDataBase());
  UIDList shapes(parent.GetDataBase());
  // The first symbol's square with its quiet zone: an unpainted rectangle that keeps the light
  // margin inside the group's bounds.
  AddPainted(HostNewRectangle(parent, PMRect(x0, y0, x0 + w, y0 + w)), swatches.none, swatches, &shapes);

  std::unique_ptr<RangeProgressBar> progress;
  if (SingleProgressWanted()) {
    int32_t columns = 0;
    for (int i = 0; i < n; ++i) columns += set.get()[i].size;
    progress = std::make_unique<RangeProgressBar>(PMString(), 0, columns, false);
  }
  int32_t done = 0;
  for (int i = 0; i < n; ++i)
    if (!DrawModules(set.get()[i], parent, x0 + i * w, y0, cell, inset, swatches, &shapes, progress.get(), &done))
      return UIDRef::gNull;
  progress.reset();

  UIDList texts(parent.GetDataBase());
  const double line = kQrTextLineCells * cell;
  DrawLines(option_text, first, true, parent, centre_x, top + line, cell, font_name, &texts);
  DrawLines(data_text, first, false, parent, centre_x, bottom - text_height + 6 * cell, cell, font_name, &texts);
  const UIDRef group = GroupShapesAndTexts(shapes, texts);
  ReportSet(group, data_text);
  return group;
}

}  // namespace qm
