#include "qr/encode/qr_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/prefs_folder.h"
#include "host/os/file_io.h"
#include "qr/encode/qr_standard.h"

namespace qm {
namespace {

constexpr size_t kIndexBytes = 8192;
constexpr size_t kMaxIndexLine = 255;
constexpr int kMaxBlocks = 127;

using qr_standard::kBlockCount;
using qr_standard::kEccPerBlock;
using qr_standard::kLevelLetters;
using qr_standard::kRemainderBits;
using qr_standard::kTotalCodewords;

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower-case digits are not accepted
}

bool ParseHex8(const uint8_t* p, uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < 8; ++i) {
    int d = HexDigit(p[i]);
    if (d < 0) return false;
    v = v * 16 + uint32_t(d);
  }
  *value = v;
  return true;
}

// One index line (without its CR or LF): "OOOOOOOO:LLLLLLLL:name".
bool MatchIndexLine(const uint8_t* line, size_t size, const char* name, uint32_t* offset, uint32_t* length) {
  if (size < 19 || line[8] != ':' || line[17] != ':') return false;
  // The name first: most lines name another section, and the hex fields need not be read for them.
  size_t name_size = std::strlen(name);
  if (size - 18 != name_size || std::memcmp(line + 18, name, name_size) != 0) return false;
  uint32_t o = 0, l = 0;
  if (!ParseHex8(line, &o) || !ParseHex8(line + 9, &l)) return false;
  *offset = o;
  *length = l;
  return true;
}

// Version (1-40) and level index of a placement section name "QRA_Svvl", or false.
bool ParsePlacementName(const char* name, int* version, int* level) {
  if (std::strlen(name) != 8 || std::strncmp(name, "QRA_S", 5) != 0) return false;
  if (name[5] < '0' || name[5] > '9' || name[6] < '0' || name[6] > '9') return false;
  const char* letter = std::strchr(kLevelLetters, name[7]);
  int v = (name[5] - '0') * 10 + (name[6] - '0');
  if (letter == nullptr || name[7] == '\0' || v < 1 || v > 40) return false;
  *version = v;
  *level = int(letter - kLevelLetters);
  return true;
}

// A placement section is only handed out when every index the encoder derives from it stays in
// its tables: all modules inside the symbol, the standard's n and number of blocks, a
// terminated block list whose lengths exceed n and add up to the version's codewords.
bool PlacementSectionIsSound(const uint8_t* data, size_t size, int version, int level) {
  const int modules = qr_standard::SymbolSize(version);
  const size_t entries = size_t(8) * kTotalCodewords[version - 1] + kRemainderBits[version - 1];
  const size_t n_at = 3 * entries + 30;
  if (size <= n_at + 1) return false;
  for (size_t i = 0; i < 2 * entries; ++i)
    if (data[i] >= modules) return false;
  for (size_t i = 3 * entries; i < n_at; ++i)
    if (data[i] >= modules) return false;
  const int n = data[n_at];
  if (n != kEccPerBlock[level][version - 1]) return false;
  int blocks = 0, sum = 0;
  size_t i = n_at + 1;
  for (; i < size && data[i] != 0; ++i) {
    if (++blocks > kMaxBlocks || data[i] <= n) return false;
    sum += data[i];
  }
  return i < size && blocks == kBlockCount[level][version - 1] && sum == kTotalCodewords[version - 1];
}

// The number of a section name made of `prefix` and two decimal digits ("QRB_S07" gives 7), or
// -1 for any other name.
int SectionNumber(const char* name, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (std::strlen(name) != n + 2 || std::strncmp(name, prefix, n) != 0) return -1;
  const char tens = name[n], ones = name[n + 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
  return (tens - '0') * 10 + (ones - '0');
}

// The three finder patterns with their light separators: 7 x 7 squares, dark on their border and
// in their 3 x 3 centre, at the corners other than the lower right.
bool FinderIsDrawn(const uint8_t* data, int size, int left, int top) {
  const size_t line = size_t(size) + 1;
  for (int dy = -1; dy <= 7; ++dy)
    for (int dx = -1; dx <= 7; ++dx) {
      const int x = left + dx, y = top + dy;
      if (x < 0 || y < 0 || x >= size || y >= size) continue;
      const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));  // 0-1 centre, 3 border, 4 separator
      const bool dark = ring != 2 && ring != 4;
      if ((data[size_t(y) * line + size_t(x)] == '1') != dark) return false;
    }
  return true;
}

