#!/usr/bin/env bash
# The executable's answers: --help and --version on standard output with 0, a setting it does
# not know as one line on standard error naming it with 2, and a play script that is a folder.
# usage: command_line.sh HOPEBOX OUTDIR
set -euo pipefail
exe=$1 out=$2
rm -rf "$out"; mkdir -p "$out"

# expect STATUS STDOUT_PATTERN STDERR_LINES ARGS...
expect() {
  local status=$1 pattern=$2 err_lines=$3; shift 3
  local rc=0
  "$exe" "$@" >"$out/stdout" 2>"$out/stderr" || rc=$?
  echo "hopebox $* -> $rc: $(head -n 1 "$out/stdout")$(head -n 1 "$out/stderr")"
  [ "$rc" -eq "$status" ] || { echo "exit $rc, not $status"; exit 1; }
  grep -q -- "$pattern" "$out/stdout" "$out/stderr" || { echo "no \"$pattern\""; exit 1; }
  [ "$(wc -l <"$out/stderr")" -eq "$err_lines" ] || { echo "standard error:"; cat "$out/stderr"; exit 1; }
}

expect 0 '^  --progress N' 0 --help
expect 0 '^  --log-stderr' 0 -h
expect 0 '^hopebox [0-9]' 0 --version
expect 2 'unknown setting --fullscreen.*--help' 1 --fullscreen
expect 2 '--progress takes 0 to 12' 1 --progress -5
expect 2 '--splash takes 0 to 60' 1 --splash nan
expect 2 '--stage6-visit takes a phase' 1 --stage 06 --stage6-visit 5,110000
expect 2 'not a file' 1 --headless --script "$out"
echo "the command line answers as it should"
