#!/bin/sh
# Runs every --platform outcome and every --ads failure headless and leaves, for each, what the player
# sees (NAME.png) and the run's log lines (NAME.log) in OUT (default: docs/screenshots/outcomes).
# Usage: outcome_tour.sh [PROGRAM] [OUT]; PROGRAM as for battle_tour.sh.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/find_program.sh"
find_program outcome_tour.sh "${1:-}" || { echo "usage: outcome_tour.sh [PROGRAM] [OUT]" >&2; exit 2; }
out=$(mkdir -p "${2:-$root/docs/screenshots/outcomes}" && cd "${2:-$root/docs/screenshots/outcomes}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# NAME SCENE SCRIPT OPTION VALUE
run() {
  rm -rf "$work/data" "$work"/shot*.png
  (cd "$work" && "$program" --headless --seed 7 --data-dir data --scene "$2" --script "$here/outcomes/$3" "$4" "$5" \
     2>/dev/null) || echo "$1: exit $?" >&2
  grep -v '存档保存成功' "$work/data/dreamweave.log" > "$out/$1.log"
  mv "$work/shot.png" "$out/$1.png"
  [ ! -f "$work/shot_after.png" ] || mv "$work/shot_after.png" "$out/$1_after.png"
}

run platform_adult Start platform_plain.txt --platform adult
run platform_minor_in_time Start platform_minor_in_time.txt --platform minor-in-time,playtime=3
run platform_minor_out_of_time Start platform_dialog.txt --platform minor-out-of-time
run platform_minor_out_of_hours Start platform_dialog.txt --platform minor-out-of-hours
run platform_below_age Start platform_dialog.txt --platform below-age
run platform_closes_verification Start platform_dialog.txt --platform closes-verification
run platform_unreachable Start platform_plain.txt --platform unreachable
run platform_init_fail_1001 Start platform_plain.txt --platform init-fail=1001
run platform_code_9001 Start platform_plain.txt --platform code=9001
run ads_fill_none Game ads_failure.txt --ads fill=none
run ads_nofill_pray_slot Game ads_failure.txt --ads nofill=7310011
run ads_fail_1001 Game ads_failure.txt --ads fail=1001
run ads_slow_load Game ads_failure.txt --ads latency=3
run ads_not_verified Game ads_played.txt --ads verified=no,length=5
run ads_skipped Game ads_skipped.txt --ads skip=yes,length=5
echo "outcomes in $out"
