# The test plug-in of test_host: a MODULE library in a folder of its own, loaded through GetPlugIn.
set(QM_TEST_PLUGIN_DIR ${CMAKE_BINARY_DIR}/tests/host/plugins)
add_library(qm_test_plugin MODULE ${CMAKE_SOURCE_DIR}/tests/host/plugin/test_plugin.cpp)
set_target_properties(qm_test_plugin PROPERTIES PREFIX "" OUTPUT_NAME "TestPlugIn"
  LIBRARY_OUTPUT_DIRECTORY ${QM_TEST_PLUGIN_DIR} CXX_VISIBILITY_PRESET hidden)
target_include_directories(qm_test_plugin PRIVATE ${CMAKE_SOURCE_DIR})
qm_loaded_library(qm_test_plugin)
# test_host also runs pagehost and loads the plug-in.
add_dependencies(${name} qm_test_plugin pagehost)
target_compile_definitions(${name} PRIVATE QM_TEST_PLUGIN_DIR="${QM_TEST_PLUGIN_DIR}")
# The renderer tests read PNG files back through cairo.
target_link_libraries(${name} PRIVATE PkgConfig::CAIRO)
