# For the installed Ombrix package: the JNI headers, and the JVM, of a JDK 17 or later, found where the
# package is used (nothing of the machine that built it). JAVA_HOME (environment or cache) picks among
# several JDKs; a cross toolchain names the target's (JAVA_INCLUDE_PATH, JAVA_JVM_LIBRARY). Without a JDK
# a consumer still configures: only targets that include the interop's headers (ombrix/java/...) or
# create a JVM need one.
#   ombrix_find_jni(HEADERS_FOUND JVM_FOUND): gives Ombrix::jni_headers the include folders, and sets
#   the two results.
function(ombrix_find_jni headers_found jvm_found)
  set(${headers_found} FALSE PARENT_SCOPE)
  set(${jvm_found} FALSE PARENT_SCOPE)
  # FindJNI looks in JAVA_HOME and in folders it knows, which miss newer JDKs: without a JAVA_HOME the
  # JDK is the one whose javac is on the PATH.
  if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND NOT JAVA_INCLUDE_PATH)
    find_program(_ombrix_javac javac NO_CACHE)
    if(_ombrix_javac)
      file(REAL_PATH "${_ombrix_javac}" _ombrix_javac)
      get_filename_component(_ombrix_home "${_ombrix_javac}" DIRECTORY)
      get_filename_component(JAVA_HOME "${_ombrix_home}" DIRECTORY)
    endif()
  endif()
  find_package(JNI QUIET)
  if(NOT JAVA_INCLUDE_PATH OR NOT EXISTS "${JAVA_INCLUDE_PATH}/jni.h")
    message(STATUS "Ombrix: no JDK found, so no JNI headers (targets that include ombrix/java/... need "
                   "a JDK 17 or later: Debian openjdk-17-jdk-headless, or set JAVA_HOME)")
    return()
  endif()
  get_filename_component(home "${JAVA_INCLUDE_PATH}" DIRECTORY)
  if(EXISTS "${home}/release")
    file(STRINGS "${home}/release" version REGEX "^JAVA_VERSION=")
    if(version MATCHES "\"([0-9]+)" AND CMAKE_MATCH_1 LESS 17)
      message(STATUS "Ombrix: the JDK at ${home} is older than 17 and is not used (set JAVA_HOME to a JDK 17 or later)")
      return()
    endif()
  endif()
  set_property(TARGET Ombrix::jni_headers APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
               "${JAVA_INCLUDE_PATH}" ${JAVA_INCLUDE_PATH2})
  set(${headers_found} TRUE PARENT_SCOPE)
  if(TARGET JNI::JVM AND JAVA_JVM_LIBRARY)
    set(${jvm_found} TRUE PARENT_SCOPE)
  endif()
endfunction()
