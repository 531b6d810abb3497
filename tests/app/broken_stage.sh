#!/usr/bin/env bash
# A broken stage file stops the executable with one error naming the file, the object and the
# field, and a non-zero exit status; it never crashes.
# usage: broken_stage.sh HOPEBOX STAGES_DIR OUTDIR
set -uo pipefail
exe=$1 stages=$2 out=$3
mkdir -p "$out"
printf 'settle\n' > "$out/any.play"
"$exe" --headless --script "$out/any.play" --stages "$stages" 2> "$out/stderr.txt"
status=$?
cat "$out/stderr.txt"
[ "$status" -eq 2 ] || { echo "exit status $status, not 2"; exit 1; }
grep -q 'scenes00_01.json: object "g0000sc_opening": field "colour": unknown field' "$out/stderr.txt" || { echo "the error does not name file, object and field"; exit 1; }
echo "the broken stage was refused with its named error"
