# The QR table file of Moirette-LT, generated at build time from the facts of ISO/IEC 18004.
add_library(qm_qr_table_gen STATIC
  ${CMAKE_SOURCE_DIR}/tools/qr_table/qr_sections.cpp
  ${CMAKE_SOURCE_DIR}/tools/qr_table/lzss_compress.cpp
  ${CMAKE_SOURCE_DIR}/qr/encode/qr_reference_tables.cpp)
target_include_directories(qm_qr_table_gen PUBLIC ${CMAKE_SOURCE_DIR})

add_executable(make_qr_table ${CMAKE_SOURCE_DIR}/tools/qr_table/make_qr_table.cpp)
target_link_libraries(make_qr_table PRIVATE qm_qr_table_gen)

add_custom_command(OUTPUT ${QM_DATA_DIR}/MOIR_QR.DAT
  COMMAND make_qr_table ${QM_DATA_DIR}/MOIR_QR.DAT
  DEPENDS make_qr_table
  COMMENT "Generating MOIR_QR.DAT"
  VERBATIM)
add_custom_target(qr_table_data ALL DEPENDS ${QM_DATA_DIR}/MOIR_QR.DAT)
