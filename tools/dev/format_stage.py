#!/usr/bin/env python3
"""Rewrites stage files in the house style: one line per object that has no children, lists of
children indented. Usage: tools/dev/format_stage.py FILE..."""
import json
import sys


def fmt(value, indent):
    pad = "  " * indent
    if isinstance(value, dict) and "children" in value:
        head = {k: v for k, v in value.items() if k != "children"}
        inner = json.dumps(head, ensure_ascii=False)[1:-1]
        kids = ",\n".join(fmt(c, indent + 2) for c in value["children"])
        return f'{pad}{{{inner}, "children": [\n{kids}\n{pad}  ]}}'
    if isinstance(value, dict) and "objects" in value:
        head = {k: v for k, v in value.items() if k != "objects"}
        inner = json.dumps(head, ensure_ascii=False)[1:-1]
        kids = ",\n".join(fmt(c, indent + 1) for c in value["objects"])
        sep = ", " if inner else ""
        return f'{pad}{{{inner}{sep}"objects": [\n{kids}\n{pad}]}}'
    return pad + json.dumps(value, ensure_ascii=False)


for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    with open(path, "w", encoding="utf-8") as f:
        f.write(fmt(doc, 0) + "\n")
