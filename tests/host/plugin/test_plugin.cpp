// A minimal plug-in for the loader tests: two implementations, one interface.
#include <memory>

#include "tests/host/plugin/test_interface.h"

namespace {

int g_made = 0;

class TestGreeter : public ITestGreeter {
 public:
  TestGreeter() : serial_(++g_made) {}
  IPMUnknown* QueryInterface(PMIID iid) override { return iid == IID_ITESTGREETER ? this : nullptr; }
  std::string Greet() const override { return "hello from the test plug-in"; }
  int Serial() const override { return serial_; }

 private:
  int serial_;
};

class Plain : public IPMUnknown {
 public:
  IPMUnknown* QueryInterface(PMIID) override { return nullptr; }
};

class TestPlugIn : public IPlugIn {
 public:
  const char* GetPlugInName() const override { return "TestPlugIn"; }
  void RegisterImplementations(IImplementationRegistry* registry) override {
    registry->RegisterImplementation(kTestGreeterImpl, "TestGreeter", [] { return std::make_unique<TestGreeter>(); });
    registry->RegisterImplementation(kTestSecondImpl, "Plain", [] { return std::make_unique<Plain>(); });
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() {
  static TestPlugIn plugin;
  return &plugin;
}
