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
import items  # noqa: E402
import props  # noqa: E402
import sushi_art  # noqa: E402
import ui  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def collect():
    pictures = []
    pictures += fish.all_fish()
    pictures += props.chests()
    pictures += props.tanks()
    pictures += props.backgrounds()
    pictures += ui.ui_kit()
    pictures += items.all_items()
    pictures += sushi_art.all_sushi()
    drawn = {p for p, _ in pictures}
    for path in listed_by_tables():
        if path not in drawn:
            pictures.append((path, items.extra(path)))
            drawn.add(path)
    return pictures


def listed_by_tables():
    """Resource paths the data tables refer to (assets/CSV/SPRITES.txt), if that list exists."""
    listing = os.path.join(ASSETS, "CSV", "SPRITES.txt")
    if not os.path.exists(listing):
        print("no %s yet: task icons and postcards not drawn" % listing)
        return []
    out = []
    with open(listing, encoding="utf-8") as fh:
        for line in fh:
            path = line.strip()
            if not path or path.startswith("#"):
                continue
            path = os.path.splitext(path)[0] if path.endswith((".svg", ".png")) else path
            if not path.startswith("Sprites/") or ".." in path.split("/"):
                print("skipped odd sprite path: " + path)
                continue
            out.append(path)
    return out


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
