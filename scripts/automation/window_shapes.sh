#!/bin/sh
# Takes the screenshots of the game in windows of other shapes than the phone's (docs/screenshots/
# window-shapes/): the battle and a panel at 1280x720, 960x540, 360x640 and 400x900, the start scene's
# consent card at 1280x720 and 360x640, and the advertising demo at 1280x720 (it adapts rather than
# letterboxes). Each runs headless from a fresh data folder.
# Usage: window_shapes.sh [PROGRAM] [OUT] (PROGRAM as for battle_tour.sh; OUT by default docs/screenshots/window-shapes)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/find_program.sh"
find_program window_shapes.sh "${1:-}" || exit 2
use_folders "${2:-$here/../../docs/screenshots/window-shapes}"

# shot SCENE SIZE NAME [COMMAND…]: the scene at that size after a second (and the commands), as NAME.png
shot() {
  scene=$1 size=$2 name=$3
  shift 3
  rm -rf "$work/data"
  { echo "wait 1"; for command in "$@"; do echo "$command"; done; echo "wait 0.3"; echo "screenshot $out/$name.png"; } >"$work/run.txt"
  "$program" --headless --scene "$scene" --size "$size" --seed 1 --data-dir "$work/data" --script "$work/run.txt" \
    >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
}

for size in 1280x720 960x540 360x640 400x900; do
  shot Game "$size" "game_$size"
done
shot Game 1280x720 game_1280x720_dream_ornaments "click DreamOrnamentButton"
shot Game 360x640 game_360x640_dream_ornaments "click DreamOrnamentButton"
shot Start 1280x720 start_1280x720
shot Start 360x640 start_360x640
shot VelmoraAdDemo 1280x720 demo_1280x720
