#!/usr/bin/env bash
# M, + and − show a small volume gauge over the game for a moment: F12's screenshot differs
# from the title's while it stands and is the title's again once it has gone; the volume and the
# mute are stored.  usage: volume_gauge.sh HOPEBOX OUTDIR   (run inside xvfb-run)
set -euo pipefail
exe=$1 out=$2
rm -rf "$out"; mkdir -p "$out"
source "$(dirname "$0")/lib.sh"
start_game "$out" --system-language English --splash 0.3
trap 'kill $pid 2>/dev/null || true' EXIT
find_window
wait_for_log "$out" '一定時間待機フラグB 0'
sleep 0.5

# shot N: F12, and wait for the game's own screenshot hopebox-N.png.
shot() {
  xdotool key --window "$wid" F12
  for _ in $(seq 1 50); do [ -f "$out/hopebox-$1.png" ] && return 0; sleep 0.1; done
  echo "no screenshot $1"; exit 1
}
shot 1
xdotool key --window "$wid" minus minus minus
wait_for_log "$out" 'sound 70$'
shot 2
xdotool key --window "$wid" m
wait_for_log "$out" 'sound 70 muted'
shot 3
sleep 2
shot 4
stop_game
trap - EXIT
! cmp -s "$out/hopebox-1.png" "$out/hopebox-2.png" || { echo "no gauge after −"; exit 1; }
! cmp -s "$out/hopebox-2.png" "$out/hopebox-3.png" || { echo "the gauge does not show the mute"; exit 1; }
cmp -s "$out/hopebox-1.png" "$out/hopebox-4.png" || { echo "the gauge did not go"; exit 1; }
grep -q '"sound_volume": *"70"' "$out/data/hopebox-store.json" || { echo "volume not stored"; exit 1; }
echo "the volume gauge comes and goes"
