#!/bin/sh
# Plays battle_tour.txt headless from the prepared level-50 save and leaves the screenshots, the save
# file and the log in OUT (default: ./battle-tour).
set -eu
usage="usage: battle_tour.sh [PROGRAM] [OUT]
  PROGRAM  the dreamweave program (default: the README's build, build/release/app/dreamweave,
           else build/ci/app/dreamweave, else build/debug/app/dreamweave, else dreamweave on PATH)
  OUT      folder for the screenshots, save file and log (default: ./battle-tour)"
case "${1:-}" in -h|--help) echo "$usage"; exit 0 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
. "$here/find_program.sh"
find_program battle_tour.sh "${1:-}" || { echo "$usage" >&2; exit 2; }
out=${2:-battle-tour}
mkdir -p "$out/data"
cp "$here/level50_save.json" "$out/data/SaveData.json"
cd "$out"
"$program" --headless --scene Game --data-dir data --script "$here/battle_tour.txt" --seed 7
echo "screenshots in $(pwd)"
