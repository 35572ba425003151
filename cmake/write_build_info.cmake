# Run at every build (cmake -P): writes build_info.h with the version and the source's commit, touching
# the file only when the text changed, so an unchanged tree recompiles nothing.
# Inputs: SOURCE_DIR, OUTPUT, VERSION, BUILD_TYPE, COMPILER.
execute_process(COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=10
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
set(text "// Generated at build time by cmake/write_build_info.cmake.
#pragma once
#define DREAMWEAVE_VERSION \"${VERSION}\"
#define DREAMWEAVE_BUILD \"commit ${commit}, ${BUILD_TYPE}, ${COMPILER}\"
")
file(WRITE "${OUTPUT}.new" "${text}")
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
