// Every identifier of Moirette-LT in one place: the plug-in prefix, the menu actions, the dialog
// resources, and the implementations the plug-in registers with the host. Widget identifiers are
// the prefix plus the offsets of the tables in dialog_widgets.h.
#pragma once

#include <cstdint>

#include "host/sdk/plugin.h"
#include "qr/ui/IMoiretteUtils.h"

namespace qm {

constexpr uint32_t kMoirettePrefix = 0x148500;

// Menu actions: prefix + offset.
enum MoiretteAction : int {
  kMoiretteActionAbout = 0,
  kMoiretteActionMain = 1,    // main dialog, serial_mode 0
  kMoiretteActionSerial = 2,  // wizard 1, then the main dialog in serial mode
  // Actions 3 to 11 open the data wizards 2 to 10, then the main dialog.
  kMoiretteActionFirstDataWizard = 3,
  kMoiretteActionLast = 11,
};

// Dialog resources: the main dialog, wizard n at 250 + n, the About dialog.
constexpr int kMoiretteMainDialogResource = 250;
constexpr int kMoiretteWizardResourceBase = 250;
constexpr int kMoiretteAboutDialogResource = 263;
constexpr int kMoiretteWizardCount = 10;

constexpr int MoiretteWizardResource(int wizard) { return kMoiretteWizardResourceBase + wizard; }
// Wizard n is opened by action n + 1.
constexpr int MoiretteWizardAction(int wizard) { return wizard + 1; }
constexpr uint32_t MoiretteId(int offset) { return kMoirettePrefix + uint32_t(offset); }

// The static text of the main dialog and the mobile-data wizards (resources 250, 252 to 260) that
// says why OK was refused.
constexpr int kDialogMessage = 2;

// Widget offsets of the main dialog (resource 250).
enum MoiretteMainWidget : int {
  kMainPreview = 3,
  kMainInfoText = 4,
  kMainDataText = 6,
  kMainLevel = 8,
  kMainVersion = 10,
  kMainMode = 12,
  kMainCellSize = 14,
  kMainMask = 16,
  kMainDivision = 18,
  kMainCorrectionBox = 20,
  kMainCorrectionUnit = 21,
  kMainCorrectionSlider = 22,
  kMainCorrectionLow = 23,
  kMainCorrectionHigh = 24,
  kMainOptionText = 26,
  kMainFont = 28,
  kMainShowText = 29,
  kMainFactory = 30,
};

// Implementations, prefix + offset. The utility object sits at +40 (IMoiretteUtils.h, where its
// clients find it); the others follow it so that no two share an identifier.
constexpr ImplementationID kMoiretteActionComponentImpl = MoiretteId(41);
constexpr ImplementationID kMoiretteDialogControllerImpl = MoiretteId(42);
constexpr ImplementationID kMoiretteDialogObserverImpl = MoiretteId(43);
constexpr ImplementationID kMOIRPrevPanelControlViewImpl = MoiretteId(44);
constexpr ImplementationID kMoiretteAboutDialogControllerImpl = MoiretteId(45);
constexpr ImplementationID kMoiretteAboutDialogObserverImpl = MoiretteId(46);
// MOIRWiz<n>DialogController at +50 + 2(n - 1), its observer one above: +50 to +69.
constexpr ImplementationID MOIRWizDialogControllerImpl(int wizard) { return MoiretteId(50 + 2 * (wizard - 1)); }
constexpr ImplementationID MOIRWizDialogObserverImpl(int wizard) { return MoiretteId(51 + 2 * (wizard - 1)); }

// The offset of an identifier under the prefix, as dialog and plug-in resources name
// implementations.
constexpr ImplementationID MoiretteOffset(ImplementationID id) { return id - kMoirettePrefix; }

// Widget offsets of the About dialog (resource 263).
constexpr int kMoiretteAboutVersionText = 3;
constexpr int kMoiretteAboutDescription = 4;

// The registered implementations themselves are listed in moirette_registration.h.

}  // namespace qm