// A pattern section is only handed out when it has the size of its version and shows what a
// reader finds a symbol by: the finder patterns, the timing patterns between them and the dark
// module beside the lower-left finder.
bool PatternSectionIsSound(const uint8_t* data, size_t length, int version) {
  if (version < 1 || version > 40) return false;
  const int size = 4 * version + 17;
  const size_t line = size_t(size) + 1;
  if (length != size_t(size) * line) return false;
  if (!FinderIsDrawn(data, size, 0, 0) || !FinderIsDrawn(data, size, size - 7, 0) ||
      !FinderIsDrawn(data, size, 0, size - 7))
    return false;
  for (int i = 8; i < size - 8; ++i) {
    const bool dark = i % 2 == 0;
    if ((data[6 * line + size_t(i)] == '1') != dark || (data[size_t(i) * line + 6] == '1') != dark) return false;
  }
  return data[size_t(size - 8) * line + 8] == '1';
}

// A generator section holds 256 rows of n bytes, no more and no fewer: a short one would leave
// products missing and give wrong error-correction codewords.
bool GeneratorSectionIsSound(size_t length, int n) { return n > 0 && length == size_t(256) * size_t(n); }

// Whether a section the encoder relies on has the content it needs; other names pass as they are.
bool SectionIsSound(const char* name, const uint8_t* data, size_t length) {
  int version = 0, level = 0;
  if (ParsePlacementName(name, &version, &level)) return PlacementSectionIsSound(data, length, version, level);
  if (const int v = SectionNumber(name, "QRB_S"); v >= 0) return PatternSectionIsSound(data, length, v);
  if (const int n = SectionNumber(name, "QRC_S"); n >= 0) return GeneratorSectionIsSound(length, n);
  return true;
}

uint8_t* NotFound(int* length) {
  *length = 0;
  return nullptr;
}

}  // namespace

void FreeQrTable(uint8_t* buffer) { std::free(buffer); }

bool FindQrSection(const uint8_t* index, size_t count, const char* section_name, uint32_t* offset,
                   uint32_t* length) {
  if (count == 0) return false;
  if (count > kIndexBytes) count = kIndexBytes;
  // Only lines ended by a CR or LF before the first NUL byte are looked at. Each line is matched
  // where it lies, from its first byte up to its CR or LF; the line ends are found with memchr,
  // a line at a time rather than a comparison per byte.
  const uint8_t* end = index + count;
  if (const void* nul = std::memchr(index, 0, count)) end = static_cast<const uint8_t*>(nul);
  const uint8_t* start = index;
  const uint8_t* next_cr = static_cast<const uint8_t*>(std::memchr(start, '\r', size_t(end - start)));
  const uint8_t* next_lf = static_cast<const uint8_t*>(std::memchr(start, '\n', size_t(end - start)));
  for (;;) {
    const uint8_t* line_end = next_cr == nullptr ? next_lf : next_lf == nullptr ? next_cr : std::min(next_cr, next_lf);
    if (line_end == nullptr) return false;  // no line ends before the NUL or the end of the bytes
    // A line longer than an index line may be never matches.
    const size_t size = size_t(line_end - start);
    if (size <= kMaxIndexLine && MatchIndexLine(start, size, section_name, offset, length)) return true;
    start = line_end + 1;
    if (next_cr == line_end) next_cr = static_cast<const uint8_t*>(std::memchr(start, '\r', size_t(end - start)));
    if (next_lf == line_end) next_lf = static_cast<const uint8_t*>(std::memchr(start, '\n', size_t(end - start)));
  }
}

namespace {

uint8_t* ExpandSection(const char* section_name, const uint8_t* compressed, size_t count, int* length) {
  uint8_t* data = LzssExpand(compressed, count, length);
  if (data != nullptr && !SectionIsSound(section_name, data, size_t(*length))) {
    std::free(data);
    return NotFound(length);
  }
  return data;
}

}  // namespace

uint8_t* ReadQrTableFromImage(const uint8_t* file, size_t file_size, const char* section_name, int* length) {
  uint32_t offset = 0, size = 0;
  if (file == nullptr || section_name == nullptr ||
      !FindQrSection(file, file_size, section_name, &offset, &size) || offset == 0 || size == 0 ||
      offset > file_size || size > file_size - offset)
    return NotFound(length);
  return ExpandSection(section_name, file + offset, size, length);
}

