#!/bin/sh
# Measures what a window of the game writes to the disk while the pray buff runs: the program's
# write_bytes (/proc/PID/io) over SECONDS (default 60) from 12 s after its start, and the bytes per
# hour that makes; with strace installed, also the number of files it replaced (renames) and synced.
# Runs under xvfb-run with SDL's silent audio driver, from a level-30 save with two hours of buff, its
# console sent to /dev/null (the console is not the save's cost). Linux only.
# Usage: pray_buff_disk_bytes.sh [PROGRAM] [SECONDS] (default: the release, ci or debug build; 60)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/find_program.sh"
find_program pray_buff_disk_bytes.sh "${1:-}" || exit 2
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
today=$(TZ=UTC date +%Y%m%d)
. "$here/prepared_save.sh"
prepared_save "$work" dieCount=40 healthValue=50 lv=30 exp=100 enemyLevel=31 enemyHp=30000 enemyMaxHp=30000 \
  prayBuffRemainTime=7200.0 prayAdTodayCount=2 lastOfflineTimeStamp="$(date +%s)"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --scene Game --tz UTC --data-dir "$work" \
  --seconds $((seconds + 30)) >/dev/null 2>&1 &
sleep 12
pid=$(pgrep -n -f -- "--data-dir $work") || { echo "pray_buff_disk_bytes.sh: the program did not start" >&2; exit 1; }
before=$(awk '/^write_bytes/ {print $2}' "/proc/$pid/io")
if command -v strace >/dev/null; then
  timeout "$seconds" strace -f -c -e trace=rename,fsync -o "$work/calls.txt" -p "$pid" 2>/dev/null || true
else
  sleep "$seconds"
fi
after=$(awk '/^write_bytes/ {print $2}' "/proc/$pid/io")
echo "write_bytes over $seconds s: $((after - before)); per hour: $(((after - before) * 3600 / seconds))"
[ -f "$work/calls.txt" ] && awk '$NF == "rename" || $NF == "fsync" {print $NF "s: " $4}' "$work/calls.txt"
kill "$pid" 2>/dev/null || true
wait
