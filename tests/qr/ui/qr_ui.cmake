# The front-end tests encode through the generated QR table; the pagehost tests run pagehost with
# the Moirette-LT plug-in and read its PNG files back through cairo.
add_dependencies(${name} qr_table_data pagehost Moirette-LT)
target_link_libraries(${name} PRIVATE PkgConfig::CAIRO)
