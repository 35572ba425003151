# Installs Ombrix and Velmora as relocatable CMake packages: headers, libraries (static, or shared with
# BUILD_SHARED_LIBS), the objects of Ombrix::java_onload, the jars, and package files with versions
# (find_package(Ombrix CONFIG) / find_package(Velmora CONFIG)), pkg-config files, the guide, README and
# changelog; and `cpack -G DEB` makes the Debian development package of the same. Included last by the
# root list, once every target is defined.
include(CMakePackageConfigHelpers)

# Everything installed from here on is the libraries' package (component Development); the game's own
# files, installed before, are not part of it.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME Development)
set(DREAMWEAVE_DEV_PACKAGE libombrix-velmora-dev)

set(OMBRIX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Ombrix)
set(VELMORA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmora)
set(OMBRIX_JAVA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/java)

# ombrix_install_export(SET NAMESPACE DESTINATION): the targets gathered under SET, and their file.
function(ombrix_install_export set namespace destination)
  get_property(targets GLOBAL PROPERTY ${set})
  if(NOT targets)
    return()
  endif()
  install(TARGETS ${targets} EXPORT ${set}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/ombrix-objects)
  install(EXPORT ${set} NAMESPACE ${namespace} DESTINATION ${destination})
endfunction()

get_target_property(_ombrix_jar ombrix_jar JAR_FILE)
get_target_property(_velmora_include velmora VELMORA_GENERATED_INCLUDE)

# Headers: each part's *.h below its include root, keeping the folders the includes name.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ombrix/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ombrix
        FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/velmora/include/velmora ${PROJECT_SOURCE_DIR}/velmora/testing/include/velmora
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${_velmora_include}/velmora/velmora_version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velmora)
install(FILES ${_ombrix_jar} DESTINATION ${OMBRIX_JAVA_INSTALL_DIR})
if(OMBRIX_HAS_DESKTOP)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/simulated_ads/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/simulated_ads
          FILES_MATCHING PATTERN "*.h" PATTERN java EXCLUDE)
  get_target_property(_simulated_ads_jar velmora_simulated_ads_jar JAR_FILE)
  install(FILES ${_simulated_ads_jar} DESTINATION ${OMBRIX_JAVA_INSTALL_DIR})
endif()

set_property(GLOBAL APPEND PROPERTY OmbrixTargets dreamweave_options)
ombrix_install_export(OmbrixTargets Ombrix:: ${OMBRIX_CMAKE_DIR})
ombrix_install_export(OmbrixJavaDesktopTargets Ombrix:: ${OMBRIX_CMAKE_DIR})
ombrix_install_export(OmbrixDesktopTargets Ombrix:: ${OMBRIX_CMAKE_DIR})
ombrix_install_export(VelmoraTargets Velmora:: ${VELMORA_CMAKE_DIR})
ombrix_install_export(VelmoraDesktopTargets Velmora:: ${VELMORA_CMAKE_DIR})

foreach(package Ombrix Velmora)
  string(TOUPPER ${package} upper)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/${package}Config.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/${package}Config.cmake INSTALL_DESTINATION ${${upper}_CMAKE_DIR}
    PATH_VARS OMBRIX_JAVA_INSTALL_DIR)
  # 0.x: a new minor version may break the interface, so only the same minor version matches.
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${package}ConfigVersion.cmake
    VERSION ${${package}_VERSION} COMPATIBILITY SameMinorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${package}Config.cmake ${CMAKE_CURRENT_BINARY_DIR}/${package}ConfigVersion.cmake
          DESTINATION ${${upper}_CMAKE_DIR})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/cmake/ombrix_find_jni.cmake ${PROJECT_SOURCE_DIR}/cmake/ombrix_find_sdl2.cmake
        DESTINATION ${OMBRIX_CMAKE_DIR})
# For consumers that build for a phone's processor on this kind of machine.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/toolchains/aarch64-linux-gnu.cmake DESTINATION ${OMBRIX_CMAKE_DIR}/toolchains)

include(${CMAKE_CURRENT_LIST_DIR}/pkg_config.cmake)

# The repository has no licence file yet; the package carries whichever one it gets.
set(_dreamweave_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${DREAMWEAVE_DEV_PACKAGE})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${_dreamweave_doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/velmora/README.md DESTINATION ${_dreamweave_doc_dir}/velmora)
foreach(_licence LICENSE LICENSE.md COPYING)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${_licence})
    install(FILES ${PROJECT_SOURCE_DIR}/${_licence} DESTINATION ${_dreamweave_doc_dir})
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)
