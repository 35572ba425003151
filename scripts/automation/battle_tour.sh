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
root=$here/../..
program=${1:-}
case "$program" in */*|"") ;; *) program=$(command -v "$program" || echo "$program") ;; esac
if [ -z "$program" ]; then
  for preset in release ci debug; do
    if [ -x "$root/build/$preset/app/dreamweave" ]; then program=$root/build/$preset/app/dreamweave; break; fi
  done
  [ -n "$program" ] || program=$(command -v dreamweave || true)
fi
if [ -z "$program" ] || [ ! -x "$program" ]; then
  echo "battle_tour.sh: no dreamweave program found${program:+ at '$program'}; build it (scripts/run.sh or the README's commands) or name it" >&2
  echo "$usage" >&2
  exit 2
fi
out=${2:-battle-tour}
mkdir -p "$out/data"
cp "$here/level50_save.json" "$out/data/SaveData.json"
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
cd "$out"
"$program" --headless --scene Game --data-dir data --script "$here/battle_tour.txt" --seed 7
echo "screenshots in $(pwd)"
