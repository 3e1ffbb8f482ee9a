// Plug-in entry of Quillmark. The host loads the library, asks GetPlugIn for the plug-in object and
// lets it register its implementations; nothing else runs at load time.
#include "linear/ui/quillmark_registration.h"

extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() { return qm::QuillmarkPlugInObject(); }
