# The encoder's tests read the generated table file and take libqrencode as the oracle of capacity
# and symbol size.
add_dependencies(${name} qr_table_data)
if(NOT TARGET PkgConfig::QRENCODE)
  pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
endif()
target_link_libraries(${name} PRIVATE PkgConfig::QRENCODE)
