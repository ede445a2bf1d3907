"""The UI kit: buttons, bars, panels and the small icons of the screens."""

import math

import shapes
import svg
from props import lock_icon
from svg import OUTLINE, darken, lighten

P = "Sprites/UI/"


def _doc(w, h=None):
    return svg.Svg(w, w if h is None else h)


def button(colour):
    # 9-slice friendly: flat middle, the rounded corners live in the outer 40 px
    d = _doc(240, 96)
    d.rect(4, 10, 232, 82, rx=34, fill=darken(colour, 0.3), stroke=OUTLINE, sw=5)
    d.rect(4, 4, 232, 78, rx=34, fill=d.linear([(0, lighten(colour, 0.25)), (1, colour)]), stroke=OUTLINE, sw=5)
    d.rect(22, 12, 196, 20, rx=10, fill="#ffffff", opacity=0.35)
    return d.text()


def bar(kind):
    d = _doc(400, 40)
    if kind == "bg":
        d.rect(3, 3, 394, 34, rx=17, fill="#5a4a6a", stroke=OUTLINE, sw=5)
        d.rect(10, 8, 380, 10, rx=5, fill="#000000", opacity=0.2)
    else:
        c = "#5ad08a" if kind == "fill" else "#ffc93a"
        d.rect(3, 3, 394, 34, rx=17, fill=d.linear([(0, lighten(c, 0.3)), (1, darken(c, 0.1))]), stroke=OUTLINE,
               sw=4)
        d.rect(16, 8, 368, 8, rx=4, fill="#ffffff", opacity=0.45)
    return d.text()


def close_button():
    d = _doc(96)
    d.circle(48, 50, 42, fill="#c83a4a", stroke=OUTLINE, sw=5)
    d.circle(48, 46, 40, fill=d.linear([(0, "#ff8a8a"), (1, "#f0505a")]), stroke=OUTLINE, sw=5)
    for lw, c in ((16, OUTLINE), (9, "#ffffff")):
        d.path("M32 30 L64 62 M64 30 L32 62", stroke=c, sw=lw)
    return d.text()


def panel():
    d = _doc(600, 800)
    d.rect(6, 14, 588, 780, rx=48, fill="#c9a47a", stroke=OUTLINE, sw=6)
    d.rect(6, 6, 588, 776, rx=48, fill="#fff4e0", stroke=OUTLINE, sw=6)
    d.rect(30, 30, 540, 728, rx=32, fill="#fffaf0", stroke="#f0dcc0", sw=4)
    return d.text()


def panel_header():
    d = _doc(600, 120)
    d.path("M20 30 Q300 -6 580 30 L560 100 Q300 70 40 100 Z", fill=d.linear([(0, "#ffb07a"), (1, "#f07a4a")]),
           stroke=OUTLINE, sw=6)
    d.path("M60 36 Q300 12 540 36", stroke="#ffffff", sw=6, opacity=0.4)
    return d.text()


def star(full):
    d = _doc(96)
    pts = svg.star_points(48, 52, 42, 19, 5)
    if full:
        d.poly(pts, fill=d.linear([(0, "#fff2a0"), (1, "#ffb02e")]), stroke=OUTLINE, sw=5)
        d.ellipse(36, 38, 8, 4, fill="#ffffff", opacity=0.7, rot=-30)
    else:
        d.poly(pts, fill="#d8d0c8", stroke=OUTLINE, sw=5)
        d.poly(svg.star_points(48, 52, 28, 12, 5), fill="#c0b8b0")
    return d.text()


def arrow(direction):
    d = _doc(96)
    pts = [(70, 14), (24, 48), (70, 82), (70, 62), (84, 62), (84, 34), (70, 34)]
    if direction == "right":
        pts = [(96 - x, y) for x, y in pts]
    d.poly(pts, fill=d.linear([(0, "#ffe27a"), (1, "#ffb02e")]), stroke=OUTLINE, sw=5)
    return d.text()


