// pagehost serve [--port N]: the plug-ins' dialogs and the document in a browser. The web server
// is a module of its own, loaded only here, so that the other commands start without the HTTP
// library and the TLS and compression libraries it brings.
#include <dlfcn.h>

#include <string>
#include <vector>

#include "pagehost/app.h"

namespace {

using ServeEntry = int (*)(pagehost::Context*, const std::vector<std::string>*);

int RunServe(pagehost::Context& context, const std::vector<std::string>& args) {
  void* module = dlopen(QM_SERVE_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return pagehost::Failure(std::string("serve: cannot load the web server: ") + dlerror());
  auto entry = reinterpret_cast<ServeEntry>(dlsym(module, "PagehostServe"));
  if (entry == nullptr) return pagehost::Failure("serve: " + std::string(QM_SERVE_MODULE) + " has no PagehostServe");
  // The module stays loaded: its threads are gone by now, but the plug-ins may still hold
  // callbacks it installed until the process ends.
  return entry(&context, &args);
}

pagehost::PagehostCommand kServe("serve", "[--port N]  the dialogs and the document in a browser", RunServe);

}  // namespace
