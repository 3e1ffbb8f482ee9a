// The line syntax of the preferences files of both plug-ins, their reader and their writer.
//
// A file is plain code page 932 text, one entry per line: key, " = ", value, CR LF. Texts are
// written in double quotes, numbers bare ("%d", "%g"). Inside a text a double quote is written
// twice ("") and a TAB, LF or CR as "#09;, "#0A; or "#0D; (a quote, "#", two hex digits, ";"),
// so that every text reads back exactly. The reader is forgiving: CR and TAB are dropped, spaces
// outside quotes are dropped, "'" starts a comment line, "=" or "," outside quotes separate the
// fields, and an entry without key or value is skipped.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/prefs_folder.h"
#include "host/os/file_io.h"
#include "host/os/alerts.h"
#include "host/os/file_replace.h"

namespace qm {

constexpr size_t kMaxPrefsLineChars = 1024;

// One entry as the reader sees it: key and value with quotes removed.
struct PrefsEntry {
  char key[kMaxPrefsLineChars + 1];
  char value[kMaxPrefsLineChars + 1];
};

// Walks a NUL-terminated file text entry by entry. A line keeps at most `line_limit`
// (≤ kMaxPrefsLineChars) characters after CR, TAB and unquoted spaces are dropped.
struct PrefsReader {
  const char* text;
  size_t position;
  size_t line_limit;
};

PrefsReader BeginPrefsRead(const char* text, size_t line_limit);
// Fills `entry` with the next entry that has a key and a value; false at the end of the text.
bool NextPrefsEntry(PrefsReader& reader, PrefsEntry& entry);

// The C `atoi` and `atof` rules (leading number, 0 for none); atof always reads a decimal point,
// whatever the process locale.
int PrefsAtoi(const char* value);
short PrefsAtoiShort(const char* value);  // atoi cut to 16 bits
double PrefsAtof(const char* value);

// Reads "\Prefs\<file_name>" whole into `text`, NUL-terminated. False when it does not exist,
// cannot be read or is empty.
bool ReadPrefsFile(const char* file_name, std::vector<char>& text);

// Writes a preferences file safely: under the lock file "<file_name>.lock" beside it, so that the
// saves of two processes follow each other whole, the entries go to a new temporary file in the
// same folder, which replaces the file only once every byte is written and on the disk. A save
// that fails or is interrupted at any point leaves the previous file as it was; a failed save is
// an alert of the host (pm::ShowAlert).
struct PrefsWriter {
  pm::FileLock lock;
  pm::FileReplacement file;
  char path[kPrefsPathSize];
  size_t pending = 0;    // bytes of `buffer` not yet written
  char buffer[8192];     // lines are gathered here and written in blocks
};

bool BeginPrefsWrite(PrefsWriter& writer, const char* file_name);  // false: nothing to write to
void WritePrefsBytes(PrefsWriter& writer, const char* bytes, size_t count);
void WritePrefsText(PrefsWriter& writer, const char* key, const char* text);  // key = "text"
void WritePrefsInt(PrefsWriter& writer, const char* key, int value);          // key = %d
void WritePrefsDouble(PrefsWriter& writer, const char* key, double value);    // key = %g
bool EndPrefsWrite(PrefsWriter& writer);  // true when the file was replaced

// Replaces "\Prefs\<to_name>" by the text of "\Prefs\<from_name>" up to its first NUL byte, when
// the source exists and can be read; true when the copy was made.
bool CopyPrefsFile(const char* from_name, const char* to_name);

// A saved field of a settings record, for table-driven readers and writers and for the record's
// defaults: one row carries the key, the format and the default of its field.
enum class PrefsFieldKind : unsigned char { Text, Short, Int, Double };
struct PrefsField {
  const char* key;
  PrefsFieldKind kind;
  size_t offset;  // offsetof the field in its record
  size_t size;    // sizeof the field (text fields: bytes including the NUL)
  // The default as the file would hold it (a text without its quotes); nullptr where the record's
  // own defaults set the field.
  const char* default_value = nullptr;
};

// The first row of `Fields` whose key is `key` (of `length` bytes), as a scan comparing it with
// every key finds it, or nullptr. Only the keys of that length are compared: most lines of a file
// name another key, and their lengths are counted once, when the program is compiled.
template <const auto& Fields>
const PrefsField* FindPrefsField(const char* key, size_t length) {
  static constexpr auto kKeyLengths = [] {
    std::array<size_t, std::size(Fields)> lengths{};
    for (size_t i = 0; i < lengths.size(); ++i) lengths[i] = std::char_traits<char>::length(Fields[i].key);
    return lengths;
  }();
  for (size_t i = 0; i < kKeyLengths.size(); ++i)
    if (kKeyLengths[i] == length && std::strncmp(Fields[i].key, key, length) == 0) return &Fields[i];
  return nullptr;
}

// Writes the field of `record` under `key`: texts quoted, short and int "%d", double "%g".
void WritePrefsField(PrefsWriter& writer, const char* key, const PrefsField& field, const void* record);
// Assigns a value read from a file: texts cut to size−1 bytes, short atoi cut to 16 bits, int the
// full atoi, double atof.
void AssignPrefsField(const PrefsField& field, void* record, const char* value);

// Assigns every row's default (as AssignPrefsField would read it) to its field of `record`.
template <size_t N>
void ApplyPrefsFieldDefaults(const PrefsField (&fields)[N], void* record) {
  for (const PrefsField& field : fields)
    if (field.default_value != nullptr) AssignPrefsField(field, record, field.default_value);
}

// Format helpers, also for tests: "%d" and "%g" (six significant digits) in the "C" locale.
std::string FormatPrefsInt(int value);
std::string FormatPrefsDouble(double value);

}  // namespace qm
