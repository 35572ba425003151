# Compiler warnings for our own code; third-party headers come in as system includes.
set(DREAMWEAVE_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # g++ 12 at -O3 reports impossible overlaps inside libstdc++'s string concatenation (GCC bug 105329).
  list(APPEND DREAMWEAVE_WARNINGS -Wno-restrict)
endif()
if(DREAMWEAVE_WERROR)
  list(APPEND DREAMWEAVE_WARNINGS -Werror)
endif()
