#include "linear/ui/quillmark_registration.h"

#include "common/plugin_skeleton.h"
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

// Every implementation the host can create, one row each; a new class adds its row here.
constexpr PlugInImplementation kImplementations[] = {
    {kQuillmarkPrefix + kActionComponentImpl, "QuillmarkActionComponent", MakeImplementation<QuillmarkActionComponent>},
    {kQuillmarkPrefix + kMainDialogControllerImpl, "QuillmarkDialogController", MakeImplementation<QuillmarkDialogController>},
    {kQuillmarkPrefix + kMainDialogObserverImpl, "QuillmarkDialogObserver", MakeImplementation<QuillmarkDialogObserver>},
    {kQuillmarkPrefix + WizardControllerImpl(1), "QMKWiz01DialogController", MakeImplementation<QMKWiz01DialogController>},
    {kQuillmarkPrefix + WizardObserverImpl(1), "QMKWiz01DialogObserver", MakeImplementation<QMKWiz01DialogObserver>},
    {kQuillmarkPrefix + WizardControllerImpl(2), "QMKWiz02DialogController", MakeImplementation<QMKWiz02DialogController>},
    {kQuillmarkPrefix + WizardObserverImpl(2), "QMKWiz02DialogObserver", MakeImplementation<QMKWiz02DialogObserver>},
    {kQuillmarkPrefix + WizardControllerImpl(3), "QMKWiz03DialogController", MakeImplementation<QMKWiz03DialogController>},
    {kQuillmarkPrefix + WizardObserverImpl(3), "QMKWiz03DialogObserver", MakeImplementation<QMKWiz03DialogObserver>},
    {kQuillmarkPrefix + WizardControllerImpl(4), "QMKWiz04DialogController", MakeImplementation<QMKWiz04DialogController>},
    {kQuillmarkPrefix + WizardObserverImpl(4), "QMKWiz04DialogObserver", MakeImplementation<QMKWiz04DialogObserver>},
    {kQuillmarkPrefix + WizardControllerImpl(5), "QMKWiz05DialogController", MakeImplementation<QMKWiz05DialogController>},
    {kQuillmarkPrefix + WizardObserverImpl(5), "QMKWiz05DialogObserver", MakeImplementation<QMKWiz05DialogObserver>},
    {kQuillmarkPrefix + WizardControllerImpl(6), "QMKWiz06DialogController", MakeImplementation<QMKWiz06DialogController>},
    {kQuillmarkPrefix + WizardObserverImpl(6), "QMKWiz06DialogObserver", MakeImplementation<QMKWiz06DialogObserver>},
    {kQuillmarkPrefix + WizardControllerImpl(7), "QMKWiz07DialogController", MakeImplementation<QMKWiz07DialogController>},
    {kQuillmarkPrefix + WizardObserverImpl(7), "QMKWiz07DialogObserver", MakeImplementation<QMKWiz07DialogObserver>},
    {kQuillmarkPrefix + WizardControllerImpl(8), "QMKWiz08DialogController", MakeImplementation<QMKWiz08DialogController>},
    {kQuillmarkPrefix + WizardObserverImpl(8), "QMKWiz08DialogObserver", MakeImplementation<QMKWiz08DialogObserver>},
    {kQuillmarkPrefix + WizardControllerImpl(9), "QMKWiz09DialogController", MakeImplementation<QMKWiz09DialogController>},
    {kQuillmarkPrefix + WizardObserverImpl(9), "QMKWiz09DialogObserver", MakeImplementation<QMKWiz09DialogObserver>},
    {kQuillmarkPrefix + WizardControllerImpl(10), "QMKWiz10DialogController", MakeImplementation<QMKWiz10DialogController>},
    {kQuillmarkPrefix + WizardObserverImpl(10), "QMKWiz10DialogObserver", MakeImplementation<QMKWiz10DialogObserver>},
    {kQuillmarkPrefix + WizardControllerImpl(11), "QMKWiz11DialogController", MakeImplementation<QMKWiz11DialogController>},
    {kQuillmarkPrefix + WizardObserverImpl(11), "QMKWiz11DialogObserver", MakeImplementation<QMKWiz11DialogObserver>},
    {kQuillmarkPrefix + kAboutDialogControllerImpl, "QMKAboutDialogController", MakeImplementation<QMKAboutDialogController>},
    {kQuillmarkPrefix + kAboutDialogObserverImpl, "QMKAboutDialogObserver", MakeImplementation<QMKAboutDialogObserver>},
    {kQuillmarkPrefix + kPrevPanelControlViewImpl, "QMKPrevPanelControlView", MakeImplementation<QMKPrevPanelControlView>},
    {kQuillmarkPrefix + kHorzLineControlViewImpl, "QMKHorzLineControlView", MakeImplementation<QMKHorzLineControlView>},
    {kQuillmarkPrefix + kUtilsImpl, "QuillmarkUtils", NewQuillmarkUtilsObject},
};

}  // namespace

IPlugIn* QuillmarkPlugInObject() {
  static TablePlugIn plugin("Quillmark", kImplementations, &kQuillmarkResources);
  return &plugin;
}

}  // namespace qm
