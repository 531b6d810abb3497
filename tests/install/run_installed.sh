#!/usr/bin/env bash
# Installs the build under a fresh prefix and plays a short script with the installed game from
# another working folder: it must find its stages, pictures and sounds beside its executable.
# usage: run_installed.sh CMAKE BUILD_DIR OUTDIR
set -euo pipefail
cmake=$1 build=$2 out=$3
rm -rf "$out"; mkdir -p "$out"
"$cmake" --install "$build" --prefix "$out/prefix" >/dev/null
for f in bin/hopebox share/hopebox/stages/scenes01_01.json share/hopebox/stages/shared/system_ui.json \
         share/hopebox/generated/pict_binary/g0101sc_bed.png share/hopebox/generated/sound/g0000so_BGM.ogg \
         share/applications/hopebox.desktop share/icons/hicolor/64x64/apps/hopebox.png; do
  [ -e "$out/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
printf 'settle\nexpect-stage 00\ntap g0000it_start\nsettle\nexpect-scene g0101sc_bed\nexpect-no-log missing object\n' > "$out/check.play"
cd "$out"
"$out/prefix/bin/hopebox" --headless --script "$out/check.play" --log "$out/log.txt"
echo "the installed game runs from $out"
