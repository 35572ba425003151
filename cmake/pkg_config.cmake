# pkg-config files for the installed libraries (lib/pkgconfig/ombrix-core.pc, velmora.pc, ...), for
# builds that do not use CMake. Every path is relative to ${pcfiledir}, so a moved prefix still works;
# `pkg-config --cflags --libs velmora` lists the libraries in link order, a static build's private
# dependencies included (its users link them). Included by packaging.cmake once every target exists.

set(DREAMWEAVE_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH _dreamweave_pc_prefix "/p/${DREAMWEAVE_PKGCONFIG_DIR}" "/p")
string(REGEX REPLACE "/$" "" _dreamweave_pc_prefix "${_dreamweave_pc_prefix}")
file(RELATIVE_PATH _dreamweave_pc_libdir "/p" "/p/${CMAKE_INSTALL_LIBDIR}")
file(RELATIVE_PATH _dreamweave_pc_includedir "/p" "/p/${CMAKE_INSTALL_INCLUDEDIR}")

# dreamweave_pkg_config(MODULE TARGET VERSION DESCRIPTION [REQUIRES modules...] [PRIVATE modules...]
#                       [LIBS flags...] [PRIVATE_LIBS flags...]): MODULE.pc for TARGET, when it exists.
# REQUIRES and LIBS are what the public headers and interface need; PRIVATE and PRIVATE_LIBS what only
# the library's own code uses, which a shared library keeps to itself (Requires.private, Libs.private).
function(dreamweave_pkg_config module target version description)
  if(NOT TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "REQUIRES;PRIVATE;LIBS;PRIVATE_LIBS" ${ARGN})
  get_target_property(type ${target} TYPE)
  set(requires ${ARG_REQUIRES})
  set(libs "-L\${libdir}" "-l${target}" ${ARG_LIBS})
  set(cflags "-I\${includedir}")
  set(private_lines "")
  if(type STREQUAL "SHARED_LIBRARY")
    get_target_property(defines ${target} INTERFACE_COMPILE_DEFINITIONS)
    if(NOT defines)
      set(defines "")
    endif()
    foreach(define IN LISTS defines)
      list(APPEND cflags "-D${define}")  # OMBRIX_SHARED, VELMORA_SHARED: the export marks
    endforeach()
    list(JOIN ARG_PRIVATE ", " private)
    list(JOIN ARG_PRIVATE_LIBS " " private_libs)
    if(private)
      string(APPEND private_lines "Requires.private: ${private}\n")
    endif()
    if(private_libs)
      string(APPEND private_lines "Libs.private: ${private_libs}\n")
    endif()
  else()
    list(APPEND requires ${ARG_PRIVATE})
    list(APPEND libs ${ARG_PRIVATE_LIBS} "-Wl,--exclude-libs,lib${target}.a")  # as the CMake package does
  endif()
  list(JOIN requires ", " requires)
  list(JOIN libs " " libs)
  list(JOIN cflags " " cflags)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${module}.pc
"prefix=\${pcfiledir}/${_dreamweave_pc_prefix}
libdir=\${prefix}/${_dreamweave_pc_libdir}
includedir=\${prefix}/${_dreamweave_pc_includedir}

Name: ${module}
Description: ${description}
Version: ${version}
Requires: ${requires}
${private_lines}Cflags: ${cflags}
Libs: ${libs}
")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${module}.pc DESTINATION ${DREAMWEAVE_PKGCONFIG_DIR})
endfunction()

set(_sdl2_mixer "")
if(OMBRIX_HAS_DESKTOP)
  set(_sdl2_mixer SDL2_mixer sdl2)  # audio's output on the desktop
endif()
dreamweave_pkg_config(ombrix-core ombrix_core ${Ombrix_VERSION} "Ombrix engine core: objects, scenes, time, log"
  REQUIRES nlohmann_json PRIVATE fmt LIBS -pthread)
dreamweave_pkg_config(ombrix-ui ombrix_ui ${Ombrix_VERSION} "Ombrix retained-mode UI" REQUIRES ombrix-core)
dreamweave_pkg_config(ombrix-tween ombrix_tween ${Ombrix_VERSION} "Ombrix tweens and sequences" REQUIRES ombrix-ui)
dreamweave_pkg_config(ombrix-anim ombrix_anim ${Ombrix_VERSION} "Ombrix animation" REQUIRES ombrix-ui)
dreamweave_pkg_config(ombrix-audio ombrix_audio ${Ombrix_VERSION} "Ombrix audio clips and sources"
  REQUIRES ombrix-core PRIVATE ${_sdl2_mixer})
# Its headers include jni.h, which the JDK or the NDK of the consumer's build gives (not a pkg-config module).
dreamweave_pkg_config(ombrix-java ombrix_java ${Ombrix_VERSION} "Ombrix Java interop over JNI (add the JNI headers)"
  REQUIRES ombrix-core)
dreamweave_pkg_config(ombrix-host ombrix_host ${Ombrix_VERSION} "Ombrix SDL2 desktop host"
  REQUIRES ombrix-ui ombrix-audio sdl2 SDL2_ttf SDL2_image PRIVATE fmt PRIVATE_LIBS -ldate-tz)
dreamweave_pkg_config(velmora velmora ${Velmora_VERSION} "Velmora advertising layer"
  REQUIRES ombrix-core PRIVATE ombrix-java fmt)
dreamweave_pkg_config(velmora-testing velmora_testing ${Velmora_VERSION} "Velmora's fake platform bridge for tests"
  REQUIRES velmora)
