// LoadSettings and LoadMoiretteSettings on fuzzed preferences files, each followed by a save, a
// load of what was saved into fresh defaults and a second save.
#include <cstring>
#include <string>

#include "fuzz/fuzz_entries.h"
#include "linear/settings/quillmark_settings.h"
#include "qr/settings/moirette_settings.h"

namespace qmfuzz {
namespace {

void WritePrefsFile(const char* name, const uint8_t* data, size_t size) {
  WriteInputFile(PrefsFolder() + "/" + name, data, size);
}

std::string ReadPrefsFile(const char* name) { return ReadInputFile(PrefsFolder() + "/" + name); }

// A text field holds its NUL within its own bytes.
template <size_t N>
void CheckField(const char (&field)[N], const char* what) {
  Require(std::memchr(field, 0, N) != nullptr, what);
}

void CheckQuillmark(const qm::QuillmarkSettings& s) {
  Require(s.barcode_type >= 0 && s.barcode_type < qm::kSettingsTypeCount, "barcode_type names no type");
  for (const qm::SymbologyParams& p : s.params) {
    CheckField(p.barcode_text, "barcode_text without its NUL");
    CheckField(p.option_text, "option_text without its NUL");
  }
  CheckField(s.barcode_fontA, "barcode_fontA without its NUL");
  CheckField(s.barcode_fontB, "barcode_fontB without its NUL");
  CheckField(s.WIZ_QMK_START, "WIZ_QMK_START without its NUL");
  CheckField(s.WIZ_QMK_OPTION, "WIZ_QMK_OPTION without its NUL");
  CheckField(s.WIZ_JAN_ISBN_PUBLISHER, "WIZ_JAN_ISBN_PUBLISHER without its NUL");
  CheckField(s.WIZ_EAN_MEDICAL_LOT, "WIZ_EAN_MEDICAL_LOT without its NUL");
}

void CheckMoirette(const qm::MoiretteSettings& s) {
  CheckField(s.barcode_text, "barcode_text without its NUL");
  CheckField(s.barcode_font, "barcode_font without its NUL");
  CheckField(s.barcode_option_text, "barcode_option_text without its NUL");
  CheckField(s.WIZ_DOCOMO_MAIL_BODY, "WIZ_DOCOMO_MAIL_BODY without its NUL");
  for (const auto& field : s.WIZ_DOCOMO_IAPPL_PARAM) CheckField(field, "WIZ_DOCOMO_IAPPL_PARAM without its NUL");
  for (const auto& field : s.WIZ_DOCOMO_IAPPL_VALUE) CheckField(field, "WIZ_DOCOMO_IAPPL_VALUE without its NUL");
  CheckField(s.WIZ_QMK_START, "WIZ_QMK_START without its NUL");
}

}  // namespace

// A save writes every key of the record and the reload reads them all back: some fifteen times
// the work of loading a fuzzed file of 4 KB. The fuzzer runs the round trip (both saves and the
// reload) on one input in this many; every input is loaded and its fields checked.
constexpr unsigned kRoundTripOneIn = 64;

// Loading a saved file into fresh defaults and saving again must give the same file: a field the
// writer and the reader disagree on (a key, a number format, a text the syntax cannot carry)
// shows as a difference. The fuzzed file itself may be lossy (quotes, tabs, %g digits), so the
// comparison starts from the first save.
int LoadSettingsEntry(const uint8_t* data, size_t size) {
  UseDocuments();
  WritePrefsFile("Quillmark.ini", data, size);
  qm::CreateDefaultSettings();
  Require(qm::gSettings != nullptr, "no settings record");
  qm::LoadSettings();
  CheckQuillmark(*qm::gSettings);
  if (!CostlyCheckDue(data, size, kRoundTripOneIn)) {
    qm::ReleaseSettings();
    return 0;
  }
  qm::SaveSettings();
  qm::ReleaseSettings();
  const std::string first = ReadPrefsFile("Quillmark.ini");

  qm::CreateDefaultSettings();
  qm::LoadSettings();
  CheckQuillmark(*qm::gSettings);
  qm::SaveSettings();
  qm::ReleaseSettings();
  Require(ReadPrefsFile("Quillmark.ini") == first, "Quillmark.ini changed on a second save and load");
  return 0;
}

int LoadMoiretteSettingsEntry(const uint8_t* data, size_t size) {
  UseDocuments();
  WritePrefsFile("Moirette-LT.ini", data, size);
  qm::CreateDefaultMoiretteSettings();
  Require(qm::gMoiretteSettings != nullptr, "no settings record");
  qm::LoadMoiretteSettings();
  CheckMoirette(*qm::gMoiretteSettings);
  if (!CostlyCheckDue(data, size, kRoundTripOneIn)) {
    qm::ReleaseMoiretteSettings();
    return 0;
  }
  qm::SaveMoiretteSettings();
  qm::ReleaseMoiretteSettings();
  const std::string first = ReadPrefsFile("Moirette-LT.ini");

  qm::CreateDefaultMoiretteSettings();
  qm::LoadMoiretteSettings();
  CheckMoirette(*qm::gMoiretteSettings);
  qm::SaveMoiretteSettings();
  qm::ReleaseMoiretteSettings();
  Require(ReadPrefsFile("Moirette-LT.ini") == first, "Moirette-LT.ini changed on a second save and load");
  return 0;
}

}  // namespace qmfuzz
