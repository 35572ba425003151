# Sanitized builds run several times slower; their cases get longer before ctest calls them hung.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(DREAMWEAVE_TEST_TIMEOUT 600)
else()
  set(DREAMWEAVE_TEST_TIMEOUT 120)
endif()

# dreamweave_add_test(NAME sources... LIBS libs...): one GoogleTest executable, its cases registered with ctest.
function(dreamweave_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main dreamweave_options)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${DREAMWEAVE_TEST_TIMEOUT})
endfunction()
