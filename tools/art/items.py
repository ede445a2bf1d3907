"""Item, reward and buff pictures, task icons and postcards."""

import math
import re
import zlib

import fish
import shapes
import svg
import ui
from fish_body import draw_fish
from svg import OUTLINE, darken, lighten


def _doc(w, h=None):
    return svg.Svg(w, w if h is None else h)


def bolt(d, cx, cy, s, colour="#ffe03a"):
    pts = [(cx + s * 0.15, cy - s), (cx - s * 0.55, cy + s * 0.1), (cx - s * 0.05, cy + s * 0.1),
           (cx - s * 0.25, cy + s), (cx + s * 0.55, cy - s * 0.15), (cx + s * 0.05, cy - s * 0.15)]
    d.poly(pts, fill=colour, stroke=OUTLINE, sw=5)


def coin_pile(d, cx, cy, s):
    for i, (dx, dy) in enumerate(((-0.6, 0.3), (0.6, 0.3), (0, 0.35), (-0.3, -0.1), (0.3, -0.1), (0, -0.5))):
        shapes.coin(d, cx + dx * s, cy + dy * s, s * 0.42)


# -------------------------------------------------------------------------------------------- items

def item(n):
    d = _doc(128)
    if n == 1:  # coin
        shapes.coin(d, 64, 64, 52)
    elif n == 2:  # mystery box
        shapes.chest(d, "mystery", 64, 72, 100)
    elif n == 3:  # crazy mode
        shapes.rays(d, 64, 64, 62, 10, "#ff8a3a", 0.45)
        d.circle(64, 64, 40, fill="#ff5a3a", stroke=OUTLINE, sw=5)
        bolt(d, 64, 64, 34)
    elif n == 4:  # auto merge
        d.circle(64, 64, 56, fill="#dff8e8", stroke=OUTLINE, sw=5)
        ui.merge_arrows(d, 64, 64, 44)
    elif n == 5:  # double reward
        d.circle(64, 64, 56, fill="#fff0c0", stroke=OUTLINE, sw=5)
        shapes.glyphs(d, "x2", 64 - shapes.glyph_width("x2", 52) / 2, 38, 52, "#ff8a3a")
    elif n == 6:  # produce reward: a coin rising out of a tank
        d.rect(16, 58, 96, 60, rx=16, fill=d.linear([(0, "#bfefff"), (1, "#6cc6ec")]), stroke=OUTLINE, sw=5)
        shapes.coin(d, 64, 50, 30)
        d.poly([(98, 18), (114, 36), (104, 36), (104, 52), (92, 52), (92, 36), (82, 36)], fill="#5ad08a",
               stroke=OUTLINE, sw=4)
    else:  # lottery ticket
        d.group("rotate(-14 64 64)")
        d.path("M14 36 H114 V54 A10 10 0 0 0 114 74 V92 H14 V74 A10 10 0 0 0 14 54 Z", fill="#ffcf3a",
               stroke=OUTLINE, sw=5)
        d.path("M40 38 V90", stroke=OUTLINE, sw=3)
        d.poly(svg.star_points(78, 64, 20, 9, 5), fill="#ff5a5a", stroke=OUTLINE, sw=3)
        d.end()
    return d.text()


# ------------------------------------------------------------------------------------------ rewards

def reward(kind):
    d = _doc(256)
    if kind != "nothing":
        shapes.rays(d, 128, 128, 126, 14, "#fff0a0", 0.4)
    if kind == "coin":
        coin_pile(d, 128, 140, 90)
    elif kind == "crazy":
        d.circle(128, 128, 78, fill="#ff5a3a", stroke=OUTLINE, sw=6)
        bolt(d, 128, 128, 62)
        for x, y in ((40, 50), (214, 70), (200, 210)):
            shapes.sparkle(d, x, y, 14)
    elif kind == "mobile":
        d.rect(78, 28, 100, 200, rx=18, fill="#3a3450", stroke=OUTLINE, sw=6)
        d.rect(88, 48, 80, 152, rx=6, fill=d.linear([(0, "#8ad0f0"), (1, "#5a7ae8")]))
        d.circle(128, 214, 6, fill="#8a8aa0")
        d.rect(112, 36, 32, 5, rx=2, fill="#8a8aa0")
        shapes.sparkle(d, 190, 60, 14)
    elif kind == "nothing":  # an open empty box with a little puff of dust
        d.path("M60 120 H196 L184 214 H72 Z", fill="#c9a47a", stroke=OUTLINE, sw=6)
        d.poly([(60, 120), (30, 90), (100, 84), (128, 120)], fill="#e0c09a", stroke=OUTLINE, sw=6)
        d.poly([(196, 120), (226, 90), (156, 84), (128, 120)], fill="#e0c09a", stroke=OUTLINE, sw=6)
        for x, y, r in ((110, 62, 16), (132, 48, 20), (156, 64, 14)):
            d.circle(x, y, r, fill="#e8e4ee", stroke=OUTLINE, sw=4)
    else:  # secret gift
        d.group("translate(36 40) scale(1.45)")
        d.rect(18, 52, 92, 64, rx=8, fill="#7a4ad8", stroke=OUTLINE, sw=4)
        d.rect(12, 36, 104, 24, rx=8, fill="#9a6af0", stroke=OUTLINE, sw=4)
        d.rect(56, 36, 16, 80, fill="#ffcf3a", stroke=OUTLINE, sw=3)
        for s in (-1, 1):
            d.path("M64 36 C%d 4 %d 20 64 36 Z" % (64 + s * 40, 64 + s * 44), fill="#ffcf3a", stroke=OUTLINE, sw=4)
        d.end()
        shapes.glyphs(d, "?", 128 - shapes.glyph_width("?", 50) / 2, 142, 50, "#fff3a6")
    return d.text()


