#!/usr/bin/env bash
# Sets up, builds and starts the game: a window when a display is there, otherwise the headless host.
# Extra arguments go to the program (see `dreamweave --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target dreamweave
exec build/release/app/dreamweave "$@"
