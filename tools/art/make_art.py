#!/usr/bin/env python3
"""Writes every picture of the game as SVG under assets/Sprites/ and the list of them in MANIFEST.txt.

Run by hand after changing the art: python3 tools/art/make_art.py
Pictures listed in assets/CSV/SPRITES.txt (task icons, postcards) are drawn too.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import fish  # noqa: E402
import props  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def collect():
    pictures = []
    pictures += fish.all_fish()
    pictures += props.chests()
    pictures += props.tanks()
    pictures += props.backgrounds()
    return pictures


def main():
    pictures = collect()
    seen = set()
    for path, text in pictures:
        if path in seen:
            raise SystemExit("drawn twice: " + path)
        seen.add(path)
        out = os.path.join(ASSETS, path + ".svg")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "w", encoding="utf-8", newline="\n") as fh:
            fh.write(text)
    with open(os.path.join(ASSETS, "Sprites", "MANIFEST.txt"), "w", encoding="utf-8", newline="\n") as fh:
        for path, _ in pictures:
            fh.write(path + "\n")
    print("%d pictures" % len(pictures))


if __name__ == "__main__":
    main()
