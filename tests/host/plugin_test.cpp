#include <gtest/gtest.h>

#include "host/sdk/plugin.h"
#include "tests/host/plugin/test_interface.h"

namespace {

const std::string kTestPlugIn = std::string(QM_TEST_PLUGIN_DIR) + "/TestPlugIn.so";

TEST(PlugInLoading, RegistersImplementationsAndCreatesObjectsOnDemand) {
  pm::PlugInRegistry registry;
  std::string error;
  ASSERT_TRUE(registry.LoadPlugIn(kTestPlugIn, &error)) << error;
  EXPECT_EQ(registry.PlugInNames(), std::vector<std::string>{"TestPlugIn"});
  EXPECT_EQ(registry.ImplementationName(kTestGreeterImpl), "TestGreeter");
  EXPECT_TRUE(registry.HasImplementation(kTestSecondImpl));

  std::unique_ptr<IPMUnknown> object = registry.CreateObject(kTestGreeterImpl);
  ASSERT_NE(object, nullptr);
  ITestGreeter* greeter = QueryInterfaceAs<ITestGreeter>(object.get(), IID_ITESTGREETER);
  ASSERT_NE(greeter, nullptr);
  EXPECT_EQ(greeter->Greet(), "hello from the test plug-in");
  // Loading made no object: this one is the first.
  EXPECT_EQ(greeter->Serial(), 1);
  EXPECT_EQ(QueryInterfaceAs<ITestGreeter>(object.get(), IID_ITESTGREETER + 1), nullptr);

  std::unique_ptr<IPMUnknown> plain = registry.CreateObject(kTestSecondImpl);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->QueryInterface(IID_ITESTGREETER), nullptr);
  EXPECT_EQ(registry.CreateObject(0x7e00ff), nullptr);
}

TEST(PlugInLoading, FolderLoadsEverySharedLibraryAndReportsFailures) {
  pm::PlugInRegistry registry;
  std::vector<std::string> errors;
  EXPECT_EQ(registry.LoadPlugInFolder(QM_TEST_PLUGIN_DIR, &errors), 1);
  EXPECT_TRUE(errors.empty());
  // A second registration of a taken identifier keeps the first.
  EXPECT_FALSE(registry.RegisterImplementation(kTestGreeterImpl, "Other", [] { return nullptr; }));
  EXPECT_EQ(registry.ImplementationName(kTestGreeterImpl), "TestGreeter");

  std::string error;
  EXPECT_FALSE(registry.LoadPlugIn("/nonexistent/None.so", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(registry.LoadPlugInFolder("/nonexistent-folder", &errors), 0);
}

}  // namespace
