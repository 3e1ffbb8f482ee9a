/*
 * Locates libpmverify.so relative to the running executable, loads it and caches the table its
 * entry point returns.
 */
#include "pagehost/verify_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace pagehost {

std::string LibraryFolder() {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string dir = n > 0 ? std::string(exe, size_t(n)) : std::string();
  // From /a/bin/pagehost this keeps /a/bin/; without a slash, npos + 1 wraps to 0 and leaves it
  // empty.
  dir = dir.substr(0, dir.find_last_of('/') + 1);
  return dir + "../lib/";
}

const VerifyApi* LoadVerifyApi(std::string* error) {
  // Set only on success, so a failed load is tried again on the next call.
  static const VerifyApi* api = nullptr;
  if (api) return api;
  const std::string path = LibraryFolder() + "libpmverify.so";
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    *error = "the verification library is not loaded: " + std::string(dlerror());
    return nullptr;
  }
  using Entry = const VerifyApi* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, "PagehostVerifyApi"));
  if (!entry) {
    *error = path + ": no PagehostVerifyApi";
    return nullptr;
  }
  api = entry();
  return api;
}

}  // namespace pagehost
