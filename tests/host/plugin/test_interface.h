// The interface of the test plug-in (tests/host/plugin/test_plugin.cpp).
#pragma once

#include <string>

#include "host/sdk/plugin.h"

constexpr ImplementationID kTestGreeterImpl = 0x7e0001;
constexpr ImplementationID kTestSecondImpl = 0x7e0002;
constexpr PMIID IID_ITESTGREETER = 0x7e0100;

class ITestGreeter : public IPMUnknown {
 public:
  virtual std::string Greet() const = 0;
  // How many greeter objects the plug-in had made when this one was made (1 for the first).
  virtual int Serial() const = 0;
};
