#include "host/plugin/host_module.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace pm {

namespace {
std::mutex gFolderLock;  // the server's threads may ask for the first module at once
std::string (*gFolderSource)() = nullptr;
std::string gFolder;

// The folder set for the modules, asked of its source the first time; empty when none is set.
std::string ModuleFolder() {
  std::lock_guard<std::mutex> hold(gFolderLock);
  if (gFolderSource) {
    gFolder = gFolderSource();
    gFolderSource = nullptr;
  }
  return gFolder;
}
}  // namespace

void SetHostModuleFolder(std::string (*folder)()) {
  std::lock_guard<std::mutex> hold(gFolderLock);
  gFolder.clear();
  gFolderSource = folder;
}

std::string HostModulePath(const char* file) {
  if (const std::string folder = ModuleFolder(); !folder.empty()) return folder + file;
  Dl_info info{};
  std::string dir;
  if (dladdr(reinterpret_cast<const void*>(&HostModulePath), &info) != 0 && info.dli_fname) dir = info.dli_fname;
  const size_t slash = dir.find_last_of('/');
  dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
  return dir + file;
}

const void* LoadHostModule(const char* file, const char* entry, std::string* error) {
  static std::map<std::string, const void*> loaded;
  const std::string key = std::string(file) + "\n" + entry;
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  const std::string path = HostModulePath(file);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = dlerror();
    return nullptr;
  }
  using Entry = const void* (*)();
  auto function = reinterpret_cast<Entry>(dlsym(handle, entry));
  if (!function) {
    if (error) *error = path + ": no " + entry;
    return nullptr;
  }
  const void* api = function();
  loaded.emplace(key, api);
  return api;
}

}  // namespace pm
