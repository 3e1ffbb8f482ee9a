#include "qr/settings/moirette_settings.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "common/text_field.h"
#include "qr/settings/moirette_fields.h"

namespace qm {

static_assert(std::is_standard_layout_v<MoiretteSettings> && std::is_trivially_copyable_v<MoiretteSettings>);

MoiretteSettings* gMoiretteSettings = nullptr;

void ApplyDefaultMoiretteSettings(MoiretteSettings& s) {
  std::memset(&s, 0, sizeof s);  // every text empty, every number 0, no preview
  ApplyPrefsFieldDefaults(kSavedFields, &s);
  ApplyPrefsFieldDefaults(kReadOnlyFields, &s);  // the serial-number wizard's fields
  s.qr_mask = 0;
  CopyTextField(s.barcode_text, "*SAMPLE TEXT*");
}

void CreateDefaultMoiretteSettings() {
  ReleaseMoiretteSettings();
  auto* settings = new (std::nothrow) MoiretteSettings;
  if (settings == nullptr) return;
  // The defaults depend on nothing but the tables: worked out once, every fresh record is a
  // byte copy of them.
  static const MoiretteSettings* const defaults = [] {
    static MoiretteSettings record;
    ApplyDefaultMoiretteSettings(record);
    return &record;
  }();
  std::memcpy(static_cast<void*>(settings), defaults, sizeof *settings);
  gMoiretteSettings = settings;
}

void ReleaseMoiretteSettings() {
  delete gMoiretteSettings;
  gMoiretteSettings = nullptr;
}

}  // namespace qm
