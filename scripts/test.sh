#!/usr/bin/env bash
# Sets up, builds everything with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
# No sound card on build machines; the audio layer then uses SDL's silent driver.
SDL_AUDIODRIVER=dummy ctest --preset ci -j "$(nproc)"
