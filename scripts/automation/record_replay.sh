#!/bin/sh
# Records a real window session under Xvfb and replays it headless: the window opens the battle with
# --record, xdotool taps the battle, opens the ornament panel and closes it with Escape, drags across
# the screen, and the window's script takes a screenshot 6 s in; then the window gets SIGTERM. The replay
# (dreamweave --headless --script RECORDING) must end with the same save (the wall-clock stamps aside)
# and the same screenshot. Leaves the recording and the window's screenshot in OUT (default
# docs/recordings/) and prints the result.
# Usage: record_replay.sh [PROGRAM] [OUT]   (needs xvfb-run and xdotool)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/find_program.sh"
find_program record_replay.sh "${1:-}" || exit 2
use_folders "${2:-$here/../../docs/recordings}"
recording=$out/window_session.txt
mkdir -p "$work/window" "$work/replay"
printf 'wait 6\nscreenshot shot.png\n' >"$work/window/shots.txt"

# The played session, in a window on a virtual display.
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  cd "$1"
  "$2" --scene Game --data-dir data --script shots.txt --record "$3" >log 2>&1 &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --pid $pid | head -n 1)
  sleep 1
  at() { xdotool mousemove --window "$window" "$1" "$2"; }
  for i in 1 2 3 4 5; do at 380 500; xdotool click 1; sleep 0.25; done   # attack the enemy
  at 170 888; xdotool click 1; sleep 0.8                                  # open the ornament panel
  xdotool key Escape; sleep 0.5                                           # and close it
  at 100 300; xdotool mousedown 1; at 300 400; sleep 0.1; at 420 520; xdotool mouseup 1; sleep 0.3
  for i in 1 2 3; do at 300 560; xdotool click 1; sleep 0.3; done
  sleep 4
  kill -TERM $pid                                                         # as Ctrl-C would
  wait $pid
' sh "$work/window" "$program" "$recording" || { cat "$work/window/log" >&2; exit 1; }

# The replay, headless, from the recording alone.
(cd "$work/replay" && "$program" --headless --data-dir data --script "$recording" >log 2>&1)

# The saves, with the wall-clock stamps (the offline stamp) set aside.
stampless() { sed -e 's/"lastOfflineTimeStamp":[0-9]*/"lastOfflineTimeStamp":_/' "$1"; }
status=0
if [ "$(stampless "$work/window/data/SaveData.json")" = "$(stampless "$work/replay/data/SaveData.json")" ]; then
  echo "save: the same but for the wall-clock stamps"
else
  echo "save: DIFFERENT"; stampless "$work/window/data/SaveData.json"; stampless "$work/replay/data/SaveData.json"; status=1
fi
if cmp -s "$work/window/shot.png" "$work/replay/shot.png"; then
  echo "screenshot at 6 s: byte-identical"
else
  echo "screenshot at 6 s: DIFFERENT"; status=1
fi
cp "$work/window/shot.png" "$out/window_session_shot.png"
echo "recording: $recording ($(wc -l <"$recording") lines)"
exit $status
