// Every implementation Moirette-LT registers with the host, one row each, and its plug-in object.
#pragma once

#include <span>

#include "common/plugin_skeleton.h"
#include "host/sdk/plugin.h"

namespace qm {

using MoiretteImplementation = PlugInImplementation;

std::span<const MoiretteImplementation> MoiretteImplementations();

// The plug-in object GetPlugIn hands to the host.
IPlugIn* MoirettePlugInObject();

}  // namespace qm
