// Every identifier of Moirette-LT in one place: the plug-in prefix, the menu actions, the dialog
// resources, and the implementations the plug-in registers with the host. Widget identifiers are
// the prefix plus the offsets in main_dialog_widgets.h and wizard_widgets.h.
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

struct MoiretteImplementation {
  ImplementationID id;
  const char* class_name;
};

// What the plug-in registers, in this order.
inline constexpr MoiretteImplementation kMoiretteImplementations[] = {
    {kMoiretteUtilsImpl, "MoiretteUtils"},
    {kMoiretteActionComponentImpl, "MoiretteActionComponent"},
    {kMoiretteDialogControllerImpl, "MoiretteDialogController"},
    {kMoiretteDialogObserverImpl, "MoiretteDialogObserver"},
    {kMOIRPrevPanelControlViewImpl, "MOIRPrevPanelControlView"},
    {kMoiretteAboutDialogControllerImpl, "MoiretteAboutDialogController"},
    {kMoiretteAboutDialogObserverImpl, "MoiretteAboutDialogObserver"},
    {MOIRWizDialogControllerImpl(1), "MOIRWiz01DialogController"},
    {MOIRWizDialogObserverImpl(1), "MOIRWiz01DialogObserver"},
    {MOIRWizDialogControllerImpl(2), "MOIRWiz02DialogController"},
    {MOIRWizDialogObserverImpl(2), "MOIRWiz02DialogObserver"},
    {MOIRWizDialogControllerImpl(3), "MOIRWiz03DialogController"},
    {MOIRWizDialogObserverImpl(3), "MOIRWiz03DialogObserver"},
    {MOIRWizDialogControllerImpl(4), "MOIRWiz04DialogController"},
    {MOIRWizDialogObserverImpl(4), "MOIRWiz04DialogObserver"},
    {MOIRWizDialogControllerImpl(5), "MOIRWiz05DialogController"},
    {MOIRWizDialogObserverImpl(5), "MOIRWiz05DialogObserver"},
    {MOIRWizDialogControllerImpl(6), "MOIRWiz06DialogController"},
    {MOIRWizDialogObserverImpl(6), "MOIRWiz06DialogObserver"},
    {MOIRWizDialogControllerImpl(7), "MOIRWiz07DialogController"},
    {MOIRWizDialogObserverImpl(7), "MOIRWiz07DialogObserver"},
    {MOIRWizDialogControllerImpl(8), "MOIRWiz08DialogController"},
    {MOIRWizDialogObserverImpl(8), "MOIRWiz08DialogObserver"},
    {MOIRWizDialogControllerImpl(9), "MOIRWiz09DialogController"},
    {MOIRWizDialogObserverImpl(9), "MOIRWiz09DialogObserver"},
    {MOIRWizDialogControllerImpl(10), "MOIRWiz10DialogController"},
    {MOIRWizDialogObserverImpl(10), "MOIRWiz10DialogObserver"},
};

}  // namespace qm
