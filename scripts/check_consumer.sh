#!/usr/bin/env bash
# Builds the example game of another studio (examples/consumer) against Velmora three ways and runs it:
# from an installed prefix (moved after the install, and checked to name no path of this build), through
# add_subdirectory of this checkout, and through FetchContent.
#   scripts/check_consumer.sh [BUILD_DIR]    (default build/ci, which must be built)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/ci}"
work="$PWD/$build/consumer"
rm -rf "$work"
mkdir -p "$work"

echo "== installed package"
cmake --install "$build" --prefix "$work/staging" >/dev/null
mv "$work/staging" "$work/prefix"  # a prefix that works only where it was installed would fail below
if grep -rlF -e "$PWD" -e "$work/staging" "$work/prefix"; then
  echo "check_consumer: the files above name a path of this machine's build" >&2
  exit 1
fi
cmake -S examples/consumer -B "$work/installed" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/installed"
"$work/installed/consumer_game"
OMBRIX_JAVA_PATH="$work/prefix/share/java" "$work/installed/consumer_desktop"

echo "== add_subdirectory"
cmake -S examples/consumer -B "$work/subdirectory" -G Ninja -DDREAMWEAVE_CHECKOUT="$PWD" >/dev/null
cmake --build "$work/subdirectory"
"$work/subdirectory/consumer_game"
"$work/subdirectory/consumer_desktop"  # finds the jars in its build tree's share/java

echo "== FetchContent"
cmake -S examples/consumer -B "$work/fetched" -G Ninja -DDREAMWEAVE_FETCH_SOURCE="$PWD" >/dev/null
cmake --build "$work/fetched"
"$work/fetched/consumer_game"
