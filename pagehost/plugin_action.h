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

// The same for a caller that runs many: the failure's message (without "pagehost: ") goes into
// `message` instead of standard error, nothing else is printed, and the preferences files are left
// as the run made them.
int RunPlugInActionQuietly(Context& ctx, const std::string& plugin, const std::vector<std::string>& args,
                           std::string* message);

}  // namespace pagehost