# -------------------------------------------------------------------------------------------- buffs

def buff(kind):
    d = _doc(128)
    ring = {"double_income": "#ffb02e", "mystery": "#9a6af0", "fast_box": "#3ac0e8", "auto_merge": "#5ad08a",
            "crit": "#ff5a5a"}[kind]
    d.circle(64, 64, 58, fill=d.radial([(0, lighten(ring, 0.7)), (1, lighten(ring, 0.3))]), stroke=OUTLINE, sw=5)
    d.circle(64, 64, 50, stroke=ring, sw=5)
    if kind == "double_income":
        shapes.coin(d, 52, 70, 30)
        shapes.glyphs(d, "x2", 64, 24, 28, "#ffcf3a")
    elif kind == "mystery":
        shapes.chest(d, "mystery", 64, 72, 72)
    elif kind == "fast_box":
        shapes.chest(d, "normal", 70, 74, 64)
        for y in (52, 68, 84):
            d.path("M14 %d H32" % y, stroke=OUTLINE, sw=6)
    elif kind == "auto_merge":
        ui.merge_arrows(d, 64, 64, 38)
    else:  # critical hit: a burst with an exclamation mark
        d.poly(svg.star_points(64, 64, 44, 26, 10), fill="#ffe03a", stroke=OUTLINE, sw=5)
        shapes.glyphs(d, "!", 64 - shapes.glyph_width("!", 40) / 2, 44, 40, "#ff5a3a")
    return d.text()


# ------------------------------------------------------------------------------- tasks and postcards

def _calendar(d):
    d.rect(20, 26, 88, 86, rx=12, fill="#fff8ec", stroke=OUTLINE, sw=5)
    d.path("M20 38 Q20 26 32 26 H96 Q108 26 108 38 V52 H20 Z", fill="#ff5a5a", stroke=OUTLINE, sw=5)
    for x in (42, 86):
        d.rect(x - 5, 14, 10, 24, rx=5, fill="#8a9ab8", stroke=OUTLINE, sw=4)
    d.path("M44 80 L58 94 L86 64", stroke="#3ab06a", sw=9)


def _level_arrow(d, x=64, y=64, s=1.0, colour="#5ad08a"):
    d.poly([(x, y - 52 * s), (x + 48 * s, y - 2 * s), (x + 20 * s, y - 2 * s), (x + 20 * s, y + 50 * s),
            (x - 20 * s, y + 50 * s), (x - 20 * s, y - 2 * s), (x - 48 * s, y - 2 * s)], fill=colour, stroke=OUTLINE,
           sw=5)


def _buy_fish(d):
    draw_fish(d, fish.river_spec(8), (8, 14, 112, 80), 4)
    shapes.coin(d, 96, 96, 24)


def _discover(d):
    draw_fish(d, fish.river_spec(20), (8, 24, 104, 80), 4)
    d.circle(88, 80, 22, fill="#e8f6ff", stroke=OUTLINE, sw=5, opacity=0.85)
    d.path("M104 96 L118 112", stroke=OUTLINE, sw=10)
    shapes.sparkle(d, 30, 26, 10, "#fff27a")


def _mystery_up(d):
    shapes.chest(d, "mystery", 58, 76, 92)
    _level_arrow(d, 102, 36, 0.42)


