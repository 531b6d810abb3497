#!/usr/bin/env bash
# Screenshots of the title from the real window, once per language, each taken with F12 by the
# game itself. usage: title_in_each_language.sh HOPEBOX OUTDIR   (run inside xvfb-run)
set -euo pipefail
exe=$1 out=$2
rm -rf "$out"; mkdir -p "$out"
source "$(dirname "$0")/lib.sh"
# A run that fails halfway must not leave a game holding the test's output open, which would
# keep the test running until its time is up instead of failing.
pid=""
trap 'if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi' EXIT
for lang in Japanese English ChineseTraditional; do
  dir="$out/$lang"; mkdir -p "$dir"
  start_game "$dir" --system-language "$lang" --splash 0.3
  find_window
  wait_for_log "$dir" '一定時間待機フラグB 0'
  sleep 0.5
  xdotool key --window "$wid" F12
  for _ in $(seq 1 50); do [ -f "$dir/hopebox-1.png" ] && break; sleep 0.1; done
  stop_game
  [ -f "$dir/hopebox-1.png" ] || { echo "no title screenshot in $lang"; exit 1; }
  cp "$dir/hopebox-1.png" "$out/title_$lang.png"
done
echo "title screenshots in $out"
