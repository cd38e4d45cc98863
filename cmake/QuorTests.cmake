# quor_add_tests(<folder> LIBS <libs...>)
# One GoogleTest binary per folder from FOLDER/tests/*.cpp. The folder supplies its own main()
# (tests/test_main.cpp) that fixes the locale and, where needed, creates the Qt application.
# Every test carries the folder's name as a CTest label (ctest -L core).
function(quor_add_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${folder}_tests ${srcs})
  target_link_libraries(${folder}_tests PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${folder}_tests PRIVATE
    QUOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUOR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    QUOR_ARTIFACTS_DIR="${QUOR_ARTIFACTS_DIR}"
    QUOR_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  gtest_discover_tests(${folder}_tests
    PROPERTIES LABELS ${folder}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 120
    DISCOVERY_MODE PRE_TEST)
endfunction()
