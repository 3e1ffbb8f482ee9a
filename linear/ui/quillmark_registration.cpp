#include "linear/ui/quillmark_registration.h"

#include <memory>

#include "linear/layout/quillmark_utils.h"
#include "linear/ui/about_dialog.h"
#include "linear/ui/horz_line_view.h"
#include "linear/ui/quillmark_actions.h"
#include "linear/ui/quillmark_ids.h"
#include "linear/ui/quillmark_resources.h"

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
    {kAboutDialogControllerImpl, "QMKAboutDialogController", Make<QMKAboutDialogController>},
    {kAboutDialogObserverImpl, "QMKAboutDialogObserver", Make<QMKAboutDialogObserver>},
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
