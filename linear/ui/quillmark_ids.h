// Every identifier Quillmark gives the host: the plug-in prefix plus a small offset for menu
// actions, widgets and implementations, and the numbers of its dialog resources.
#pragma once

#include <cstdint>

#include "host/sdk/plugin.h"

namespace qm {

constexpr uint32_t kQuillmarkPrefix = 0x147900;

// Menu action offsets (DoAction receives kQuillmarkPrefix + offset).
enum QuillmarkActionOffset : uint32_t {
  kActionAbout = 0,
  kActionMain = 1,
  kActionSerial = 2,        // wizard kind 0
  kActionFirstWizard = 2,   // offsets 2..12 are wizard kinds 0..10
  kActionLastWizard = 12,
};

// Dialog resources.
constexpr int kMainDialog = 250;
constexpr int kFirstWizardDialog = 251;  // wizard kind k is dialog 251 + k
constexpr int kAboutDialog = 263;

// Implementation offsets.
constexpr ImplementationID kActionComponentImpl = 0;
constexpr ImplementationID kMainDialogControllerImpl = 1;
constexpr ImplementationID kMainDialogObserverImpl = 2;
// QMKWizNN (NN = 1..11, wizard kind NN - 1): controller 1 + 2 NN, observer 2 + 2 NN.
constexpr ImplementationID WizardControllerImpl(int wizard_number) { return ImplementationID(1 + 2 * wizard_number); }
constexpr ImplementationID WizardObserverImpl(int wizard_number) { return ImplementationID(2 + 2 * wizard_number); }
constexpr ImplementationID kAboutDialogControllerImpl = 27;
constexpr ImplementationID kAboutDialogObserverImpl = 28;
constexpr ImplementationID kPrevPanelControlViewImpl = 30;
constexpr ImplementationID kHorzLineControlViewImpl = 31;
constexpr ImplementationID kUtilsImpl = 40;

}  // namespace qm
