#include "pagehost/merge_loader.h"

#include <dlfcn.h>

#include "pagehost/verify_loader.h"

namespace pagehost {

const MergeApi* LoadMergeApi(std::string* error) {
  static const MergeApi* api = nullptr;
  if (api) return api;
  const std::string path = LibraryFolder() + "libpmmerge.so";
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    *error = "the list-reading library is not loaded: " + std::string(dlerror());
    return nullptr;
  }
  using Entry = const MergeApi* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, "PagehostMergeApi"));
  if (!entry) {
    *error = path + ": no PagehostMergeApi";
    return nullptr;
  }
  api = entry();
  return api;
}

}  // namespace pagehost
