// The preferences file of the QR plug-in, "\Prefs\Moirette-LT.ini": the QR parameters, the font
// and option text, and the data text in numbered chunks. The wizard and serial-batch keys are
// understood when a file holds them but never written.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/prefs_syntax.h"
#include "common/text_field.h"
#include "qr/settings/moirette_fields.h"
#include "qr/settings/moirette_settings.h"

namespace qm {

namespace {

constexpr const char* kPrefsFileName = "Moirette-LT.ini";
constexpr const char* kFactoryFileName = "Moirette-LT.fct";
constexpr size_t kMoiretteLineChars = 1024;
constexpr size_t kChunkBytes = 80;  // a chunk is closed once it holds this many bytes (at most 83)
constexpr const char kChunkKey[] = "barcode_text";  // every key starting so is a data-text chunk
constexpr const char kIapplParamKey[] = "WIZ_DOCOMO_IAPPL_PARAM";
constexpr const char kIapplValueKey[] = "WIZ_DOCOMO_IAPPL_VALUE";
constexpr size_t kIapplKeyLength = 22;

// Appends the escaped form of the data text to `chunk` byte by byte; the caller closes chunks.
// A TAB becomes backslash-t; a CR, an LF, or a CR LF or LF CR pair becomes backslash-r backslash-n.
size_t EscapeDataByte(const char* text, size_t i, std::string& chunk) {
  const char c = text[i];
  if (c == '\t') {
    chunk += "\\t";
    return i + 1;
  }
  if (c == '\r' || c == '\n') {
    chunk += "\\r\\n";
    const char partner = c == '\r' ? '\n' : '\r';
    return text[i + 1] == partner ? i + 2 : i + 1;
  }
  chunk += c;
  return i + 1;
}

void WriteDataText(PrefsWriter& writer, const char* text) {
  const size_t length = TextFieldCutLength(text, kQrBarcodeTextSize - 1);
  const std::string bounded(text, length);
  std::string chunk;
  int number = 0;
  char key[32];
  for (size_t i = 0; i < length;) {
    i = EscapeDataByte(bounded.c_str(), i, chunk);
    if (chunk.size() >= kChunkBytes || i >= length) {
      std::snprintf(key, sizeof key, "%s%2.2d", kChunkKey, number++);
      WritePrefsText(writer, key, chunk.c_str());
      chunk.clear();
    }
  }
}

// Entry index of a WIZ_DOCOMO_IAPPL_PARAM / VALUE key: its 23rd and 24th characters as a number,
// −1 unless they are two digits naming an entry 00..15.
int IapplIndex(const char* key) {
  const char tens = key[kIapplKeyLength];
  if (tens < '0' || tens > '9') return -1;
  const char ones = key[kIapplKeyLength + 1];
  if (ones < '0' || ones > '9') return -1;
  const int index = (tens - '0') * 10 + (ones - '0');
  return index < kIapplEntryCount ? index : -1;
}

// Data-text chunks are appended in file order; the first chunk of the file replaces the text.
// Once a chunk would take the text past 8191 bytes it and every later chunk are left out, so the
// text keeps a whole leading part rather than a part with a hole in it.
struct ChunkState {
  bool seen = false;
  bool full = false;
  size_t length = 0;
};

void AppendChunk(MoiretteSettings& settings, ChunkState& state, const char* value) {
  if (!state.seen) {
    state.seen = true;
    settings.barcode_text[0] = 0;
    state.length = 0;
  }
  const size_t add = std::strlen(value);
  if (state.full || state.length + add > kQrBarcodeTextSize - 1) {
    state.full = true;
    return;
  }
  CopyTextField(settings.barcode_text + state.length, kQrBarcodeTextSize - state.length, value);
  state.length += add;
}

template <const auto& Fields>
bool AssignFromTable(MoiretteSettings& settings, const PrefsEntry& entry) {
  const PrefsField* field = FindPrefsField<Fields>(entry.key, std::strlen(entry.key));
  if (field == nullptr) return false;
  AssignPrefsField(*field, &settings, entry.value);
  return true;
}

void AssignEntry(MoiretteSettings& settings, ChunkState& chunks, const PrefsEntry& entry) {
  if (std::strncmp(entry.key, kChunkKey, sizeof kChunkKey - 1) == 0) {
    AppendChunk(settings, chunks, entry.value);
    return;
  }
  if (std::strncmp(entry.key, kIapplParamKey, kIapplKeyLength) == 0) {
    if (const int index = IapplIndex(entry.key); index >= 0) {
      CopyTextField(settings.WIZ_DOCOMO_IAPPL_PARAM[index], entry.value);
    }
    return;
  }
  if (std::strncmp(entry.key, kIapplValueKey, kIapplKeyLength) == 0) {
    if (const int index = IapplIndex(entry.key); index >= 0) {
      CopyTextField(settings.WIZ_DOCOMO_IAPPL_VALUE[index], entry.value);
    }
    return;
  }
  if (AssignFromTable<kSavedFields>(settings, entry)) return;
  AssignFromTable<kReadOnlyFields>(settings, entry);
}

}  // namespace

void SaveMoiretteSettings() {
  if (gMoiretteSettings == nullptr) return;
  const MoiretteSettings& settings = *gMoiretteSettings;
  PrefsWriter writer;
  if (!BeginPrefsWrite(writer, kPrefsFileName)) return;
  for (const PrefsField& field : kSavedFields) WritePrefsField(writer, field.key, field, &settings);
  WriteDataText(writer, settings.barcode_text);
  EndPrefsWrite(writer);
}

void LoadMoiretteSettings() {
  if (gMoiretteSettings == nullptr) return;
  std::vector<char> text;
  if (!ReadPrefsFile(kPrefsFileName, text)) return;
  PrefsReader reader = BeginPrefsRead(text.data(), kMoiretteLineChars);
  PrefsEntry entry;
  ChunkState chunks;
  while (NextPrefsEntry(reader, entry)) AssignEntry(*gMoiretteSettings, chunks, entry);
}

bool RestoreMoiretteFactoryFile() { return CopyPrefsFile(kFactoryFileName, kPrefsFileName); }

}  // namespace qm
