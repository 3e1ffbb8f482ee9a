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
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The system's static libraries, linked as one group (they call each other across folders).
set(QM_QUILLMARK_LIBS qm_common qm_linear_encode qm_linear_settings qm_linear_layout qm_linear_ui
    CACHE INTERNAL "")
set(QM_MOIRETTE_LIBS qm_common qm_qr_encode qm_qr_settings qm_qr_layout qm_qr_ui CACHE INTERNAL "")

function(qm_link_system target)
  target_link_libraries(${target} PRIVATE
    "$<LINK_GROUP:RESCAN,${QM_QUILLMARK_LIBS},qm_qr_encode,qm_qr_settings,qm_qr_layout,qm_qr_ui>"
    pmhost)
endfunction()
