#!/usr/bin/env python3
"""Renders drawn pictures (assets/art/stageN/*.svg) the way the build does, for a quick look.

  svg_preview.py FILE.svg... --out DIR       one PNG per drawing
  svg_preview.py FILE.svg... --sheet FILE    a contact sheet, each drawing captioned with its name
  svg_preview.py --sizes [STAGE]             the size each picture must have
With a built asset tool (build/tools/hopebox_assetgen, or $HOPEBOX_ASSETGEN) it also stops, as the
build does, for a drawing of the wrong size or of a picture no stage names.
Needs rsvg-convert, and ImageMagick's montage for the sheet (both from scripts/install-deps
--tools). The shared pieces are put inside each drawing exactly as tools/assetgen/drawings.cpp does.
"""
import argparse
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
# The first "<svg" followed by a space or ">" starts the root tag; its first ">" ends it.
ROOT_TAG = re.compile(r"<svg(?=[\s>])[^>]*>")


def shared_inner(path):
    """What lies inside a shared file's root element, or nothing if there is no such file."""
    if not path.exists():
        return ""
    text = path.read_text(encoding="utf-8")
    start = ROOT_TAG.search(text)
    if not start:
        sys.exit(f"{path}: no <svg> root element")
    if start.group().endswith("/>"):
        return ""
    return text[start.end():text.rindex("</svg>")]


def with_shared_pieces(svg_path):
    text = svg_path.read_text(encoding="utf-8")
    start = ROOT_TAG.search(text)
    if not start:
        sys.exit(f"{svg_path}: no <svg> root element")
    shared = shared_inner(ART / "shared" / "common.svg") + shared_inner(ART / "shared" / f"{svg_path.parent.name}.svg")
    if start.group().endswith("/>"):  # <svg .../> holds nothing yet: open it to hold the shared pieces
        return text[:start.end() - 2] + ">" + shared + "</svg>" + text[start.end():]
    return text[:start.end()] + shared + text[start.end():]


def render(svg_path, png_path):
    # The source goes in on stdin: a scratch file beside the drawing would be taken for a
    # drawing by a build running meanwhile.
    source = with_shared_pieces(svg_path).encode("utf-8")
    if subprocess.run(["rsvg-convert", "-o", str(png_path)], input=source).returncode != 0:
        # Name the fault by the drawing's own lines, not those of the copy with shared pieces.
        own = subprocess.run(["rsvg-convert", "-o", os.devnull, str(svg_path)], capture_output=True, text=True)
        sys.exit(f"{svg_path}: " + (own.stderr.strip() or "does not render with the shared pieces inside"))


def asset_tool():
    tool = pathlib.Path(os.environ.get("HOPEBOX_ASSETGEN", str(ROOT / "build" / "tools" / "hopebox_assetgen")))
    return tool if tool.exists() else None


def picture_sizes(tool):
    """Every picture the stages name and its size "WxH", as the asset tool reads them."""
    listing = subprocess.run([str(tool), "--data", str(ROOT / "data"), "--list-sizes"],
                             check=True, capture_output=True, text=True).stdout
    return dict(line.split() for line in listing.splitlines())


def check_size(svg, png, sizes):
    """Stops, as the build would, for a drawing of a picture no stage names or of another size."""
    w, h = struct.unpack(">II", png.read_bytes()[16:24])
    wanted = sizes.get(svg.stem)
    if wanted is None:
        sys.exit(f"{svg}: no stage names a picture \"{svg.stem}\"")
    if f"{w}x{h}" != wanted:
        sys.exit(f"{svg}: it is {w}x{h}, but the stages show the picture at {wanted}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("svgs", nargs="*", type=pathlib.Path)
    parser.add_argument("--out", type=pathlib.Path)
    parser.add_argument("--sheet", type=pathlib.Path)
    parser.add_argument("--sizes", nargs="?", const="", metavar="STAGE")
    args = parser.parse_args()
    tool = asset_tool()
    if args.sizes is not None:
        if not tool:
            sys.exit("the asset tool is not built: run bash scripts/test first, or set HOPEBOX_ASSETGEN")
        for name, size in picture_sizes(tool).items():
            if name.startswith(f"g0{args.sizes}"):
                print(name, size)
        return
    sizes = picture_sizes(tool) if tool else None
    if sizes is None:
        print("svg_preview.py: the asset tool is not built, so sizes are not checked", file=sys.stderr)
    with tempfile.TemporaryDirectory() as scratch:
        out = args.out or pathlib.Path(scratch)
        out.mkdir(parents=True, exist_ok=True)
        pngs = []
        for svg in args.svgs:
            png = out / (svg.stem + ".png")
            render(svg.resolve(), png)
            if sizes is not None:
                check_size(svg, png, sizes)
            pngs.append(png)
        if args.sheet and pngs:
            subprocess.run(["montage", "-background", "#777777", "-fill", "white", "-pointsize", "11",
                            "-label", "%t", *map(str, pngs), "-geometry", "180x180>+6+6", "-tile", "6x",
                            str(args.sheet)], check=True)


if __name__ == "__main__":
    main()
