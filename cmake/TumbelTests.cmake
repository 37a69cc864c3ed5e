find_package(GTest REQUIRED)

# tumbel_add_test(<name> LABEL unit|widget|e2e LIBS <libs...> SOURCES <files...>)
# One executable, one ctest entry. Widget tests get a QApplication from TestMain.cpp under the
# offscreen platform; unit tests may use it too (it costs nothing without windows).
function(tumbel_add_test name)
  cmake_parse_arguments(T "" "LABEL" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Qt6::Test Qt6::Widgets
    tumbel_resources)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TUMBEL_TEST_DATA_DIR="${TUMBEL_TEST_DATA_DIR}"
    TUMBEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TUMBEL_PROGRAM_DIR="${TUMBEL_PROGRAM_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()
