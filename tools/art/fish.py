"""The two fish series: levels 1..40 of the river city and of the sea city.

Eight tiers of five levels. Each tier is its own kind of fish (body shape, fins, pattern); inside a tier the
five levels change colour and add pattern and ornament. The corner badge carries one shape per tier and one
filled pip per level inside the tier, so the level reads without relying on colour.
"""

import math

import svg
from fish_body import FishSpec, draw_fish
from svg import OUTLINE, darken, lighten

SIZE = 256


def _t(level):
    return (level - 1) // 5, (level - 1) % 5  # tier 0..7, step 0..4


# ------------------------------------------------------------------------------------------- river series

def river_spec(level):
    tier, i = _t(level)
    seed = 100 + level
    if tier == 0:  # minnows
        cols = ["#8fb3c9", "#9bb77a", "#5fb8b0", "#d3b483", "#a99bd6"]
        return FishSpec(tall=0.3, peak=0.55, tail="fork", colour=cols[i], fin=lighten(cols[i], 0.35),
                        pattern=[("stripe", darken(cols[i], 0.25), 0.0, 0.1)] + ([("spots", i * 2, darken(cols[i],
                                                                                    0.35), 3)] if i else []),
                        seed=seed)
    if tier == 1:  # perch
        cols = ["#c9c24f", "#9cc050", "#e0b23c", "#7fbf8a", "#d99a3c"]
        return FishSpec(tall=0.42, hump=0.15, peak=0.5, tail="fork", dorsal="spiky", anal="small",
                        colour=cols[i], fin="#f08a3c", pattern=[("bands", 3 + i, darken(cols[i], 0.35), 0.05)],
                        seed=seed)
    if tier == 2:  # catfish
        cols = ["#9b8068", "#7d8fa6", "#6e7f5c", "#a0776a", "#5b6a8a"]
        return FishSpec(tall=0.36, peak=0.7, blunt=0.4, root=0.45, tail="round", tail_len=28, dorsal="small",
                        anal="long", colour=cols[i], belly="#f1e5cf", barbels=18 + 3 * i,
                        pattern=[("spots", 5 + 3 * i, darken(cols[i], 0.35), 3.2)], seed=seed)
    if tier == 3:  # fancy goldfish
        cols = ["#ff9a2e", "#f2553a", "#ff7a3a", "#ffb03a", "#3c3550"]
        pats = [[], [], [("patches", 2, "#fff4e6")], [("patches", 3, "#ffffff"), ("spots", 4, "#2d2238", 3)],
                [("patches", 3, "#ffb52e")]]
        return FishSpec(tall=0.62, peak=0.6, blunt=0.5, tail="veil", tail_len=46 + 3 * i, tail_spread=1.1,
                        dorsal="sail", dorsal_h=0.55, anal="small", colour=cols[i],
                        fin=lighten(cols[i], 0.35), belly=lighten(cols[i], 0.6), pattern=pats[i],
                        scales=3 if i >= 1 else 0, seed=seed)
    if tier == 4:  # koi
        base = ["#fbf6ee", "#fbf6ee", "#2f2a3a", "#f2c14e", "#d9dde6"][i]
        pats = [[("patches", 2, "#e8452e")],
                [("patches", 3, "#e8452e"), ("spots", 5, "#2d2238", 2.8)],
                [("patches", 3, "#f05a3a"), ("patches", 2, "#fbf6ee")],
                [("patches", 2, "#ffdf7a")],
                [("patches", 3, "#f08a3c"), ("patches", 1, "#2d2238")]][i]
        return FishSpec(tall=0.4, peak=0.55, tail="fork", tail_len=38, tail_spread=1.15, dorsal="long",
                        anal="small", colour=base, fin=lighten(base, 0.4) if i != 2 else "#5b5570",
                        belly=lighten(base, 0.5), barbels=10, pattern=pats, scales=3, seed=seed,
                        pectoral=1.25)
    if tier == 5:  # rainbow trout
        cols = ["#8aa66a", "#7f9ab0", "#a0a860", "#6fa0a0", "#9a8fb8"]
        return FishSpec(tall=0.36, peak=0.5, tail="fork", tail_len=36, dorsal="small", anal="small",
                        colour=cols[i], belly="#fff3f0",
                        pattern=[("stripe", "#f07a9a", 0.12, 0.16), ("spots", 10 + 3 * i, "#2d2238", 2.2)]
                        + ([("dots", 3 + i, "#ffd85a")] if i >= 2 else []), seed=seed, pectoral=1.2)
    if tier == 6:  # arowana
        cols = ["#c7d3de", "#7fc99a", "#e8604c", "#f0bf3a", "#6f8fe0"]
        return FishSpec(tall=0.28, peak=0.45, blunt=0.35, root=0.5, tail="round", tail_len=34, tail_spread=0.9,
                        dorsal="rear", dorsal_h=1.1, anal="rear", colour=cols[i], fin=darken(cols[i], 0.05),
                        belly=lighten(cols[i], 0.6), scales=4, scale_colour=lighten(cols[i], 0.7),
                        barbels=14, seed=seed, pectoral=1.3,
                        pattern=[("chevrons", i + 1, lighten(cols[i], 0.5))] if i else [])
    # dragon carp
    cols = ["#ffc93a", "#ff9a6a", "#6ad0a0", "#ff6a5a", "#e8e0ff"]
    return FishSpec(tall=0.42, peak=0.55, tail="veil", tail_len=56 + 2 * i, tail_spread=1.25, dorsal="trail",
                    dorsal_h=0.8, anal="trail", colour=cols[i], fin=["#ff6a4a", "#f04a8a", "#3ab0d8", "#ffc93a", "#b07aff"][i],
                    belly="#fff8e0", scales=4, scale_colour="#c9781e", barbels=26 + 2 * i, seed=seed,
                    pectoral=1.5, pattern=[("dots", 2 + i, "#ff5a4a")])


