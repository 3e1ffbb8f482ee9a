#include "common/prefs_syntax.h"

#include <locale.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "common/prefs_folder.h"
#include "common/text_field.h"

namespace qm {

namespace {

// Inside a quoted text a double quote and the control characters of the line syntax are written
// as escapes that begin with a quote: "" is one double quote, "#09; a TAB, "#0A; a LF and "#0D; a
// CR. A file written without them reads as it always did: only two quotes in a row read
// otherwise (once as nothing, now as one quote), and those never survived a save and load.
constexpr size_t kEscapeChars = 5;  // the longest escape

struct TextEscape {
  char character;
  const char* written;
};
constexpr TextEscape kTextEscapes[] = {
    {'"', "\"\""}, {'\t', "\"#09;"}, {'\n', "\"#0A;"}, {'\r', "\"#0D;"}};

// The escape at `p` (a quote inside a quoted text): its length, 0 when the quote is none.
size_t EscapeAt(const char* p, char* character) {
  for (const TextEscape& escape : kTextEscapes) {
    const size_t length = std::strlen(escape.written);
    if (std::strncmp(p, escape.written, length) == 0) {
      *character = escape.character;
      return length;
    }
  }
  return 0;
}

const char* EscapeFor(char c) {
  for (const TextEscape& escape : kTextEscapes)
    if (escape.character == c) return escape.written;
  return nullptr;
}

// Collects one line: CR and TAB dropped everywhere, spaces dropped outside quotes, quotes kept for
// the field split, at most `limit` characters kept (an escape kept whole, as one character). The
// quoted state starts afresh on every line, so a stray quote in one text cannot change how the
// next entry reads. `line` holds limit × kEscapeChars + 1 bytes.
size_t CollectLine(PrefsReader& reader, char* line, size_t limit) {
  size_t length = 0;
  size_t kept = 0;
  bool quoted = false;
  const char* p = reader.text + reader.position;
  while (*p != 0 && *p != '\n') {
    char escaped;
    if (quoted && *p == '"') {
      if (const size_t escape = EscapeAt(p, &escaped); escape > 0) {
        if (kept < limit) {
          std::memcpy(line + length, p, escape);
          length += escape;
          ++kept;
        }
        p += escape;
        continue;
      }
    }
    const char c = *p++;
    if (c == '\r' || c == '\t') continue;
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) continue;
    if (kept < limit) {
      line[length++] = c;
      ++kept;
    }
  }
  if (*p == '\n') ++p;
  reader.position = static_cast<size_t>(p - reader.text);
  line[length] = 0;
  return length;
}

// Cuts a line into key and value: "=" and "," outside quotes end a field; quotes are removed and
// escapes inside quotes become their characters.
void SplitFields(const char* line, PrefsEntry& entry) {
  entry.key[0] = 0;
  entry.value[0] = 0;
  char* fields[2] = {entry.key, entry.value};
  int field = 0;
  size_t length = 0;
  bool quoted = false;
  for (const char* p = line; *p != 0; ++p) {
    if (*p == '"') {
      char escaped;
      if (const size_t escape = quoted ? EscapeAt(p, &escaped) : 0; escape > 0) {
        if (field < 2) fields[field][length++] = escaped;
        p += escape - 1;
        continue;
      }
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

}  // namespace

PrefsReader BeginPrefsRead(const char* text, size_t line_limit) {
  if (line_limit > kMaxPrefsLineChars) line_limit = kMaxPrefsLineChars;
  return PrefsReader{text, 0, line_limit};
}

bool NextPrefsEntry(PrefsReader& reader, PrefsEntry& entry) {
  char line[kMaxPrefsLineChars * kEscapeChars + 1];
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

namespace {

void NoteFailedPrefsSave(const std::string& where, const std::string& reason) {
  pm::ShowAlert(where + ": the settings cannot be saved (" + reason + ")");
}

}  // namespace

bool BeginPrefsWrite(PrefsWriter& writer, const char* file_name) {
  writer.path[0] = 0;
  writer.pending = 0;
  if (!GetPrefsFilePath(file_name, writer.path)) {
    NoteFailedPrefsSave(file_name, "the preferences folder cannot be reached");
    return false;
  }
  std::string native;
  if (!pm::NativePathFromSystemPath(writer.path, native)) {
    NoteFailedPrefsSave(file_name, "the preferences folder has no file-system name");
    return false;
  }
  if (!writer.lock.Lock(native + ".lock")) {
    NoteFailedPrefsSave(native, std::string("the lock file cannot be taken: ") + std::strerror(writer.lock.error_number()));
    return false;
  }
  if (!writer.file.Begin(native)) {
    NoteFailedPrefsSave(native, std::strerror(writer.file.error_number()));
    writer.lock.Unlock();
    return false;
  }
  return true;
}

namespace {

void FlushPrefsBuffer(PrefsWriter& writer) {
  if (writer.pending == 0) return;
  writer.file.Write(writer.buffer, writer.pending);
  writer.pending = 0;
}

}  // namespace

void WritePrefsBytes(PrefsWriter& writer, const char* bytes, size_t count) {
  while (!writer.file.failed() && count > 0) {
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

// One line "key = value" with CR LF, written piece by piece into the writer's buffer.
void WriteEntry(PrefsWriter& writer, const char* key, const char* value, size_t value_length) {
  WritePrefsBytes(writer, key, std::strlen(key));
  WritePrefsBytes(writer, " = ", 3);
  WritePrefsBytes(writer, value, value_length);
  WritePrefsBytes(writer, "\r\n", 2);
}

// A text in quotes, with its quotes and control characters escaped. No trail byte of a
// double-byte character is one of them (trail bytes are 0x40 and up).
void WriteQuotedEntry(PrefsWriter& writer, const char* key, const char* text, size_t length) {
  WritePrefsBytes(writer, key, std::strlen(key));
  WritePrefsBytes(writer, " = \"", 4);
  size_t plain = 0;
  for (size_t i = 0; i < length; ++i) {
    const char* escape = EscapeFor(text[i]);
    if (escape == nullptr) continue;
    WritePrefsBytes(writer, text + plain, i - plain);
    WritePrefsBytes(writer, escape, std::strlen(escape));
    plain = i + 1;
  }
  WritePrefsBytes(writer, text + plain, length - plain);
  WritePrefsBytes(writer, "\"\r\n", 3);
}

}  // namespace

void WritePrefsText(PrefsWriter& writer, const char* key, const char* text) {
  WriteQuotedEntry(writer, key, text, std::strlen(text));
}

void WritePrefsInt(PrefsWriter& writer, const char* key, int value) {
  char buffer[kNumberChars];
  WriteEntry(writer, key, buffer, FormatInt(buffer, value));
}

void WritePrefsDouble(PrefsWriter& writer, const char* key, double value) {
  char buffer[kNumberChars];
  WriteEntry(writer, key, buffer, FormatDouble(buffer, value));
}

bool EndPrefsWrite(PrefsWriter& writer) {
  if (!writer.lock.locked()) return false;
  FlushPrefsBuffer(writer);
  const bool ok = writer.file.Commit();
  if (!ok) NoteFailedPrefsSave(writer.file.target(), std::strerror(writer.file.error_number()));
  writer.lock.Unlock();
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
      WriteQuotedEntry(writer, key, at, TextFieldCutLength(at, limit));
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
