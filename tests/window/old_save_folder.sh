#!/usr/bin/env bash
# A save kept where earlier versions kept it (<save folder>/hopebox/) is moved up into the save
# folder at the first start and continued from the title; the old folder is gone afterwards.
# usage: old_save_folder.sh HOPEBOX OUTDIR   (run inside xvfb-run)
set -euo pipefail
exe=$1 out=$2
rm -rf "$out"; mkdir -p "$out"
source "$(dirname "$0")/lib.sh"
export XDG_DATA_HOME="$out/xdg"
old="$XDG_DATA_HOME/hopebox/hopebox"

printf 'settle\ngoto g0102sc_makura\ntap g0000et_saveicon\ntap g0000et_yajirusi_yes_save\nsettle\n' >"$out/save.play"
"$exe" --headless --script "$out/save.play" --data-dir "$old" --stage 01 --system-language English --log "$out/prep.txt"
[ -f "$old/hopebox-store.json" ] || { echo "no save made"; exit 1; }

SDL_AUDIODRIVER=dummy "$exe" --splash 0.3 --log "$out/log.txt" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
find_window
wait_for_log "$out" '一定時間待機フラグB 0'
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --window "$wid" $(( WIDTH / 2 )) $(( HEIGHT / 2 + 40 * HEIGHT / 960 )) click 1
wait_for_log "$out" 'シーン移動 g0102sc_makura' || { echo "the old save was not continued"; exit 1; }
stop_game
trap - EXIT
grep -q 'save folder: moved' "$out/log.txt" || { echo "no log line for the move"; exit 1; }
[ -f "$XDG_DATA_HOME/hopebox/hopebox-store.json" ] || { echo "the store is not in the save folder"; exit 1; }
[ ! -e "$old" ] || { echo "the old folder is still there"; exit 1; }
echo "the save from the old folder continues"
