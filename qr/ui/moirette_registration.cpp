#include "qr/ui/moirette_registration.h"

#include "common/plugin_skeleton.h"
#include "qr/ui/about_dialog.h"
#include "qr/ui/main_dialog.h"
#include "qr/ui/moirette_actions.h"
#include "qr/ui/moirette_ids.h"
#include "qr/ui/moirette_resources.h"
#include "qr/ui/moirette_utils.h"
#include "qr/ui/preview_panel.h"
#include "qr/ui/wizard_dialogs.h"

namespace qm {

namespace {

// What the plug-in registers, in this order; a new class adds its row here.
constexpr PlugInImplementation kImplementations[] = {
    {kMoiretteUtilsImpl, "MoiretteUtils", NewMoiretteUtilsObject},
    {kMoiretteActionComponentImpl, "MoiretteActionComponent", MakeImplementation<MoiretteActionComponent>},
    {kMoiretteDialogControllerImpl, "MoiretteDialogController", MakeImplementation<MoiretteDialogController>},
    {kMoiretteDialogObserverImpl, "MoiretteDialogObserver", MakeImplementation<MoiretteDialogObserver>},
    {kMOIRPrevPanelControlViewImpl, "MOIRPrevPanelControlView", MakeImplementation<MOIRPrevPanelControlView>},
    {kMoiretteAboutDialogControllerImpl, "MoiretteAboutDialogController", MakeImplementation<MoiretteAboutDialogController>},
    {kMoiretteAboutDialogObserverImpl, "MoiretteAboutDialogObserver", MakeImplementation<MoiretteAboutDialogObserver>},
    {MOIRWizDialogControllerImpl(1), "MOIRWiz01DialogController", MakeImplementation<MOIRWiz01DialogController>},
    {MOIRWizDialogObserverImpl(1), "MOIRWiz01DialogObserver", MakeImplementation<MOIRWiz01DialogObserver>},
    {MOIRWizDialogControllerImpl(2), "MOIRWiz02DialogController", MakeImplementation<MOIRWiz02DialogController>},
    {MOIRWizDialogObserverImpl(2), "MOIRWiz02DialogObserver", MakeImplementation<MOIRWiz02DialogObserver>},
    {MOIRWizDialogControllerImpl(3), "MOIRWiz03DialogController", MakeImplementation<MOIRWiz03DialogController>},
    {MOIRWizDialogObserverImpl(3), "MOIRWiz03DialogObserver", MakeImplementation<MOIRWiz03DialogObserver>},
    {MOIRWizDialogControllerImpl(4), "MOIRWiz04DialogController", MakeImplementation<MOIRWiz04DialogController>},
    {MOIRWizDialogObserverImpl(4), "MOIRWiz04DialogObserver", MakeImplementation<MOIRWiz04DialogObserver>},
    {MOIRWizDialogControllerImpl(5), "MOIRWiz05DialogController", MakeImplementation<MOIRWiz05DialogController>},
    {MOIRWizDialogObserverImpl(5), "MOIRWiz05DialogObserver", MakeImplementation<MOIRWiz05DialogObserver>},
    {MOIRWizDialogControllerImpl(6), "MOIRWiz06DialogController", MakeImplementation<MOIRWiz06DialogController>},
    {MOIRWizDialogObserverImpl(6), "MOIRWiz06DialogObserver", MakeImplementation<MOIRWiz06DialogObserver>},
    {MOIRWizDialogControllerImpl(7), "MOIRWiz07DialogController", MakeImplementation<MOIRWiz07DialogController>},
    {MOIRWizDialogObserverImpl(7), "MOIRWiz07DialogObserver", MakeImplementation<MOIRWiz07DialogObserver>},
    {MOIRWizDialogControllerImpl(8), "MOIRWiz08DialogController", MakeImplementation<MOIRWiz08DialogController>},
    {MOIRWizDialogObserverImpl(8), "MOIRWiz08DialogObserver", MakeImplementation<MOIRWiz08DialogObserver>},
    {MOIRWizDialogControllerImpl(9), "MOIRWiz09DialogController", MakeImplementation<MOIRWiz09DialogController>},
    {MOIRWizDialogObserverImpl(9), "MOIRWiz09DialogObserver", MakeImplementation<MOIRWiz09DialogObserver>},
    {MOIRWizDialogControllerImpl(10), "MOIRWiz10DialogController", MakeImplementation<MOIRWiz10DialogController>},
    {MOIRWizDialogObserverImpl(10), "MOIRWiz10DialogObserver", MakeImplementation<MOIRWiz10DialogObserver>},
};

}  // namespace

std::span<const PlugInImplementation> MoiretteImplementations() { return kImplementations; }

IPlugIn* MoirettePlugInObject() {
  static TablePlugIn plugin("Moirette-LT", kImplementations, &kMoiretteResources);
  return &plugin;
}

}  // namespace qm
