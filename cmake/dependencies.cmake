# Third-party libraries, all from Debian 12 packages (see README set-up). Each is looked for where the
# targets that use it are defined; a missing one stops the configure with the package to install.

# ombrix_require_package(NAME DEBIAN_PACKAGE [find_package arguments...])
macro(ombrix_require_package name debian)
  find_package(${name} ${ARGN} QUIET)
  if(NOT ${name}_FOUND)
    message(FATAL_ERROR "${name} was not found: install the Debian package ${debian} (apt-get install ${debian})")
  endif()
endmacro()

include(${CMAKE_CURRENT_LIST_DIR}/ombrix_find_sdl2.cmake)

find_package(Threads REQUIRED)
ombrix_require_package(nlohmann_json nlohmann-json3-dev 3)
ombrix_require_package(fmt libfmt-dev)
ombrix_require_package(utf8cpp libutfcpp-dev)
