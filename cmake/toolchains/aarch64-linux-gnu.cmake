# Cross build for arm64 Linux (a phone's processor) with Debian's cross compiler and arm64 multiarch
# packages (scripts/setup.sh --arm64); the test programs run under qemu's user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The emulator loads the arm64 packages' own dynamic loader (/lib/ld-linux-aarch64.so.1), the one that
# matches their libc. `-L /usr/aarch64-linux-gnu` would load the cross compiler's loader, a different
# glibc build whose private data the packages' libc reads differently: pthread_create then walks its stack
# cache forever, which is why the JVM never started.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# Libraries and headers from the arm64 packages only; programs (javac, jar, pkg-config) from the build machine.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64 packages")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# JNI against the arm64 JDK; javac and jar stay the build machine's JDK 17 (bytecode is the same).
set(DREAMWEAVE_ARM64_JAVA_HOME /usr/lib/jvm/java-17-openjdk-arm64)
set(JAVA_INCLUDE_PATH ${DREAMWEAVE_ARM64_JAVA_HOME}/include CACHE PATH "")
set(JAVA_INCLUDE_PATH2 ${DREAMWEAVE_ARM64_JAVA_HOME}/include/linux CACHE PATH "")
set(JAVA_AWT_INCLUDE_PATH ${DREAMWEAVE_ARM64_JAVA_HOME}/include CACHE PATH "")
set(JAVA_JVM_LIBRARY ${DREAMWEAVE_ARM64_JAVA_HOME}/lib/server/libjvm.so CACHE FILEPATH "")
# Nothing links AWT; named so that FindJNI does not settle on the build machine's.
set(JAVA_AWT_LIBRARY ${DREAMWEAVE_ARM64_JAVA_HOME}/lib/libawt_headless.so CACHE FILEPATH "")
