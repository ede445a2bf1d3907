"""Chests, tanks (board slots), backgrounds and the city welcome pictures."""

import random

import fish
import shapes
import svg
from fish_body import draw_fish
from svg import OUTLINE, darken, lighten, mix


# ------------------------------------------------------------------------------------------------ chests

def chest_picture(kind, tone=shapes.ident):
    doc = svg.Svg(256, 256)
    if kind == "golden_egg":
        if tone is shapes.ident:
            shapes.rays(doc, 128, 130, 124, 12, "#ffe27a", 0.35)
        shapes.egg(doc, 128, 146, 80, tone)
        if tone is shapes.ident:
            shapes.sparkle(doc, 40, 60, 12)
            shapes.sparkle(doc, 216, 80, 10)
    else:
        if kind == "mystery" and tone is shapes.ident:
            shapes.rays(doc, 128, 130, 124, 10, "#c9a0ff", 0.3)
        shapes.chest(doc, kind, 128, 150, 196, tone)
        if kind in ("mystery", "free") and tone is shapes.ident:
            shapes.sparkle(doc, 36, 70, 11)
            shapes.sparkle(doc, 222, 56, 9)
    return doc.text()


def chests():
    out = []
    for kind, name in (("normal", "chest_normal"), ("mystery", "chest_mystery"), ("free", "chest_free"),
                       ("postcard", "chest_postcard"), ("golden_egg", "chest_golden_egg")):
        out.append(("Sprites/Box/" + name, chest_picture(kind)))
    out.append(("Sprites/Box/color_golden_egg", chest_picture("golden_egg")))
    out.append(("Sprites/Box/cold_golden_egg", chest_picture("golden_egg", shapes.dim)))
    out.append(("Sprites/Box/color_mystery", chest_picture("mystery")))
    out.append(("Sprites/Box/cold_mystery", chest_picture("mystery", shapes.dim)))
    return out


# ------------------------------------------------------------------------------------------------- tanks

T = 160  # slot picture size


def _tank(doc, water_top, water_bottom, sand, rim="#e8f6ff", sw=5):
    doc.rect(8, 14, T - 16, T - 22, rx=22, fill=doc.linear([(0, water_top), (1, water_bottom)]), stroke=OUTLINE,
             sw=sw)
    # sand with pebbles
    doc.path("M10 %s Q40 %s 80 %s T150 %s V%s Q150 %s 128 %s H32 Q10 %s 10 %s Z" % (
        T - 40, T - 50, T - 42, T - 46, T - 28, T - 10, T - 10, T - 10, T - 28), fill=sand)
    for x, y, r in ((36, T - 28, 5), (54, T - 22, 3.5), (110, T - 26, 4.5), (124, T - 20, 3)):
        doc.circle(x, y, r, fill=darken(sand, 0.15))
    doc.rect(8, 14, T - 16, T - 22, rx=22, stroke=OUTLINE, sw=sw)
    # glass shine and rim
    doc.rect(20, 24, 10, 70, rx=5, fill="#ffffff", opacity=0.35)
    doc.rect(4, 8, T - 8, 14, rx=7, fill=rim, stroke=OUTLINE, sw=sw * 0.8)


