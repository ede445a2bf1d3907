"""The sushi-defence kitchen: chefs and their mats, chopsticks, plates, the dead line, the boost, the entry
button, and the bonus wheel."""

import math

import svg
from svg import OUTLINE, darken, lighten

P = "Sprites/Sushi/"


def _doc(w, h=None):
    return svg.Svg(w, w if h is None else h)


def kitchen():
    d = _doc(720, 1280)
    d.rect(0, 0, 720, 1280, fill=d.linear([(0, "#ffe9c8"), (1, "#f6c98e")]))
    # floor tiles either side of the lane
    for row in range(0, 1280, 80):
        for col in range(0, 720, 80):
            if (row // 80 + col // 80) % 2 == 0:
                d.rect(col, row, 80, 80, fill="#ffffff", opacity=0.16)
    # counter edges along the lane
    d.rect(250, 0, 220, 1280, fill="#c98a4a", opacity=0.55)
    d.rect(262, 0, 196, 1280, fill="#8a5a3a", opacity=0.35)
    # lanterns at the top
    for x in (90, 630):
        d.ellipse(x, 60, 34, 44, fill="#ff5a5a", stroke=OUTLINE, sw=4)
        d.rect(x - 20, 14, 40, 10, rx=4, fill="#3a2a2a")
        d.rect(x - 20, 98, 40, 10, rx=4, fill="#3a2a2a")
    return d.text()


def chef(facing):
    d = _doc(150, 170)
    flip = facing == "r"
    if flip:
        d.group("translate(150 0) scale(-1 1)")
    d.ellipse(75, 150, 52, 14, fill="#000000", opacity=0.18)
    d.path("M30 160 C30 110 120 110 120 160 Z", fill="#ffffff", stroke=OUTLINE, sw=5)
    d.circle(75, 92, 34, fill="#ffe0c8", stroke=OUTLINE, sw=5)
    d.circle(64, 90, 4, fill=OUTLINE)
    d.circle(88, 90, 4, fill=OUTLINE)
    d.path("M66 104 Q76 112 86 104", stroke=OUTLINE, sw=4)
    # the tall hat
    d.path("M44 64 C30 40 52 18 66 30 C70 8 100 10 100 32 C118 22 132 46 108 64 Z", fill="#ffffff", stroke=OUTLINE, sw=5)
    d.rect(46, 58, 60, 14, rx=6, fill="#f0f0f0", stroke=OUTLINE, sw=4)
    # the throwing arm with chopsticks, towards the lane
    d.path("M104 128 L134 110", stroke=OUTLINE, sw=12)
    d.path("M104 128 L134 110", stroke="#ffe0c8", sw=7)
    d.path("M128 100 L148 86 M132 106 L150 94", stroke="#8a5a3a", sw=5)
    if flip:
        d.end()
    return d.text()


def chef_spot():
    d = _doc(150)
    d.circle(75, 75, 66, fill="#ffffff", opacity=0.35)
    d.circle(75, 75, 58, fill="#e8d4a8", stroke=OUTLINE, sw=5)
    d.circle(75, 75, 42, fill="none", stroke="#c9a86a", sw=5)
    d.path("M75 50 V100 M50 75 H100", stroke="#c9a86a", sw=6)
    return d.text()


def chopstick(facing, advanced):
    d = _doc(76, 22)
    c = "#ffc93a" if advanced else "#b07a4a"
    d.rect(2, 3, 72, 6, rx=3, fill=c, stroke=OUTLINE, sw=2)
    d.rect(2, 13, 72, 6, rx=3, fill=c, stroke=OUTLINE, sw=2)
    tip = 60 if facing == "l" else 4
    d.rect(tip, 3, 12, 16, rx=3, fill=darken(c, 0.3))
    if advanced:
        d.circle(38, 11, 8, fill="#ffffff", opacity=0.6)
    return d.text()


def plate():
    d = _doc(130, 70)
    d.ellipse(65, 38, 60, 26, fill="#ffffff", stroke=OUTLINE, sw=4)
    d.ellipse(65, 34, 42, 16, fill="#f0ecf4")
    return d.text()


def dead_line():
    d = _doc(260, 36)
    d.rect(2, 8, 256, 20, rx=10, fill="#ff5a5a", stroke=OUTLINE, sw=4)
    for x in range(16, 250, 32):
        d.path("M%d 10 L%d 26" % (x, x + 12), stroke="#ffffff", sw=5, opacity=0.8)
    return d.text()


def boost():
    d = _doc(96)
    d.circle(48, 48, 42, fill=d.radial([(0, "#fff6a0"), (1, "#ffb020")]), stroke=OUTLINE, sw=5)
    d.poly(svg.star_points(48, 48, 30, 13, 5), fill="#ffffff", stroke=OUTLINE, sw=3)
    d.path("M30 66 L66 30", stroke="#b07a4a", sw=6)
    return d.text()


def entry():
    d = _doc(132, 150)
    d.rect(6, 6, 120, 120, rx=30, fill=d.linear([(0, "#ffb088"), (1, "#ff7a4a")]), stroke=OUTLINE, sw=5)
    d.rect(18, 14, 96, 20, rx=10, fill="#ffffff", opacity=0.35)
    d.ellipse(66, 84, 42, 20, fill="#fffaf0", stroke=OUTLINE, sw=4)
    d.path("M24 76 C30 50 102 50 108 76 C96 86 36 86 24 76 Z", fill="#ff8a5a", stroke=OUTLINE, sw=4)
    d.rect(58, 56, 14, 40, fill="#3a4a3a", stroke=OUTLINE, sw=3)
    d.path("M92 24 L116 6 M98 30 L122 14", stroke="#8a5a3a", sw=5)
    return d.text()


def light():
    d = _doc(420)
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 12)
        d.poly([(210, 210), (210 + 210 * math.cos(a), 210 + 210 * math.sin(a)),
                (210 + 210 * math.cos(b), 210 + 210 * math.sin(b))], fill="#fff3b0", opacity=0.55)
    d.circle(210, 210, 90, fill=d.radial([(0, "#ffffff"), (1, "#fff3b0")]), opacity=0.7)
    return d.text()


