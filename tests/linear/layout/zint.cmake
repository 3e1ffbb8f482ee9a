# zint serves the linear layout tests as a black-box reference for symbols no reader decodes.
target_link_libraries(${name} PRIVATE zint)
