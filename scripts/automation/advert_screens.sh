#!/bin/sh
# Takes the screenshots of the simulated adverts (docs/screenshots/adverts/): the pray panel's reward
# video playing in windows of four shapes, its end card when the library will not verify the reward
# (--ads verified=no), and the advertising demo scrolled to its bottom with a banner showing. Each runs
# headless from a fresh data folder.
# Usage: advert_screens.sh [PROGRAM] [OUT] (PROGRAM as for battle_tour.sh; OUT by default docs/screenshots/adverts)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/find_program.sh"
find_program advert_screens.sh "${1:-}" || exit 2
use_folders "${2:-$here/../../docs/screenshots/adverts}"

# shot SCENE SIZE NAME ADS COMMAND…: the commands in the scene at that size, then the screenshot NAME.png
shot() {
  scene=$1 size=$2 name=$3 ads=$4
  shift 4
  rm -rf "$work/data"
  { for command in "$@"; do echo "$command"; done; echo "screenshot $out/$name.png"; } >"$work/run.txt"
  "$program" --headless --scene "$scene" --size "$size" --seed 1 --data-dir "$work/data" --ads "$ads" \
    --script "$work/run.txt" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
}

pray="wait 1|click PrayButton|wait 0.3|click QiyuanPrayButton"
# shellcheck disable=SC2086 # the commands are split on |
IFS='|'
for size in 1280x720 960x540 360x640 1080x1920; do
  shot Game "$size" "game_reward_video_$size" fill=all $pray "wait 2"
done
shot Game 540x960 game_reward_video_end_not_verified verified=no $pray "wait 5.3"
shot VelmoraAdDemo 1080x1920 demo_banner_bottom fill=all "click InitButton" "wait 0.2" "click BannerLoad" "wait 0.5" \
  "click BannerShow" "wait 0.2" "click FeedLoad" "wait 0.3"
