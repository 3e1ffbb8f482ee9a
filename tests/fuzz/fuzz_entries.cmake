# The fuzz targets' entry functions, built with the test program's compiler (not libFuzzer), and
# the QR table they install.
file(GLOB _fuzz_entry_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/targets/*.cpp)
target_sources(${name} PRIVATE ${_fuzz_entry_srcs} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_support.cpp)
add_dependencies(${name} qr_table_data)
