#include "qr/settings/moirette_settings.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "common/text_field.h"

namespace qm {

static_assert(std::is_standard_layout_v<MoiretteSettings> && std::is_trivially_copyable_v<MoiretteSettings>);

MoiretteSettings* gMoiretteSettings = nullptr;

void ApplyDefaultMoiretteSettings(MoiretteSettings& s) {
  std::memset(&s, 0, sizeof s);  // every text empty, every number 0, no preview
  s.WIZ_QMK_CODE_TYPE = 0;
  CopyTextField(s.WIZ_QMK_START, "201234000001");
  s.WIZ_QMK_STEP = 1;
  s.WIZ_QMK_COUNT = 10;
  // シリアル番号, the two characters backslash and "r", QUILLMARK.
  CopyTextField(s.WIZ_QMK_OPTION, "\x83\x56\x83\x8A\x83\x41\x83\x8B\x94\xD4\x8D\x86\\rQUILLMARK");
  s.WIZ_QMK_SERIAL = 0;
  s.WIZ_QMK_OFFSET_V = 10.0;
  s.WIZ_QMK_OFFSET_H = 10.0;
  s.WIZ_QMK_INTERVAL_V = 5.0;
  s.WIZ_QMK_INTERVAL_H = 5.0;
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
