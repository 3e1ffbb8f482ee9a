// Plug-in entry of Moirette-LT. The host loads the library, asks GetPlugIn for the plug-in object and
// lets it register its implementations; nothing else runs at load time.
#include "host/sdk/plugin.h"
#include "qr/ui/IMoiretteUtils.h"
#include "qr/ui/moirette_utils.h"

namespace {

class MoirettePlugIn : public IPlugIn {
 public:
  const char* GetPlugInName() const override { return "Moirette-LT"; }
  void RegisterImplementations(IImplementationRegistry* registry) override {
    if (registry == nullptr) return;
    registry->RegisterImplementation(kMoiretteUtilsImpl, "MoiretteUtils", [] { return qm::NewMoiretteUtilsObject(); });
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() {
  static MoirettePlugIn plugin;
  return &plugin;
}
