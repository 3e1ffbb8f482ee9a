#include "qr/settings/moirette_settings.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "common/serial_wizard.h"
#include "common/text_field.h"

namespace qm {

static_assert(std::is_standard_layout_v<MoiretteSettings> && std::is_trivially_copyable_v<MoiretteSettings>);

MoiretteSettings* gMoiretteSettings = nullptr;

void ApplyDefaultMoiretteSettings(MoiretteSettings& s) {
  std::memset(&s, 0, sizeof s);  // every text empty, every number 0, no preview
  ApplySerialWizardDefaults(s);
  s.qr_ecclevel = 1;  // M
  s.qr_version = 0;
  s.qr_encodemode = 0;
  s.qr_mask = 0;
  s.qr_cellsize = 0.5;
  s.qr_division = 0;
  s.qr_correct = 0.0;
  s.qr_correct_unit = 0;
  s.qr_showhrtext = 0;
  CopyTextField(s.barcode_text, "*SAMPLE TEXT*");
}

void CreateDefaultMoiretteSettings() {
  ReleaseMoiretteSettings();
  auto* settings = new (std::nothrow) MoiretteSettings;
  if (settings == nullptr) return;
  ApplyDefaultMoiretteSettings(*settings);
  gMoiretteSettings = settings;
}

void ReleaseMoiretteSettings() {
  delete gMoiretteSettings;
  gMoiretteSettings = nullptr;
}

}  // namespace qm
