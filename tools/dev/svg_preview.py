#!/usr/bin/env python3
"""Renders drawn pictures (assets/art/stageN/*.svg) the way the build does, for a quick look.

  svg_preview.py FILE.svg... --out DIR       one PNG per drawing
  svg_preview.py FILE.svg... --sheet FILE    a contact sheet, each drawing captioned with its name
  svg_preview.py --sizes [STAGE]             the size each picture must have, from a built tree
Needs rsvg-convert (librsvg2-bin); the sheet needs ImageMagick's montage.
"""
import argparse
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
ROOT_TAG = re.compile(r"<svg\b[^>]*>", re.S)


def shared_inner(path):
    """What lies inside a shared file's root element, or nothing if there is no such file."""
    if not path.exists():
        return ""
    text = path.read_text(encoding="utf-8")
    start = ROOT_TAG.search(text)
    return text[start.end():text.rindex("</svg>")]


def with_shared_pieces(svg_path):
    text = svg_path.read_text(encoding="utf-8")
    start = ROOT_TAG.search(text)
    if not start:
        sys.exit(f"{svg_path}: no <svg> root element")
    shared = shared_inner(ART / "shared" / "common.svg") + shared_inner(ART / "shared" / f"{svg_path.parent.name}.svg")
    return text[:start.end()] + shared + text[start.end():]


def render(svg_path, png_path):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=svg_path.parent, delete=True, encoding="utf-8") as tmp:
        tmp.write(with_shared_pieces(svg_path))
        tmp.flush()
        subprocess.run(["rsvg-convert", "-o", str(png_path), tmp.name], check=True)


def built_sizes(stage):
    """Sizes read off the generated pictures of a build (each is 2 pixels larger on every side)."""
    sizes = {}
    for png in sorted((ROOT / "build" / "generated" / "pict_binary").glob(f"g0{stage or ''}*.png")):
        w, h = struct.unpack(">II", png.read_bytes()[16:24])
        sizes[png.stem] = (w - 4, h - 4)
    return sizes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("svgs", nargs="*", type=pathlib.Path)
    parser.add_argument("--out", type=pathlib.Path)
    parser.add_argument("--sheet", type=pathlib.Path)
    parser.add_argument("--sizes", nargs="?", const="", metavar="STAGE")
    args = parser.parse_args()
    if args.sizes is not None:
        for name, (w, h) in built_sizes(args.sizes).items():
            print(f"{name} {w}x{h}")
        return
    with tempfile.TemporaryDirectory() as scratch:
        out = args.out or pathlib.Path(scratch)
        out.mkdir(parents=True, exist_ok=True)
        pngs = []
        for svg in args.svgs:
            png = out / (svg.stem + ".png")
            render(svg.resolve(), png)
            pngs.append(png)
        if args.sheet and pngs:
            subprocess.run(["montage", "-background", "#777777", "-fill", "white", "-pointsize", "11",
                            "-label", "%t", *map(str, pngs), "-geometry", "180x180>+6+6", "-tile", "6x",
                            str(args.sheet)], check=True)


if __name__ == "__main__":
    main()
