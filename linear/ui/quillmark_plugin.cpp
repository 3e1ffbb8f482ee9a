// Plug-in entry. The host loads the library and asks GetPlugIn for the plug-in object.
extern "C" __attribute__((visibility("default"))) void* GetPlugIn() { return nullptr; }
