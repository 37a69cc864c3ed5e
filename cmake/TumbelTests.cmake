find_package(GTest REQUIRED)

# tumbel_add_test(<name> LABEL unit|widget|e2e LIBS <libs...> SOURCES <files...>
#                 [PARTS <part>=<gtest filter>...])
# One executable, one ctest entry, or one entry <name>_<part> for each of PARTS, which ctest runs
# side by side. Widget tests get a QApplication from TestMain.cpp under the offscreen platform;
# unit tests may use it too (it costs nothing without windows).
function(tumbel_add_test name)
  cmake_parse_arguments(T "" "LABEL" "LIBS;SOURCES;PARTS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} tumbel_test_support GTest::gtest GTest::gmock Qt6::Test Qt6::Widgets
    tumbel_resources)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TUMBEL_TEST_DATA_DIR="${TUMBEL_TEST_DATA_DIR}"
    TUMBEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TUMBEL_PROGRAM_DIR="${TUMBEL_PROGRAM_DIR}")
  set(tests)
  if(T_PARTS)
    foreach(part IN LISTS T_PARTS)
      string(REPLACE "=" ";" pair "${part}")
      list(GET pair 0 suffix)
      list(GET pair 1 filter)
      add_test(NAME ${name}_${suffix} COMMAND ${name} --gtest_filter=${filter})
      list(APPEND tests ${name}_${suffix})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(tests ${name})
  endif()
  set_tests_properties(${tests} PROPERTIES LABELS ${T_LABEL}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()
