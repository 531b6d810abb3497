#!/usr/bin/env bash
# The game window under Xvfb in stage 5, the stage that shows most: CPU while the map is dragged
# for 10 seconds, as a share of one core, and the window's peak memory against the decoded
# pictures of that stage, each measured in this run. The memory is the process's own (anonymous)
# memory, sampled as it plays: the code pages of the libraries it maps (Mesa's LLVM alone some
# 60 MB, read once to learn that OpenGL would draw in software) are shared and no picture's.
# usage: bench/window.sh [BUILD_DIR] [RUNS]    (needs xvfb-run and xdotool)
#        HOPEBOX=EXE bench/window.sh ...   measures another build of the game, e.g. an older one
set -euo pipefail
build=${1:-build}
exe=${HOPEBOX:-$build/app/hopebox}
runs=${2:-5}
seconds=10
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
anon_kb() { awk '/^RssAnon:/ {print $2}' /proc/"$1"/status 2>/dev/null || echo 0; }

drag_once() {  # prints "CPU-share-in-percent peak-kB"
  local out; out=$(mktemp -d)
  SDL_AUDIODRIVER=dummy "$exe" --data-dir "$out" --log "$out/log.txt" --display 540x960 \
    --stage 05 --progress 8 --system-language English --splash 0.2 &
  local pid=$! wid=""
  # The peak of the game's own memory, sampled every 50 ms into a file while it runs.
  ( peak=0; while kill -0 "$pid" 2>/dev/null; do
      now=$(anon_kb "$pid"); [ "${now:-0}" -gt "$peak" ] && peak=$now && echo "$peak" > "$out/peak"
      sleep 0.05
    done ) &
  local sampler=$!
  for _ in $(seq 1 100); do
    wid=$(xdotool search --name '^hopebox$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  # Ready once the start-up's blocker is down.
  for _ in $(seq 1 100); do grep -q '一定時間待機フラグB 0' "$out/log.txt" 2>/dev/null && break; sleep 0.1; done
  sleep 0.5
  # The map button at world (228, 448), the open map's centre at (0, 120); 1 unit = 1 pixel here.
  xdotool mousemove --window "$wid" $((270 + 228)) $((480 - 448)) click 1
  sleep 0.5
  local moves=() i
  for i in $(seq 0 999); do  # a circle of 60 pixels every 2 s, 100 movements a second
    moves+=(mousemove --window "$wid" "$(awk -v i="$i" 'BEGIN {printf "%d", 270 + 60 * cos(i * 0.0314)}')" \
      "$(awk -v i="$i" 'BEGIN {printf "%d", 360 + 60 * sin(i * 0.0314)}')" sleep 0.01)
  done
  xdotool mousemove --window "$wid" 330 360 mousedown 1
  local before; before=$(cpu_ns "$pid")
  local started; started=$(date +%s%N)
  xdotool "${moves[@]}"
  local after; after=$(cpu_ns "$pid")
  local ended; ended=$(date +%s%N)
  xdotool mouseup 1
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  wait "$sampler" 2>/dev/null || true
  local peak; peak=$(cat "$out/peak")
  # Each movement the map took shows as a line; none means the drag missed the map.
  grep -q '縦解像度比率' "$out/log.txt" || { echo "the map was not dragged" >&2; rm -rf "$out"; return 1; }
  rm -rf "$out"
  echo "$(( (after - before) * 1000 / (ended - started) )) $peak"
}

run() {
  local pictures; pictures=$("$build/bench/hopebox_bench" largest-stage-bytes)
  local shares=() ratios=() r
  for r in $(seq 1 "$runs"); do
    read -r share peak < <(drag_once)
    shares+=("$share")
    ratios+=("$(( peak * 1024 * 100 / pictures ))")
  done
  spread() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {printf "%.1f / %.1f / %.1f", v[1] / 10, v[int((NR + 1) / 2)] / 10, v[NR] / 10}'; }
  echo "dragging the map: $(spread "${shares[@]}") % of a core (min / median / max of $runs runs)"
  spread100() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {printf "%.2f / %.2f / %.2f", v[1] / 100, v[int((NR + 1) / 2)] / 100, v[NR] / 100}'; }
  echo "window peak memory of its own / the largest stage's decoded pictures ($((pictures / 1048576)) MB): $(spread100 "${ratios[@]}")"
}

if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi
run
