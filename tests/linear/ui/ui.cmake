# The front-end tests also run the built pagehost with the Quillmark plug-in and read the PNG files
# it writes back into rasters.
add_dependencies(${name} pagehost Quillmark Moirette-LT)
target_link_libraries(${name} PRIVATE PkgConfig::CAIRO)
