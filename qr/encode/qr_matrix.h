// The QR encoder of Moirette-LT: one data text (Shift-JIS bytes) in, a set of QR code symbols out
// (ISO/IEC 18004), divided into up to 16 symbols joined by the Structured Append header when asked
// or when the text does not fit one symbol.
//
// The version- and level-dependent geometry (placement path with its interleaving, mask bits per
// module, function-pattern image, second format copy, block structure) and the Reed-Solomon
// generator products come from the QR table file (qr_table.h); everything else is computed here.
#pragma once

#include <cstdint>
#include <memory>

namespace qm {

constexpr int kQrMaxVersion = 40;
constexpr int kQrMaxSize = 177;        // modules per side of version 40
constexpr int kQrMaxTextLines = 64;
constexpr int kQrTextBufferSize = 8193;  // an unescaped text: at most 8192 bytes and its NUL
constexpr int kQrMaxSetSymbols = 16;   // the Structured Append header counts symbols in 4 bits

// One symbol of a set. Records are plain and pointer-free; EncodeQrSet allocates them in one block.
struct QrMatrix {
  // Line tables of the option text and of the human-readable text, filled by the layout: byte
  // length and byte offset of each line (a start of -1 marks a line without characters yet), the
  // number of lines in use and the width of the widest line.
  int16_t option_line_lengths[kQrMaxTextLines];
  int16_t option_line_starts[kQrMaxTextLines];
  int16_t option_line_count;
  double option_width;
  int16_t text_line_lengths[kQrMaxTextLines];
  int16_t text_line_starts[kQrMaxTextLines];
  int16_t text_line_count;
  double text_width;
  // Modules per side, 21 + 4 * (version - 1); 0 when no symbol was produced.
  int16_t size;
  // cells[x][y]: module in column x (from the left) and row y (from the top), 1 dark, 0 light.
  // Only the first size columns and rows count (EncodeQrSet leaves the others as they come); the
  // quiet zone is not part of it.
  uint8_t cells[kQrMaxSize][kQrMaxSize];
};

// The letters of the settings indices: qr_ecclevel indexes "LMQH", qr_encodemode "*NABKM".
// An index outside its string gives '?', which the encoder treats as an unknown letter (level M;
// a mode that keeps no character).
char QrLevelLetter(int ecclevel_index);
char QrModeLetter(int encodemode_index);

// Encodes a raw settings text (escapes not yet resolved) into a set of symbols.
//   level: 'L', 'M', 'Q' or 'H' (any other letter counts as 'M');
//   mode: '*' automatic, 'N', 'A', 'B', 'K' or 'M' (mixed Kanji and byte);
//   version: 0 automatic, 1..40 fixed; division: 0 automatic, otherwise the number of symbols
//   asked for; mask: 0 automatic, 1..8 forces mask pattern mask - 1.
// Returns the array and stores its length in *count; nullptr and 0 when nothing can be made.
// Records of size 0 are empty slots. Release the array with FreeQrSet (or delete[]).
QrMatrix* EncodeQrSet(const char* text, char level, char mode, int version, int division, int mask,
                      int* count);
void FreeQrSet(QrMatrix* set);

// An encoded set that frees itself.
struct QrSetDeleter {
  void operator()(QrMatrix* set) const { FreeQrSet(set); }
};
using QrSetPtr = std::unique_ptr<QrMatrix, QrSetDeleter>;

// Encodes one portion (already unescaped) into *out. position and total are the place of the
// symbol in its set (total < 2: no Structured Append header) and parity the set's parity byte.
// Returns -1 when the data does not fit a fixed version, otherwise 0 (size 0 means no symbol).
int EncodeQrSymbol(const char* portion, int length, char level, char mode, int version, int mask,
                   QrMatrix* out, int position, int total, int parity);

// The mode the automatic choice takes for a text: 'N', 'A', 'K', 'M' or 'B'.
char DetectQrMode(const char* text, int length);
char DetectQrMode(const char* text);

// Resolves the escapes backslash-t, -r, -n and backslash-backslash (one backslash; never inside a
// double-byte character) into a new
// NUL-terminated buffer of kQrTextBufferSize bytes (the bytes after the NUL are undefined).
// *length, when given, receives the byte length.
std::unique_ptr<char[]> UnescapeQrText(const char* text, int* length = nullptr);

// How many leading bytes of the text fit into one symbol of the version (0 = 40), with or without
// the Structured Append header. A conservative estimate: groups are charged whole.
int FitQrText(char level, const char* text, int length, char mode, int version, bool with_header);

// The position of the first byte of text[0, length) (already unescaped) that a symbol of the mode
// ('*', 'N', 'A', 'B', 'K' or 'M') cannot carry, or -1 when it carries them all: numeric takes
// digits, alphanumeric the 45 characters of its set (capital letters only: a small letter would be
// read back as a capital), Kanji only double-byte characters with a Kanji value.
int QrFirstUncarried(const char* text, int length, char mode);

// Estimated maximum number of characters of the mode in one symbol without header.
int QrMaxChars(char level, char mode, int version);

}  // namespace qm
