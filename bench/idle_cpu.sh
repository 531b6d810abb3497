#!/usr/bin/env bash
# CPU of the idle game window on the title over 10 seconds under Xvfb, against a bare SDL loop
# that only waits for events, measured one after the other in this run.
# usage: bench/idle_cpu.sh [BUILD_DIR]    (needs xvfb-run)
set -euo pipefail
build=${1:-build}
seconds=10
# Nanoseconds on the CPU, summed over the process's threads (the mixer and X threads too).
# Printed as a whole number: mawk's plain print turns totals above 2^31 into 2.2e+09, which bc
# cannot read; doubles hold whole nanoseconds exactly up to 2^53, some 104 days.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }

measure() {  # prints the CPU seconds one command used in $seconds, after it has settled
  "$@" & local pid=$!
  sleep 4   # start-up, splash and the title's music start are not idle
  local before; before=$(cpu_ns "$pid")
  sleep "$seconds"
  local after; after=$(cpu_ns "$pid")
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  echo "scale=5; ($after - $before) / 1000000000" | bc
}

run() {
  local data; data=$(mktemp -d)
  local game bare
  game=$(SDL_AUDIODRIVER=dummy measure "$build/app/hopebox" --data-dir "$data" --system-language English)
  bare=$(measure "$build/bench/bare_sdl_loop")
  rm -rf "$data"
  echo "idle title: ${game} s of CPU in ${seconds} s = $(echo "scale=3; 100 * $game / $seconds" | bc) % of a core"
  echo "bare SDL loop: ${bare} s of CPU in ${seconds} s"
  if [ "$(echo "$bare > 0" | bc)" = 1 ]; then
    echo "idle title / bare loop: $(echo "scale=2; $game / $bare" | bc)"
  else
    echo "idle title / bare loop: bare loop used no measurable CPU"
  fi
}

if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi
run