# the first word of the icon name that matches picks the drawing ("task_merge" -> merge)
TASK_ICONS = {
    "merge": lambda d: ui.merge_arrows(d, 64, 64, 46),
    "coin": lambda d: shapes.coin(d, 64, 64, 50),
    "open": lambda d: shapes.chest(d, "normal", 64, 72, 100),
    "chest": lambda d: shapes.chest(d, "normal", 64, 72, 100),
    "mystery": lambda d: shapes.chest(d, "mystery", 64, 72, 100),
    "mysterylv": _mystery_up,
    "ad": lambda d: shapes.play_mark(d, 64, 64, 46),
    "video": lambda d: shapes.play_mark(d, 64, 64, 46),
    "egg": lambda d: shapes.egg(d, 64, 74, 40),
    "login": _calendar,
    "daily": _calendar,
    "level": _level_arrow,
    "buy": _buy_fish,
    "fish": lambda d: draw_fish(d, fish.sea_spec(3), (10, 20, 108, 88), 4),
    "discover": _discover,
}
# the family of a goal icon shows in its ring: daily tasks, achievements, quests
RINGS = {"task": ("#fff4e0", "#f0dcc0"), "ach": ("#fff2c0", "#ffc93a"), "quest": ("#e0f0ff", "#6ab0ff")}
TASK_PICTURES = {"turntable": ui.wheel, "spin": ui.wheel, "shop": ui.cart, "sell": lambda: ui.trash(False)}


def task_icon(name):
    words = re.split(r"[^a-z0-9]+", name.lower())
    fill, ring = RINGS.get(words[0], RINGS["task"])
    for word in words:
        if word in TASK_PICTURES:
            return TASK_PICTURES[word]()
        if word in TASK_ICONS:
            d = _doc(128)
            d.circle(64, 64, 60, fill=fill, stroke=OUTLINE, sw=4)
            d.circle(64, 64, 54, stroke=ring, sw=5)
            TASK_ICONS[word](d)
            return d.text()
    # anything else: a clipboard with ticks
    return ui.clipboard()


def postcard(name):
    """A 320 x 224 postcard; the scene is picked from the card's name so every card differs."""
    h = zlib.crc32(name.encode("utf-8"))
    d = _doc(320, 224)
    sky = svg.hsl(h % 360, 0.55, 0.8)
    sea = svg.hsl((h // 7) % 360, 0.55, 0.55)
    d.rect(4, 4, 312, 216, rx=16, fill="#fff8ec", stroke=OUTLINE, sw=5)
    d.rect(18, 18, 284, 188, rx=8, fill=d.linear([(0, sky), (0.55, lighten(sea, 0.3)), (1, sea)]), stroke=OUTLINE,
           sw=3)
    wave = "M18 %d" % 150 + "".join(" q20 -12 40 0 t40 0" for _ in range(4)) + " V206 H18 Z"
    d.path(wave, fill=darken(sea, 0.15), opacity=0.8)
    d.circle(60 + (h >> 3) % 200, 56, 18, fill="#fff27a", opacity=0.9)
    series = "river" if (h >> 5) % 2 else "sea"
    level = 1 + (h >> 9) % 40
    spec = fish.river_spec(level) if series == "river" else fish.sea_spec(level)
    draw_fish(d, spec, (90, 70, 150, 110), 3.5)
    # stamp in the corner
    d.rect(262, 24, 34, 40, rx=3, fill="#ffffff", stroke=OUTLINE, sw=2.5)
    d.rect(267, 29, 24, 30, fill=svg.hsl((h // 13) % 360, 0.6, 0.6))
    for i in range(3 + h % 4):
        a = 2 * math.pi * i / 6 + (h % 10) / 10.0
        shapes.sparkle(d, 160 + 120 * math.cos(a), 112 + 70 * math.sin(a), 7)
    return d.text()


# wheel sectors show the item they pay
WHEEL_ITEMS = {"wheel_mystery": 2, "wheel_crazy": 3, "wheel_auto": 4, "wheel_double": 5, "wheel_produce": 6,
               "wheel_lottery": 7}


def extra(path):
    """Picture for a path listed by the data tables that is not drawn elsewhere."""
    name = path.rsplit("/", 1)[-1]
    if path.startswith("Sprites/Collections/"):
        return postcard(name)
    if path.startswith("Sprites/Items/") and name in WHEEL_ITEMS:
        return item(WHEEL_ITEMS[name])
    return task_icon(name)


def all_items():
    out = [("Sprites/Items/item_%d" % n, item(n)) for n in range(1, 8)]
    out += [("Sprites/Reward/result_" + k, reward(k.replace("secret_gift", "secret")))
            for k in ("coin", "crazy", "mobile", "nothing", "secret_gift")]
    out += [("Sprites/Buff/buff_" + k, buff(k)) for k in ("double_income", "mystery", "fast_box", "auto_merge",
                                                         "crit")]
    return out
