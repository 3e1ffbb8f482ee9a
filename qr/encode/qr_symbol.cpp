// One QR symbol from its text portion, the division of a text into a Structured Append set, and
// the capacity estimates of the dialog.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "qr/encode/qr_matrix.h"
#include "qr/encode/qr_steps.h"
#include "qr/encode/qr_table.h"

namespace qm {
namespace {

constexpr int kMaxPortionBytes = kQrTextBufferSize - 1;

// A section of the table file, released on every way out.
struct TableSection {
  uint8_t* data = nullptr;
  int length = 0;
  TableSection(const char* path, const char* name) { data = ReadQrTableAt(path, name, &length); }
  ~TableSection() { FreeQrTable(data); }
  TableSection(const TableSection&) = delete;
  TableSection& operator=(const TableSection&) = delete;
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

// Width of the first character-count field of a mode at version 1-9 plus its growth at v.
int CountFieldBits(char mode, int v) {
  switch (mode) {
    case 'N': return 10 + QrCountIncrement('N', v);
    case 'A': return 9 + QrCountIncrement('A', v);
    case 'B': return 8 + QrCountIncrement('B', v);
    case 'K': return 8 + QrCountIncrement('K', v);
    default: return 0;
  }
}

bool IsDigitByte(uint8_t c) { return c >= '0' && c <= '9'; }

// Number of portions the text is cut into at the version, each FitQrText bytes with the set
// header; -1 when a portion would be empty or more than 16 are needed.
int CountPortions(const char* text, int length, char level, char mode, int version) {
  int portions = 0;
  for (int at = 0; at < length;) {
    int take = std::min(FitQrText(level, text + at, length - at, mode, version, true), kMaxPortionBytes);
    if (take <= 0 || ++portions > kQrMaxSetSymbols) return -1;
    at += take;
  }
  return portions;
}

// The working matrix of the symbol being built, one for the process (encodings never overlap):
// fresh 62 kilobytes per symbol would cost a small symbol more than its encoding. Every module of
// the symbol's size is written before it is read.
QrWorkMatrix& ScratchMatrix() {
  static QrWorkMatrix work;
  return work;
}

QrMatrix* NewSet(int count) { return new QrMatrix[size_t(count)](); }

}  // namespace

void FreeQrSet(QrMatrix* set) { delete[] set; }

int EncodeQrSymbol(const char* portion, int length, char level, char mode, int version, int mask,
                   QrMatrix* out, int position, int total, int parity) {
  if (!out) return 0;
  ClearSymbol(out);
  if (version < 0 || version > kQrMaxVersion) return -1;
  if (!portion || length <= 0) return 0;

  const int level_index = QrLevelIndex(level);
  std::vector<uint8_t> text = FilterQrText(portion, length, mode);
  if (text.empty()) return 0;

  QrBitStream stream = BuildQrBits(text, mode, position, total, parity);
  const int v = ChooseQrVersion(stream, level_index, version);
  if (v == 0) return 0;  // automatic: no version up to 40 holds the data
  WidenQrCountFields(&stream, v);
  const int capacity = QrCapacityBits(v, level_index);
  if (!QrCountsFit(stream) || !AppendQrTerminator(&stream, capacity)) return -1;
  std::vector<uint8_t> data = PackQrBits(stream.items, capacity / 8);

  char path[kQrTablePathSize];  // built once: every section of the symbol comes from the same file
  if (!GetQrTablePath(path, sizeof path)) return 0;
  char name[16];
  std::snprintf(name, sizeof name, "QRA_S%2.2d%c", v, SectionLevelLetter(level));
  TableSection placement_section(path, name);
  if (!placement_section.data) return 0;
  QrPlacement placement = ParseQrPlacement(placement_section.data, placement_section.length, v);

  std::snprintf(name, sizeof name, "QRC_S%2.2d", placement.ecc_length);
  TableSection generator_section(path, name);
  if (!generator_section.data) return 0;
  // A short section leaves the rest of the products zero.
  std::vector<uint8_t> products(256 * size_t(placement.ecc_length), 0);
  std::memcpy(products.data(), generator_section.data,
              std::min(products.size(), size_t(generator_section.length)));
  std::vector<uint8_t> sequence = ComputeQrEcc(data, placement.ecc_length, placement.block_lengths,
                                               products.data());

  QrWorkMatrix* work = &ScratchMatrix();
  work->size = 4 * v + 17;
  std::snprintf(name, sizeof name, "QRB_S%2.2d", v);
  {
    // Without a pattern section the function patterns read as light.
    TableSection pattern_section(path, name);
    const size_t line = size_t(work->size) + 1;
    for (int y = 0; y < work->size; ++y)
      for (int x = 0; x < work->size; ++x) {
        size_t at = size_t(y) * line + size_t(x);
        work->pattern[x][y] = at < size_t(pattern_section.length) && pattern_section.data[at] == '1';
      }
  }

  PlaceQrCodewords(sequence, placement, work);
  const int chosen = ChooseQrMask(placement, level_index, mask, work);
  WriteQrFormat(placement, level_index, chosen, work);
  ApplyQrMask(*work, chosen, out->cells);
  out->size = int16_t(work->size);
  return 0;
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

  if (requested == 0) {
    const int fit_version = v == 0 ? kQrMaxVersion : v;
    if (FitQrText(level, s, length, mode, fit_version, false) < length) {
      total = CountPortions(s, length, level, mode, fit_version);
      if (total < 0) return nullptr;
    }
  } else if (v != 0) {
    if (FitQrText(level, s, length, mode, v, false) < length) {
      total = CountPortions(s, length, level, mode, v);
      if (total < 0 || total > requested) return nullptr;
    }
  } else {
    bool found = false;
    for (int candidate = 1; candidate <= kQrMaxVersion && !found; ++candidate) {
      if (FitQrText(level, s, length, mode, candidate, false) >= length) {
        found = true;
      } else {
        int portions = CountPortions(s, length, level, mode, candidate);
        if (portions > 0 && portions <= requested) {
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
    EncodeQrSymbol(s, length, level, mode, v, mask, &set[0], 1, 1, 0);
    *count = records;
    return set;
  }

  int parity = 0;
  for (int i = 0; i < length; ++i) parity ^= uint8_t(s[i]);
  if (length < 2) parity = 0xFF;
  const int records = std::max(requested, total);
  QrMatrix* set = NewSet(records);
  int at = 0;
  for (int i = 1; i <= total; ++i) {
    int take = std::min(FitQrText(level, s + at, length - at, mode, v, true), kMaxPortionBytes);
    EncodeQrSymbol(s + at, take, level, mode, v, mask, &set[i - 1], i, total, parity);
    at += take;
  }
  *count = records;
  return set;
}

int FitQrText(char level, const char* text, int length, char mode, int version, bool with_header) {
  if (version < 0 || version > kQrMaxVersion) return 0;
  const int v = version == 0 ? kQrMaxVersion : version;
  const auto* s = reinterpret_cast<const uint8_t*>(text);
  if (!s || length < 0) length = 0;
  const int kanji_switch = 12 + QrCountIncrement('K', v);  // mode indicator and Kanji count
  const int byte_switch = 12 + QrCountIncrement('B', v);   // mode indicator and byte count

  int budget = QrCapacityBits(v, QrLevelIndex(level)) - (with_header ? 24 : 4);
  bool kanji_state = false;
  if (mode == 'M') {
    kanji_state = length >= 2 && IsShiftJisLeadByte(s[0]) && IsQrKanji(s[0], s[1]);
    budget -= kanji_state ? CountFieldBits('K', v) : CountFieldBits('B', v);
  } else {
    budget -= CountFieldBits(mode, v);
  }
  if (budget < 0) return 0;

  int count = 0;
  int digits = 0;  // kept digits so far: a group of three is charged at its first
  int alnums = 0;  // kept alphanumeric characters: a pair is charged at its first
  for (int i = 0; i < length;) {
    const uint8_t c = s[i];
    int charge = 0;
    int width = 1;
    bool next_state = kanji_state;
    if (IsShiftJisLeadByte(c) && i + 1 < length) {
      width = 2;
      const bool kanji = IsQrKanji(c, s[i + 1]);
      switch (mode) {
        case 'B': charge = 16; break;
        case 'K': charge = kanji ? 13 : 0; break;
        case 'M':
          if (kanji) {
            charge = 13 + (kanji_state ? 0 : kanji_switch);
          } else {
            // No Kanji value: the two bytes go into a byte run.
            charge = 16 + (kanji_state ? byte_switch : 0);
          }
          next_state = kanji;
          break;
        default: break;
      }
    } else {
      switch (mode) {
        case 'N': charge = IsDigitByte(c) ? (digits % 3 == 0 ? 10 : 0) : 0; break;
        case 'A': charge = QrAlnumValue(c) >= 0 ? (alnums % 2 == 0 ? 11 : 0) : 0; break;
        case 'B': charge = 8; break;
        case 'M':
          charge = 8 + (kanji_state ? byte_switch : 0);
          next_state = false;
          break;
        default: break;
      }
    }
    if (budget - charge < 0) return count;
    budget -= charge;
    if (width == 1 && mode == 'N' && IsDigitByte(c)) ++digits;
    if (width == 1 && mode == 'A' && QrAlnumValue(c) >= 0) ++alnums;
    kanji_state = next_state;
    count += width;
    i += width;
  }
  return count;
}

int QrMaxChars(char level, char mode, int version) {
  if (version < 0 || version > kQrMaxVersion) return 0;
  const int v = version == 0 ? kQrMaxVersion : version;
  const int bits = QrCapacityBits(v, QrLevelIndex(level)) - 4 - CountFieldBits(mode, v);
  switch (mode) {
    case 'A': return 2 * (bits / 11);
    case 'N': return 3 * (bits / 10);
    case 'B': return bits / 8;
    case 'K': return bits / 13;
    default: return 0;
  }
}

}  // namespace qm
