# The table generator's tests: its sections in memory, the generated file, libqrencode as oracle.
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
target_link_libraries(${name} PRIVATE qm_qr_table_gen PkgConfig::QRENCODE)
add_dependencies(${name} qr_table_data)
