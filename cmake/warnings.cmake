# Compiler warnings for our own code; third-party headers come in as system includes.
set(DREAMWEAVE_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(DREAMWEAVE_WERROR)
  list(APPEND DREAMWEAVE_WARNINGS -Werror)
endif()
