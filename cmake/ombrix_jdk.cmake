# Finds a JDK 17 or later (javac, jar, JNI headers and libjvm) and Android's org.json jar for this
# build's Java side. JDK 17 is preferred where several sit side by side (another may win the PATH), so
# JAVA_HOME is fixed from the real path of javac, 17's first. Included by every folder that builds or
# runs Java (UseJava settings are per folder). The installed packages need none of it: they find the
# JNI headers where they are used (ombrix_find_jni.cmake).

set(OMBRIX_JAVA_HOME "" CACHE PATH "JDK 17 home (empty: derived from the real path of javac 17)")
if(NOT OMBRIX_JAVA_HOME)
  find_program(_ombrix_javac NAMES javac
               HINTS /usr/lib/jvm/java-17-openjdk-amd64/bin /usr/lib/jvm/java-17-openjdk/bin
               NO_CACHE)
  if(_ombrix_javac)
    file(REAL_PATH "${_ombrix_javac}" _ombrix_javac_real)
    get_filename_component(_ombrix_bin "${_ombrix_javac_real}" DIRECTORY)
    get_filename_component(_ombrix_home "${_ombrix_bin}" DIRECTORY)
    set(OMBRIX_JAVA_HOME "${_ombrix_home}" CACHE PATH "JDK 17 home" FORCE)
  endif()
endif()
set(ENV{JAVA_HOME} "${OMBRIX_JAVA_HOME}")
set(JAVA_HOME "${OMBRIX_JAVA_HOME}")

find_package(Java 17 COMPONENTS Development QUIET)
if(NOT Java_FOUND)
  message(FATAL_ERROR "A JDK 17 or later was not found: install the Debian package openjdk-17-jdk-headless")
endif()
if(Java_VERSION_MAJOR LESS 17)
  message(FATAL_ERROR "A JDK 17 or later is required, found ${Java_VERSION_STRING} at ${Java_JAVAC_EXECUTABLE}")
endif()
include(UseJava)
if(NOT ANDROID)
  find_package(JNI QUIET)
  if(NOT JNI_FOUND)
    message(FATAL_ERROR "The JDK's JNI was not found: install the Debian package openjdk-17-jdk-headless")
  endif()
endif()

find_file(OMBRIX_ANDROID_JSON_JAR com.android.json.jar PATHS /usr/share/java
          DOC "Android's org.json jar (Debian package libandroid-json-java)")
if(NOT OMBRIX_ANDROID_JSON_JAR)
  message(FATAL_ERROR "Android's org.json jar was not found: install the Debian package libandroid-json-java")
endif()
