// The QR table file "MOIR_QR.DAT": an index of named sections and their LZSS-compressed data,
// installed in the preferences folder under "\Prefs\Moirette-LT\".
//
// Sections (size = 4 * version + 17, M = 8 * total codewords + remainder bits of the version):
//   "QRA_Svvl" (version vv, level l of "LMQH"): M module columns x, M module rows y, M mask bytes
//              (bit m set where data mask m inverts the module), 15 columns then 15 rows of the
//              second format-information copy (most significant bit first), n (error-correction
//              codewords per block), the block lengths (data + error correction, shorter blocks
//              first) and a 0 byte. Entry 8k + j is bit j (0 = most significant) of codeword k of
//              "all data codewords, then the error-correction codewords block after block".
//   "QRB_Svv":  size lines of size characters plus one separator byte; '1' marks a dark function
//              module (finders, separators, timing, alignment, version information, dark module).
//   "QRC_Snn":  256 rows of n bytes; row t is t times the generator polynomial of degree n, from
//              the coefficient of x^(n-1) down to the constant, the leading 1 left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qm {

// The decompressed section, or nullptr with *length 0 when it is not found (no file, no such
// name, malformed index line, offset or length 0 or beyond the file) or differs from what
// ISO/IEC 18004 defines for it: placement sections byte for byte (module walk with the blocks'
// interleaving, mask bits, format positions, n and block lengths), pattern sections in every
// '1' (function patterns, version information), generator sections in every product of the
// recomputed generator polynomial. The caller releases a found buffer with
// FreeQrTable. Uses the process-wide window of LzssExpand: not for concurrent use.
// Sections read once are kept in memory and served again for as long as the file keeps its
// identity (device, inode, size, modification and change times): a changed, replaced or removed
// file is read again, with the results a first read gives. A file changed within the last few
// seconds is read every time, until its change time has settled.
uint8_t* ReadQrTable(const char* section_name, int* length);
// ReadQrTable in two steps, for a caller that reads several sections: the file's path (the
// preferences base folder + "\Prefs\Moirette-LT\MOIR_QR.DAT", false when there is no base
// folder), then sections at that path.
constexpr size_t kQrTablePathSize = 320;
bool GetQrTablePath(char* path, size_t size);
uint8_t* ReadQrTableAt(const char* path, const char* section_name, int* length);
// Several sections of one state of the file at a path, for a caller that needs them together (a
// symbol takes three): kept sections are served after one look at the file's identity for all of
// them, with the results ReadQrTableAt gives each. A view of a section not found has data nullptr
// and length 0. The views point into the reader's own memory: they are not freed and stay valid
// until the next read of the table.
struct QrSectionView {
  const uint8_t* data = nullptr;
  int length = 0;
};
constexpr int kQrMaxGroupSections = 4;
void ReadQrTableGroupAt(const char* path, const char* const* section_names, int count, QrSectionView* views);
// How many sections the reader has read from the file, rather than served from memory, so far in
// this process (a group reads its sections from one opening of the file).
uint64_t QrTableFileReads();
void FreeQrTable(uint8_t* buffer);
// Why the last read of a section gave none, to follow "section NAME ": "is not in the file's
// index", "differs from ISO/IEC 18004 (the products of the generator polynomial of degree 10)",
// ...; empty when it was handed out or has not been read.
std::string QrTableRefusal(const char* section_name);

// Expands an LZSS stream (4096-byte window, 18-byte look-ahead, 2-byte references); stops where
// the input ends, also inside a flag group or a reference. nullptr and *length 0 when nothing
// comes out. Release with FreeQrTable.
uint8_t* LzssExpand(const uint8_t* compressed, size_t count, int* length);

// The index scan on the first bytes of the file (at most 8192 are looked at): offset and length
// of the first well-formed line naming the section, false when there is none before a NUL byte or
// the end of the bytes.
bool FindQrSection(const uint8_t* index, size_t count, const char* section_name, uint32_t* offset,
                   uint32_t* length);

// ReadQrTable on a file image held in memory.
uint8_t* ReadQrTableFromImage(const uint8_t* file, size_t file_size, const char* section_name, int* length);

}  // namespace qm
