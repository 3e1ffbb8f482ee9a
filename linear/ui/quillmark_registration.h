// Quillmark's plug-in object: registration of every implementation and the resources.
#pragma once

#include "host/sdk/plugin.h"

namespace qm {

// The plug-in object that GetPlugIn hands to the host (and tests add to the host's registry).
IPlugIn* QuillmarkPlugInObject();

}  // namespace qm
