// Plug-in entry of Quillmark. The host loads the library, asks GetPlugIn for the plug-in object and
// lets it register its implementations; nothing else runs at load time.
#include "host/sdk/plugin.h"
#include "linear/layout/IQuillmarkUtils.h"
#include "linear/layout/quillmark_utils.h"

namespace {

class QuillmarkPlugIn : public IPlugIn {
 public:
  const char* GetPlugInName() const override { return "Quillmark"; }
  void RegisterImplementations(IImplementationRegistry* registry) override {
    if (registry == nullptr) return;
    registry->RegisterImplementation(kQuillmarkUtilsImpl, "QuillmarkUtils", [] { return qm::NewQuillmarkUtilsObject(); });
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() {
  static QuillmarkPlugIn plugin;
  return &plugin;
}
