#!/usr/bin/env bash
# The real window under Xvfb: xdotool clicks the title's start button where it stands in the
# window, and the game must reach the first scene of stage 1 (its log and its own screenshot).
# usage: start_from_title.sh HOPEBOX OUTDIR portrait|landscape   (run inside xvfb-run)
set -euo pipefail
exe=$1 out=$2 shape=$3
rm -rf "$out"; mkdir -p "$out"
source "$(dirname "$0")/lib.sh"
start_game "$out" --system-language English --splash 0.5
trap 'kill $pid 2>/dev/null || true' EXIT
find_window
if [ "$shape" = landscape ]; then
  xdotool windowsize "$wid" 1000 560
  for _ in $(seq 1 50); do
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$WIDTH" -gt "$HEIGHT" ] && break
    sleep 0.1
  done
fi
# The title is ready once the start-up's blocker has come down.
wait_for_log "$out" '一定時間待機フラグB 0'
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window ${WIDTH}x${HEIGHT}"
# The start button's centre is at world (0, -40); the screen is 960 units high, origin centred.
x=$(( WIDTH / 2 ))
y=$(( HEIGHT / 2 + 40 * HEIGHT / 960 ))
xdotool mousemove --window "$wid" "$x" "$y" click 1
wait_for_log "$out" 'シーン移動 g0101sc_bed' || { echo "stage 1 never showed its first scene"; exit 1; }
sleep 0.8
xdotool key --window "$wid" F12
for _ in $(seq 1 50); do [ -f "$out/hopebox-1.png" ] && break; sleep 0.1; done
[ -f "$out/hopebox-1.png" ] || { echo "no screenshot"; exit 1; }
# SDL turns SIGTERM into a quit, as closing the window does.
kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
echo "stage 1 reached through a $shape window"
