# Shared by the window tests: start the game, find its window, wait for the title to be ready.

# start_game OUTDIR ARGS...: starts the game in the background; sets $pid.
start_game() {
  local out=$1; shift
  SDL_AUDIODRIVER=dummy "$exe" --data-dir "$out/data" --screenshots "$out" --log "$out/log.txt" "$@" &
  pid=$!
}

# stop_game: ends the game started last, by force if it has not ended within 5 s.
stop_game() {
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# find_window: sets $wid to the game's window, or fails.
find_window() {
  wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --name '^hopebox$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && return 0
    sleep 0.1
  done
  echo "no window"; return 1
}

# wait_for_log OUTDIR TEXT: waits up to 30 s for a log line (a machine under load is slow).
wait_for_log() {
  for _ in $(seq 1 300); do grep -q "$2" "$1/log.txt" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
