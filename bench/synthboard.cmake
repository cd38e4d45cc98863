# The synthetic board that the board-scale benchmarks share (a library others link), and the
# benchmark of the layout database on it.
add_library(synthboard STATIC ${CMAKE_CURRENT_SOURCE_DIR}/synthboard.cpp)
target_link_libraries(synthboard PUBLIC layout)
target_include_directories(synthboard PUBLIC ${PROJECT_SOURCE_DIR})
quor_add_benchmark(bench_board synthboard layout routing output core platform)
