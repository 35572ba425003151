#!/bin/sh
# Takes the screenshots of the notices that keep the player from losing anything without a word
# (docs/screenshots/notices/): saves failing on a full disk and in a folder that cannot be written, the
# next enemy right after a kill, the day rollover's toast over a running pray buff, the start-up's retry
# after a failed platform check, and the two agreements opened from the consent card. Each shot runs
# headless from a save prepared here. The failing saves need a small file system of their own (a user
# namespace with tmpfs, Linux); without one, a folder in the way of the save's temporary file stands in.
# Usage: notice_screens.sh [PROGRAM] [OUT] (default: the release, ci or debug build; docs/screenshots/notices)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/find_program.sh"
find_program notice_screens.sh "${1:-}" || exit 2
use_folders "${2:-$here/../../docs/screenshots/notices}"
today=$(TZ=Asia/Shanghai date +%Y%m%d)
yesterday=$(TZ=Asia/Shanghai date -d yesterday +%Y%m%d)

# save FOLDER FIELD=VALUE…: a game at level 5 and stage 6 with the given fields replaced, as
# FOLDER/SaveData.json.
. "$here/prepared_save.sh"
save() {
  folder=$1
  shift
  prepared_save "$folder" dieCount=12 healthValue=22 lv=5 exp=40 enemyLevel=6 enemyHp=280 enemyMaxHp=280 "$@"
}

# shoot NAME SCRIPT-LINES [OPTIONS…]: plays the lines in the game scene (or as OPTIONS say) from the data
# folder $work/NAME.
shoot() {
  name=$1
  lines=$2
  shift 2
  mkdir -p "$work/$name"
  printf '%s\n' "$lines" >"$work/$name.txt"
  (cd "$out" && "$program" --headless --scene Game --data-dir "$work/$name" --log "$work/$name.log" \
    --script "$work/$name.txt" --seed 7 --tz Asia/Shanghai "$@" >"$work/$name.out" 2>&1) ||
    { cat "$work/$name.out"; exit 1; }
}

# A save that fails: every write of the file is refused ("full": no space left; "read-only": the folder
# cannot be written). The game goes on and the notice stays at the top.
failing_save() {
  kind=$1
  shot="wait 0.3
tap 540 1100
wait 1.5
screenshot save_failed_$kind.png"
  if unshare -rm true 2>/dev/null; then
    mkdir -p "$work/$kind"
    printf '%s\n' "$shot" >"$work/$kind.txt"
    unshare -rm sh -c '
      set -eu
      kind=$1 dir=$2 program=$3 out=$4 work=$5
      mount -t tmpfs -o size=64k tmpfs "$dir"
      . "$6"
      save "$dir"
      if [ "$kind" = full ]; then dd if=/dev/zero of="$dir/filler" bs=1k 2>/dev/null || true; fi
      if [ "$kind" = read-only ]; then mount -o remount,ro "$dir"; fi
      cd "$out"
      "$program" --headless --scene Game --data-dir "$dir" --log "$work/$kind.log" --script "$work/$kind.txt" \
        --seed 7 --tz Asia/Shanghai >"$work/$kind.out" 2>&1 || { cat "$work/$kind.out"; exit 1; }
    ' sh "$kind" "$work/$kind" "$program" "$out" "$work" "$work/save.sh"
  else
    save "$work/$kind"
    mkdir "$work/$kind/SaveData.json.tmp"
    shoot "$kind" "$shot"
  fi
}
# The save function for the namespace's shell.
{ echo "today=$today"; cat "$here/prepared_save.sh"; sed -n '/^save() {/,/^}/p' "$0"; } >"$work/save.sh"
failing_save full
failing_save read-only

save "$work/kill" enemyHp=20
shoot kill "wait 0.3
tap 540 1100
wait 0.45
screenshot enemy_after_kill.png"

save "$work/rollover" prayAdLastDate=$yesterday prayAdTodayCount=3 prayBuffRemainTime=7080.0
shoot rollover "wait 0.3
screenshot rollover_toast.png"

shoot retry "click PrivacyAcceptButton
wait 1.5
screenshot startup_retry_card.png" --scene Start --platform unreachable

shoot agreements "click UserAgreementLink
wait 0.3
screenshot user_agreement_panel.png
key Escape
click PrivacyPolicyLink
wait 0.3
screenshot privacy_policy_panel.png" --scene Start

echo "screenshots in $out"
