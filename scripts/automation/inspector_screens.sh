#!/bin/sh
# Takes the screenshots of the advert inspector (docs/screenshots/inspector/): during a reward video and
# after a load that found no advert (--ads nofill=SLOT), in the game and in the demo, and the game's save
# buttons. Each runs headless against the simulated advertising library from an empty data folder.
# Usage: inspector_screens.sh [PROGRAM] [OUT] (default: the release, ci or debug build; docs/screenshots/inspector)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/find_program.sh"
find_program inspector_screens.sh "${1:-}" || exit 2
use_folders "${2:-$here/../../docs/screenshots/inspector}"

# shoot NAME SCENE SCRIPT-LINES [OPTION...]: plays the lines in SCENE from an empty data folder.
shoot() {
  name=$1 scene=$2 lines=$3
  shift 3
  mkdir -p "$work/$name"
  printf '%s\n' "$lines" >"$work/$name.txt"
  (cd "$out" && "$program" --headless --scene "$scene" --data-dir "$work/$name" --script "$work/$name.txt" "$@" \
    >"$work/$name.log" 2>&1) || { cat "$work/$name.log"; exit 1; }
}

# The pray panel's advert, three seconds in: the inspector over the advert's card.
shoot game_reward Game "wait 1
click PrayButton
wait 0.3
click QiyuanPrayButton
key F2
wait 3
screenshot game_inspector_during_reward_video.png"

# The pray slot never fills: its loads at start-up and at the pray button fail with no_fill.
shoot game_no_fill Game "wait 1
click PrayButton
wait 0.3
click QiyuanPrayButton
wait 1
key F2
wait 0.3
screenshot game_inspector_after_no_fill.png" --ads nofill=7310011

# The demo's reward video watched to its reward, before the player closes it.
shoot demo_reward VelmoraAdDemo "click InitButton
wait 0.2
click RewardLoad
wait 0.5
click RewardShow
key F2
wait 5.2
screenshot demo_inspector_during_reward_video.png"

# The demo's reward slot never fills; a banner loads beside it.
shoot demo_no_fill VelmoraAdDemo "click InitButton
wait 0.2
click BannerLoad
click RewardLoad
wait 0.5
key F2
wait 0.3
screenshot demo_inspector_after_no_fill.png" --ads nofill=2008801
# The save's debugging buttons pressed through the pointer path: HasSave after DeleteSave (pressed twice,
# as it asks first).
shoot game_save_controls Game "wait 0.5
key F2
click InspectorHasSaveButton
click InspectorSaveInfoButton
click InspectorDeleteSaveButton
click InspectorDeleteSaveButton
click InspectorHasSaveButton
wait 0.2
screenshot game_inspector_save_controls.png"
echo "inspector_screens.sh: screenshots in $out"
