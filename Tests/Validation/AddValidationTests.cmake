# Run by CTest (script mode) before it runs the tests: lists the validation tests of the bundles present now and
# adds one CTest entry for each. Needs `executable` and QVR_JUCE_FAILURES.
if(NOT EXISTS "${executable}")
  return()
endif()
execute_process(COMMAND "${executable}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_error RESULT_VARIABLE listed TIMEOUT 120)
if(NOT listed EQUAL 0)
  # Shows why the listing failed when the tests run.
  add_test(validation.listing "${executable}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
    set(test "${CMAKE_MATCH_1}")
    if(suite STREQUAL "Bundles/Validation" AND test MATCHES "^([^/]+)/(.+)$")
      set(name "validation.${CMAKE_MATCH_2}.${CMAKE_MATCH_1}")
    else()
      string(REPLACE "/" "." name "validation.${suite}.${test}")
    endif()
    add_test("${name}" "${executable}" "--gtest_filter=${suite}.${test}")
    set_tests_properties("${name}" PROPERTIES LABELS validation TIMEOUT 600
      FAIL_REGULAR_EXPRESSION "${QVR_JUCE_FAILURES}" SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\] 1 test")
  endif()
endforeach()
