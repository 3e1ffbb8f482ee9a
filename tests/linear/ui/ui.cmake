# The front-end tests also run the built pagehost with the Quillmark plug-in.
add_dependencies(${name} pagehost Quillmark)
# ... and read the PNG files it writes back into rasters.
target_link_libraries(${name} PRIVATE PkgConfig::CAIRO)
