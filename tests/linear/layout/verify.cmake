# The verification tests run the built pagehost with both plug-ins and its verification library,
# and read symbol reports in-process through pagehost's own verification steps.
add_dependencies(${name} pagehost pmverify Quillmark Moirette-LT)
target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/pagehost/verify_placed.cpp
  ${CMAKE_SOURCE_DIR}/pagehost/verify_loader.cpp ${CMAKE_SOURCE_DIR}/pagehost/app.cpp)
target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
