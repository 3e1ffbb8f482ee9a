// The steps of the QR encoder, one function per step of ISO/IEC 18004 in the order they run:
// input filter -> bit items -> version -> terminator and padding -> error correction ->
// placement -> mask choice -> format information and output.
#pragma once

#include <cstdint>
#include <vector>

#include "common/shift_jis.h"
#include "qr/encode/qr_matrix.h"

namespace qm {

constexpr int kQrMaxCodewords = 3706;  // total codewords of version 40

// ---- Standard tables ----

// Two-bit error-correction indicator of the format information: M 0, L 1, H 2, Q 3; any other
// letter counts as M.
int QrLevelIndex(char level);
// Data capacity in bits of (version 1..40, level indicator); 0 outside.
int QrCapacityBits(int version, int level_index);
int QrTotalCodewords(int version);
int QrRemainderBits(int version);
// Growth of a character-count field over its version 1-9 width at the version: numeric,
// alphanumeric and Kanji +0/+2/+4, byte +0/+8/+8 for versions 1-9/10-26/27-40.
int QrCountIncrement(char field_mode, int version);
// Width of a character-count field of the mode ('N', 'A', 'B' or 'K') at the version: its
// version 1-9 width (10, 9, 8, 8) plus the growth; 0 for any other letter.
int QrCountFieldBits(char field_mode, int version);
// Format-information string of (level indicator, mask) as 15 characters '0'/'1', MSB first.
const char* QrFormatString(int level_index, int mask);

// ---- Text ----

// A double-byte character that has a 13-bit Kanji value (0x8140-0x9FFC, 0xE040-0xEBBF with a
// trail byte 0x40-0xFC other than 0x7F).
bool IsQrKanji(uint8_t lead, uint8_t trail);
int QrKanjiValue(uint8_t lead, uint8_t trail);
// Alphanumeric value 0..44 of a character of the alphanumeric set (a-z as A-Z), else -1.
int QrAlnumValue(uint8_t c);
// The bytes that the mode keeps.
std::vector<uint8_t> FilterQrText(const char* text, int length, char mode);

// ---- Bit stream ----

struct QrBitItem {
  uint32_t value;
  uint8_t width;
};

// A character-count field: its item in the stream and the mode of its segment, which says how
// it grows with the version.
struct QrCountField {
  int item;
  char mode;
};

struct QrBitStream {
  std::vector<QrBitItem> items;
  std::vector<QrCountField> count_fields;
};

// One segment of a text: mode letter ('N', 'A', 'B' or 'K'), first byte and byte length.
struct QrSegment {
  char mode;
  int start;
  int length;
};

// Structured Append header (total >= 2) and the segments of the filtered text, count fields at
// their version 1-9 widths. Mixed mode takes the runs of one class (Kanji or other bytes) in
// text order.
QrBitStream BuildQrBits(const std::vector<uint8_t>& text, char mode, int position, int total,
                        int parity);
// The same with the given segments of the text.
QrBitStream BuildQrSegmentBits(const std::vector<uint8_t>& text, const std::vector<QrSegment>& segments,
                               int position, int total, int parity);
// Mixed mode at its smallest: the segments with the fewest bits at the count widths of the
// version, every byte decoding as it is (numeric and alphanumeric segments included; lower-case
// letters only in byte segments).
std::vector<QrSegment> PlanQrSegments(const std::vector<uint8_t>& text, int version);
// Bytes of the longest leading part of the text (whole characters) whose fewest-bits
// segmentation at the version takes at most budget_bits.
int FitQrSegments(const uint8_t* text, int length, int version, int budget_bits);
// The bits of the fewest-bits segmentation of the whole text at the version (0 for no text). They
// never shrink as the text grows, so the text fits a budget exactly when FitQrSegments takes all
// of it; and a text cut into portions takes at least as many bits in all as the whole, since the
// portions' segments joined are one segmentation of it.
int QrSegmentsBits(const uint8_t* text, int length, int version);
// The stream of the filtered text and the version it takes (*chosen; 0 when no version holds it
// in automatic choice). A fixed version (1..40) is taken as it is. Mixed mode keeps the runs of
// BuildQrBits where they give the smallest symbol (at a fixed version: where they fit) and takes
// the planned segments otherwise.
QrBitStream BuildSmallestQrBits(const std::vector<uint8_t>& text, char mode, int level_index, int version,
                                int position, int total, int parity, int* chosen);
int QrStreamBits(const QrBitStream& stream);
// Bits the count fields grow by at the version.
int QrCountGrowth(const QrBitStream& stream, int version);
// Fixed version (1..40) as it is, automatic (0) the smallest that holds the stream; 0 when none.
int ChooseQrVersion(const QrBitStream& stream, int level_index, int version);
// Whether the stream with its count fields widened for the version fits the version's capacity.
bool QrStreamFits(const QrBitStream& stream, int level_index, int version);
void WidenQrCountFields(QrBitStream* stream, int version);
// Whether every character count fits its (widened) field.
bool QrCountsFit(const QrBitStream& stream);
// Appends the terminator for a capacity of capacity_bits; false when the stream is longer.
bool AppendQrTerminator(QrBitStream* stream, int capacity_bits);
// Writes the items MSB first into bytes, zero-fills the last byte and pads with 0xEC, 0x11 up to
// data_codewords. Returns the codewords.
std::vector<uint8_t> PackQrBits(const std::vector<QrBitItem>& items, int data_codewords);

// ---- Error correction ----

// Reed-Solomon over the blocks: data codewords dealt to the blocks in order (block length minus
// ecc_length each), each block's remainder computed with the product table (256 rows of
// ecc_length bytes). Returns all data codewords, then the error-correction codewords block after
// block.
std::vector<uint8_t> ComputeQrEcc(const std::vector<uint8_t>& data, int ecc_length,
                                  const std::vector<int>& block_lengths, const uint8_t* products);

// ---- Placement and masks ----

// A placement section split into its tables (all zero where the section is short).
struct QrPlacement {
  int entries = 0;  // 8 * total codewords + remainder bits
  std::vector<uint8_t> x, y, mask;
  uint8_t format_x[15] = {};
  uint8_t format_y[15] = {};
  int ecc_length = 0;
  std::vector<int> block_lengths;
};
QrPlacement ParseQrPlacement(const uint8_t* section, int length, int version);

// The working matrix: each module holds the eight mask bits of its value (bit m = dark under m).
// Both sides are padded to a multiple of eight modules, so that the mask choice reads eight
// modules of a line at once; what lies beyond the symbol's size is never used.
constexpr int kQrPaddedSize = (kQrMaxSize + 7) / 8 * 8;
struct QrWorkMatrix {
  int size = 0;
  uint8_t cells[kQrPaddedSize][kQrPaddedSize] = {};    // [x][y]
  uint8_t pattern[kQrPaddedSize][kQrPaddedSize] = {};  // [x][y]: 1 where the function image is dark
};

// Fills the function image of the working matrix (of its size) from a pattern section: size
// lines of size characters and a separator byte each, '1' for a dark module.
void FillQrPattern(const uint8_t* image, QrWorkMatrix* work);
// Fills the working matrix from the codeword sequence (cells outside the lists stay 0).
void PlaceQrCodewords(const std::vector<uint8_t>& sequence, const QrPlacement& placement,
                      QrWorkMatrix* work);
// Writes both copies of the format information for (level, mask): every mask bit set for '1'.
void WriteQrFormat(const QrPlacement& placement, int level_index, int mask, QrWorkMatrix* work);
// Penalty of a finished matrix (dark[x][y] 0/1) after this system's four rules.
int ScoreQrMask(const uint8_t dark[kQrMaxSize][kQrMaxSize], int size);
// forced_mask 1..8 takes mask forced_mask - 1 unscored; otherwise the first lowest-scoring mask,
// scored with the format information of each mask (the format modules are left holding the bits
// of every mask, for WriteQrFormat to write the chosen one).
int ChooseQrMask(const QrPlacement& placement, int level_index, int forced_mask,
                 QrWorkMatrix* work);
// The finished modules under mask into dark[x][y].
void ApplyQrMask(const QrWorkMatrix& work, int mask, uint8_t dark[kQrMaxSize][kQrMaxSize]);

}  // namespace qm
