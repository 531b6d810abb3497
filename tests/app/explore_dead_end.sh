#!/usr/bin/env bash
# The explorer over a small stage whose drain swallows the fifth card when tapped first: it
# exits 1, prints that dead end as a play script, and the script, run, ends there; its shortest
# solution, run, wins the key. The fifth card lies in a drawer behind three levers: searched
# with the levers' wrong settings taken as one, the search finds the same dead end as one that
# tells every setting apart, in far fewer states, and its solution sets the levers by taps.
# usage: explore_dead_end.sh HOPEBOX STAGES_DIR OUTDIR
set -euo pipefail
exe=$1 stages=$2 out=$3
rm -rf "$out"; mkdir -p "$out"

rc=0
"$exe" --explore --stage 02 --progress 2 --stages "$stages" >"$out/report.txt" 2>"$out/progress.txt" || rc=$?
cat "$out/report.txt"
[ "$rc" -eq 1 ] || { echo "exit $rc, not 1"; exit 1; }
grep -q '^summary: stage 2 progress 2: .* complete$' "$out/report.txt" || { echo "no complete summary"; exit 1; }
grep -q '^explore: .* states/s' "$out/progress.txt" || { echo "no progress printed"; exit 1; }

rc=0
"$exe" --explore --stage 02 --progress 2 --stages "$stages" --explore-exact >"$out/exact.txt" 2>/dev/null || rc=$?
grep '^summary: ' "$out/exact.txt"
[ "$rc" -eq 1 ] || { echo "exit $rc without folding, not 1"; exit 1; }
grep -q '^summary: .* complete$' "$out/exact.txt" || { echo "no complete summary without folding"; exit 1; }
states() { sed -nE 's/^summary: stage 2 progress 2: ([0-9]+) states.*/\1/p' "$1"; }
folded=$(states "$out/report.txt") exact=$(states "$out/exact.txt")
[ "$((folded * 10))" -lt "$exact" ] || { echo "folding the levers left $folded of $exact states"; exit 1; }

# script HEADING FILE: the play script printed after the line that starts with HEADING.
script() {
  awk -v h="$1" 'index($0, h) == 1 { on = 1; next } on && /^--- play script ---$/ { copy = 1; next }
                 copy && /^--- end ---$/ { exit } copy { print }' "$out/report.txt" >"$2"
  [ -s "$2" ] || { echo "no play script after \"$1\""; exit 1; }
}
run() {
  # shellcheck disable=SC2046
  "$exe" --headless --script "$1" --stages "$stages" $(sed -n 's/^#! //p' "$1")
}

script "dead end 1 of" "$out/dead_end.play"
grep -q '^tap g0201it_drain$' "$out/dead_end.play" || { echo "the dead end does not tap the drain"; exit 1; }
echo "expect-inactive g0201it_card5" >>"$out/dead_end.play"
echo "expect-pr 2" >>"$out/dead_end.play"
run "$out/dead_end.play"

script "shortest solution" "$out/solution.play"
for lever in 1 2 3; do
  grep -q "^tap g0214it_lever_$lever\$" "$out/solution.play" || { echo "the solution does not set lever $lever"; exit 1; }
done
echo "expect-held g0000it_keyb" >>"$out/solution.play"
run "$out/solution.play"
echo "the dead end and the solution replay as printed"
