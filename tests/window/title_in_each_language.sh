#!/usr/bin/env bash
# Screenshots of the title from the real window, once per language, each taken with F12 by the
# game itself. usage: title_in_each_language.sh HOPEBOX OUTDIR   (run inside xvfb-run)
set -euo pipefail
exe=$1 out=$2
rm -rf "$out"; mkdir -p "$out"
for lang in Japanese English ChineseTraditional; do
  dir="$out/$lang"; mkdir -p "$dir"
  SDL_AUDIODRIVER=dummy "$exe" --data-dir "$dir/data" --screenshots "$dir" --log "$dir/log.txt" \
    --system-language "$lang" --splash 0.3 &
  pid=$!
  wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --name '^hopebox$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  for _ in $(seq 1 100); do grep -q '一定時間待機フラグB 0' "$dir/log.txt" 2>/dev/null && break; sleep 0.1; done
  sleep 0.5
  xdotool key --window "$wid" F12
  for _ in $(seq 1 50); do [ -f "$dir/hopebox-1.png" ] && break; sleep 0.1; done
  kill -TERM "$pid"; wait "$pid" || true
  [ -f "$dir/hopebox-1.png" ] || { echo "no title screenshot in $lang"; exit 1; }
  cp "$dir/hopebox-1.png" "$out/title_$lang.png"
done
echo "title screenshots in $out"
