// One QR symbol from its text portion, the division of a text into a Structured Append set, and
// the capacity estimates of the dialog.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/os/alerts.h"
#include "host/os/file_io.h"
#include "qr/encode/qr_matrix.h"
#include "qr/encode/qr_standard.h"
#include "qr/encode/qr_steps.h"
#include "qr/encode/qr_table.h"

namespace qm {
namespace {

constexpr int kMaxPortionBytes = kQrTextBufferSize - 1;
// Structured Append header: mode, position, total and parity.
constexpr int kQrSetHeaderBits = 4 + 4 + 4 + 8;

// The sections of a symbol of version v and level letter l: placement "QRA_Svvl", generator
// "QRC_Snn" (n error-correction codewords per block, as the standard gives them) and pattern
// "QRB_Svv".
enum { kPlacementSection, kGeneratorSection, kPatternSection, kSectionCount };

struct SectionNames {
  char names[kSectionCount][16];
  const char* pointers[kSectionCount];
  SectionNames(int v, char level_letter) {
    const int level = int(std::strchr(qr_standard::kLevelLetters, level_letter) - qr_standard::kLevelLetters);
    const char level_text[2] = {level_letter, '\0'};
    Name(names[kPlacementSection], "QRA_S", v, level_text);
    Name(names[kGeneratorSection], "QRC_S", qr_standard::kEccPerBlock[size_t(level)][size_t(v - 1)], "");
    Name(names[kPatternSection], "QRB_S", v, "");
    for (int i = 0; i < kSectionCount; ++i) pointers[i] = names[i];
  }
  // prefix, number (0..99) in two digits, suffix: what "%s%2.2d%s" writes, without the formatter.
  static void Name(char (&name)[16], const char* prefix, int number, const char* suffix) {
    const char digits[3] = {char('0' + number / 10), char('0' + number % 10), '\0'};
    std::strcpy(name, prefix);
    std::strcat(name, digits);
    std::strcat(name, suffix);
  }
};

void ClearSymbol(QrMatrix* out) {
  out->option_line_count = 0;
  out->option_width = 0;
  out->text_line_count = 0;
  out->text_width = 0;
  out->size = 0;
}

char SectionLevelLetter(char level) {
  return level == 'L' || level == 'Q' || level == 'H' ? level : 'M';
}

bool IsDigitByte(uint8_t c) { return c >= '0' && c <= '9'; }

// Number of portions the text is cut into at the version, each FitQrText bytes with the set
// header; -1 when a portion would be empty or more than `most` (at most 16) are needed. The count
// stops at the first portion past `most`: the rest of a long text is not fitted for nothing.
// takes[i] is the byte length of portion i.
int CountPortions(const char* text, int length, char level, char mode, int version, int most,
                  int (&takes)[kQrMaxSetSymbols]) {
  most = std::min(most, kQrMaxSetSymbols);
  int portions = 0;
  for (int at = 0; at < length;) {
    int take = std::min(FitQrText(level, text + at, length - at, mode, version, true), kMaxPortionBytes);
    if (take <= 0 || ++portions > most) return -1;
    takes[portions - 1] = take;
    at += take;
  }
  return portions;
}

// The bits of a whole mixed-mode text at each class of count-field widths (versions 1-9, 10-26,
// 27-40), each computed when first asked: for the search over versions, which asks at every one.
struct MixedTextBits {
  const char* text;
  int length;
  int bits[3] = {-1, -1, -1};
  int At(int version) {
    const int width_class = QrCountIncrement('N', version) / 2;  // numeric fields grow by 0, 2, 4
    int& b = bits[width_class];
    if (b < 0) b = QrSegmentsBits(reinterpret_cast<const uint8_t*>(text), length, version);
    return b;
  }
};

// The working matrix of the symbol being built, one for the process (encodings never overlap):
// fresh 62 kilobytes per symbol would cost a small symbol more than its encoding. Every module of
// the symbol's size is written before it is read.
QrWorkMatrix& ScratchMatrix() {
  static QrWorkMatrix work;
  return work;
}

// Fills the function image of the working matrix from a pattern section, unless it already holds
// that of the same image at the same size: the symbols of a set mostly share one version, and
// the image then stays as the previous symbol left it (only this fills it).
void FillPatternOnce(const QrSectionView& section, QrWorkMatrix* work) {
  static int filled_size = 0;
  static std::vector<uint8_t> filled_image;
  const size_t bytes = size_t(section.length);
  if (filled_size == work->size && filled_image.size() == bytes &&
      std::memcmp(filled_image.data(), section.data, bytes) == 0)
    return;
  FillQrPattern(section.data, work);
  filled_size = work->size;
  filled_image.assign(section.data, section.data + bytes);
}

// The records of a set, each cleared up to its modules. The modules are left as they come: a
// symbol writes all of its size, and nothing reads beyond it (an empty slot has size 0). Zeroed,
// a set of large records costs more in touched memory than encoding small symbols.
QrMatrix* NewSet(int count) {
  QrMatrix* set = new QrMatrix[size_t(count)];
  for (int i = 0; i < count; ++i) std::memset(&set[i], 0, offsetof(QrMatrix, cells));
  return set;
}

}  // namespace

void FreeQrSet(QrMatrix* set) { delete[] set; }

namespace {

// The table file's sections for the symbols of one set, read as one state of the file for each
// version and level in turn, with the placement section parsed: the symbols of a set mostly share
// one version. The views stay valid while the set is made (no other read of the table comes in
// between).
struct SetTables {
  char path[kQrTablePathSize];
  bool has_path = GetQrTablePath(path, sizeof path);  // after path, which it fills
  int version = 0;
  char level_letter = 0;
  QrSectionView sections[kSectionCount];
  QrPlacement placement;

