#!/usr/bin/env python3
"""Writes the desktop icon, app/desktop/finmerry.svg: a fish of the game on a rounded sea-blue tile.

Run by hand after changing the fish art: python3 tools/art/app_icon.py
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import fish  # noqa: E402
import svg  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "app", "desktop", "finmerry.svg")

# A fish of the second city, a few merges in: bright and easy to read at 32 pixels.
CITY, LEVEL = "sea", 14


def fish_alone(series, level):
    """The fish of the board at this level, without its level badge."""
    spec = fish.river_spec(level) if series == "river" else fish.sea_spec(level)
    doc = svg.Svg(fish.SIZE, fish.SIZE)
    fish.draw_fish(doc, spec, (28, 44, 200, 150), 5.0)
    return doc.text()


def inner(svg):
    """The body of a 256 x 256 fish picture, with its gradient ids made unique to the icon."""
    body = svg[svg.index(">", svg.index("<svg")) + 1: svg.rindex("</svg>")]
    return re.sub(r'\b(id="|url\(#)(g\d+)', r"\1fish_\2", body)


def icon():
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
        '<defs><linearGradient id="sea" x1="0%" y1="0%" x2="0%" y2="100%">'
        '<stop offset="0" stop-color="#6fd3f2"/><stop offset="1" stop-color="#1f7fc4"/></linearGradient></defs>\n'
        '<rect x="8" y="8" width="240" height="240" rx="52" fill="url(#sea)" stroke="#12507e" stroke-width="6"/>\n'
        '<ellipse cx="128" cy="206" rx="78" ry="12" fill="#0d4a75" opacity="0.35"/>\n'
        '<svg x="14" y="10" width="228" height="228" viewBox="0 0 256 256">\n'
        + inner(fish_alone(CITY, LEVEL))
        + "\n</svg>\n</svg>\n"
    )


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(icon())
    print(OUT)


if __name__ == "__main__":
    main()
