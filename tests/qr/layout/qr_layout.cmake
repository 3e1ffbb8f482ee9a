# The layout tests read the generated QR table; the pagehost tests run pagehost with the
# Moirette-LT plug-in and read its PNG files back through cairo.
add_dependencies(${name} pagehost Moirette-LT qr_table_data)
target_link_libraries(${name} PRIVATE PkgConfig::CAIRO)
