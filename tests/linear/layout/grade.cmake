# The grading arithmetic of pagehost's verification library, tested on profiles built by hand.
target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/pagehost/verify/grade_profile.cpp)
