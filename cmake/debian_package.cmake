# `cpack -G DEB` in a build folder: the Debian development package libombrix-velmora-dev of what that
# build installs (component Development: libraries, headers, jars, CMake and pkg-config files, docs),
# under /usr, for the build's processor. Depends on the Debian packages the installed files need.
# Included by packaging.cmake after every install rule.

set(CPACK_PACKAGE_NAME ${DREAMWEAVE_DEV_PACKAGE})
set(CPACK_PACKAGE_VERSION ${Velmora_VERSION})
set(CPACK_PACKAGE_VENDOR "Dreamweave")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Velmora advertising layer and Ombrix engine layer (development files)")
set(CPACK_PACKAGE_CONTACT "Dreamweave maintainers <maintainers@dreamweave.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL Development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME ${DREAMWEAVE_DEV_PACKAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)

# The target's architecture, not this machine's (a cross build packages for the phone's processor).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()

set(_dreamweave_deb_depends "nlohmann-json3-dev (>= 3)" "libfmt-dev")
if(OMBRIX_HAS_DESKTOP)
  list(APPEND _dreamweave_deb_depends libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
              libhowardhinnant-date-dev)
endif()
list(JOIN _dreamweave_deb_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# A JDK for the JNI headers and the desktop JVM; Android's org.json for the jars.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "openjdk-17-jdk-headless, libandroid-json-java, pkg-config")

include(CPack)
