// Parts of the host that only some commands use (the fontconfig scan, the cairo and PDF renderers)
// live in libraries of their own beside libpmhost.so and are loaded on first use, so that a
// process that never needs them never maps them or their dependencies.
#pragma once

#include <string>

namespace pm {

// The full path of a library beside libpmhost.so, or in the folder set below.
std::string HostModulePath(const char* file);

// Where the modules are when the host library is linked into the program itself: `folder` gives
// a folder name ending in a slash, and is asked once, when a module path is first needed (most
// commands need none). Not set: beside libpmhost.so.
void SetHostModuleFolder(std::string (*folder)());

// Loads the library (once per process; it stays loaded) and returns what its entry function
// `entry` (extern "C", no arguments, returning a pointer) returns; nullptr with `error` set when
// the library or the entry is missing.
const void* LoadHostModule(const char* file, const char* entry, std::string* error);

}  // namespace pm