namespace {

// Closes the table file on every way out of ReadQrTable.
struct TableFile {
  HFILE handle = HFILE_ERROR;
  ~TableFile() {
    if (handle != HFILE_ERROR) _lclose(handle);
  }
};

// Sections stay in memory once read, so that a symbol does not reread and re-expand the file; they
// are served only while the file at the same path has the same identity as when they were read.
// A file whose last change lies within kSettleNs of the read is not kept: a change in the same
// tick of a coarse file-system clock (a second, two on some file systems) could leave its change
// time as it was, so only a file that had settled is trusted to show every later change.
constexpr int64_t kSettleNs = int64_t(3) * 1000000000;
constexpr size_t kMaxCachedBytes = size_t(64) << 20;  // a generated table expands to about 10 MB

struct CachedSection {
  std::vector<uint8_t> data;  // empty: the file has no such section
};

struct SectionCache {
  std::string path;
  pm::FileIdentity identity;
  bool valid = false;
  size_t bytes = 0;
  std::unordered_map<std::string, CachedSection> sections;
};

SectionCache g_cache;
uint64_t g_file_reads = 0;

const CachedSection* CachedLookup(const char* path, const char* section_name) {
  if (!g_cache.valid || g_cache.path != path) return nullptr;
  pm::FileIdentity now;
  if (!pm::GetFileIdentity(path, &now) || !(now == g_cache.identity)) return nullptr;
  auto it = g_cache.sections.find(section_name);
  return it == g_cache.sections.end() ? nullptr : &it->second;
}

// The views of every named section under one look at the file's identity; false when the file
// has changed or a section has not been kept yet.
bool CachedGroupLookup(const char* path, const char* const* section_names, int count, QrSectionView* views) {
  if (!g_cache.valid || g_cache.path != path) return false;
  pm::FileIdentity now;
  if (!pm::GetFileIdentity(path, &now) || !(now == g_cache.identity)) return false;
  for (int i = 0; i < count; ++i) {
    if (section_names[i] == nullptr) return false;
    auto it = g_cache.sections.find(section_names[i]);
    if (it == g_cache.sections.end()) return false;
    const std::vector<uint8_t>& data = it->second.data;
    views[i] = data.empty() ? QrSectionView{} : QrSectionView{data.data(), int(data.size())};
  }
  return true;
}

uint8_t* CopyOut(const CachedSection& section, int* length) {
  if (section.data.empty()) return NotFound(length);
  auto* copy = static_cast<uint8_t*>(std::malloc(section.data.size()));
  if (copy == nullptr) return NotFound(length);
  std::memcpy(copy, section.data.data(), section.data.size());
  *length = int(section.data.size());
  return copy;
}

void Remember(const char* path, const pm::FileIdentity& identity, const char* section_name, const uint8_t* data,
              int length) {
  if (!g_cache.valid || g_cache.path != path || !(g_cache.identity == identity)) {
    g_cache.sections.clear();
    g_cache.bytes = 0;
    g_cache.path = path;
    g_cache.identity = identity;
    g_cache.valid = true;
  }
  const size_t size = data != nullptr ? size_t(length) : 0;
  if (g_cache.bytes + size > kMaxCachedBytes) return;
  CachedSection& entry = g_cache.sections[section_name];
  g_cache.bytes -= entry.data.size();
  entry.data.assign(data, data + size);
  g_cache.bytes += size;
}

enum class ReadOutcome { kSection, kNotInFile, kFailed };

// The table file opened for reading sections: its identity, the time it was opened at and its
// index bytes. `identified` is false when it cannot be opened or its identity is not known, `open`
// also when its index cannot be read.
struct OpenTable {
  TableFile file;
  bool identified = false;
  bool open = false;
  pm::FileIdentity identity;
  int64_t opened_at = 0;
  uint8_t index[kIndexBytes];
  UINT index_bytes = 0;
  LONG file_size = -1;  // asked of the file when a section is first found in the index
};

void OpenTableFile(const char* path, OpenTable* table) {
  table->opened_at = pm::FileClockNow();
  table->file.handle = _lopen(path, OF_READ);
  if (table->file.handle == HFILE_ERROR || !pm::GetFileIdentity(table->file.handle, &table->identity)) return;
  table->identified = true;
  table->index_bytes = _lread(table->file.handle, table->index, UINT(kIndexBytes));
  table->open = table->index_bytes != UINT(HFILE_ERROR) && table->index_bytes <= kIndexBytes;
}

// The section as the open file holds it. kFailed (the file cannot be read) is never remembered;
// the other outcomes belong to the identity the file had when it was opened.
ReadOutcome ReadSection(OpenTable* table, const char* section_name, uint8_t** data, int* length) {
  *data = NotFound(length);
  uint32_t offset = 0, size = 0;
  if (!FindQrSection(table->index, table->index_bytes, section_name, &offset, &size) || offset == 0 || size == 0)
    return ReadOutcome::kNotInFile;
  // An index entry that reaches past the end of the file is not a section of it.
  if (table->file_size < 0) table->file_size = _llseek(table->file.handle, 0, FILE_END);
  const LONG file_size = table->file_size;
  if (file_size == HFILE_ERROR || file_size < 0) return ReadOutcome::kFailed;
  if (offset > uint32_t(file_size) || size > uint32_t(file_size) - offset) return ReadOutcome::kNotInFile;
  if (_llseek(table->file.handle, LONG(offset), FILE_BEGIN) != LONG(offset)) return ReadOutcome::kFailed;
  auto* compressed = static_cast<uint8_t*>(std::malloc(size));
  if (compressed == nullptr) return ReadOutcome::kFailed;
  const UINT read = _lread(table->file.handle, compressed, size);
  if (read == size) *data = ExpandSection(section_name, compressed, size, length);
  std::free(compressed);
  if (read != size) return ReadOutcome::kFailed;
  return *data != nullptr ? ReadOutcome::kSection : ReadOutcome::kNotInFile;
}

// A section read from the open file (counted as a read of the file once it is open), kept in
// memory when the file had settled.
uint8_t* ReadAndRemember(const char* path, OpenTable* table, const char* section_name, int* length) {
  *length = 0;
  if (table->identified) ++g_file_reads;
  if (!table->open) return nullptr;
  uint8_t* data = nullptr;
  const ReadOutcome outcome = ReadSection(table, section_name, &data, length);
  if (outcome != ReadOutcome::kFailed && table->identity.changed_ns + kSettleNs < table->opened_at)
    Remember(path, table->identity, section_name, data, *length);
  return data;
}

}  // namespace

