// The plug-in object model. A plug-in library exports `GetPlugIn`, which returns its plug-in
// object; the host asks that object to register its implementations (identifier -> constructor)
// and later creates objects of them on demand and asks them for interfaces. Nothing of a plug-in
// runs when it is loaded apart from GetPlugIn and the registration.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using ImplementationID = uint32_t;
using PMIID = uint32_t;

// Base of every object the host creates for a plug-in.
class IPMUnknown {
 public:
  virtual ~IPMUnknown() = default;
  // The object's interface of that identifier, or nullptr. The object keeps ownership.
  virtual IPMUnknown* QueryInterface(PMIID iid) = 0;
};

struct PlugInResources;  // host/sdk/dialog_resources.h

using ObjectFactory = std::function<std::unique_ptr<IPMUnknown>()>;

class IImplementationRegistry {
 public:
  virtual ~IImplementationRegistry() = default;
  // false when the identifier is already taken (the first registration stays).
  virtual bool RegisterImplementation(ImplementationID id, const char* class_name, ObjectFactory factory) = 0;
};

class IPlugIn {
 public:
  virtual ~IPlugIn() = default;
  virtual const char* GetPlugInName() const = 0;
  virtual void RegisterImplementations(IImplementationRegistry* registry) = 0;
  // The plug-in's dialog and menu resources (static data), or nullptr when it has none.
  virtual const PlugInResources* GetResources() const { return nullptr; }
};

extern "C" {
using GetPlugInFunc = IPlugIn* (*)();
}

namespace pm {

// The host's table of implementations of every loaded plug-in.
class PlugInRegistry : public IImplementationRegistry {
 public:
  PlugInRegistry() = default;
  ~PlugInRegistry() override;
  PlugInRegistry(const PlugInRegistry&) = delete;
  PlugInRegistry& operator=(const PlugInRegistry&) = delete;

  bool RegisterImplementation(ImplementationID id, const char* class_name, ObjectFactory factory) override;
  // Loads one library and registers its plug-in. On failure returns false and sets `error`.
  bool LoadPlugIn(const std::string& path, std::string* error);
  // Every *.so of the folder, in name order; returns the number loaded, failures in `errors`.
  int LoadPlugInFolder(const std::string& folder, std::vector<std::string>* errors);
  // Registers a plug-in object that is already in the process (tests, built-in plug-ins).
  void AddPlugIn(IPlugIn* plugin);

  std::vector<std::string> PlugInNames() const;
  // The resources of every loaded plug-in that has some, in loading order.
  std::vector<const PlugInResources*> Resources() const;
  bool HasImplementation(ImplementationID id) const { return table_.count(id) != 0; }
  std::string ImplementationName(ImplementationID id) const;
  std::vector<ImplementationID> Implementations() const;
  // A new object of the implementation, or nullptr when the identifier is unknown.
  std::unique_ptr<IPMUnknown> CreateObject(ImplementationID id) const;

 private:
  struct Entry {
    std::string class_name;
    ObjectFactory factory;
  };
  std::map<ImplementationID, Entry> table_;
  std::vector<IPlugIn*> plugins_;
  std::vector<void*> handles_;  // dlopen handles, closed last
};

// The registry of the running host (pagehost loads the plug-ins into it).
PlugInRegistry& GetPlugInRegistry();

}  // namespace pm

template <class T>
T* QueryInterfaceAs(IPMUnknown* object, PMIID iid) {
  return object ? dynamic_cast<T*>(object->QueryInterface(iid)) : nullptr;
}