def tank_picture(kind):
    doc = svg.Svg(T, T)
    if kind == "normal":
        _tank(doc, "#bfefff", "#6cc6ec", "#f4dca0")
        for x, y, r in ((124, 52, 5), (132, 38, 3.5), (118, 74, 3)):
            doc.circle(x, y, r, fill="#ffffff", stroke="#8ad0f0", sw=1.5, opacity=0.8)
    elif kind == "locked":
        _tank(doc, "#c9d0dc", "#9aa4b8", "#c0b8a8", rim="#dde2ea")
        _padlock(doc, 80, 86, 30)
    elif kind == "ad":
        _tank(doc, "#d7f4ff", "#8ad4f4", "#f4dca0")
        shapes.play_mark(doc, 80, 80, 30)
        doc.circle(124, 46, 14, fill="#ffcf3a", stroke=OUTLINE, sw=4)
        doc.path("M124 38 V54 M116 46 H132", stroke=OUTLINE, sw=4)
    else:  # highlight: a glowing frame laid over a slot
        doc.rect(4, 8, T - 8, T - 10, rx=26, fill="none", stroke="#fff27a", sw=10, opacity=0.55)
        doc.rect(8, 12, T - 16, T - 18, rx=22, fill="#fff6a0", stroke="#ffcf3a", sw=6, opacity=0.35)
        doc.rect(8, 12, T - 16, T - 18, rx=22, fill="none", stroke="#ffb02e", sw=5)
        for x, y in ((18, 20), (T - 18, 20), (18, T - 12), (T - 18, T - 12)):
            shapes.sparkle(doc, x, y, 9, "#fff8c8")
    return doc.text()


def _padlock(doc, cx, cy, s, body="#ffcf3a"):
    doc.path("M%s %s V%s A%s %s 0 0 1 %s %s V%s" % tuple(svg.f(v) for v in (
        cx - s * 0.55, cy, cy - s * 0.55, s * 0.55, s * 0.55, cx + s * 0.55, cy - s * 0.55, cy)),
        stroke=OUTLINE, sw=s * 0.42)
    doc.path("M%s %s V%s A%s %s 0 0 1 %s %s V%s" % tuple(svg.f(v) for v in (
        cx - s * 0.55, cy, cy - s * 0.55, s * 0.55, s * 0.55, cx + s * 0.55, cy - s * 0.55, cy)),
        stroke="#c9ced8", sw=s * 0.2)
    doc.rect(cx - s, cy - s * 0.2, 2 * s, s * 1.4, rx=s * 0.25, fill=body, stroke=OUTLINE, sw=max(3, s * 0.15))
    doc.circle(cx, cy + s * 0.4, s * 0.18, fill=OUTLINE)
    doc.rect(cx - s * 0.07, cy + s * 0.45, s * 0.14, s * 0.35, rx=s * 0.05, fill=OUTLINE)


def lock_icon(doc, cx, cy, s):
    _padlock(doc, cx, cy, s)


def tanks():
    out = [("Sprites/GameScreen/tank_" + k, tank_picture(k)) for k in ("normal", "locked", "ad", "highlight")]
    doc = svg.Svg(T, T)  # the invitation to unlock more slots, shown over the AD slot
    doc.rect(8, 14, T - 16, T - 22, rx=22, fill="#fff6d0", stroke="#ffb02e", sw=6, opacity=0.9)
    doc.circle(80, 72, 36, fill="#5ad08a", stroke=OUTLINE, sw=5)
    doc.path("M80 52 V92 M60 72 H100", stroke="#ffffff", sw=10)
    shapes.play_mark(doc, 116, 122, 20)
    doc.poly([(36, 118), (52, 104), (68, 118)], fill="#ffcf3a", stroke=OUTLINE, sw=4)
    doc.rect(46, 116, 12, 20, rx=3, fill="#ffcf3a", stroke=OUTLINE, sw=4)
    out.append(("Sprites/GameScreen/ic_grid_ad_unlock_tips", doc.text()))
    return out


# ------------------------------------------------------------------------------------------- backgrounds

W, H = 720, 1280

THEMES = {
    "Shanghai": dict(top="#cdeee0", mid="#8fd4c4", deep="#5ab0a8", sand="#e8dcae", plant="#5aa86a",
                     plant2="#7ac07a", accent="#f0a04a"),
    "Guangzhou": dict(top="#cfeeff", mid="#7ac4ec", deep="#3f8fd0", sand="#f4e2b8", plant="#ff8a8a",
                      plant2="#ffb07a", accent="#b07ae8"),
}


