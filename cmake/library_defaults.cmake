# What every library of Ombrix and Velmora shares, static or shared: position-independent code (a game's
# shared library on a phone links them), symbols hidden but for the API that the public headers mark
# (OMBRIX_API, VELMORA_API), and for a shared build a versioned soname and the define that turns the
# marks on for the library and its users.
#   dreamweave_library_defaults(TARGET SHARED_DEFINE)
function(dreamweave_library_defaults target shared_define)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    # 0.x: a new minor version may break the interface (see the package version files), so it is the soname's.
    # Installed side by side in one folder, they find each other there, wherever the prefix was moved;
    # what lies elsewhere (a JDK's libjvm) the program that links them finds.
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                                               SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
                                               INSTALL_RPATH "\$ORIGIN")
    target_compile_definitions(${target} PUBLIC ${shared_define})
  elseif(type STREQUAL "STATIC_LIBRARY" AND NOT APPLE AND NOT MSVC)
    # Hidden visibility leaves the standard library's template instances that our code makes (vectors of
    # our types and the like) visible: a shared library that links this archive keeps none of its
    # symbols in its own interface.
    set(archive ${CMAKE_STATIC_LIBRARY_PREFIX}${target}${CMAKE_STATIC_LIBRARY_SUFFIX})
    target_link_options(${target} INTERFACE "LINKER:--exclude-libs,${archive}")
  endif()
endfunction()
