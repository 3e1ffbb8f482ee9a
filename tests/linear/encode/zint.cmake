# zint serves the linear encoder tests as a black-box reference for symbols no reader decodes.
target_link_libraries(${name} PRIVATE zint)
