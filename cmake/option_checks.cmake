# Checks of the values our options take, so that a typo stops the configure with the values allowed
# instead of quietly counting as ON or OFF (`if(maybe)` is false; a choice compared with STREQUAL misses
# "auto"). Relies on nothing but CMake; runs in script mode too (tests/cmake/option_values_test.cmake).
#   dreamweave_check_boolean(VAR...): each VAR holds one of CMake's boolean words (any case) or a number.
#   dreamweave_check_choice(VAR CHOICE...): VAR holds one of the CHOICEs or a boolean word, any case;
#     VAR becomes the upper-case choice, or ON or OFF, in the caller's scope.

set(DREAMWEAVE_TRUE_WORDS ON YES TRUE Y)
set(DREAMWEAVE_FALSE_WORDS OFF NO FALSE N IGNORE NOTFOUND)

# dreamweave_boolean_word(VALUE RESULT): RESULT is ON or OFF for a boolean word or number, else "".
function(dreamweave_boolean_word value result)
  string(TOUPPER "${value}" upper)
  set(word "")
  if(upper IN_LIST DREAMWEAVE_TRUE_WORDS)
    set(word ON)
  elseif(upper STREQUAL "" OR upper IN_LIST DREAMWEAVE_FALSE_WORDS OR upper MATCHES "-NOTFOUND$")
    set(word OFF)
  elseif(upper MATCHES "^[+-]?[0-9]+(\\.[0-9]*)?$")
    if(upper MATCHES "^[+-]?0+(\\.0*)?$")
      set(word OFF)
    else()
      set(word ON)
    endif()
  endif()
  set(${result} "${word}" PARENT_SCOPE)
endfunction()

function(dreamweave_check_boolean)
  foreach(var ${ARGN})
    dreamweave_boolean_word("${${var}}" word)
    if("${word}" STREQUAL "")
      message(FATAL_ERROR "${var}=${${var}} is not a boolean: use ON or OFF (or TRUE/FALSE, YES/NO, 1/0)")
    endif()
  endforeach()
endfunction()

function(dreamweave_check_choice var)
  string(TOUPPER "${${var}}" upper)
  if(upper IN_LIST ARGN)
    set(${var} ${upper} PARENT_SCOPE)
    return()
  endif()
  dreamweave_boolean_word("${${var}}" word)
  if("${word}" STREQUAL "")
    list(JOIN ARGN ", " choices)
    message(FATAL_ERROR "${var}=${${var}} is not one of ON, OFF, ${choices}")
  endif()
  set(${var} ${word} PARENT_SCOPE)
endfunction()