def gear():
    d = _doc(128)
    pts = []
    for i in range(32):
        a = 2 * math.pi * i / 32
        r = 54 if (i // 2) % 2 == 0 else 42
        pts.append((64 + r * math.cos(a + 0.1), 64 + r * math.sin(a + 0.1)))
    d.poly(pts, fill=d.linear([(0, "#c9d4e8"), (1, "#8a9ab8")]), stroke=OUTLINE, sw=5)
    d.circle(64, 64, 18, fill="#fff4e0", stroke=OUTLINE, sw=5)
    return d.text()


def cart():
    d = _doc(128)
    d.path("M10 26 H28 L40 84 H104", stroke=OUTLINE, sw=9)
    d.poly([(30, 36), (116, 36), (106, 72), (38, 72)], fill="#ffb02e", stroke=OUTLINE, sw=5)
    for x in (50, 96):
        d.circle(x, 100, 11, fill="#5a4a6a", stroke=OUTLINE, sw=5)
    d.path("M54 44 V64 M74 44 V64 M94 44 V64", stroke="#ffffff", sw=4, opacity=0.7)
    return d.text()


def clipboard():
    d = _doc(128)
    d.rect(22, 18, 84, 100, rx=12, fill="#c98a4a", stroke=OUTLINE, sw=5)
    d.rect(32, 30, 64, 80, rx=6, fill="#ffffff", stroke=OUTLINE, sw=4)
    d.rect(44, 10, 40, 20, rx=8, fill="#8a9ab8", stroke=OUTLINE, sw=5)
    for y in (50, 70, 90):
        d.path("M42 %d l5 5 l9 -10" % y, stroke="#3ab06a", sw=5)
        d.path("M64 %d H86" % (y - 1), stroke="#b8a898", sw=5)
    return d.text()


def trophy():
    d = _doc(128)
    g = d.linear([(0, "#fff2a0"), (1, "#ffb02e")])
    for s in (-1, 1):
        d.path("M%d 32 C%d 32 %d 64 %d 64" % (64 + s * 30, 64 + s * 58, 64 + s * 50, 64 + s * 22), stroke=OUTLINE,
               sw=12)
        d.path("M%d 32 C%d 32 %d 64 %d 64" % (64 + s * 30, 64 + s * 58, 64 + s * 50, 64 + s * 22), stroke="#ffcf3a",
               sw=6)
    d.path("M32 20 H96 V44 C96 70 80 80 64 80 C48 80 32 70 32 44 Z", fill=g, stroke=OUTLINE, sw=5)
    d.rect(56, 78, 16, 18, fill="#ffb02e", stroke=OUTLINE, sw=4)
    d.rect(38, 94, 52, 18, rx=5, fill="#c98a4a", stroke=OUTLINE, sw=5)
    d.poly(svg.star_points(64, 46, 14, 6, 5), fill="#ffffff")
    return d.text()


def flag():
    d = _doc(128)
    d.path("M34 16 V116", stroke=OUTLINE, sw=10)
    d.path("M34 16 V116", stroke="#c98a4a", sw=5)
    d.path("M38 20 Q64 10 80 22 T112 24 L100 48 L112 72 Q94 82 80 70 T38 70 Z", fill="#ff5a5a", stroke=OUTLINE,
           sw=5)
    d.circle(34, 14, 7, fill="#ffcf3a", stroke=OUTLINE, sw=4)
    return d.text()


def album():
    d = _doc(128)
    d.rect(20, 14, 88, 104, rx=10, fill="#3a8ae8", stroke=OUTLINE, sw=5)
    d.rect(20, 14, 16, 104, rx=6, fill="#2a6ac8", stroke=OUTLINE, sw=4)
    d.rect(48, 34, 46, 38, rx=4, fill="#fff8ec", stroke=OUTLINE, sw=4)
    d.circle(62, 46, 6, fill="#ffcf3a")
    d.poly([(52, 68), (66, 52), (78, 62), (84, 56), (90, 68)], fill="#5ad08a")
    d.path("M50 88 H92 M50 100 H80", stroke="#ffffff", sw=5, opacity=0.8)
    return d.text()


def wheel():
    d = _doc(128)
    cols = ["#ff5a5a", "#ffcf3a", "#5ad08a", "#3a8ae8", "#b07ae8", "#ff8a3a"]
    for i in range(6):
        a0, a1 = 2 * math.pi * i / 6, 2 * math.pi * (i + 1) / 6
        d.poly([(64, 66), (64 + 52 * math.cos(a0), 66 + 52 * math.sin(a0)), (64 + 52 * math.cos((a0 + a1) / 2),
                66 + 52 * math.sin((a0 + a1) / 2)), (64 + 52 * math.cos(a1), 66 + 52 * math.sin(a1))], fill=cols[i])
    d.circle(64, 66, 52, stroke=OUTLINE, sw=6)
    d.circle(64, 66, 10, fill="#fff4e0", stroke=OUTLINE, sw=4)
    d.poly([(52, 4), (76, 4), (64, 26)], fill="#ff5a5a", stroke=OUTLINE, sw=4)
    return d.text()


def gift(w=128):
    d = _doc(w)
    k = w / 128.0
    d.group("scale(%s)" % svg.f(k))
    d.rect(18, 52, 92, 64, rx=8, fill="#ff5a7a", stroke=OUTLINE, sw=5)
    d.rect(12, 36, 104, 24, rx=8, fill="#ff7a9a", stroke=OUTLINE, sw=5)
    d.rect(56, 36, 16, 80, fill="#ffcf3a", stroke=OUTLINE, sw=4)
    for s in (-1, 1):
        d.path("M64 36 C%d 4 %d 20 64 36 Z" % (64 + s * 40, 64 + s * 44), fill="#ffcf3a", stroke=OUTLINE, sw=5)
    d.end()
    return d.text()


def speaker(on, note=False):
    d = _doc(128)
    if note:
        d.path("M44 92 V26 L98 16 V80", stroke=OUTLINE, sw=10)
        d.path("M44 92 V26 L98 16 V80", stroke="#5a4a6a", sw=4)
        d.circle(34, 94, 14, fill="#3a8ae8", stroke=OUTLINE, sw=5)
        d.circle(88, 84, 14, fill="#3a8ae8", stroke=OUTLINE, sw=5)
    else:
        d.poly([(18, 48), (40, 48), (66, 24), (66, 104), (40, 80), (18, 80)], fill="#3a8ae8", stroke=OUTLINE, sw=5)
        if on:
            d.path("M80 46 Q92 64 80 82 M92 32 Q114 64 92 96", stroke=OUTLINE, sw=7)
    if not on:
        d.path("M20 108 L108 20", stroke=OUTLINE, sw=14)
        d.path("M20 108 L108 20", stroke="#ff5a5a", sw=7)
    return d.text()


def phone_buzz(on):
    d = _doc(128)
    d.rect(40, 14, 48, 100, rx=10, fill="#5a4a6a", stroke=OUTLINE, sw=5)
    d.rect(46, 26, 36, 70, rx=4, fill="#8ad0f0")
    if on:
        for s in (-1, 1):
            x = 64 + s * 36
            d.path("M%d 40 l%d 8 l%d 8 l%d 8 l%d 8" % (x, s * 8, -s * 8, s * 8, -s * 8), stroke=OUTLINE, sw=5)
    else:
        d.path("M20 108 L108 20", stroke=OUTLINE, sw=14)
        d.path("M20 108 L108 20", stroke="#ff5a5a", sw=7)
    return d.text()


def toggle(on):
    d = _doc(120, 64)
    c = "#5ad08a" if on else "#b8b0c0"
    d.rect(4, 6, 112, 52, rx=26, fill=c, stroke=OUTLINE, sw=5)
    d.circle(88 if on else 32, 32, 20, fill="#ffffff", stroke=OUTLINE, sw=5)
    return d.text()


def speed():
    d = _doc(128)
    for x in (18, 62):
        d.poly([(x, 28), (x + 48, 64), (x, 100)], fill="#3ac0e8", stroke=OUTLINE, sw=5)
    return d.text()


def double_coin():
    d = _doc(128)
    shapes.coin(d, 52, 70, 40)
    shapes.glyphs(d, "x2", 70, 14, 34, "#ffcf3a")
    return d.text()


def merge_arrows(d, cx, cy, s, colour="#5ad08a"):
    for sgn in (-1, 1):
        pts = [(cx + sgn * s, cy - s * 0.45), (cx + sgn * s * 0.3, cy - s * 0.45), (cx + sgn * s * 0.3, cy - s * 0.8),
               (cx - sgn * s * 0.25, cy), (cx + sgn * s * 0.3, cy + s * 0.8), (cx + sgn * s * 0.3, cy + s * 0.45),
               (cx + sgn * s, cy + s * 0.45)]
        d.poly(pts, fill=colour, stroke=OUTLINE, sw=5)


def auto_merge():
    d = _doc(128)
    merge_arrows(d, 64, 64, 52)
    d.circle(64, 64, 12, fill="#fff27a", stroke=OUTLINE, sw=4)
    return d.text()


def bubble():
    d = _doc(200, 160)
    d.path("M30 10 H170 Q192 10 192 32 V104 Q192 126 170 126 H84 L56 152 L60 126 H30 Q8 126 8 104 V32 Q8 10 30 10 Z",
           fill="#ffffff", stroke=OUTLINE, sw=5)
    return d.text()


def bubble_up():
    """The speech bubble with its tail on top, for tips shown below what they point at."""
    d = _doc(200, 160)
    d.path("M30 152 H170 Q192 152 192 130 V58 Q192 36 170 36 H84 L56 10 L60 36 H30 Q8 36 8 58 V130 Q8 152 30 152 Z",
           fill="#ffffff", stroke=OUTLINE, sw=5)
    return d.text()


def check():
    d = _doc(96)
    d.circle(48, 48, 42, fill="#5ad08a", stroke=OUTLINE, sw=5)
    d.path("M26 50 L42 66 L72 32", stroke=OUTLINE, sw=16)
    d.path("M26 50 L42 66 L72 32", stroke="#ffffff", sw=8)
    return d.text()


def info():
    d = _doc(96)
    d.circle(48, 48, 42, fill="#3a8ae8", stroke=OUTLINE, sw=5)
    d.circle(48, 26, 7, fill="#ffffff")
    d.path("M48 42 V74", stroke="#ffffff", sw=12)
    return d.text()


def globe():
    d = _doc(96)
    d.circle(48, 48, 42, fill="#4ab0e8", stroke=OUTLINE, sw=5)
    d.ellipse(48, 48, 18, 42, stroke="#ffffff", sw=5)
    d.path("M8 48 H88 M14 28 H82 M14 68 H82", stroke="#ffffff", sw=5)
    d.circle(48, 48, 42, stroke=OUTLINE, sw=5)
    return d.text()


def share():
    d = _doc(96)
    d.circle(48, 48, 42, fill="#ffb02e", stroke=OUTLINE, sw=5)
    d.path("M30 48 L64 28 M30 48 L64 68", stroke="#ffffff", sw=6)
    for x, y in ((30, 48), (64, 28), (64, 68)):
        d.circle(x, y, 9, fill="#ffffff", stroke=OUTLINE, sw=3)
    return d.text()


def heart(w=96, colour="#ff5a7a"):
    d = _doc(w)
    d.group("scale(%s)" % svg.f(w / 96.0))
    d.path("M48 84 C8 58 4 34 14 22 C26 8 44 14 48 28 C52 14 70 8 82 22 C92 34 88 58 48 84 Z", fill=colour,
           stroke=OUTLINE, sw=5)
    d.ellipse(28, 30, 8, 5, fill="#ffffff", opacity=0.7, rot=-35)
    d.end()
    return d.text()


def mail():
    d = _doc(96)
    d.rect(8, 20, 80, 58, rx=8, fill="#fff8ec", stroke=OUTLINE, sw=5)
    d.path("M12 26 L48 54 L84 26", stroke=OUTLINE, sw=5)
    return d.text()


def level_frame():
    d = _doc(128)
    d.poly(svg.regular_points(64, 64, 58, 6, -90), fill=d.linear([(0, "#ffe27a"), (1, "#ffb02e")]), stroke=OUTLINE,
           sw=6)
    d.poly(svg.regular_points(64, 64, 42, 6, -90), fill="#5a4ad8", stroke=OUTLINE, sw=4)
    return d.text()


def rounded_box(w, h, fill, alpha=None):
    d = _doc(w, h)
    d.rect(4, 4, w - 8, h - 8, rx=min(h / 2 - 4, 28), fill=fill, stroke=OUTLINE, sw=5, opacity=alpha)
    return d.text()


def guide_frame():
    """The tutorial's frame around the thing to tap: a soft gold glow and a bright rounded edge, open inside."""
    d = _doc(160)
    d.rect(6, 6, 148, 148, rx=34, fill="none", stroke="#ffd54a", sw=12, opacity=0.45)
    d.rect(12, 12, 136, 136, rx=28, fill="none", stroke="#fff6c8", sw=6)
    return d.text()


def sushi():
    d = _doc(128)
    d.ellipse(64, 84, 50, 26, fill="#fffaf0", stroke=OUTLINE, sw=5)
    d.path("M14 72 C20 40 108 40 114 72 C100 84 28 84 14 72 Z", fill="#ff8a5a", stroke=OUTLINE, sw=5)
    for x in (40, 62, 84):
        d.path("M%d 54 Q%d 64 %d 76" % (x, x + 8, x + 2), stroke="#ffe0d0", sw=4)
    d.rect(56, 48, 16, 50, fill="#3a4a3a", stroke=OUTLINE, sw=4)
    return d.text()


def hourglass():
    d = _doc(128)
    d.rect(28, 10, 72, 14, rx=6, fill="#c98a4a", stroke=OUTLINE, sw=5)
    d.rect(28, 104, 72, 14, rx=6, fill="#c98a4a", stroke=OUTLINE, sw=5)
    d.path("M36 24 C36 52 60 56 60 64 C60 72 36 76 36 104 H92 C92 76 68 72 68 64 C68 56 92 52 92 24 Z",
           fill="#e8f6ff", stroke=OUTLINE, sw=5)
    d.path("M44 100 Q64 80 84 100 Z", fill="#ffcf3a")
    d.path("M46 36 H82 Q74 50 64 56 Q54 50 46 36 Z", fill="#ffcf3a")
    return d.text()


def finger():
    d = _doc(128)
    d.path("M50 14 C58 14 62 20 62 28 V58 L92 62 C104 64 108 72 106 84 L100 106 C98 116 90 120 80 120 H58 "
           "C48 120 42 114 36 106 L20 80 C16 72 24 64 32 70 L40 78 V28 C40 20 44 14 50 14 Z",
           fill="#ffe0c8", stroke=OUTLINE, sw=5)
    d.path("M62 60 V80 M78 62 V82 M92 66 V84", stroke="#e8b098", sw=4)
    d.circle(50, 18, 10, fill="#ffffff", opacity=0.5)
    return d.text()


def trash(opened):
    d = _doc(128)
    d.path("M30 44 H98 L90 118 H38 Z", fill="#8a9ab8", stroke=OUTLINE, sw=5)
    d.path("M52 56 L54 106 M64 56 V106 M76 56 L74 106", stroke="#5a6a88", sw=5)
    if opened:
        d.group("rotate(-28 24 36)")
    d.rect(22, 28, 84, 14, rx=6, fill="#a8b4c8", stroke=OUTLINE, sw=5)
    d.rect(52, 18, 24, 12, rx=4, fill="#a8b4c8", stroke=OUTLINE, sw=4)
    if opened:
        d.end()
    return d.text()


def red_dot():
    d = _doc(40)
    d.circle(20, 20, 16, fill="#ff3a4a", stroke="#ffffff", sw=5)
    d.circle(15, 14, 4, fill="#ffffff", opacity=0.6)
    return d.text()


def video():
    d = _doc(96)
    shapes.play_mark(d, 48, 48, 40)
    return d.text()


def icon_coin(size):
    d = _doc(size)
    shapes.coin(d, size / 2, size / 2, size / 2 - 5, sw=max(3, size / 24))
    return d.text()


def icon_gem():
    d = _doc(96)
    shapes.gem(d, 48, 46, 40)
    return d.text()


def icon_lock():
    d = _doc(96)
    lock_icon(d, 48, 50, 30)
    return d.text()


def red_packet():
    d = _doc(120, 150)
    d.rect(8, 8, 104, 136, rx=14, fill=d.linear([(0, "#ff5a4a"), (1, "#d8283a")]), stroke=OUTLINE, sw=5)
    d.path("M8 40 Q60 78 112 40", fill="#c81e30", stroke=OUTLINE, sw=5)
    d.circle(60, 62, 17, fill="#ffcf3a", stroke=OUTLINE, sw=4)
    d.path("M53 56 L60 64 L67 56 M60 64 V74 M53 66 H67", stroke="#c81e30", sw=3)
    d.rect(20, 96, 80, 8, rx=4, fill="#ffcf3a", opacity=0.7)
    return d.text()


def big_wheel(n, cols, rim="#ffcf3a", centred=False):
    """A prize wheel of n sectors whose edges start at the top, or (centred) whose first sector is
    centred on the top."""
    d = _doc(520)
    c, r = 260, 236
    for j in range(n):
        # sector j spans [j, j + 1] * 360 / n degrees counter-clockwise from the top
        shift = math.pi / n if centred else 0.0
        a0 = -math.pi / 2 - 2 * math.pi * j / n + shift
        a1 = -math.pi / 2 - 2 * math.pi * (j + 1) / n + shift
        pts = [(c, c)]
        for k in range(13):
            a = a0 + (a1 - a0) * k / 12
            pts.append((c + r * math.cos(a), c + r * math.sin(a)))
        d.poly(pts, fill=cols[j % len(cols)])
        d.path("M%s %s L%s %s" % (svg.f(c), svg.f(c), svg.f(c + r * math.cos(a0)), svg.f(c + r * math.sin(a0))),
               stroke="#ffffff", sw=4, opacity=0.8)
    d.circle(c, c, r, stroke=rim, sw=18)
    d.circle(c, c, r + 9, stroke=OUTLINE, sw=6)
    for j in range(n * 2):
        a = 2 * math.pi * j / (n * 2)
        d.circle(c + r * math.cos(a), c + r * math.sin(a), 6, fill="#fff8d0", stroke=OUTLINE, sw=2)
    d.circle(c, c, 30, fill=d.linear([(0, "#fff4e0"), (1, "#ffc93a")]), stroke=OUTLINE, sw=6)
    return d.text()


def wheel_pointer():
    d = _doc(96, 120)
    d.path("M48 112 L14 34 Q48 -6 82 34 Z", fill=d.linear([(0, "#ff8a6a"), (1, "#e83a3a")]), stroke=OUTLINE, sw=6)
    d.circle(48, 40, 12, fill="#fff4e0", stroke=OUTLINE, sw=4)
    return d.text()


def tv():
    d = _doc(128)
    d.path("M44 10 L64 30 L84 10", stroke=OUTLINE, sw=6)
    d.rect(10, 28, 108, 84, rx=18, fill=d.linear([(0, "#7ac8ff"), (1, "#3a8ae8")]), stroke=OUTLINE, sw=6)
    d.rect(24, 40, 80, 58, rx=10, fill="#2d2238")
    d.poly([(56, 56), (56, 84), (80, 70)], fill="#ffcf3a", stroke=OUTLINE, sw=3)
    d.rect(30, 112, 14, 8, rx=3, fill=OUTLINE)
    d.rect(84, 112, 14, 8, rx=3, fill=OUTLINE)
    return d.text()


def card(front):
    d = _doc(180, 240)
    if front:
        d.rect(6, 6, 168, 228, rx=20, fill="#fffaf0", stroke=OUTLINE, sw=6)
        d.rect(18, 18, 144, 204, rx=14, stroke="#ffc93a", sw=4)
    else:
        d.rect(6, 6, 168, 228, rx=20, fill=d.linear([(0, "#b07ae8"), (1, "#6a3ac8")]), stroke=OUTLINE, sw=6)
        d.rect(18, 18, 144, 204, rx=14, stroke="#ffffff", sw=4, opacity=0.6)
        d.path("M90 70 L104 104 L140 108 L112 130 L120 166 L90 146 L60 166 L68 130 L40 108 L76 104 Z",
               fill="#ffcf3a", stroke=OUTLINE, sw=4)
    return d.text()


def golden_egg():
    d = _doc(160, 200)
    d.path("M80 10 C130 10 150 100 150 130 C150 172 118 194 80 194 C42 194 10 172 10 130 C10 100 30 10 80 10 Z",
           fill=d.linear([(0, "#fff1a0"), (0.5, "#ffcf3a"), (1, "#e8a020")]), stroke=OUTLINE, sw=6)
    d.path("M40 60 C50 36 64 28 76 26", stroke="#ffffff", sw=8, opacity=0.6)
    d.path("M20 124 L44 112 L64 128 L86 110 L108 128 L128 112 L146 122", stroke="#e8a020", sw=5)
    return d.text()


def hammer():
    d = _doc(160)
    d.rect(70, 60, 20, 96, rx=8, fill=d.linear([(0, "#c98a4a"), (1, "#8a5a2a")], x2=1, y2=0), stroke=OUTLINE, sw=5)
    d.rect(20, 16, 120, 56, rx=16, fill=d.linear([(0, "#ffdf6a"), (1, "#e8a020")]), stroke=OUTLINE, sw=6)
    d.rect(34, 26, 92, 12, rx=6, fill="#ffffff", opacity=0.45)
    return d.text()


def egg_shell():
    d = _doc(180, 120)
    d.path("M10 40 L40 10 L64 38 L92 8 L118 36 L146 10 L170 40 C170 90 140 112 90 112 C40 112 10 90 10 40 Z",
           fill=d.linear([(0, "#ffe680"), (1, "#e8a020")]), stroke=OUTLINE, sw=6)
    return d.text()


def ribbon():
    d = _doc(560, 120)
    d.path("M10 40 L70 30 L70 100 L10 110 L34 74 Z", fill="#c8283a", stroke=OUTLINE, sw=5)
    d.path("M550 40 L490 30 L490 100 L550 110 L526 74 Z", fill="#c8283a", stroke=OUTLINE, sw=5)
    d.path("M50 20 Q280 -4 510 20 L510 92 Q280 68 50 92 Z", fill=d.linear([(0, "#ff6a5a"), (1, "#e83a3a")]),
           stroke=OUTLINE, sw=6)
    return d.text()


def gift_bubble(colour):
    d = _doc(140)
    d.circle(70, 70, 62, fill=d.radial([(0, lighten(colour, 0.6)), (1, colour)]), stroke=OUTLINE, sw=5, opacity=0.92)
    d.path("M34 50 Q46 26 72 22", stroke="#ffffff", sw=8, opacity=0.7)
    return d.text()


def ui_kit():
    out = [
        ("coin", icon_coin(96)), ("coin_small", icon_coin(48)), ("gem", icon_gem()),
        ("button_green", button("#5ad08a")), ("button_yellow", button("#ffc93a")), ("button_blue", button("#4a9ae8")),
        ("button_red", button("#ff5a5a")), ("button_grey", button("#b0aab8")), ("button_close", close_button()),
        ("bar_bg", bar("bg")), ("bar_fill", bar("fill")), ("bar_fill_gold", bar("gold")), ("red_dot", red_dot()),
        ("finger", finger()), ("lock", icon_lock()), ("trash", trash(False)), ("trash_open", trash(True)),
        ("panel", panel()), ("panel_header", panel_header()), ("star", star(True)), ("star_empty", star(False)),
        ("arrow_left", arrow("left")), ("arrow_right", arrow("right")), ("video", video()), ("settings", gear()),
        ("shop", cart()), ("task", clipboard()), ("achievement", trophy()), ("quest", flag()),
        ("collection", album()), ("turntable", wheel()), ("gift", gift()),
        ("sound_on", speaker(True)), ("sound_off", speaker(False)), ("music_on", speaker(True, True)),
        ("music_off", speaker(False, True)), ("vibrate_on", phone_buzz(True)), ("vibrate_off", phone_buzz(False)),
        ("toggle_on", toggle(True)), ("toggle_off", toggle(False)), ("speed", speed()),
        ("double_coin", double_coin()), ("auto_merge", auto_merge()), ("bubble", bubble()), ("check", check()),
        ("info", info()), ("language", globe()), ("share", share()), ("rate", heart()), ("mail", mail()), ("level_frame", level_frame()),
        ("tip_bg", rounded_box(400, 100, "#2d2238", 0.8)), ("banner_bg", rounded_box(640, 120, "#fff4e0")),
        ("sushi", sushi()), ("hourglass", hourglass()), ("red_packet", red_packet()),
        ("lucky_wheel", big_wheel(6, ["#ff6a6a", "#ffcf3a", "#5ad08a", "#4a9ae8", "#ffa04a", "#b07ae8"])),
        ("level_wheel_1", big_wheel(8, ["#ff8a8a", "#ffe07a", "#8ae0a8", "#8ac0ff"], centred=True)),
        ("level_wheel_2", big_wheel(8, ["#b07ae8", "#ff7ab0", "#ffa04a", "#4ac8c8"], rim="#ff8a3a", centred=True)),
        ("wheel_pointer", wheel_pointer()), ("tv", tv()), ("card_front", card(True)), ("card_back", card(False)),
        ("golden_egg", golden_egg()), ("gift_bubble_0", gift_bubble("#7ac8ff")),
        ("gift_bubble_1", gift_bubble("#ffd24a")), ("hammer", hammer()), ("egg_shell", egg_shell()), ("ribbon", ribbon()),
        ("guide_frame", guide_frame()), ("bubble_up", bubble_up()),
    ]
    return [(P + name, text) for name, text in out]
