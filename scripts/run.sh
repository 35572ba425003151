#!/usr/bin/env bash
# Sets up, builds and starts the game: a window when a display is there, otherwise the headless host.
# Extra arguments go to the program (see `dreamweave --help`). With --java-first first, the same program
# starts as a phone starts it: a JVM loads the app's jars and libdreamweave.so (dreamweave-launcher.jar).
set -euo pipefail
cd "$(dirname "$0")/.."
java_first=no
if [ "${1:-}" = --java-first ]; then
  java_first=yes
  shift
fi
scripts/setup.sh
cmake --preset release >/dev/null
if [ "$java_first" = yes ]; then
  cmake --build --preset release --target dreamweave_library dreamweave_launcher_jar
  java_home=$(sed -n 's/^OMBRIX_JAVA_HOME:PATH=//p' build/release/CMakeCache.txt)
  exec "${java_home:+$java_home/bin/}java" -jar build/release/share/java/dreamweave-launcher.jar "$@"
fi
cmake --build --preset release --target dreamweave
exec build/release/app/dreamweave "$@"
