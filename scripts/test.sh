#!/usr/bin/env bash
# Sets up, builds everything with warnings as errors, builds and runs the example consumer of the
# installed packages (scripts/check_consumer.sh; with --arm64 also against the arm64 install), and runs
# every test.
#   scripts/test.sh               the ci preset
#   scripts/test.sh --sanitizers  then the whole suite again under ASan+UBSan+LSan and under TSan
#   scripts/test.sh --fuzz [SEC]  then each libFuzzer target for SEC seconds (default 60; needs clang-14)
#   scripts/test.sh --arm64       then the arm64 cross build, its suite run under qemu-aarch64 (what CI runs)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"
if [ "$mode" = "--arm64" ]; then scripts/setup.sh --arm64; else scripts/setup.sh; fi
cmake --preset ci >/dev/null
cmake --build --preset ci
# Another studio's game built on the installed packages (a phone's shared library loaded from Java
# among them), through add_subdirectory and FetchContent; then on shared libraries.
scripts/check_consumer.sh build/ci
scripts/check_shared_build.sh
# No sound card on build machines; the audio layer then uses SDL's silent driver.
SDL_AUDIODRIVER=dummy ctest --preset ci -j "$(nproc)"

case "$mode" in
  "") ;;
  --sanitizers)
    for preset in sanitize tsan; do
      cmake --preset "$preset" >/dev/null
      cmake --build --preset "$preset"
      ctest --preset "$preset" -j "$(nproc)"
    done
    ;;
  --fuzz)
    seconds="${2:-60}"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz
    for corpus in fuzz/corpus/*/; do
      name="$(basename "$corpus")"
      work="build/fuzz/corpus/$name"  # the fuzzer grows its own copy; the seeds in the repo stay small
      mkdir -p "$work"
      cp -r "$corpus". "$work"
      echo "== $name for ${seconds}s"
      (cd build/fuzz && "fuzz/${name}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 "corpus/$name")
    done
    ;;
  --arm64)
    cmake --preset arm64 >/dev/null
    cmake --build --preset arm64
    ctest --preset arm64 -j "$(nproc)"
    scripts/check_consumer.sh --arm64 build/arm64
    ;;
  *) echo "usage: scripts/test.sh [--sanitizers | --fuzz [SECONDS] | --arm64]" >&2; exit 2 ;;
esac
