# One CTest test per GoogleTest suite. A sanitized test program costs about half a second of
# processor time to start and to stop (the leak scan, the sanitizers' set-up), and the suites'
# tests share their fixtures' set-up, so one process per test spent most of a two-core run's
# test phase on neither. Every test still runs, and a failing suite's output names the test.
#
#   vq_add_test_suites(<target> [TEST_FILTER <gtest filter>] [PROPERTIES <name> <value>...])
#
# Tests are listed after the target links, run through its CROSSCOMPILING_EMULATOR if it has
# one, in the target's binary folder. A suite whose tests passed except some that skipped exits
# with 77 (see RaidCore/testing/test_program.hpp), which CTest reports as skipped; matching
# "[  SKIPPED ]" in the output instead would also mark a failing suite as skipped.
set(VQ_TEST_SUITES_LISTER "${CMAKE_CURRENT_LIST_DIR}/list_test_suites.cmake")

function(vq_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_FILTER" "PROPERTIES")
  get_property(calls TARGET ${target} PROPERTY VQ_TEST_SUITE_LISTS)
  if(NOT calls)
    set(calls 0)
  endif()
  math(EXPR calls "${calls} + 1")
  set_property(TARGET ${target} PROPERTY VQ_TEST_SUITE_LISTS ${calls})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_${calls}")

  # The properties as CMake source, each value bracketed, so that a list (an environment) stays
  # one value when the listed tests are read.
  set(properties "WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==] SKIP_RETURN_CODE 77")
  list(LENGTH arg_PROPERTIES count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "vq_add_test_suites(${target}): PROPERTIES takes names and values in pairs")
  endif()
  set(index 0)
  while(index LESS count)
    math(EXPR value_index "${index} + 1")
    list(GET arg_PROPERTIES ${index} name)
    list(GET arg_PROPERTIES ${value_index} value)
    string(APPEND properties " ${name} [==[${value}]==]")
    math(EXPR index "${index} + 2")
  endwhile()
  file(WRITE "${base}_properties.txt" "${properties}")

  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${base}.cmake"
    COMMAND "${CMAKE_COMMAND}"
      "-DTEST_EXECUTABLE=$<TARGET_FILE:${target}>"
      "-DTEST_EMULATOR=$<TARGET_PROPERTY:${target},CROSSCOMPILING_EMULATOR>"
      "-DTEST_FILTER=${arg_TEST_FILTER}"
      "-DPROPERTIES_FILE=${base}_properties.txt"
      "-DCTEST_FILE=${base}.cmake"
      -P "${VQ_TEST_SUITES_LISTER}"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}.cmake")
endfunction()
