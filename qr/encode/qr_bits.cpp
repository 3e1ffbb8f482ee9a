// Bit stream of the QR encoder: segments, Structured Append header, version choice with the
// widened character-count fields, terminator and padding.
#include <algorithm>

#include "qr/encode/qr_steps.h"

#include "qr/encode/qr_standard.h"

namespace qm {
namespace {

// Data capacity in bits (8 x data codewords) by level indicator (M, L, H, Q) and version 1-40,
// from the standard's table of error-correction characteristics.
constexpr int kCapacityBits[4][40] = {
    // M
    {128,   224,   352,   512,   688,   864,   992,   1232,  1456,  1728,
     2032,  2320,  2672,  2920,  3320,  3624,  4056,  4504,  5016,  5352,
     5712,  6256,  6880,  7312,  8000,  8496,  9024,  9544,  10136, 10984,
     11640, 12328, 13048, 13800, 14496, 15312, 15936, 16816, 17728, 18672},
    // L
    {152,   272,   440,   640,   864,   1088,  1248,  1552,  1856,  2192,
     2592,  2960,  3424,  3688,  4184,  4712,  5176,  5768,  6360,  6888,
     7456,  8048,  8752,  9392,  10208, 10960, 11744, 12248, 13048, 13880,
     14744, 15640, 16568, 17528, 18448, 19472, 20528, 21616, 22496, 23648},
    // H
    {72,   128,  208,  288,  368,  480,  528,  688,  800,  976,
     1120, 1264, 1440, 1576, 1784, 2024, 2264, 2504, 2728, 3080,
     3248, 3536, 3712, 4112, 4304, 4768, 5024, 5288, 5608, 5960,
     6344, 6760, 7208, 7688, 7888, 8432, 8768, 9136, 9776, 10208},
    // Q
    {104,  176,  272,  384,  496,  608,  704,  880,  1056,  1232,
     1440, 1648, 1952, 2088, 2360, 2600, 2936, 3176, 3560,  3880,
     4096, 4544, 4912, 5312, 5744, 6032, 6464, 6968, 7288,  7880,
     8264, 8920, 9368, 9848, 10288, 10832, 11408, 12016, 12656, 13328},
};

// Mode indicators.
constexpr uint32_t kModeNumeric = 0x1;
constexpr uint32_t kModeAlnum = 0x2;
constexpr uint32_t kModeByte = 0x4;
constexpr uint32_t kModeKanji = 0x8;
constexpr uint32_t kModeStructuredAppend = 0x3;

// Character-count field widths of versions 1-9.
constexpr int kNumericCountBits = 10;
constexpr int kAlnumCountBits = 9;
constexpr int kByteCountBits = 8;
constexpr int kKanjiCountBits = 8;

void Append(QrBitStream* s, uint32_t value, int width) {
  s->items.push_back({value & (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1), uint8_t(width)});
}

void AppendCount(QrBitStream* s, char mode, uint32_t count, int width) {
  s->count_fields.push_back({int(s->items.size()), mode});
  // The width grows later; the value is kept whole so that widening loses nothing.
  s->items.push_back({count, uint8_t(width)});
}

void AppendNumeric(QrBitStream* s, const uint8_t* t, size_t n) {
  Append(s, kModeNumeric, 4);
  AppendCount(s, 'N', uint32_t(n), kNumericCountBits);
  for (size_t i = 0; i < n; i += 3) {
    size_t group = n - i < 3 ? n - i : 3;
    uint32_t value = 0;
    for (size_t k = 0; k < group; ++k) value = value * 10 + (t[i + k] - '0');
    Append(s, value, group == 3 ? 10 : group == 2 ? 7 : 4);
  }
}

void AppendAlnum(QrBitStream* s, const uint8_t* t, size_t n) {
  Append(s, kModeAlnum, 4);
  AppendCount(s, 'A', uint32_t(n), kAlnumCountBits);
  for (size_t i = 0; i < n; i += 2) {
    if (i + 1 < n)
      Append(s, uint32_t(45 * QrAlnumValue(t[i]) + QrAlnumValue(t[i + 1])), 11);
    else
      Append(s, uint32_t(QrAlnumValue(t[i])), 6);
  }
}

void AppendBytes(QrBitStream* s, const uint8_t* t, size_t n) {
  Append(s, kModeByte, 4);
  AppendCount(s, 'B', uint32_t(n), kByteCountBits);
  for (size_t i = 0; i < n; ++i) Append(s, t[i], 8);
}

// t holds whole Kanji pairs only.
void AppendKanji(QrBitStream* s, const uint8_t* t, size_t n) {
  Append(s, kModeKanji, 4);
  AppendCount(s, 'K', uint32_t(n / 2), kKanjiCountBits);
  for (size_t i = 0; i + 1 < n; i += 2) Append(s, uint32_t(QrKanjiValue(t[i], t[i + 1])), 13);
}

void AppendSegment(QrBitStream* s, char mode, const uint8_t* t, size_t n) {
  switch (mode) {
    case 'N': AppendNumeric(s, t, n); break;
    case 'A': AppendAlnum(s, t, n); break;
    case 'B': AppendBytes(s, t, n); break;
    case 'K': AppendKanji(s, t, n); break;
    default: break;
  }
}

void AppendHeader(QrBitStream* s, int position, int total, int parity) {
  if (total < 2) return;
  Append(s, kModeStructuredAppend, 4);
  Append(s, uint32_t(position - 1), 4);
  Append(s, uint32_t(total - 1), 4);
  Append(s, uint32_t(parity), 8);
}

// Length of the character at i: 2 for a double-byte character, else 1; kanji tells whether it has
// a Kanji value (the class of mixed mode).
size_t CharAt(const std::vector<uint8_t>& t, size_t i, bool* kanji) {
  if (IsShiftJisLeadByte(t[i]) && i + 1 < t.size()) {
    *kanji = IsQrKanji(t[i], t[i + 1]);
    return 2;
  }
  *kanji = false;
  return 1;
}

// Mixed mode: runs of one class in text order, a Kanji segment for each Kanji run and a byte
// segment for each run of other bytes (double-byte characters without a Kanji value included).
void AppendMixed(QrBitStream* s, const std::vector<uint8_t>& t) {
  size_t i = 0;
  while (i < t.size()) {
    bool run_kanji = false;
    CharAt(t, i, &run_kanji);
    size_t end = i;
    while (end < t.size()) {
      bool kanji = false;
      size_t len = CharAt(t, end, &kanji);
      if (kanji != run_kanji) break;
      end += len;
    }
    AppendSegment(s, run_kanji ? 'K' : 'B', t.data() + i, end - i);
    i = end;
  }
}

int Increment(char field_mode, int version) {
  if (version <= 9) return 0;
  if (field_mode == 'B') return 8;
  return version <= 26 ? 2 : 4;
}

}  // namespace

int QrLevelIndex(char level) {
  switch (level) {
    case 'L': return 1;
    case 'H': return 2;
    case 'Q': return 3;
    default: return 0;  // M, and any other letter
  }
}

int QrCapacityBits(int version, int level_index) {
  if (version < 1 || version > kQrMaxVersion || level_index < 0 || level_index > 3) return 0;
  return kCapacityBits[level_index][version - 1];
}

int QrTotalCodewords(int version) {
  return version >= 1 && version <= kQrMaxVersion ? qr_standard::kTotalCodewords[version - 1] : 0;
}

int QrRemainderBits(int version) {
  return version >= 1 && version <= kQrMaxVersion ? qr_standard::kRemainderBits[version - 1] : 0;
}

int QrCountIncrement(char field_mode, int version) { return Increment(field_mode, version); }

int QrCountFieldBits(char field_mode, int version) {
  switch (field_mode) {
    case 'N': return kNumericCountBits + Increment('N', version);
    case 'A': return kAlnumCountBits + Increment('A', version);
    case 'B': return kByteCountBits + Increment('B', version);
    case 'K': return kKanjiCountBits + Increment('K', version);
    default: return 0;
  }
}

QrBitStream BuildQrBits(const std::vector<uint8_t>& text, char mode, int position, int total,
                        int parity) {
  QrBitStream s;
  s.items.reserve(text.size() + 32);  // at most one item a byte in a single mode, plus headers
  AppendHeader(&s, position, total, parity);
  if (mode == 'M')
    AppendMixed(&s, text);
  else
    AppendSegment(&s, mode, text.data(), text.size());
  return s;
}

QrBitStream BuildQrSegmentBits(const std::vector<uint8_t>& text, const std::vector<QrSegment>& segments,
                               int position, int total, int parity) {
  QrBitStream s;
  s.items.reserve(text.size() + 32);  // at most one item a byte in a single mode, plus headers
  AppendHeader(&s, position, total, parity);
  for (const QrSegment& segment : segments)
    AppendSegment(&s, segment.mode, text.data() + segment.start, size_t(segment.length));
  return s;
}

int QrStreamBits(const QrBitStream& stream) {
  int bits = 0;
  for (const QrBitItem& item : stream.items) bits += item.width;
  return bits;
}

int QrCountGrowth(const QrBitStream& stream, int version) {
  int growth = 0;
  for (const QrCountField& field : stream.count_fields) growth += Increment(field.mode, version);
  return growth;
}

bool QrStreamFits(const QrBitStream& stream, int level_index, int version) {
  return QrStreamBits(stream) + QrCountGrowth(stream, version) <= QrCapacityBits(version, level_index);
}

namespace {

// The versions whose character-count fields have one width.
struct WidthClass {
  int first, last;
};
constexpr WidthClass kWidthClasses[] = {{1, 9}, {10, 26}, {27, 40}};

// The smallest version from first to last that holds the stream, or 0: QrStreamFits of each,
// with the stream's bits counted once.
int SmallestFitting(const QrBitStream& stream, int level_index, int first, int last) {
  const int bits = QrStreamBits(stream);
  for (int v = first; v <= last; ++v)
    if (bits + QrCountGrowth(stream, v) <= QrCapacityBits(v, level_index)) return v;
  return 0;
}

}  // namespace

int ChooseQrVersion(const QrBitStream& stream, int level_index, int version) {
  if (version >= 1 && version <= kQrMaxVersion) return version;
  if (version != 0) return 0;
  return SmallestFitting(stream, level_index, 1, kQrMaxVersion);
}

QrBitStream BuildSmallestQrBits(const std::vector<uint8_t>& text, char mode, int level_index, int version,
                                int position, int total, int parity, int* chosen) {
  QrBitStream runs = BuildQrBits(text, mode, position, total, parity);
  *chosen = ChooseQrVersion(runs, level_index, version);
  if (mode != 'M') return runs;
  if (version != 0) {
    // A fixed version: the runs where they fit it, else the plan at its count widths.
    if (*chosen == 0 || QrStreamFits(runs, level_index, version)) return runs;
    return BuildQrSegmentBits(text, PlanQrSegments(text, version), position, total, parity);
  }
  // Automatic: a plan replaces the runs only where it gives a smaller version. One plan per class
  // of count widths, smallest versions first, so the first that fits is the smallest.
  const int runs_version = *chosen == 0 ? kQrMaxVersion + 1 : *chosen;
  for (const WidthClass& c : kWidthClasses) {
    if (c.first >= runs_version) break;
    QrBitStream planned = BuildQrSegmentBits(text, PlanQrSegments(text, c.first), position, total, parity);
    const int v = SmallestFitting(planned, level_index, c.first, std::min(c.last, runs_version - 1));
    if (v != 0) {
      *chosen = v;
      return planned;
    }
  }
  return runs;
}

void WidenQrCountFields(QrBitStream* stream, int version) {
  for (const QrCountField& field : stream->count_fields)
    stream->items[size_t(field.item)].width += uint8_t(Increment(field.mode, version));
}

bool QrCountsFit(const QrBitStream& stream) {
  for (const QrCountField& field : stream.count_fields) {
    const QrBitItem& item = stream.items[size_t(field.item)];
    if (item.width < 32 && item.value >> item.width) return false;
  }
  return true;
}

bool AppendQrTerminator(QrBitStream* stream, int capacity_bits) {
  int bits = QrStreamBits(*stream);
  if (bits > capacity_bits) return false;
  // Four zero bits, shortened when fewer remain, none when the data fills the symbol exactly.
  int terminator = capacity_bits - bits < 4 ? capacity_bits - bits : 4;
  if (terminator > 0) stream->items.push_back({0, uint8_t(terminator)});
  return true;
}

std::vector<uint8_t> PackQrBits(const std::vector<QrBitItem>& items, int data_codewords) {
  std::vector<uint8_t> out;
  out.reserve(size_t(data_codewords > 0 ? data_codewords : 0));
  // Whole items go into the accumulator, whole bytes come out: it holds at most 7 bits between
  // items and gains at most 32 (bits of a wider item beyond the value's 32 are zeros).
  uint64_t acc = 0;
  int filled = 0;  // bits of acc not yet written, the lowest ones
  auto add = [&](uint64_t bits, int width) {
    acc = acc << width | bits;
    for (filled += width; filled >= 8; filled -= 8) out.push_back(uint8_t(acc >> (filled - 8)));
  };
  for (const QrBitItem& item : items) {
    int width = item.width;
    while (width > 32) {  // the zeros ahead of the value of a wider item
      const int zeros = std::min(width - 32, 32);
      add(0, zeros);
      width -= zeros;
    }
    add(item.value & (width == 32 ? 0xFFFFFFFFu : (1u << width) - 1), width);
  }
  if (filled > 0) out.push_back(uint8_t(acc << (8 - filled)));
  // Pad codewords 11101100 and 00010001 in turn.
  for (bool first = true; int(out.size()) < data_codewords; first = !first)
    out.push_back(first ? 0xEC : 0x11);
  if (int(out.size()) > data_codewords && data_codewords >= 0) out.resize(size_t(data_codewords));
  return out;
}

}  // namespace qm
