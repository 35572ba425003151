#!/usr/bin/env bash
# Builds Ombrix and Velmora as shared libraries alone (BUILD_SHARED_LIBS=ON, in build/shared), installs
# them, moves the prefix (installed libraries must find each other wherever it lies, and name no path of
# this build), builds the example game of another studio (examples/consumer) against it and runs it.
# Ends with what libvelmora.so needs and how many symbols it exports.
#   scripts/check_shared_build.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/shared
work="$PWD/$build/check"
rm -rf "$work"
mkdir -p "$work"

cmake -S . -B "$build" -G Ninja -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDREAMWEAVE_WERROR=ON >/dev/null
cmake --build "$build"
cmake --install "$build" --prefix "$work/staging" >/dev/null
mv "$work/staging" "$work/prefix"
if grep -rlF -e "$PWD" -e "$work/staging" "$work/prefix"; then
  echo "check_shared_build: the files above name a path of this machine's build" >&2
  exit 1
fi

cmake -S examples/consumer -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/consumer"
"$work/consumer/consumer_game"
OMBRIX_JAVA_PATH="$work/prefix/share/java" "$work/consumer/consumer_desktop"

velmora="$work/prefix/lib/libvelmora.so"
readelf -d "$velmora" | grep -E 'NEEDED|SONAME'
echo "libvelmora.so exports $(nm -D --defined-only "$velmora" | wc -l) dynamic symbols"
