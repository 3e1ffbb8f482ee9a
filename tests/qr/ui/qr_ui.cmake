# The front-end tests encode through the generated QR table.
add_dependencies(${name} qr_table_data)
