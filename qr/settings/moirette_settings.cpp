#include "qr/settings/moirette_settings.h"

#include <cstring>

#include "common/text_field.h"
#include "qr/settings/moirette_fields.h"

namespace qm {

MoiretteSettings* gMoiretteSettings = nullptr;

void ApplyDefaultMoiretteSettings(MoiretteSettings& s) {
  std::memset(&s, 0, sizeof s);  // every text empty, every number 0, no preview
  ApplyPrefsFieldDefaults(kSavedFields, &s);
  ApplyPrefsFieldDefaults(kReadOnlyFields, &s);  // the serial-number wizard's fields
  s.qr_mask = 0;
  CopyTextField(s.barcode_text, "*SAMPLE TEXT*");
}

void CreateDefaultMoiretteSettings() { CreateCurrentRecord<MoiretteRecord>(); }

void ReleaseMoiretteSettings() { ReleaseCurrentRecord<MoiretteRecord>(); }

}  // namespace qm
