# The font reader's answers are checked against FreeType's own.
target_link_libraries(test_host PRIVATE PkgConfig::FREETYPE)
