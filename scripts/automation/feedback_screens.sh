#!/bin/sh
# Takes the screenshots of what the game tells the player (docs/screenshots/feedback/): the first-run
# hint, a level up, a death and what it adds, a dream weave's result, the offline popup with the time
# away and its claim, the pray button greyed at 0 left and its reason, the ornaments' risks, and the
# start-up error page of a broken table. Each shot runs headless from a save prepared here.
# Usage: feedback_screens.sh [PROGRAM] [OUT] (default: the release, ci or debug build; docs/screenshots/feedback)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/find_program.sh"
find_program feedback_screens.sh "${1:-}" || exit 2
use_folders "${2:-$here/../../docs/screenshots/feedback}"
now=$(date +%s)
today=$(TZ=Asia/Shanghai date +%Y%m%d)

# save NAME FIELD=VALUE…: the prepared record with the given fields replaced, as the data folder $work/NAME.
. "$here/prepared_save.sh"
save() {
  name=$1
  shift
  prepared_save "$work/$name" "$@"
}

# shoot NAME SCRIPT-LINES: plays the lines from the save NAME (or a first run without one).
shoot() {
  mkdir -p "$work/$1"
  printf '%s\n' "$2" >"$work/$1.txt"
  (cd "$out" && "$program" --headless --scene Game --data-dir "$work/$1" --script "$work/$1.txt" --seed 7 \
    --tz Asia/Shanghai >"$work/$1.log" 2>&1) || { cat "$work/$1.log"; exit 1; }
}

shoot first_run "wait 0.8
screenshot first_minute_hint.png"

save level_up exp=11 enemyHp=25
shoot level_up "wait 0.3
tap 540 1100
wait 0.6
screenshot level_up_message.png"

save death healthValue=1 lv=3 enemyLevel=3 enemyHp=140 enemyMaxHp=140
shoot death "wait 0.3
tap 540 1100
wait 1.2
screenshot death_revive_gain.png"

save weave lv=50 exp=1200 dieCount=120 healthValue=130 enemyLevel=54 enemyHp=200000 enemyMaxHp=238303
shoot weave "click DreamWeaveButton
wait 0.3
click DreamWeaveStartButton
wait 0.3
screenshot dream_weave_confirm.png
click DreamWeaveConfirmButton
wait 0.5
screenshot dream_weave_result.png"

save offline lastOfflineTimeStamp=$((now - 7500)) enemyLevel=5 enemyHp=202 enemyMaxHp=202
shoot offline "wait 0.5
screenshot offline_popup_time_away.png
click OfflineClaimButton
wait 0.5
screenshot offline_claim_message.png"

save pray prayAdTodayCount=10
shoot pray "click PrayButton
wait 0.5
screenshot pray_button_disabled.png
click QiyuanPrayButton
wait 0.3
screenshot pray_button_pressed_reason.png"

save low_level lv=12
shoot low_level "click DreamWeaveButton
wait 0.3
click DreamWeaveStartButton
wait 0.3
screenshot dream_weave_disabled_reason.png"

save ornaments dreamCoin=40 ornamentAtkLv=12 ornamentSelfDmgLv=34 ornamentCritLv=100
shoot ornaments "click DreamOrnamentButton
click SelfDmgUpgradeButton
click SelfDmgUpgradeButton
click SelfDmgUpgradeButton
wait 0.3
screenshot ornaments_cost_and_risk.png"

# The program beside a copy of the resources whose stage table is cut short.
mkdir -p "$work/broken/bin"
cp "$program" "$work/broken/bin/"
cp -r "$here/../../resources" "$work/broken/bin/resources"
printf '{"stageList":[{"stage":1,' >"$work/broken/bin/resources/ConfigJson/StageHP.json"
program=$work/broken/bin/$(basename "$program")
shoot broken_table "wait 0.5
screenshot startup_error_card.png"

echo "screenshots in $out"
