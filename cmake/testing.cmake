# Sanitized builds run several times slower; their cases get longer before ctest calls them hung.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(DREAMWEAVE_TEST_TIMEOUT 600)
else()
  set(DREAMWEAVE_TEST_TIMEOUT 120)
endif()

# A cross build's test programs list their cases under the emulator when ctest runs, not while building.
if(CMAKE_CROSSCOMPILING)
  set(DREAMWEAVE_TEST_DISCOVERY PRE_TEST)
else()
  set(DREAMWEAVE_TEST_DISCOVERY POST_BUILD)
endif()

# dreamweave_add_test(NAME sources... LIBS libs...): one GoogleTest executable, its cases registered with ctest.
function(dreamweave_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main dreamweave_options)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${DREAMWEAVE_TEST_DISCOVERY} PROPERTIES TIMEOUT ${DREAMWEAVE_TEST_TIMEOUT})
endfunction()