def wheel(n):
    """A wheel of n sectors, the first centred at the top, the others clockwise."""
    d = _doc(520)
    colours = ["#ffcf6a", "#ff9a7a", "#8ad8ff", "#a8e88a", "#ffb0d8", "#c8a8ff", "#ffe89a", "#7ad8c8"]
    d.circle(260, 260, 254, fill="#7a3a2a", stroke=OUTLINE, sw=6)
    for i in range(n):
        c = colours[i % len(colours)]
        a0 = math.radians(-90 - 180 / n + i * 360 / n)
        a1 = math.radians(-90 + 180 / n + i * 360 / n)
        d.path("M260 260 L%s %s A236 236 0 0 1 %s %s Z" % (
            svg.f(260 + 236 * math.cos(a0)), svg.f(260 + 236 * math.sin(a0)),
            svg.f(260 + 236 * math.cos(a1)), svg.f(260 + 236 * math.sin(a1))), fill=c, stroke=OUTLINE, sw=3)
    for i in range(16):
        a = math.radians(i * 22.5)
        d.circle(260 + 246 * math.cos(a), 260 + 246 * math.sin(a), 6, fill="#fff6c0")
    return d.text()


def wheel_center():
    d = _doc(120)
    d.circle(60, 60, 52, fill=d.radial([(0, lighten("#ffc93a", 0.4)), (1, "#ffb020")]), stroke=OUTLINE, sw=5)
    d.ellipse(60, 66, 30, 14, fill="#fffaf0", stroke=OUTLINE, sw=3)
    d.path("M32 60 C36 44 84 44 88 60 C80 66 40 66 32 60 Z", fill="#ff8a5a", stroke=OUTLINE, sw=3)
    return d.text()


def wheel_pointer():
    d = _doc(70, 90)
    d.path("M35 86 L6 18 C6 4 64 4 64 18 Z", fill="#ff5a5a", stroke=OUTLINE, sw=5)
    d.circle(35, 24, 9, fill="#ffffff")
    return d.text()


def all_sushi():
    out = [
        ("kitchen", kitchen()), ("chef_l", chef("l")), ("chef_r", chef("r")), ("chef_spot", chef_spot()),
        ("chopstick_l", chopstick("l", False)), ("chopstick_r", chopstick("r", False)),
        ("chopstick_adv_l", chopstick("l", True)), ("chopstick_adv_r", chopstick("r", True)),
        ("plate", plate()), ("dead_line", dead_line()), ("boost", boost()), ("entry", entry()),
        ("light", light()), ("wheel_center", wheel_center()), ("wheel_pointer", wheel_pointer()),
    ]
    out += [("wheel_%d" % n, wheel(n)) for n in range(2, 9)]
    return [(P + name, text) for name, text in out]
