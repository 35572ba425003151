#!/bin/sh
# Plays battle_tour.txt headless from the prepared level-50 save and leaves the screenshots, the save
# file and the log in OUT (default: ./battle-tour). Usage: battle_tour.sh [PROGRAM] [OUT]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../../build/debug/app/dreamweave}
out=${2:-battle-tour}
mkdir -p "$out/data"
cp "$here/level50_save.json" "$out/data/SaveData.json"
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
cd "$out"
"$program" --headless --scene Game --data-dir data --script "$here/battle_tour.txt" --seed 7
echo "screenshots in $(pwd)"
