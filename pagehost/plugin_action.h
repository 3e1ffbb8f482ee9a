// pagehost PLUGIN ACTION [NAME=VALUE]... [--then [NAME=VALUE]...]... [--cancel] [--list]
//          [--preview FILE]
// runs one menu action of a loaded plug-in, with a scripted modal runner driving every dialog it
// opens (host/sdk/dialog_driver.h).
#pragma once

#include <string>
#include <vector>

#include "pagehost/app.h"

namespace pagehost {

// `args` starts with the action: its command name from the plug-in's action table or its offset.
int RunPlugInAction(Context& ctx, const std::string& plugin, const std::vector<std::string>& args);

}  // namespace pagehost
