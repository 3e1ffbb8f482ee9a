#include "linear/ui/quillmark_registration.h"

#include <memory>

#include "linear/layout/preview_panel.h"
#include "linear/layout/quillmark_utils.h"
#include "linear/ui/about_dialog.h"
#include "linear/ui/horz_line_view.h"
#include "linear/ui/main_dialog.h"
#include "linear/ui/quillmark_actions.h"
#include "linear/ui/quillmark_ids.h"
#include "linear/ui/quillmark_resources.h"
#include "linear/ui/serial_wizard.h"
#include "linear/ui/wiz_dialogs.h"

namespace qm {

namespace {

template <class T>
std::unique_ptr<IPMUnknown> Make() {
  return std::make_unique<T>();
}

struct Implementation {
  ImplementationID offset;
  const char* class_name;
  std::unique_ptr<IPMUnknown> (*make)();
};

// Every implementation the host can create, one row each; a new class adds its row here.
constexpr Implementation kImplementations[] = {
    {kActionComponentImpl, "QuillmarkActionComponent", Make<QuillmarkActionComponent>},
    {kMainDialogControllerImpl, "QuillmarkDialogController", Make<QuillmarkDialogController>},
    {kMainDialogObserverImpl, "QuillmarkDialogObserver", Make<QuillmarkDialogObserver>},
    {WizardControllerImpl(1), "QMKWiz01DialogController", Make<QMKWiz01DialogController>},
    {WizardObserverImpl(1), "QMKWiz01DialogObserver", Make<QMKWiz01DialogObserver>},
    {WizardControllerImpl(2), "QMKWiz02DialogController", Make<QMKWiz02DialogController>},
    {WizardObserverImpl(2), "QMKWiz02DialogObserver", Make<QMKWiz02DialogObserver>},
    {WizardControllerImpl(3), "QMKWiz03DialogController", Make<QMKWiz03DialogController>},
    {WizardObserverImpl(3), "QMKWiz03DialogObserver", Make<QMKWiz03DialogObserver>},
    {WizardControllerImpl(4), "QMKWiz04DialogController", Make<QMKWiz04DialogController>},
    {WizardObserverImpl(4), "QMKWiz04DialogObserver", Make<QMKWiz04DialogObserver>},
    {WizardControllerImpl(5), "QMKWiz05DialogController", Make<QMKWiz05DialogController>},
    {WizardObserverImpl(5), "QMKWiz05DialogObserver", Make<QMKWiz05DialogObserver>},
    {WizardControllerImpl(6), "QMKWiz06DialogController", Make<QMKWiz06DialogController>},
    {WizardObserverImpl(6), "QMKWiz06DialogObserver", Make<QMKWiz06DialogObserver>},
    {WizardControllerImpl(7), "QMKWiz07DialogController", Make<QMKWiz07DialogController>},
    {WizardObserverImpl(7), "QMKWiz07DialogObserver", Make<QMKWiz07DialogObserver>},
    {WizardControllerImpl(8), "QMKWiz08DialogController", Make<QMKWiz08DialogController>},
    {WizardObserverImpl(8), "QMKWiz08DialogObserver", Make<QMKWiz08DialogObserver>},
    {WizardControllerImpl(9), "QMKWiz09DialogController", Make<QMKWiz09DialogController>},
    {WizardObserverImpl(9), "QMKWiz09DialogObserver", Make<QMKWiz09DialogObserver>},
    {WizardControllerImpl(10), "QMKWiz10DialogController", Make<QMKWiz10DialogController>},
    {WizardObserverImpl(10), "QMKWiz10DialogObserver", Make<QMKWiz10DialogObserver>},
    {WizardControllerImpl(11), "QMKWiz11DialogController", Make<QMKWiz11DialogController>},
    {WizardObserverImpl(11), "QMKWiz11DialogObserver", Make<QMKWiz11DialogObserver>},
    {kAboutDialogControllerImpl, "QMKAboutDialogController", Make<QMKAboutDialogController>},
    {kAboutDialogObserverImpl, "QMKAboutDialogObserver", Make<QMKAboutDialogObserver>},
    {kPrevPanelControlViewImpl, "QMKPrevPanelControlView", Make<QMKPrevPanelControlView>},
    {kHorzLineControlViewImpl, "QMKHorzLineControlView", Make<QMKHorzLineControlView>},
    {kUtilsImpl, "QuillmarkUtils", NewQuillmarkUtilsObject},
};

class QuillmarkPlugIn : public IPlugIn {
 public:
  const char* GetPlugInName() const override { return "Quillmark"; }
  void RegisterImplementations(IImplementationRegistry* registry) override {
    if (registry == nullptr) return;
    for (const Implementation& i : kImplementations)
      registry->RegisterImplementation(kQuillmarkPrefix + i.offset, i.class_name, i.make);
  }
  const PlugInResources* GetResources() const override { return &kQuillmarkResources; }
};

}  // namespace

IPlugIn* QuillmarkPlugInObject() {
  static QuillmarkPlugIn plugin;
  return &plugin;
}

}  // namespace qm
