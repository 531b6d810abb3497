#!/usr/bin/env bash
# The asset tool renders a drawing into the picture the game loads, renders it again only when
# the drawing or a shared piece changes, gives the picture back to the generator when the
# drawing goes, and stops with the file and the reason for a faulty drawing.
# usage: drawn_pictures.sh ASSETGEN SHARED_STAGE_PIECES STAGE_FILE OUTDIR
set -uo pipefail
tool=$1 pieces=$2 stage=$3 out=$4
rm -rf "$out"
mkdir -p "$out/data/stages" "$out/assets/art/stage1" "$out/assets/art/shared"
cp -r "$pieces" "$out/data/stages/shared"
cp "$stage" "$out/data/stages/"
fail() { echo "$*"; exit 1; }
run() { "$tool" --data "$out/data" --assets "$out/assets" --out "$out/generated" 2>"$out/stderr.txt"; }
# The width and height in a PNG's header, which the tool writes 2 pixels larger on every side.
# A QOI file's width and height, big-endian after its four-byte magic.
picture_size() { od -An -tu1 -j4 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }

drawing=$out/assets/art/stage1/g0101sc_bed.svg
shared=$out/assets/art/shared/stage1.svg
picture=$out/generated/pict_binary/g0101sc_bed.qoi
printf '<svg xmlns="http://www.w3.org/2000/svg" width="540" height="700">\n<rect width="540" height="700" fill="url(#s1-blue)"/></svg>\n' > "$drawing"
# Shared pieces of several lines: a fault in the drawing is still named by the drawing's own line.
printf '<svg xmlns="http://www.w3.org/2000/svg">\n<linearGradient id="s1-blue">\n<stop stop-color="#2040c0"/>\n</linearGradient>\n</svg>\n' > "$shared"

run | grep -q '1 drawn (1 rendered)' || fail "the drawing was not rendered: $(cat "$out/stderr.txt")"
[ "$(picture_size "$picture")" = 544x704 ] || fail "the rendered picture is $(picture_size "$picture"), not 544x704"
run | grep -q '1 drawn (0 rendered)' || fail "an unchanged drawing was rendered again"
sed -i 's/#2040c0/#c04020/' "$shared"
run | grep -q '1 drawn (1 rendered)' || fail "a changed shared piece did not render the drawing again"

sed -i 's/width="540"/width="541"/' "$drawing"
run && fail "a drawing of the wrong size was accepted"
grep -q "$drawing: it is 541x700, but the stages show the picture at 540x700" "$out/stderr.txt" ||
  fail "the size fault does not name the file and the sizes: $(cat "$out/stderr.txt")"
sed -i 's/width="541"/width="540"/; s|</svg>|<g></svg>|' "$drawing"
run && fail "a malformed drawing was accepted"
grep -q "$drawing: not a well-formed SVG: .* line 3 " "$out/stderr.txt" ||
  fail "the parse fault does not name the file and its line: $(cat "$out/stderr.txt")"
mv "$drawing" "$out/assets/art/stage1/g0101sc_sofa.svg"
run && fail "a drawing of a picture no stage names was accepted"
grep -q 'g0101sc_sofa.svg: no stage names a picture "g0101sc_sofa"' "$out/stderr.txt" ||
  fail "the unnamed drawing is not named: $(cat "$out/stderr.txt")"

rm "$out/assets/art/stage1/g0101sc_sofa.svg"
run | grep -q '0 drawn' || fail "the tool did not run without drawings: $(cat "$out/stderr.txt")"
[ -f "$picture" ] && [ ! -e "$out/generated/drawn/g0101sc_bed.key" ] ||
  fail "the generator did not take the picture back"
echo "drawings are rendered once, again on a change, and faulty ones stop the tool"
