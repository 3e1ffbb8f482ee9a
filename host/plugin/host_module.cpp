#include "host/plugin/host_module.h"

#include <dlfcn.h>

#include <map>

namespace pm {

namespace {
std::string (*gFolderSource)() = nullptr;
std::string& ModuleFolder() {
  static std::string folder;
  if (gFolderSource) {
    folder = gFolderSource();
    gFolderSource = nullptr;
  }
  return folder;
}
}  // namespace

void SetHostModuleFolder(std::string (*folder)()) {
  ModuleFolder().clear();
  gFolderSource = folder;
}

std::string HostModulePath(const char* file) {
  if (!ModuleFolder().empty()) return ModuleFolder() + file;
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
