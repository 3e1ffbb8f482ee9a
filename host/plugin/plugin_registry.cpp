#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

#include "host/sdk/plugin.h"

namespace pm {

PlugInRegistry::~PlugInRegistry() {
  // Libraries stay loaded until the process ends: objects and static data of a plug-in may still be
  // referenced while other statics are torn down.
}

bool PlugInRegistry::RegisterImplementation(ImplementationID id, const char* class_name, ObjectFactory factory) {
  if (!factory || table_.count(id)) return false;
  table_.emplace(id, Entry{class_name ? class_name : "", std::move(factory)});
  return true;
}

void PlugInRegistry::AddPlugIn(IPlugIn* plugin) {
  if (!plugin || std::find(plugins_.begin(), plugins_.end(), plugin) != plugins_.end()) return;
  plugins_.push_back(plugin);
  plugin->RegisterImplementations(this);
}

bool PlugInRegistry::LoadPlugIn(const std::string& path, std::string* error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = dlerror();
    return false;
  }
  auto get = reinterpret_cast<GetPlugInFunc>(dlsym(handle, "GetPlugIn"));
  if (!get) {
    if (error) *error = path + ": no GetPlugIn";
    dlclose(handle);
    return false;
  }
  IPlugIn* plugin = get();
  if (!plugin) {
    if (error) *error = path + ": GetPlugIn returned no plug-in";
    dlclose(handle);
    return false;
  }
  handles_.push_back(handle);
  AddPlugIn(plugin);
  return true;
}

int PlugInRegistry::LoadPlugInFolder(const std::string& folder, std::vector<std::string>* errors) {
  std::error_code ec;
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".so") paths.push_back(entry.path().string());
  if (ec && errors) errors->push_back(folder + ": " + ec.message());
  std::sort(paths.begin(), paths.end());
  int loaded = 0;
  for (const std::string& p : paths) {
    std::string error;
    if (LoadPlugIn(p, &error))
      ++loaded;
    else if (errors)
      errors->push_back(error);
  }
  return loaded;
}

std::vector<std::string> PlugInRegistry::PlugInNames() const {
  std::vector<std::string> names;
  for (IPlugIn* p : plugins_) names.push_back(p->GetPlugInName());
  return names;
}

std::vector<const PlugInResources*> PlugInRegistry::Resources() const {
  std::vector<const PlugInResources*> all;
  for (IPlugIn* p : plugins_)
    if (const PlugInResources* r = p->GetResources()) all.push_back(r);
  return all;
}

std::string PlugInRegistry::ImplementationName(ImplementationID id) const {
  auto it = table_.find(id);
  return it == table_.end() ? std::string() : it->second.class_name;
}

std::vector<ImplementationID> PlugInRegistry::Implementations() const {
  std::vector<ImplementationID> ids;
  for (const auto& [id, entry] : table_) ids.push_back(id);
  return ids;
}

std::unique_ptr<IPMUnknown> PlugInRegistry::CreateObject(ImplementationID id) const {
  auto it = table_.find(id);
  return it == table_.end() ? nullptr : it->second.factory();
}

PlugInRegistry& GetPlugInRegistry() {
  static PlugInRegistry* registry = new PlugInRegistry;  // outlives every plug-in object
  return *registry;
}

}  // namespace pm
