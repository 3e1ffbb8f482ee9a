#include "qr/encode/qr_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/prefs_folder.h"
#include "host/os/file_io.h"
#include "qr/encode/qr_reference_tables.h"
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

// The number of a section name made of `prefix` and two decimal digits ("QRB_S07" gives 7), or
// -1 for any other name.
int SectionNumber(const char* name, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (std::strlen(name) != n + 2 || std::strncmp(name, prefix, n) != 0) return -1;
  const char tens = name[n], ones = name[n + 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
  return (tens - '0') * 10 + (ones - '0');
}

// Every section is compared with what ISO/IEC 18004 defines for it (qr_reference_tables.h, from
// the standard's facts in qr_standard.h) before the encoder may use it: one changed byte would
// otherwise draw another symbol, or one that reads as other data. The reason for a refusal, empty
// for a sound section.
std::string PlacementRefusal(const uint8_t* data, size_t size, int version, int level) {
  const std::vector<uint8_t> standard = qr_reference::BuildPlacementSection(version, level);
  if (size == standard.size() && std::memcmp(data, standard.data(), size) == 0) return "";
  return std::string("differs from ISO/IEC 18004 (the module walk, masks, format positions or blocks of version ") +
         std::to_string(version) + "-" + kLevelLetters[level] + ")";
}

// The pattern image: '1' exactly at the dark function modules (finders and separators, timing,
// alignment, version information with its BCH bits, dark module); the line separators and the
// bytes elsewhere may be anything else.
std::string PatternRefusal(const uint8_t* data, size_t length, int version) {
  const std::string refusal = "differs from ISO/IEC 18004 (the function patterns or version information of version " +
                              std::to_string(version) + ")";
  if (version < 1 || version > qr_standard::kMaxVersion) return refusal;
  const std::vector<uint8_t> standard = qr_reference::BuildPatternSection(version);
  const int size = qr_standard::SymbolSize(version);
  const size_t line = size_t(size) + 1;
  if (length != standard.size()) return refusal;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const size_t at = size_t(y) * line + size_t(x);
      if ((data[at] == '1') != (standard[at] == '1')) return refusal;
    }
  return "";
}

// The generator section: every product recomputed from (x - a^0)...(x - a^(n-1)) in GF(256).
std::string GeneratorRefusal(const uint8_t* data, size_t length, int n) {
  if (n > 0) {
    const std::vector<uint8_t> standard = qr_reference::BuildGeneratorSection(n);
    if (length == standard.size() && std::memcmp(data, standard.data(), length) == 0) return "";
  }
  return "differs from ISO/IEC 18004 (the products of the generator polynomial of degree " + std::to_string(n) + ")";
}

// Why a section the encoder relies on cannot be used; empty when it can. Other names pass.
std::string SectionRefusal(const char* name, const uint8_t* data, size_t length) {
  int version = 0, level = 0;
  if (ParsePlacementName(name, &version, &level)) return PlacementRefusal(data, length, version, level);
  if (const int v = SectionNumber(name, "QRB_S"); v >= 0) return PatternRefusal(data, length, v);
  if (const int n = SectionNumber(name, "QRC_S"); n >= 0) return GeneratorRefusal(data, length, n);
  return "";
}

// The last reason each section was not handed out (empty once it was).
std::unordered_map<std::string, std::string> g_refusals;

void NoteRefusal(const char* name, std::string reason) { g_refusals[name] = std::move(reason); }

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
  std::string refusal = data != nullptr ? SectionRefusal(section_name, data, size_t(*length)) : "is empty";
  NoteRefusal(section_name, refusal);
  if (!refusal.empty()) {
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
  if (!FindQrSection(table->index, table->index_bytes, section_name, &offset, &size) || offset == 0 || size == 0) {
    NoteRefusal(section_name, "is not in the file's index");
    return ReadOutcome::kNotInFile;
  }
  // An index entry that reaches past the end of the file is not a section of it.
  if (table->file_size < 0) table->file_size = _llseek(table->file.handle, 0, FILE_END);
  const LONG file_size = table->file_size;
  if (file_size == HFILE_ERROR || file_size < 0) return ReadOutcome::kFailed;
  if (offset > uint32_t(file_size) || size > uint32_t(file_size) - offset) {
    NoteRefusal(section_name, "reaches past the end of the file");
    return ReadOutcome::kNotInFile;
  }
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

std::string QrTableRefusal(const char* section_name) {
  const auto found = g_refusals.find(section_name);
  return found == g_refusals.end() ? std::string() : found->second;
}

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
