// LoadSettings and LoadMoiretteSettings on fuzzed preferences files, each followed by a save and
// a second load of what was saved.
#include <cstring>
#include <fstream>

#include "fuzz/fuzz_entries.h"
#include "linear/settings/quillmark_settings.h"
#include "qr/settings/moirette_settings.h"

namespace qmfuzz {
namespace {

void WritePrefsFile(const char* name, const uint8_t* data, size_t size) {
  std::ofstream out(PrefsFolder() + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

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

int LoadSettingsEntry(const uint8_t* data, size_t size) {
  UseDocuments();
  WritePrefsFile("Quillmark.ini", data, size);
  qm::CreateDefaultSettings();
  Require(qm::gSettings != nullptr, "no settings record");
  qm::LoadSettings();
  CheckQuillmark(*qm::gSettings);
  qm::SaveSettings();
  qm::LoadSettings();
  CheckQuillmark(*qm::gSettings);
  qm::ReleaseSettings();
  return 0;
}

int LoadMoiretteSettingsEntry(const uint8_t* data, size_t size) {
  UseDocuments();
  WritePrefsFile("Moirette-LT.ini", data, size);
  qm::CreateDefaultMoiretteSettings();
  Require(qm::gMoiretteSettings != nullptr, "no settings record");
  qm::LoadMoiretteSettings();
  CheckMoirette(*qm::gMoiretteSettings);
  qm::SaveMoiretteSettings();
  qm::LoadMoiretteSettings();
  CheckMoirette(*qm::gMoiretteSettings);
  qm::ReleaseMoiretteSettings();
  return 0;
}

}  // namespace qmfuzz
