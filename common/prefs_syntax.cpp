#include "common/prefs_syntax.h"

#include <locale.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "common/prefs_folder.h"
#include "common/text_field.h"

namespace qm {

namespace {

// Collects one line: CR and TAB dropped everywhere, spaces dropped outside quotes, quotes kept for
// the field split, at most `limit` characters kept. The quoted state starts afresh on every line,
// so a stray quote in one text cannot change how the next entry reads.
size_t CollectLine(PrefsReader& reader, char* line, size_t limit) {
  size_t length = 0;
  bool quoted = false;
  const char* p = reader.text + reader.position;
  while (*p != 0 && *p != '\n') {
    const char c = *p++;
    if (c == '\r' || c == '\t') continue;
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) continue;
    if (length < limit) line[length++] = c;
  }
  if (*p == '\n') ++p;
  reader.position = static_cast<size_t>(p - reader.text);
  line[length] = 0;
  return length;
}

// Cuts a line into key and value: "=" and "," outside quotes end a field; quotes are removed.
void SplitFields(const char* line, PrefsEntry& entry) {
  entry.key[0] = 0;
  entry.value[0] = 0;
  char* fields[2] = {entry.key, entry.value};
  int field = 0;
  size_t length = 0;
  bool quoted = false;
  for (const char* p = line; *p != 0; ++p) {
    if (*p == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (*p == '=' || *p == ',')) {
      if (field < 2) fields[field][length] = 0;
      ++field;
      length = 0;
      continue;
    }
    if (field < 2) fields[field][length++] = *p;
  }
  if (field < 2) fields[field][length] = 0;
}

locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

void AppendPathSuffix(char* dst, const char* path, const char* suffix) {
  std::strcpy(dst, path);
  std::strcat(dst, suffix);
}

}  // namespace

PrefsReader BeginPrefsRead(const char* text, size_t line_limit) {
  if (line_limit > kMaxPrefsLineChars) line_limit = kMaxPrefsLineChars;
  return PrefsReader{text, 0, line_limit};
}

bool NextPrefsEntry(PrefsReader& reader, PrefsEntry& entry) {
  char line[kMaxPrefsLineChars + 1];
  while (reader.text[reader.position] != 0) {
    const size_t length = CollectLine(reader, line, reader.line_limit);
    if (length == 0 || line[0] == '\'') continue;  // empty line or comment
    SplitFields(line, entry);
    if (entry.key[0] == 0 || entry.value[0] == 0) continue;
    return true;
  }
  return false;
}

int PrefsAtoi(const char* value) { return std::atoi(value); }

short PrefsAtoiShort(const char* value) { return static_cast<short>(std::atoi(value)); }

double PrefsAtof(const char* value) {
  const locale_t locale = CLocale();
  return locale ? strtod_l(value, nullptr, locale) : std::atof(value);
}

namespace {

// "%d" and "%g" into a buffer of kNumberChars: the length written.
constexpr size_t kNumberChars = 64;

size_t FormatInt(char (&buffer)[kNumberChars], int value) {
  return size_t(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
}

size_t FormatDouble(char (&buffer)[kNumberChars], double value) {
  // std::to_chars in general format with precision 6 is "%g" in the "C" locale.
  return size_t(std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6).ptr - buffer);
}

}  // namespace

std::string FormatPrefsInt(int value) {
  char buffer[kNumberChars];
  return std::string(buffer, FormatInt(buffer, value));
}

std::string FormatPrefsDouble(double value) {
  char buffer[kNumberChars];
  return std::string(buffer, FormatDouble(buffer, value));
}

bool ReadPrefsFile(const char* file_name, std::vector<char>& text) {
  text.clear();
  char path[kPrefsPathSize];
  if (!GetPrefsFilePath(file_name, path)) return false;
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return false;
  bool ok = false;
  const LONG size = _llseek(file, 0, FILE_END);
  if (size > 0 && _llseek(file, 0, FILE_BEGIN) == 0) {
    text.resize(static_cast<size_t>(size) + 1);
    const UINT read = _lread(file, text.data(), static_cast<UINT>(size));
    if (read != static_cast<UINT>(HFILE_ERROR) && read > 0) {
      text.resize(read + 1);
      text[read] = 0;
      ok = true;
    }
  }
  _lclose(file);
  if (!ok) text.clear();
  return ok;
}

bool BeginPrefsWrite(PrefsWriter& writer, const char* file_name) {
  writer.file = HFILE_ERROR;
  writer.failed = true;
  writer.path[0] = 0;
  writer.temp_path[0] = 0;
  writer.pending = 0;
  if (!GetPrefsFilePath(file_name, writer.path) ||
      std::strlen(writer.path) + std::strlen(".tmp") >= sizeof writer.temp_path) {
    return false;
  }
  AppendPathSuffix(writer.temp_path, writer.path, ".tmp");
  writer.file = _lcreat(writer.temp_path, 0);
  if (writer.file == HFILE_ERROR) return false;
  writer.failed = false;
  return true;
}

