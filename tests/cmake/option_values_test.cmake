# Checks cmake/option_checks.cmake on a table of values: typos stop the configure with the values
# allowed, every spelling CMake counts as a boolean passes, and a choice comes out upper case.
# Run as `cmake -P`; each case runs in a child cmake, since a refused value ends the script it runs in.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/option_checks.cmake)

if(DEFINED CASE_KIND)  # the child: check one value and say what it became
  set(VALUE "${CASE_VALUE}")
  if(CASE_KIND STREQUAL "choice")
    dreamweave_check_choice(VALUE AUTO)
  else()
    dreamweave_check_boolean(VALUE)
  endif()
  message("RESULT=${VALUE}")
  return()
endif()

# kind|value|what it becomes, or "refused"
set(cases
  "choice|maybe|refused" "choice|autoo|refused" "choice|AUTO|AUTO" "choice|auto|AUTO" "choice|On|ON"
  "choice|yes|ON" "choice|1|ON" "choice|no|OFF" "choice|0|OFF" "choice|false|OFF"
  "boolean|maybe|refused" "boolean|yse|refused" "boolean|auto|refused" "boolean|TRUE|TRUE" "boolean|off|off"
  "boolean|2|2" "boolean|Y|Y" "boolean|ignore|ignore" "boolean|SDL2-NOTFOUND|SDL2-NOTFOUND")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 kind)
  list(GET case 1 value)
  list(GET case 2 expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DCASE_KIND=${kind} -DCASE_VALUE=${value} -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE failed ERROR_VARIABLE said)
  if(expected STREQUAL "refused")
    set(ok FALSE)
    if(failed AND said MATCHES "VALUE=${value} is not ")
      set(ok TRUE)
    endif()
  else()
    set(ok FALSE)
    if(NOT failed AND said MATCHES "RESULT=${expected}\n")
      set(ok TRUE)
    endif()
  endif()
  if(NOT ok)
    message("${kind} '${value}': expected ${expected}, got exit ${failed}: ${said}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} option value cases failed")
endif()
