# The table reader's tests read the generated table file.
add_dependencies(${name} qr_table_data)
