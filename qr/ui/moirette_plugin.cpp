// Plug-in entry of Moirette-LT. The host loads the library, asks GetPlugIn for the plug-in object and
// lets it register its implementations; nothing else runs at load time.
#include "qr/ui/moirette_registration.h"

extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() { return qm::MoirettePlugInObject(); }