# --------------------------------------------------------------------------------------------- sea series

def sea_spec(level):
    tier, i = _t(level)
    seed = 200 + level
    if tier == 0:  # clownfish
        cols = ["#ff8a2a", "#f2583a", "#ffa23a", "#e85a8a", "#3a3450"]
        bands = [1, 2, 2, 3, 3][i]
        return FishSpec(tall=0.44, peak=0.55, tail="round", tail_len=26, dorsal="double", anal="small",
                        colour=cols[i], fin=lighten(cols[i], 0.2), belly=lighten(cols[i], 0.4),
                        pattern=[("bands", bands, "#ffffff", 0.085, i >= 2)], seed=seed)
    if tier == 1:  # tangs
        cols = ["#3a7fe0", "#ffd23a", "#8a5ad8", "#7ac8ff", "#9ad84a"]
        pats = [[("stripe", "#2d2238", -0.25, 0.14)], [], [("spots", 6, "#ffe27a", 2.5)],
                [("stripe", "#ffffff", 0.2, 0.1), ("stripe", "#2d2238", -0.3, 0.08)],
                [("waves", 3, "#2f8a5a")]]
        return FishSpec(tall=0.6, peak=0.55, blunt=0.6, tail="lunate", tail_len=28, dorsal="long",
                        dorsal_h=0.8, anal="long", colour=cols[i], fin="#ffd23a" if i != 1 else "#ffffff",
                        belly=lighten(cols[i], 0.35), pattern=pats[i], seed=seed)
    if tier == 2:  # butterflyfish
        cols = ["#ffe04a", "#f4f4ea", "#ffb03a", "#ff9ab0", "#7ad0ff"]
        return FishSpec(tall=0.78, peak=0.5, blunt=0.8, tail="fan", tail_len=22, tail_spread=0.7,
                        dorsal="long", dorsal_h=0.5, anal="long", colour=cols[i], fin="#ffd23a",
                        eye_band="#2d2238", belly="#ffffff",
                        pattern=[("chevrons", 2 + i, darken(cols[i], 0.3))] + (
                            [("spots", 1, "#2d2238", 5)] if i >= 3 else []), seed=seed)
    if tier == 3:  # angelfish
        cols = ["#5a8ae8", "#ffd84a", "#3ad0c8", "#c85ad8", "#ff8a4a"]
        return FishSpec(tall=0.72, peak=0.55, blunt=0.6, tail="lunate", tail_len=30, tail_spread=0.8,
                        dorsal="trail", dorsal_h=0.6, anal="trail", colour=cols[i], fin=lighten(cols[i], 0.2),
                        belly=lighten(cols[i], 0.4), pattern=[("bands", 2 + i, "#ffe27a" if i != 1 else "#3a7fe0",
                                                              0.055)], seed=seed)
    if tier == 4:  # pufferfish
        cols = ["#e8d28a", "#ffe35a", "#f2f0e6", "#7ad0c0", "#ffb07a"]
        return FishSpec(tall=0.9, peak=0.5, blunt=0.7, root=0.35, tail="fan", tail_len=22, tail_spread=0.6,
                        dorsal="small", dorsal_h=0.4, anal="none", colour=cols[i], fin=lighten(cols[i], 0.3),
                        belly="#fffaf0", spines=True, pattern=[("spots", 6 + 3 * i, darken(cols[i], 0.45), 4)],
                        seed=seed, pectoral=0.9)
    if tier == 5:  # lionfish
        cols = ["#e8583a", "#d84a6a", "#f07a3a", "#b84ad0", "#e83a3a"]
        return FishSpec(tall=0.42, peak=0.55, tail="round", tail_len=30, dorsal="spiky", dorsal_h=1.6,
                        anal="small", colour=cols[i], fin="#fff0e8", belly="#fff0e8",
                        pattern=[("bands", 5 + i, "#fff4ec", 0.035)], seed=seed, pectoral=1.9)
    if tier == 6:  # mandarin fish
        cols = ["#3a8ae8", "#2fb0a0", "#5a5ae0", "#e8803a", "#1f9ad8"]
        return FishSpec(tall=0.45, peak=0.6, blunt=0.5, tail="round", tail_len=32, dorsal="sail", dorsal_h=0.6,
                        anal="long", colour=cols[i], fin="#ff8a3a" if i != 3 else "#3a8ae8",
                        belly=lighten(cols[i], 0.3),
                        pattern=[("waves", 3 + i // 2, "#ffb03a" if i != 3 else "#2fd0f0"),
                                 ("dots", 2 + i, "#9af0ff")], seed=seed, pectoral=1.3)
    # sailfish kings
    cols = ["#3a6ae8", "#5a4ad8", "#2a8ad8", "#7a4ae0", "#2a5ad0"]
    return FishSpec(tall=0.3, peak=0.5, tail="lunate", tail_len=42, tail_spread=1.4, dorsal="sail",
                    dorsal_h=1.05, anal="small", colour=cols[i], fin=["#4a9aff", "#9a6aff", "#3ad0e8", "#c86aff",
                                                                       "#ffd23a"][i],
                    belly="#eef4ff", bill=18, seed=seed, pectoral=1.2,
                    pattern=[("bands", 3 + i, "#8ad8ff", 0.03), ("dots", 2 + i, "#ffe27a")], scales=0)


# ------------------------------------------------------------------------------------------ ornaments

TIER_COLOURS = ["#8a9ab0", "#5fb06a", "#4a8ad8", "#9a6ad8", "#e8704a", "#e04a7a", "#e8b02a", "#ffcf3a"]


def badge(doc, tier, step):
    """Bottom-left plate: a tier shape and five pips, the first step+1 filled."""
    doc.rect(4, 222, 102, 30, rx=15, fill="#fff8ec", stroke=OUTLINE, sw=3.5)
    cx, cy, r = 19, 237, 10
    doc.circle(cx, cy, 14, fill=TIER_COLOURS[tier], stroke=OUTLINE, sw=3)
    white = "#ffffff"
    if tier == 0:
        doc.circle(cx, cy, r * 0.6, fill=white)
    elif tier == 7:
        doc.poly(svg.star_points(cx, cy, r, r * 0.55, 8), fill=white)
    elif tier == 6:
        doc.poly(svg.star_points(cx, cy + 1, r, r * 0.45, 5), fill=white)
    elif tier == 3:
        doc.poly(svg.regular_points(cx, cy, r * 0.9, 4), fill=white)
    elif tier == 2:
        doc.rect(cx - 5.5, cy - 5.5, 11, 11, fill=white)
    else:
        n = {1: 3, 4: 5, 5: 6}[tier]
        doc.poly(svg.regular_points(cx, cy + (1.5 if n == 3 else 0), r * 0.8, n), fill=white)
    for p in range(5):
        x = 42 + p * 14
        if p <= step:
            doc.circle(x, cy, 5.5, fill="#ffc93a", stroke=OUTLINE, sw=2.2)
        else:
            doc.circle(x, cy, 3.5, fill="none", stroke="#b8a898", sw=2)


def crown(doc, x, y, size, jewels):
    """A little gold crown centred at (x, y) with one jewel per step."""
    s = size
    pts = [(x - s, y + s * 0.5), (x - s * 1.05, y - s * 0.55), (x - s * 0.5, y - s * 0.05), (x, y - s * 0.8),
           (x + s * 0.5, y - s * 0.05), (x + s * 1.05, y - s * 0.55), (x + s, y + s * 0.5)]
    g = doc.linear([(0, "#fff2a0"), (0.5, "#ffcf3a"), (1, "#e0962a")])
    doc.poly(pts, fill=g, stroke=OUTLINE, sw=4)
    for px, py in ((x - s * 1.05, y - s * 0.55), (x, y - s * 0.8), (x + s * 1.05, y - s * 0.55)):
        doc.circle(px, py, s * 0.16, fill="#fff6c8", stroke=OUTLINE, sw=2.5)
    gem = ["#e8405a", "#3a8ae8", "#3ac07a", "#b04ae0", "#ffffff"]
    for j in range(jewels):
        jx = x - s * 0.6 + (s * 1.2) * (j + 0.5) / jewels
        doc.circle(jx, y + s * 0.18, s * 0.13, fill=gem[j % 5], stroke=OUTLINE, sw=1.8)


def sparkle(doc, x, y, r, colour="#ffffff"):
    doc.poly(svg.star_points(x, y, r, r * 0.28, 4), fill=colour, stroke=OUTLINE, sw=2)


def make_fish(series, level):
    spec = river_spec(level) if series == "river" else sea_spec(level)
    tier, step = _t(level)
    doc = svg.Svg(SIZE, SIZE)
    if tier == 7:  # a warm glow behind the best fish
        glow = doc.radial([(0, "#fff3a0", 0.9), (0.6, "#ffd84a", 0.35), (1, "#ffd84a", 0.0)])
        doc.circle(128, 120, 124, fill=glow)
    # bigger with every level; the top tier also leaves room for the crown
    grow = (level - 1) / 39.0
    w = 178 + 62 * grow
    top = 44 if tier == 7 else 10
    bottom = 216
    h = min(bottom - top, 130 + 74 * grow)
    box = (128 - w / 2, top + (bottom - top - h) / 2, w, h)
    tx, ty, k, body = draw_fish(doc, spec, box, 5.0)
    if tier >= 6:
        n = 2 + step
        spots = [(28, 40), (232, 52), (220, 170), (40, 176), (128, 24), (236, 112), (16, 110)]
        for j in range(n):
            sx, sy = spots[j]
            sparkle(doc, sx, sy, 8 + 2 * (j % 2), "#fff8c8" if tier == 7 else "#ffffff")
    if tier == 7:
        hx = tx + 78 * k
        hy = ty + body.top(0.78) * k
        crown(doc, hx, hy - 12, 22, step + 1)
    badge(doc, tier, step)
    return doc.text()


def all_fish():
    """(resource path, svg text) for both cities."""
    out = []
    for level in range(1, 41):
        out.append(("Sprites/Buildings/%d" % (10000 + level), make_fish("river", level)))
    for level in range(1, 41):
        out.append(("Sprites/Buildings/%d" % (20000 + level), make_fish("sea", level)))
    return out


if __name__ == "__main__":
    import sys
    print(make_fish(sys.argv[1], int(sys.argv[2])))
