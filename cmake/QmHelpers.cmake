# qm_static_library(NAME DIR [EXCLUDE regex]) - a static library of every .cpp in DIR.
function(qm_static_library name dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT _srcs)
    set(_srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC pmhost_api)
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Test, benchmark and fuzz programs: both plug-ins' libraries, each pulling in what it calls.
function(qm_link_system target)
  target_link_libraries(${target} PRIVATE qm_linear_ui qm_qr_ui pmhost_api)
  add_dependencies(${target} pmhost_modules)
endfunction()

# qm_loaded_library(TARGET) - a library that pagehost loads at run time (a plug-in or a host module).
# Under QM_STATIC_RUNTIME it names neither libpmhost.so nor libstdc++.so: both are resolved from the
# process that loads it (pagehost, which carries them, or a test program, which links them), so that
# there is one host and one C++ runtime in the process. It is linked by the C driver, which adds no
# libstdc++, with its own unwinder (libgcc_eh), as any library linked with -static-libgcc.
function(qm_loaded_library target)
  if(QM_STATIC_RUNTIME)
    target_link_libraries(${target} PRIVATE pmhost_api m)
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C QM_HOST_INSIDE ON)
    target_link_options(${target} PRIVATE -static-libgcc)
  else()
    target_link_libraries(${target} PRIVATE pmhost_api)
  endif()
endfunction()