def _reed(doc, x, base, h, colour, sway):
    doc.path("M%s %s C%s %s %s %s %s %s" % tuple(svg.f(v) for v in (
        x, base, x + sway * 0.3, base - h * 0.4, x - sway * 0.4, base - h * 0.7, x + sway, base - h)),
        stroke=OUTLINE, sw=14)
    doc.path("M%s %s C%s %s %s %s %s %s" % tuple(svg.f(v) for v in (
        x, base, x + sway * 0.3, base - h * 0.4, x - sway * 0.4, base - h * 0.7, x + sway, base - h)),
        stroke=colour, sw=8)


def _coral(doc, x, base, s, colour):
    branches = [(0, 1.0), (-0.6, 0.75), (0.6, 0.8), (-0.3, 0.55), (0.35, 0.6)]
    for dx, h in branches:
        tip = (x + dx * s * 0.9, base - s * 1.4 * h)
        d = "M%s %s Q%s %s %s %s" % tuple(svg.f(v) for v in (x, base, x + dx * s * 0.2, base - s * 0.6 * h,
                                                             tip[0], tip[1]))
        doc.path(d, stroke=OUTLINE, sw=s * 0.34)
        doc.path(d, stroke=colour, sw=s * 0.22)
        doc.circle(tip[0], tip[1], s * 0.12, fill=lighten(colour, 0.3), stroke=OUTLINE, sw=4)


def background(city, rebuilt):
    th = THEMES[city]
    rnd = random.Random((11 if city == "Shanghai" else 23) + (7 if rebuilt else 0))
    doc = svg.Svg(W, H)
    doc.rect(0, 0, W, H, fill=doc.linear([(0, th["top"]), (0.55, th["mid"]), (1, th["deep"])]))
    # soft light shafts from the surface
    for i, x in enumerate((90, 300, 520)):
        doc.poly([(x, 0), (x + 90, 0), (x + 220, H * 0.8), (x - 20, H * 0.8)], fill="#ffffff",
                 opacity=0.12 if i != 1 else 0.16)
    if rebuilt:  # a warm glow and floating lanterns for a rebuilt city
        glow = doc.radial([(0, "#fff3b0", 0.7), (1, "#fff3b0", 0.0)])
        doc.circle(W / 2, 280, 420, fill=glow)
    # far hills
    doc.path("M0 %d Q180 %d 360 %d T720 %d V%d H0 Z" % (H - 330, H - 400, H - 340, H - 360, H),
             fill=mix(th["deep"], th["mid"], 0.4), opacity=0.6)
    # sand floor
    doc.path("M0 %d Q200 %d 380 %d T720 %d V%d H0 Z" % (H - 190, H - 240, H - 200, H - 220, H),
             fill=doc.linear([(0, lighten(th["sand"], 0.15)), (1, darken(th["sand"], 0.1))]), stroke=OUTLINE, sw=5)
    for _ in range(14):
        x = rnd.uniform(20, W - 20)
        y = rnd.uniform(H - 150, H - 30)
        doc.ellipse(x, y, rnd.uniform(8, 18), rnd.uniform(5, 9), fill=darken(th["sand"], 0.12))
    # plants at the edges only, so the board in the middle stays calm
    if city == "Shanghai":
        for x, h, s, c in ((30, 420, 30, th["plant"]), (60, 320, -20, th["plant2"]), (95, 240, 25, th["plant"]),
                           (640, 380, -30, th["plant"]), (675, 290, 20, th["plant2"]), (700, 200, -15, th["plant"])):
            _reed(doc, x, H - 170, h, c, s)
        for x in (150, 560):
            doc.ellipse(x, H - 175, 44, 24, fill="#a8b0b8", stroke=OUTLINE, sw=5)
            doc.ellipse(x - 10, H - 184, 16, 7, fill="#ffffff", opacity=0.4)
    else:
        for x, s, c in ((60, 110, th["plant"]), (140, 70, th["accent"]), (620, 100, th["plant2"]),
                        (690, 80, th["plant"])):
            _coral(doc, x, H - 180, s, c)
        for x in (230, 500):
            doc.path("M%d %d a28 22 0 0 1 56 0 Z" % (x - 28, H - 172), fill="#ffd0e0", stroke=OUTLINE, sw=5)
    # bubbles
    for _ in range(12):
        x = rnd.choice((rnd.uniform(20, 120), rnd.uniform(600, 700)))
        y = rnd.uniform(120, H - 420)
        r = rnd.uniform(6, 16)
        doc.circle(x, y, r, fill="#ffffff", opacity=0.35)
        doc.circle(x - r * 0.3, y - r * 0.3, r * 0.3, fill="#ffffff", opacity=0.7)
    if rebuilt:
        for x, y in ((70, 180), (650, 150), (110, 560), (620, 620)):
            doc.path("M%d %d V%d" % (x, y - 60, y - 30), stroke=OUTLINE, sw=3)
            doc.ellipse(x, y, 26, 32, fill=doc.radial([(0, "#ffe27a"), (1, "#ff7a4a")]), stroke=OUTLINE, sw=5)
            doc.rect(x - 14, y - 36, 28, 8, rx=3, fill="#ffcf3a", stroke=OUTLINE, sw=3)
            doc.rect(x - 14, y + 28, 28, 8, rx=3, fill="#ffcf3a", stroke=OUTLINE, sw=3)
        for x, y in ((200, 90), (520, 70), (360, 140)):
            shapes.sparkle(doc, x, y, 14, "#fff8c8")
    return doc.text()


