# Lists a GoogleTest program's tests and writes one CTest test per suite (see VqTestSuites.cmake).
set(filter_argument "")
if(TEST_FILTER)
  set(filter_argument "--gtest_filter=${TEST_FILTER}")
endif()
execute_process(
  COMMAND ${TEST_EMULATOR} "${TEST_EXECUTABLE}" --gtest_list_tests ${filter_argument}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()
file(READ "${PROPERTIES_FILE}" properties)

set(suites "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # "Suite." or "Prefix/Suite.  # TypeParam = ..." starts a suite; "  Test  # GetParam() = ..." is one
  # of its tests. Anything else is the program's own output.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("tests_${suite}" "")
  elseif(DEFINED suite AND line MATCHES "^  ([A-Za-z0-9_/]+)( +#.*)?$")
    list(APPEND "tests_${suite}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

set(emulator "")
foreach(part IN LISTS TEST_EMULATOR)
  string(APPEND emulator " [==[${part}]==]")
endforeach()
set(content "")
foreach(suite IN LISTS suites)
  if(NOT tests_${suite})
    continue()
  endif()
  # Without a filter of its own the whole suite runs; with one, exactly the tests it let through.
  if(TEST_FILTER)
    string(JOIN ":" selection ${tests_${suite}})
  else()
    set(selection "${suite}.*")
  endif()
  string(APPEND content
    "add_test([==[${suite}]==]${emulator} [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${selection}]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES ${properties})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