uint64_t QrTableFileReads() { return g_file_reads; }

bool GetQrTablePath(char* path, size_t size) {
  char base[kPrefsPathSize] = {};
  path[0] = '\0';
  if (FindPrefsBaseFolder(base) != 0 || base[0] == '\0') return false;
  const int written = std::snprintf(path, size, "%s\\Prefs\\Moirette-LT\\MOIR_QR.DAT", base);
  return written > 0 && size_t(written) < size;
}

uint8_t* ReadQrTable(const char* section_name, int* length) {
  char path[kQrTablePathSize];
  *length = 0;
  if (!GetQrTablePath(path, sizeof path)) return nullptr;
  return ReadQrTableAt(path, section_name, length);
}

uint8_t* ReadQrTableAt(const char* path, const char* section_name, int* length) {
  *length = 0;
  if (path == nullptr || path[0] == '\0' || section_name == nullptr) return nullptr;
  if (const CachedSection* cached = CachedLookup(path, section_name)) return CopyOut(*cached, length);
  OpenTable table;
  OpenTableFile(path, &table);
  return ReadAndRemember(path, &table, section_name, length);
}

namespace {

// The sections of the last group read that were not served from the kept ones: a kept section may
// be dropped by the next read, so a group read from the file owns its copies.
std::vector<uint8_t> g_group_sections[kQrMaxGroupSections];

}  // namespace

void ReadQrTableGroupAt(const char* path, const char* const* section_names, int count, QrSectionView* views) {
  count = std::clamp(count, 0, kQrMaxGroupSections);
  for (int i = 0; i < count; ++i) views[i] = QrSectionView{};
  if (path == nullptr || path[0] == '\0') return;
  if (CachedGroupLookup(path, section_names, count, views)) return;
  // The sections not kept are read from one opening of the file, as ReadQrTableAt reads each.
  OpenTable table;
  bool opened = false;
  for (int i = 0; i < count; ++i) {
    int length = 0;
    uint8_t* data = nullptr;
    if (section_names[i] != nullptr) {
      if (const CachedSection* cached = CachedLookup(path, section_names[i])) {
        data = CopyOut(*cached, &length);
      } else {
        if (!opened) OpenTableFile(path, &table);
        opened = true;
        data = ReadAndRemember(path, &table, section_names[i], &length);
      }
    }
    g_group_sections[i].assign(data, data + (data != nullptr ? length : 0));
    FreeQrTable(data);
    if (data != nullptr) views[i] = QrSectionView{g_group_sections[i].data(), length};
  }
}

}  // namespace qm
