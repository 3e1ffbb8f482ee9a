# The front-end tests also run the built pagehost with the Quillmark plug-in.
add_dependencies(${name} pagehost Quillmark)