  // The sections of version v at the level letter; false when there is no table file.
  // Tells the user which section of which file cannot be used; the symbol gets no modules.
  int Refuse(int section) const {
    SectionNames names(version, level_letter);
    std::string file;
    if (!pm::NativePathFromSystemPath(path, file)) file = "MOIR_QR.DAT";
    std::string why = QrTableRefusal(names.names[section]);
    if (why.empty()) why = "cannot be read";
    pm::ShowAlert(file + ": section " + names.names[section] + " " + why +
                  ": the QR table file is damaged (install it again: pagehost install)");
    return 0;
  }

  bool Load(int v, char letter) {
    if (!has_path) return false;
    if (v == version && letter == level_letter) return true;
    SectionNames names(v, letter);
    ReadQrTableGroupAt(path, names.pointers, kSectionCount, sections);
    const QrSectionView& placement_section = sections[kPlacementSection];
    placement = placement_section.data ? ParseQrPlacement(placement_section.data, placement_section.length, v)
                                       : QrPlacement();
    version = v;
    level_letter = letter;
    return true;
  }
};

// EncodeQrSymbol with the set's tables.
int EncodeSymbolWithTables(SetTables* tables, const char* portion, int length, char level, char mode,
                           int version, int mask, QrMatrix* out, int position, int total, int parity) {
  if (!out) return 0;
  ClearSymbol(out);
  if (version < 0 || version > kQrMaxVersion) return -1;
  if (!portion || length <= 0) return 0;

  const int level_index = QrLevelIndex(level);
  std::vector<uint8_t> text = FilterQrText(portion, length, mode);
  if (text.empty()) return 0;

  int v = 0;
  QrBitStream stream = BuildSmallestQrBits(text, mode, level_index, version, position, total, parity, &v);
  if (v == 0) return 0;  // automatic: no version up to 40 holds the data
  WidenQrCountFields(&stream, v);
  const int capacity = QrCapacityBits(v, level_index);
  if (!QrCountsFit(stream) || !AppendQrTerminator(&stream, capacity)) return -1;
  std::vector<uint8_t> data = PackQrBits(stream.items, capacity / 8);

  // The symbol's three sections as one state of the table file; a section that is missing or not
  // the standard's refuses the symbol, with an alert naming it.
  if (!tables->Load(v, SectionLevelLetter(level))) return 0;
  const QrSectionView* sections = tables->sections;
  for (int i = 0; i < kSectionCount; ++i)
    if (!sections[i].data) return tables->Refuse(i);
  const QrPlacement& placement = tables->placement;

  // The reader hands out only whole generator sections of 256 rows of n bytes, and placement
  // sections only with the standard's n, the one the generator section is named after.
  const QrSectionView& generator_section = sections[kGeneratorSection];
  if (!generator_section.data || generator_section.length != 256 * placement.ecc_length) return 0;
  std::vector<uint8_t> sequence = ComputeQrEcc(data, placement.ecc_length, placement.block_lengths,
                                               generator_section.data);

  QrWorkMatrix* work = &ScratchMatrix();
  work->size = 4 * v + 17;
  // Without its function patterns no reader finds the symbol: a missing or damaged pattern
  // section (the reader refuses one of the wrong size or without finders) makes none.
  const QrSectionView& pattern_section = sections[kPatternSection];
  const size_t line = size_t(work->size) + 1;
  if (!pattern_section.data || size_t(pattern_section.length) != size_t(work->size) * line) return 0;
  FillPatternOnce(pattern_section, work);

  PlaceQrCodewords(sequence, placement, work);
  const int chosen = ChooseQrMask(placement, level_index, mask, work);
  WriteQrFormat(placement, level_index, chosen, work);
  ApplyQrMask(*work, chosen, out->cells);
  out->size = int16_t(work->size);
  return 0;
}

}  // namespace

int EncodeQrSymbol(const char* portion, int length, char level, char mode, int version, int mask,
                   QrMatrix* out, int position, int total, int parity) {
  SetTables tables;
  return EncodeSymbolWithTables(&tables, portion, length, level, mode, version, mask, out, position, total, parity);
}

QrMatrix* EncodeQrSet(const char* text, char level, char mode, int version, int division, int mask,
                      int* count) {
  int dummy = 0;
  if (!count) count = &dummy;
  *count = 0;
  int length = 0;
  std::unique_ptr<char[]> t = UnescapeQrText(text, &length);
  const char* s = t.get();
  if (mode == '*') mode = DetectQrMode(s, length);
  // A set never holds more than 16 symbols; a negative request counts as automatic.
  const int requested = std::clamp(division, 0, kQrMaxSetSymbols);
  int v = version;
  int total = 0;  // 0: one symbol of the whole text without header
  int takes[kQrMaxSetSymbols] = {};  // the portions' byte lengths at v, as CountPortions found them

  if (requested == 0) {
    const int fit_version = v == 0 ? kQrMaxVersion : v;
    if (FitQrText(level, s, length, mode, fit_version, false) < length) {
      total = CountPortions(s, length, level, mode, fit_version, kQrMaxSetSymbols, takes);
      if (total < 0) return nullptr;
    }
  } else if (v != 0) {
    if (FitQrText(level, s, length, mode, v, false) < length) {
      total = CountPortions(s, length, level, mode, v, requested, takes);
      if (total < 0) return nullptr;
    }
  } else {
    // In mixed mode the bits of the whole text tell at once whether it fits one symbol, and rule
    // out the versions whose `requested` portions hold fewer bits in all than the whole takes.
    MixedTextBits mixed{s, length};
    bool found = false;
    for (int candidate = 1; candidate <= kQrMaxVersion && !found; ++candidate) {
      const int capacity = QrCapacityBits(candidate, QrLevelIndex(level));
      const int whole_bits = mode == 'M' ? mixed.At(candidate) : 0;
      if (mode == 'M' ? whole_bits <= capacity : FitQrText(level, s, length, mode, candidate, false) >= length) {
        found = true;
      } else if (mode != 'M' || whole_bits <= requested * (capacity - kQrSetHeaderBits)) {
        int portions = CountPortions(s, length, level, mode, candidate, requested, takes);
        if (portions > 0) {
          total = portions;
          found = true;
        }
      }
      if (found) v = candidate;
    }
    if (!found) return nullptr;
  }

  if (total == 0) {
    // One symbol without header; a request for several leaves the other slots empty.
    const int records = std::max(requested, 1);
    QrMatrix* set = NewSet(records);
    SetTables tables;
    EncodeSymbolWithTables(&tables, s, length, level, mode, v, mask, &set[0], 1, 1, 0);
    *count = records;
    return set;
  }

  int parity = 0;
  for (int i = 0; i < length; ++i) parity ^= uint8_t(s[i]);
  if (length < 2) parity = 0xFF;
  const int records = std::max(requested, total);
  QrMatrix* set = NewSet(records);
  SetTables tables;
  int at = 0;
  for (int i = 1; i <= total; ++i) {
    EncodeSymbolWithTables(&tables, s + at, takes[i - 1], level, mode, v, mask, &set[i - 1], i, total, parity);
    at += takes[i - 1];
  }
  *count = records;
  return set;
}

namespace {

// Bits of the data of k characters of a single mode: digits in groups of three (10 bits, a last
// two in 7 and one in 4), alphanumeric characters in pairs (11 bits, a last one in 6), bytes in 8,
// Kanji in 13.
int DataBits(char mode, int k) {
  switch (mode) {
    case 'N': return 10 * (k / 3) + (k % 3 == 2 ? 7 : k % 3 == 1 ? 4 : 0);
    case 'A': return 11 * (k / 2) + 6 * (k % 2);
    case 'B': return 8 * k;
    case 'K': return 13 * k;
    default: return 0;
  }
}

// Characters a single-mode segment holds in `bits` after its mode and count field.
int CharsInBits(char mode, int bits) {
  if (bits < 0) return 0;
  switch (mode) {
    case 'N': return 3 * (bits / 10) + (bits % 10 >= 7 ? 2 : bits % 10 >= 4 ? 1 : 0);
    case 'A': return 2 * (bits / 11) + (bits % 11 >= 6 ? 1 : 0);
    case 'B': return bits / 8;
    case 'K': return bits / 13;
    default: return 0;
  }
}

// FitQrText for one segment of a single mode: the kept characters are counted, the dropped ones
// cost nothing, and a character fits while the exact bits of the segment stay within `budget`.
int FitSingleMode(const uint8_t* s, int length, char mode, int budget) {
  int kept = 0;  // characters of the segment (bytes in mode B)
  int count = 0;
  for (int i = 0; i < length;) {
    const bool pair = IsShiftJisLeadByte(s[i]) && i + 1 < length;
    const int width = pair ? 2 : 1;
    int adds = 0;
    switch (mode) {
      case 'N': adds = !pair && IsDigitByte(s[i]); break;
      case 'A': adds = !pair && QrAlnumValue(s[i]) >= 0; break;
      case 'B': adds = width; break;
      case 'K': adds = pair && IsQrKanji(s[i], s[i + 1]); break;
      default: break;
    }
    if (DataBits(mode, kept + adds) > budget) return count;
    kept += adds;
    count += width;
    i += width;
  }
  return count;
}

}  // namespace

int FitQrText(char level, const char* text, int length, char mode, int version, bool with_header) {
  if (version < 0 || version > kQrMaxVersion) return 0;
  const int v = version == 0 ? kQrMaxVersion : version;
  const auto* s = reinterpret_cast<const uint8_t*>(text);
  if (!s || length < 0) length = 0;
  // Exact bits: the terminator may be shortened or left out, so the data may fill the symbol.
  const int budget = QrCapacityBits(v, QrLevelIndex(level)) - (with_header ? kQrSetHeaderBits : 0);
  if (mode == 'M') return FitQrSegments(s, length, v, budget);
  const int data_budget = budget - 4 - QrCountFieldBits(mode, v);
  if (data_budget < 0) return 0;
  return FitSingleMode(s, length, mode, data_budget);
}

int QrMaxChars(char level, char mode, int version) {
  if (version < 0 || version > kQrMaxVersion) return 0;
  const int v = version == 0 ? kQrMaxVersion : version;
  if (mode != 'N' && mode != 'A' && mode != 'B' && mode != 'K') return 0;
  return CharsInBits(mode, QrCapacityBits(v, QrLevelIndex(level)) - 4 - QrCountFieldBits(mode, v));
}

}  // namespace qm