namespace {

void FlushPrefsBuffer(PrefsWriter& writer) {
  if (writer.failed || writer.pending == 0) return;  // a zero-length _lwrite would truncate the file
  if (_lwrite(writer.file, writer.buffer, static_cast<UINT>(writer.pending)) != writer.pending) writer.failed = true;
  writer.pending = 0;
}

}  // namespace

void WritePrefsBytes(PrefsWriter& writer, const char* bytes, size_t count) {
  while (!writer.failed && count > 0) {
    if (writer.pending == sizeof writer.buffer) FlushPrefsBuffer(writer);
    const size_t room = sizeof writer.buffer - writer.pending;
    const size_t part = count < room ? count : room;
    std::memcpy(writer.buffer + writer.pending, bytes, part);
    writer.pending += part;
    bytes += part;
    count -= part;
  }
}

namespace {

// One line "key = value" with CR LF, the value's bytes between `open` and `close` (a quote each
// for texts, nothing for numbers), written piece by piece into the writer's buffer.
void WriteEntry(PrefsWriter& writer, const char* key, const char* open, const char* value, size_t value_length,
                const char* close) {
  WritePrefsBytes(writer, key, std::strlen(key));
  WritePrefsBytes(writer, " = ", 3);
  WritePrefsBytes(writer, open, std::strlen(open));
  WritePrefsBytes(writer, value, value_length);
  WritePrefsBytes(writer, close, std::strlen(close));
  WritePrefsBytes(writer, "\r\n", 2);
}

}  // namespace

void WritePrefsText(PrefsWriter& writer, const char* key, const char* text) {
  WriteEntry(writer, key, "\"", text, std::strlen(text), "\"");
}

void WritePrefsInt(PrefsWriter& writer, const char* key, int value) {
  char buffer[kNumberChars];
  WriteEntry(writer, key, "", buffer, FormatInt(buffer, value), "");
}

void WritePrefsDouble(PrefsWriter& writer, const char* key, double value) {
  char buffer[kNumberChars];
  WriteEntry(writer, key, "", buffer, FormatDouble(buffer, value), "");
}

bool EndPrefsWrite(PrefsWriter& writer) {
  if (writer.file == HFILE_ERROR) return false;
  FlushPrefsBuffer(writer);
  bool ok = !writer.failed;
  if (_lclose(writer.file) != 0) ok = false;
  writer.file = HFILE_ERROR;
  if (ok) ok = MoveFileExA(writer.temp_path, writer.path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileA(writer.temp_path);
  writer.failed = !ok;
  return ok;
}

void WritePrefsField(PrefsWriter& writer, const char* key, const PrefsField& field, const void* record) {
  const char* at = static_cast<const char*>(record) + field.offset;
  switch (field.kind) {
    case PrefsFieldKind::Text: {
      // The field's text as CopyTextField would cut it into a buffer of kMaxTextChars + 1 bytes,
      // written from the field itself.
      constexpr size_t kMaxTextChars = kMaxPrefsLineChars * 8 - 1;
      const size_t limit = field.size - 1 < kMaxTextChars ? field.size - 1 : kMaxTextChars;
      WriteEntry(writer, key, "\"", at, TextFieldCutLength(at, limit), "\"");
      break;
    }
    case PrefsFieldKind::Short: {
      short value;
      std::memcpy(&value, at, sizeof value);
      WritePrefsInt(writer, key, value);
      break;
    }
    case PrefsFieldKind::Int: {
      int value;
      std::memcpy(&value, at, sizeof value);
      WritePrefsInt(writer, key, value);
      break;
    }
    case PrefsFieldKind::Double: {
      double value;
      std::memcpy(&value, at, sizeof value);
      WritePrefsDouble(writer, key, value);
      break;
    }
  }
}

void AssignPrefsField(const PrefsField& field, void* record, const char* value) {
  char* at = static_cast<char*>(record) + field.offset;
  switch (field.kind) {
    case PrefsFieldKind::Text:
      CopyTextField(at, field.size, value);
      break;
    case PrefsFieldKind::Short: {
      const short number = PrefsAtoiShort(value);
      std::memcpy(at, &number, sizeof number);
      break;
    }
    case PrefsFieldKind::Int: {
      const int number = PrefsAtoi(value);
      std::memcpy(at, &number, sizeof number);
      break;
    }
    case PrefsFieldKind::Double: {
      const double number = PrefsAtof(value);
      std::memcpy(at, &number, sizeof number);
      break;
    }
  }
}

bool CopyPrefsFile(const char* from_name, const char* to_name) {
  std::vector<char> text;
  if (!ReadPrefsFile(from_name, text)) return false;
  PrefsWriter writer;
  if (!BeginPrefsWrite(writer, to_name)) return false;
  WritePrefsBytes(writer, text.data(), std::strlen(text.data()));
  return EndPrefsWrite(writer);
}

}  // namespace qm
