#!/usr/bin/env bash
# The real window on a screen of a given size, with a window manager (openbox) or on a bare X
# server: the whole window, frame included, lies inside the screen at 9:16, and clicks reach the
# SAVE button along the top and the item box's second row along the bottom; F11 covers the
# screen and a second F11 brings the same window back, which the clicks still reach.
# usage: fits_the_screen.sh HOPEBOX OUTDIR WIDTHxHEIGHT wm|bare
set -euo pipefail
exe=$1 out=$2 screen=$3 mode=$4
rm -rf "$out"; mkdir -p "$out"
source "$(dirname "$0")/lib.sh"
screen_w=${screen%x*} screen_h=${screen#*x}

# A save with eight items, so that the eighth lies in the second row: stage 3's loose things.
cat > "$out/eight_items.play" <<'PLAY'
settle
goto g0302it_strow
tap g0302it_strow
tap g0315it_panel1
goto g0304it_spoon
tap g0304it_spoon
tap g0304it_sen
goto g0315it_panel2
tap g0315it_panel2
goto g0308it_hasami
tap g0308it_hasami
tap g0308it_gom
goto g0315it_panel3
tap g0315it_panel3
expect-held g0315it_panel3b
tap g0000et_saveicon
tap g0000et_yajirusi_yes_save
settle
PLAY
"$exe" --headless --script "$out/eight_items.play" --data-dir "$out/data" --stage 03 --progress 4 \
       --system-language English --log "$out/prep.txt"

pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
if [ "$mode" = wm ]; then
  openbox >"$out/openbox.txt" 2>&1 &
  pids+=($!)
  # openbox names its version on the root window once it has started: a window mapped while it
  # is still starting may never be framed, and SDL waits for that map for ever.
  for _ in $(seq 1 100); do xprop -root _OB_VERSION 2>/dev/null | grep -q '=' && break; sleep 0.1; done
fi
start_game "$out" --system-language English --splash 0.3
pids+=("$pid")
find_window
wait_for_log "$out" '一定時間待機フラグB 0' || { echo "the title never got ready"; exit 1; }
sleep 0.5

# The window's inside and its frame, in screen pixels.
geometry() {
  local info
  info=$(xwininfo -id "$wid")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  read -r fl fr ft fb < <(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',' ; echo 0 0 0 0)
  fl=${fl:-0} fr=${fr:-0} ft=${ft:-0} fb=${fb:-0}
}

# expect_inside WHAT: the frame lies on the screen and the inside is 9:16 (to a pixel).
expect_inside() {
  geometry
  echo "$1: ${w}x${h} at $x,$y, frame $fl $fr $ft $fb on $screen"
  (( x - fl >= 0 && y - ft >= 0 && x + w + fr <= screen_w && y + h + fb <= screen_h )) ||
    { echo "$1: the window leaves the screen"; exit 1; }
  (( (w * 16 - h * 9) <= 16 && (h * 9 - w * 16) <= 16 )) || { echo "$1: ${w}x${h} is not 9:16"; exit 1; }
}

# The play area is 540 x 960 world units at the window's height, centred, y up.
click_world() {
  geometry
  local px=$(( w / 2 + $1 * h / 960 )) py=$(( h / 2 - $2 * h / 960 ))
  xdotool mousemove --window "$wid" "$px" "$py" click 1
}

# expect_new_log TEXT: a line with TEXT comes after the lines counted so far.
seen=0
expect_new_log() {
  for _ in $(seq 1 50); do
    if tail -n +"$((seen + 1))" "$out/log.txt" | grep -q -- "$1"; then seen=$(wc -l <"$out/log.txt"); return 0; fi
    sleep 0.1
  done
  echo "no log line \"$1\" after the click"; exit 1
}

# The save button, its answer No, and the eighth item in the second row (slot 7).
reach_save_and_second_row() {
  seen=$(wc -l <"$out/log.txt")
  click_world -228 448
  expect_new_log 'イベント0呼ばれた1 g0000et_saveicon'
  sleep 0.3
  click_world 120 -60
  expect_new_log 'イベント0呼ばれた1 g0000et_yajirusi_no'
  sleep 0.3
  click_world -210 -420
  expect_new_log 'セレクト　g0315it_panel3b'
  echo "$1: SAVE and the second row answer"
}

expect_inside "window"
read -r x0 y0 w0 h0 <<<"$x $y $w $h"
click_world 0 -40
expect_new_log 'シーン移動 g0316sc_oven'
sleep 0.8
reach_save_and_second_row "window"

xdotool key --window "$wid" F11
sleep 1
geometry
echo "fullscreen: ${w}x${h} at $x,$y"
(( x == 0 && y == 0 && w == screen_w && h == screen_h )) || { echo "F11 does not cover the screen"; exit 1; }
xdotool key --window "$wid" F12
for _ in $(seq 1 50); do [ -f "$out/hopebox-1.png" ] && break; sleep 0.1; done
reach_save_and_second_row "fullscreen"

xdotool key --window "$wid" F11
sleep 1
expect_inside "back from fullscreen"
(( x == x0 && y == y0 && w == w0 && h == h0 )) || { echo "the second F11 does not bring the window back"; exit 1; }
reach_save_and_second_row "back from fullscreen"
stop_game
echo "the window fits $screen ($mode)"
