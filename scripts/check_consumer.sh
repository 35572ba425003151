#!/usr/bin/env bash
# Builds the example game of another studio (examples/consumer) against Velmora from outside this build
# and runs it. From the installed prefix (moved after the install, and checked to name no path of this
# build): the game with the fake bridge, the desktop program, and the phone's shape, where a Java main
# puts the app's jars in a class loader of its own and loads the game's shared library (no libjvm), whose
# JNI_OnLoad gets the VM. Natively also: the package without a JDK, add_subdirectory, FetchContent.
#   scripts/check_consumer.sh [BUILD_DIR]           native (default build/ci, which must be built)
#   scripts/check_consumer.sh --arm64 [BUILD_DIR]   the arm64 install only (default build/arm64, built
#                                                   with the arm64 preset), its programs under qemu-aarch64
set -euo pipefail
cd "$(dirname "$0")/.."
arch=native
if [ "${1:-}" = "--arm64" ]; then
  arch=arm64
  shift
fi
if [ "$arch" = arm64 ]; then build="${1:-build/arm64}"; else build="${1:-build/ci}"; fi
work="$PWD/$build/consumer"
prefix="$work/prefix"
json_jar=/usr/share/java/com.android.json.jar  # Android's org.json: the system's jar, not one we install
if [ "$arch" = arm64 ]; then
  run=(qemu-aarch64)
  java=(qemu-aarch64 /usr/lib/jvm/java-17-openjdk-arm64/bin/java)
  readelf=aarch64-linux-gnu-readelf
  nm=aarch64-linux-gnu-nm
  configure=(--toolchain "$prefix/lib/cmake/Ombrix/toolchains/aarch64-linux-gnu.cmake")
else
  run=()
  java=(java)
  readelf=readelf
  nm=nm
  configure=()
fi
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "check_consumer: $*" >&2
  exit 1
}

# The package, installed and then moved: a prefix that works only where it was installed fails below.
# Its CMake files name no folder of this machine's build nor of its JDK or jars; the consumer's
# configure finds those. The arm64 toolchain file is meant to name where Debian keeps the arm64 JDK.
install_package() {
  cmake --install "$build" --prefix "$work/staging" >/dev/null
  mv "$work/staging" "$prefix"
  if grep -rlF -e "$PWD" -e "$work/staging" "$prefix"; then
    fail "the files above name a path of this machine's build"
  fi
  if grep -rlF --include='*.cmake' --exclude-dir=toolchains -e /usr/lib/jvm -e /usr/share/java "$prefix"; then
    fail "the package files above name this machine's JDK or system jars"
  fi
}

# A phone's library of the game: no libjvm (the VM comes from the app), JNI_OnLoad, and few exports.
check_phone_library() {
  local library="$1" needed exports
  needed="$("$readelf" -d "$library" | grep NEEDED)"
  exports="$("$nm" -D --defined-only "$library")"
  echo "-- $(basename "$library"): $(stat -c %s "$library") bytes, $(wc -l <<<"$exports") exported symbols"
  echo "$needed"
  echo "$exports"
  if grep -q 'libjvm\.so' <<<"$needed"; then fail "$library needs libjvm.so"; fi
  if ! grep -qw JNI_OnLoad <<<"$exports"; then fail "$library defines no JNI_OnLoad"; fi
}

# The Java-first start of each phone library, with JNI's checks on: any warning of them fails.
java_first_start() {
  local dir="$1" jars="$prefix/share/java" library log
  for library in "$dir"/libconsumer_phone.so "$dir"/libconsumer_phone_onload.so; do
    check_phone_library "$library"
    log="$library.log"
    if ! "${java[@]}" -Xcheck:jni -cp "$dir/consumer-launcher.jar" com.consumerstudio.launcher.ConsumerLauncher \
        "$library" "$jars/ombrix.jar" "$jars/velmora-simulated-ads.jar" "$json_jar" "$dir/consumer-game.jar" \
        >"$log" 2>&1; then
      cat "$log"
      fail "the Java-first start of $(basename "$library") failed"
    fi
    cat "$log"
    if grep -q WARNING "$log"; then fail "the JVM warned about $(basename "$library")'s JNI use"; fi
  done
}

echo "== installed package ($arch)"
install_package
cmake -S examples/consumer -B "$work/installed" -G Ninja "${configure[@]}" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/installed"
"${run[@]}" "$work/installed/consumer_game"
OMBRIX_JAVA_PATH="$prefix/share/java" "${run[@]}" "$work/installed/consumer_desktop"
java_first_start "$work/installed"
if [ "$arch" = arm64 ]; then exit 0; fi

echo "== installed package, no JDK"
# Neither the package (JNI) nor the game (Java) may find one: only consumer_game is made.
env -u JAVA_HOME cmake -S examples/consumer -B "$work/no_jdk" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_DISABLE_FIND_PACKAGE_JNI=ON -DCMAKE_DISABLE_FIND_PACKAGE_Java=ON --no-warn-unused-cli >/dev/null
cmake --build "$work/no_jdk"
"$work/no_jdk/consumer_game"
if grep -lF -e /usr/lib/jvm -e jni.h "$work/no_jdk/CMakeCache.txt" "$work/no_jdk/build.ninja"; then
  fail "the build without a JDK names one in the files above"
fi
if ninja -C "$work/no_jdk" -t targets all | grep -E '^(consumer_desktop|libconsumer_phone|consumer-game)'; then
  fail "the build without a JDK makes the Java parts above"
fi

echo "== add_subdirectory"
cmake -S examples/consumer -B "$work/subdirectory" -G Ninja -DDREAMWEAVE_CHECKOUT="$PWD" >/dev/null
cmake --build "$work/subdirectory"
"$work/subdirectory/consumer_game"
"$work/subdirectory/consumer_desktop"  # finds the jars in its build tree's share/java

echo "== FetchContent of the checkout's HEAD"
# A commit pinned as a game pins it: changes not committed yet are not in this build.
cmake -S examples/consumer -B "$work/fetched" -G Ninja -DDREAMWEAVE_FETCH_GIT="file://$PWD" \
  -DDREAMWEAVE_FETCH_TAG="$(git rev-parse HEAD)" >/dev/null
cmake --build "$work/fetched" --target consumer_game
"$work/fetched/consumer_game"
