// The preferences file of the linear plug-in, "\Prefs\Quillmark.ini", and its factory file.
#include <cstddef>
#include <cstring>
#include <vector>

#include "common/prefs_syntax.h"
#include "linear/settings/quillmark_fields.h"
#include "linear/settings/quillmark_settings.h"

namespace qm {

namespace {

constexpr const char* kPrefsFileName = "Quillmark.ini";
constexpr const char* kFactoryFileName = "Quillmark.fct";

// A line must hold the longest entry this writer produces: a 35-byte key, "=" and a 255-byte text
// in quotes (spaces are dropped on reading). Longer lines are cut at this length.
constexpr size_t kQuillmarkLineChars = 512;

// "name_NN" with the type index 00..25 as two digits (what "%s_%2.2d" writes).
void BlockKey(char* key, size_t size, const char* name, int type) {
  const size_t length = std::strlen(name);
  if (length + 4 > size) {
    key[0] = 0;
    return;
  }
  std::memcpy(key, name, length);
  key[length] = '_';
  key[length + 1] = char('0' + type / 10);
  key[length + 2] = char('0' + type % 10);
  key[length + 3] = 0;
}

// A per-type key is exactly a block field name, "_" and the two digits of a type index 00..25.
bool AssignBlockEntry(QuillmarkSettings& settings, const PrefsEntry& entry) {
  const size_t length = std::strlen(entry.key);
  if (length < 4 || entry.key[length - 3] != '_') return false;
  const char tens = entry.key[length - 2];
  const char ones = entry.key[length - 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return false;
  const int type = (tens - '0') * 10 + (ones - '0');
  if (type >= kSettingsTypeCount) return false;
  const PrefsField* field = FindPrefsField<kBlockFields>(entry.key, length - 3);
  if (field == nullptr) return false;
  AssignPrefsField(*field, &settings.params[type], entry.value);
  return true;
}

bool AssignGlobalEntry(QuillmarkSettings& settings, const PrefsEntry& entry) {
  const PrefsField* field = FindPrefsField<kGlobalFields>(entry.key, std::strlen(entry.key));
  if (field == nullptr) return false;
  AssignPrefsField(*field, &settings, entry.value);
  return true;
}

void LoadSettingsInto(QuillmarkSettings& settings) {
  std::vector<char> text;
  if (!ReadPrefsFile(kPrefsFileName, text)) return;
  PrefsReader reader = BeginPrefsRead(text.data(), kQuillmarkLineChars);
  PrefsEntry entry;
  while (NextPrefsEntry(reader, entry)) {
    if (!AssignBlockEntry(settings, entry)) AssignGlobalEntry(settings, entry);
  }
  // Every user indexes the blocks with barcode_type: a value from an edited file that names no
  // type selects the first one.
  if (settings.barcode_type < 0 || settings.barcode_type >= kSettingsTypeCount) settings.barcode_type = 0;
}

}  // namespace

void SaveSettings() {
  if (gSettings == nullptr) return;
  const QuillmarkSettings& settings = *gSettings;
  PrefsWriter writer;
  if (!BeginPrefsWrite(writer, kPrefsFileName)) return;
  char key[64];
  for (int type = 0; type < kSettingsTypeCount; ++type) {
    for (const PrefsField& field : kBlockFields) {
      BlockKey(key, sizeof key, field.key, type);
      WritePrefsField(writer, key, field, &settings.params[type]);
    }
  }
  for (const PrefsField& field : kGlobalFields) WritePrefsField(writer, field.key, field, &settings);
  EndPrefsWrite(writer);
}

void LoadSettings() {
  if (gSettings == nullptr) return;
  LoadSettingsInto(*gSettings);
}

void ResetToFactorySettings() {
  if (gSettings == nullptr) return;
  CopyPrefsFile(kFactoryFileName, kPrefsFileName);
  const short barcode_type = gSettings->barcode_type;
  LoadSettings();
  gSettings->barcode_type = barcode_type;
}

}  // namespace qm
