# pagehost install is tested by running the host program.
add_dependencies(${name} pagehost)