def welcome(city):
    th = THEMES[city]
    doc = svg.Svg(W, H)
    doc.rect(0, 0, W, H, fill=doc.linear([(0, lighten(th["top"], 0.3)), (1, th["mid"])]))
    shapes.rays(doc, W / 2, 560, 900, 16, "#ffffff", 0.22)
    doc.circle(W / 2, 560, 250, fill=doc.radial([(0, "#ffffff"), (1, lighten(th["mid"], 0.4))]),
               stroke=OUTLINE, sw=8)
    doc.circle(W / 2, 560, 222, fill="none", stroke=th["accent"], sw=10)
    series, level = ("river", 18) if city == "Shanghai" else ("sea", 3)
    spec = fish.river_spec(level) if series == "river" else fish.sea_spec(level)
    draw_fish(doc, spec, (W / 2 - 205, 390, 410, 340), 8)
    # ribbon banner (the game writes the city name over it)
    y = 900
    for s in (-1, 1):
        doc.poly([(W / 2 + s * 250, y - 10), (W / 2 + s * 330, y - 10), (W / 2 + s * 300, y + 40),
                  (W / 2 + s * 330, y + 90), (W / 2 + s * 250, y + 90)], fill=darken(th["accent"], 0.2),
                 stroke=OUTLINE, sw=7)
    doc.path("M%d %d Q%d %d %d %d V%d Q%d %d %d %d Z" % (W / 2 - 270, y - 30, W / 2, y - 70, W / 2 + 270, y - 30,
                                                          y + 70, W / 2, y + 30, W / 2 - 270, y + 70),
             fill=doc.linear([(0, lighten(th["accent"], 0.2)), (1, th["accent"])]), stroke=OUTLINE, sw=7)
    for x, y2, r in ((120, 240, 22), (600, 300, 18), (140, 1100, 16), (590, 1060, 24), (360, 180, 14)):
        shapes.sparkle(doc, x, y2, r, "#fff8c8", 3)
    return doc.text()


def backgrounds():
    out = []
    for city in ("Shanghai", "Guangzhou"):
        plain, rebuilt = background(city, False), background(city, True)
        # the board screen asks for "<city>" and "<city>Rebuild"; the bg_ names are the same pictures
        out.append(("Sprites/GameScreen/bg_" + city, plain))
        out.append(("Sprites/GameScreen/bg_%s_rebuild" % city, rebuilt))
        out.append(("Sprites/GameScreen/" + city, plain))
        out.append(("Sprites/GameScreen/%sRebuild" % city, rebuilt))
        out.append(("Sprites/GameScreen/welcome_" + city, welcome(city)))
    return out
