// Every implementation Moirette-LT registers with the host, one row each, and its plug-in object.
#pragma once

#include <memory>
#include <span>

#include "host/sdk/plugin.h"

namespace qm {

struct MoiretteImplementation {
  ImplementationID id;  // prefix + offset (moirette_ids.h)
  const char* class_name;
  std::unique_ptr<IPMUnknown> (*make)();
};

std::span<const MoiretteImplementation> MoiretteImplementations();

// The plug-in object GetPlugIn hands to the host.
IPlugIn* MoirettePlugInObject();

}  // namespace qm
