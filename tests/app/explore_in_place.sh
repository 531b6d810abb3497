#!/usr/bin/env bash
# The explorer's two ways of trying an action agree: in place (the state copied in memory and
# put back, checked against its key) and in a fork of the process per action (exact, down to
# what runs). Each stage is searched from the start its bridge gives, to the same budget, both
# ways; the reports must be the same but for the time taken.
# usage: explore_in_place.sh HOPEBOX OUTDIR
set -euo pipefail
exe=$1 out=$2
rm -rf "$out"; mkdir -p "$out"

# stage progress states
cases=("01 0 1500" "04 6 1500" "05 8 1500")
for c in "${cases[@]}"; do
  read -r stage progress budget <<<"$c"
  for how in in_place by_forks; do
    extra=(); [ "$how" = by_forks ] && extra=(--explore-by-forks)
    "$exe" --explore --stage "$stage" --progress "$progress" --explore-budget "$budget" "${extra[@]}" \
      2>/dev/null | sed -E 's/, [0-9]+ s, /, /' >"$out/$stage-$how.txt" || true
  done
  grep -q '^summary: ' "$out/$stage-in_place.txt" || { echo "stage $stage: no summary"; exit 1; }
  diff "$out/$stage-by_forks.txt" "$out/$stage-in_place.txt" || { echo "stage $stage: the two ways differ"; exit 1; }
  echo "stage $stage: $(grep '^summary: ' "$out/$stage-in_place.txt")"
done
