ombrix_require_package(GTest "libgtest-dev libgmock-dev")
include(GoogleTest)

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
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main dreamweave_options dreamweave_source_tree dreamweave_test_resources)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${DREAMWEAVE_TEST_DISCOVERY} PROPERTIES TIMEOUT ${DREAMWEAVE_TEST_TIMEOUT})
endfunction()

# Linked into every test executable (an object library, so that its initialiser is always kept).
add_library(dreamweave_test_resources OBJECT ${PROJECT_SOURCE_DIR}/tests/support/source_tree_resources.cpp)
target_link_libraries(dreamweave_test_resources PRIVATE Ombrix::core dreamweave_options dreamweave_source_tree)
