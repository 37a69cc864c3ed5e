find_package(GTest REQUIRED)

# tumbel_add_test(<name> LABEL unit|widget|e2e LIBS <libs...> SOURCES <files...>
#                 [PARTS <part>=<gtest filter>...] [TIMEOUT <seconds>])
# One executable, one ctest entry, or one entry <name>_<part> for each of PARTS, which ctest runs
# side by side. Widget tests get a QApplication from TestMain.cpp under the offscreen platform;
# unit tests may use it too (it costs nothing without windows). A hang ends at TIMEOUT (300 s
# unless given; the slowest entry, the memo's widget tests, takes about a third of it in the
# sanitizer build on a busy machine).
function(tumbel_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "LIBS;SOURCES;PARTS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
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
  # The locale is the tests' own, whatever the caller's environment holds (none, in a bare
  # container or CI job).
  set_tests_properties(${tests} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;LC_ALL=C.UTF-8")
endfunction()

# tumbel_add_e2e_test(<name> <script> [arguments...]): an end-to-end script, one at a time (each
# has an X server of its own, but they time the program's answers on a shared machine). A hang
# ends at 300 s; the script's exit status 77 is a skip.
function(tumbel_add_e2e_test name script)
  add_test(NAME ${name} COMMAND bash ${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT 300 RUN_SERIAL TRUE
    SKIP_RETURN_CODE 77)
endfunction()
