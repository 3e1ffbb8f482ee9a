#include "qr/ui/moirette_registration.h"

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

template <class T>
std::unique_ptr<IPMUnknown> Make() {
  return std::make_unique<T>();
}

// What the plug-in registers, in this order; a new class adds its row here.
constexpr MoiretteImplementation kImplementations[] = {
    {kMoiretteUtilsImpl, "MoiretteUtils", NewMoiretteUtilsObject},
    {kMoiretteActionComponentImpl, "MoiretteActionComponent", Make<MoiretteActionComponent>},
    {kMoiretteDialogControllerImpl, "MoiretteDialogController", Make<MoiretteDialogController>},
    {kMoiretteDialogObserverImpl, "MoiretteDialogObserver", Make<MoiretteDialogObserver>},
    {kMOIRPrevPanelControlViewImpl, "MOIRPrevPanelControlView", Make<MOIRPrevPanelControlView>},
    {kMoiretteAboutDialogControllerImpl, "MoiretteAboutDialogController", Make<MoiretteAboutDialogController>},
    {kMoiretteAboutDialogObserverImpl, "MoiretteAboutDialogObserver", Make<MoiretteAboutDialogObserver>},
    {MOIRWizDialogControllerImpl(1), "MOIRWiz01DialogController", Make<MOIRWiz01DialogController>},
    {MOIRWizDialogObserverImpl(1), "MOIRWiz01DialogObserver", Make<MOIRWiz01DialogObserver>},
    {MOIRWizDialogControllerImpl(2), "MOIRWiz02DialogController", Make<MOIRWiz02DialogController>},
    {MOIRWizDialogObserverImpl(2), "MOIRWiz02DialogObserver", Make<MOIRWiz02DialogObserver>},
    {MOIRWizDialogControllerImpl(3), "MOIRWiz03DialogController", Make<MOIRWiz03DialogController>},
    {MOIRWizDialogObserverImpl(3), "MOIRWiz03DialogObserver", Make<MOIRWiz03DialogObserver>},
    {MOIRWizDialogControllerImpl(4), "MOIRWiz04DialogController", Make<MOIRWiz04DialogController>},
    {MOIRWizDialogObserverImpl(4), "MOIRWiz04DialogObserver", Make<MOIRWiz04DialogObserver>},
    {MOIRWizDialogControllerImpl(5), "MOIRWiz05DialogController", Make<MOIRWiz05DialogController>},
    {MOIRWizDialogObserverImpl(5), "MOIRWiz05DialogObserver", Make<MOIRWiz05DialogObserver>},
    {MOIRWizDialogControllerImpl(6), "MOIRWiz06DialogController", Make<MOIRWiz06DialogController>},
    {MOIRWizDialogObserverImpl(6), "MOIRWiz06DialogObserver", Make<MOIRWiz06DialogObserver>},
    {MOIRWizDialogControllerImpl(7), "MOIRWiz07DialogController", Make<MOIRWiz07DialogController>},
    {MOIRWizDialogObserverImpl(7), "MOIRWiz07DialogObserver", Make<MOIRWiz07DialogObserver>},
    {MOIRWizDialogControllerImpl(8), "MOIRWiz08DialogController", Make<MOIRWiz08DialogController>},
    {MOIRWizDialogObserverImpl(8), "MOIRWiz08DialogObserver", Make<MOIRWiz08DialogObserver>},
    {MOIRWizDialogControllerImpl(9), "MOIRWiz09DialogController", Make<MOIRWiz09DialogController>},
    {MOIRWizDialogObserverImpl(9), "MOIRWiz09DialogObserver", Make<MOIRWiz09DialogObserver>},
    {MOIRWizDialogControllerImpl(10), "MOIRWiz10DialogController", Make<MOIRWiz10DialogController>},
    {MOIRWizDialogObserverImpl(10), "MOIRWiz10DialogObserver", Make<MOIRWiz10DialogObserver>},
};

class MoirettePlugIn : public IPlugIn {
 public:
  const char* GetPlugInName() const override { return "Moirette-LT"; }
  void RegisterImplementations(IImplementationRegistry* registry) override {
    if (registry == nullptr) return;
    for (const MoiretteImplementation& i : kImplementations) registry->RegisterImplementation(i.id, i.class_name, i.make);
  }
  const PlugInResources* GetResources() const override { return &kMoiretteResources; }
};

}  // namespace

std::span<const MoiretteImplementation> MoiretteImplementations() { return kImplementations; }

IPlugIn* MoirettePlugInObject() {
  static MoirettePlugIn plugin;
  return &plugin;
}

}  // namespace qm
