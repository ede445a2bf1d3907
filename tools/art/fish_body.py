"""Drawing one fish from a small set of shape parameters.

The fish is built in model units: the body runs from x = 0 (tail root) to x = 100 (nose), centred on y = 0,
facing right. A group transform scales and places it in the 256 x 256 picture; stroke widths are divided by
the scale so the outline stays the same weight at every size.
"""

import math
import random

import svg
from svg import OUTLINE, darken, lighten, mix


class FishSpec:
    """Everything that decides how one fish looks. Defaults give a plain small fish."""

    def __init__(self, **kw):
        self.tall = 0.4          # body height / body length
        self.peak = 0.55         # where along the body (0 tail .. 1 nose) the body is deepest
        self.blunt = 0.55        # nose roundness: lower is blunter
        self.hump = 0.0          # >0 raises the back and flattens the belly
        self.root = 0.28         # tail-root thickness relative to the body height
        self.tail = "fork"       # fork, round, lunate, veil, fan
        self.tail_len = 32
        self.tail_spread = 1.0   # tail height relative to the body height
        self.dorsal = "small"    # small, long, spiky, sail, trail, double, none
        self.dorsal_h = 1.0
        self.anal = "small"      # small, long, trail, none
        self.pectoral = 1.0      # size of the side fin
        self.bill = 0            # length of a pointed bill in front of the nose
        self.barbels = 0         # whisker length (0 = none)
        self.spines = False      # little spines all over the outline (puffer)
        self.colour = "#7fb0d8"
        self.fin = None          # fin colour (defaults to a lighter body colour)
        self.belly = None
        self.pattern = []        # list of (kind, params...) drawn inside the body
        self.eye_band = None     # colour of a vertical band through the eye
        self.cheek = True
        self.scales = 0          # 0 none, else scale rows
        self.scale_colour = None
        self.seed = 1
        for k, v in kw.items():
            if not hasattr(self, k):
                raise KeyError(k)
            setattr(self, k, v)


class FishBody:
    def __init__(self, spec):
        self.s = spec
        self.H = 50.0 * spec.tall * 2  # full depth in model units
        k = math.log(0.5) / math.log(min(0.95, max(0.05, spec.peak)))
        self.k = k

    # half-depth above and below the mid line at u (0 tail .. 1 nose)
    def half(self, u):
        s = self.s
        u = min(1.0, max(0.0, u))
        g = math.sin(math.pi * (u ** self.k)) ** s.blunt if u < 1 else 0.0
        t0 = s.root * self.H * 0.5
        return t0 * (1 - u) ** 2 + (self.H * 0.5 - t0 * (1 - u) ** 2) * g

    def top(self, u):
        return -self.half(u) * (1 + self.s.hump)

    def bot(self, u):
        return self.half(u) * (1 - self.s.hump * 0.6)

    def mid(self, u):
        return (self.top(u) + self.bot(u)) / 2

    def at(self, u, v):
        """Point inside the body: v = -1 on the back, 0 on the mid line, +1 on the belly."""
        t, b = self.top(u), self.bot(u)
        m = (t + b) / 2
        return 100 * u, m + v * (b - t) / 2

    def outline(self, n=28):
        top = [(100 * (i / n), self.top(i / n)) for i in range(n + 1)]
        bot = [(100 * (i / n), self.bot(i / n)) for i in range(n - 1, 0, -1)]
        return top + bot

    def band(self, u0, u1, inset=0.0, n=8):
        top = [(100 * u, self.top(u) * (1 - inset)) for u in _lin(u0, u1, n)]
        bot = [(100 * u, self.bot(u) * (1 - inset)) for u in _lin(u1, u0, n)]
        return top + bot

    def extent(self):
        """Model bounding box (x0, y0, x1, y1) of the whole fish including fins."""
        s = self.s
        ys = [self.top(i / 40) for i in range(41)] + [self.bot(i / 40) for i in range(41)]
        y0, y1 = min(ys), max(ys)
        dh = {"none": 0, "small": 0.35, "double": 0.35, "long": 0.3, "spiky": 0.55, "sail": 0.9,
              "trail": 0.75, "rear": 0.4}[s.dorsal] * self.H * s.dorsal_h
        ah = {"none": 0, "small": 0.3, "long": 0.3, "trail": 0.7, "rear": 0.4}[s.anal] * self.H * s.dorsal_h
        tail_half = max(self.H * 0.5 * s.tail_spread, 8)
        return (-s.tail_len - (8 if s.tail == "veil" else 0), min(y0 - dh, -tail_half),
                100 + s.bill + 2, max(y1 + ah, tail_half))


def _lin(a, b, n):
    return [a + (b - a) * i / n for i in range(n + 1)]


# --------------------------------------------------------------------------------------------- drawing

def draw_fish(doc, spec, box, sw):
    """Draws the fish into doc, fitted in box = (x, y, w, h) of the picture. sw = outline width in px."""
    body = FishBody(spec)
    x0, y0, x1, y1 = body.extent()
    bx, by, bw, bh = box
    k = min(bw / (x1 - x0), bh / (y1 - y0))
    tx = bx + (bw - (x1 - x0) * k) / 2 - x0 * k
    ty = by + (bh - (y1 - y0) * k) / 2 - y0 * k
    w = sw / k  # outline width in model units
    doc.group("translate(%s %s) scale(%s)" % (svg.f(tx), svg.f(ty), svg.f(k)))
    fin = spec.fin or lighten(spec.colour, 0.25)
    fin_fill = doc.linear([(0, lighten(fin, 0.2)), (1, darken(fin, 0.12))], 0, 0, 1, 0)
    _tail(doc, body, fin_fill, w)
    _dorsal(doc, body, fin_fill, w)
    _anal(doc, body, fin_fill, w)
    if spec.bill:
        doc.poly([(96, body.mid(0.96) - 3), (100 + spec.bill, body.mid(1) + 1), (96, body.mid(0.96) + 4)],
                 fill=darken(spec.colour, 0.15), stroke=OUTLINE, sw=w)
    outline = body.outline()
    belly = spec.belly or lighten(spec.colour, 0.55)
    grad = doc.linear([(0, darken(spec.colour, 0.18)), (0.45, spec.colour), (0.8, mix(spec.colour, belly, 0.7)),
                       (1, belly)])
    if spec.spines:
        _spines(doc, body, fin, w)
    doc.smooth(outline, fill=grad)
    for p in spec.pattern:
        _pattern(doc, body, p, w)
    if spec.scales:
        _scales(doc, body, spec, w)
    # soft light on the back
    doc.ellipse(58, body.top(0.58) * 0.55, 26, max(3.0, -body.top(0.58) * 0.22), fill="#ffffff", opacity=0.28,
                rot=-4)
    _gill(doc, body, w)
    doc.smooth(outline, stroke=OUTLINE, sw=w)
    _pectoral(doc, body, fin_fill, w)
    _face(doc, body, w)
    doc.end()
    return tx, ty, k, body


def _tail(doc, b, fill, w):
    s = b.s
    t0 = max(b.half(0.02), 5)
    L = s.tail_len
    S = max(b.H * 0.5 * s.tail_spread, 8)
    r = (6, -t0 * 0.8)
    rb = (6, t0 * 0.8)
    if s.tail == "fork":
        d = ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(svg.f(v) for v in (
            r[0], r[1], -L * 0.45, -S * 0.5, -L, -S, -L * 0.7, -S * 0.25, -L * 0.55, 0,
            -L * 0.7, S * 0.25, -L, S, -L * 0.45, S * 0.5, rb[0], rb[1])))
    elif s.tail == "lunate":
        d = ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(svg.f(v) for v in (
            r[0], r[1], -L * 0.5, -S * 0.6, -L, -S * 1.05, -L * 0.55, -S * 0.5, -L * 0.62, 0,
            -L * 0.55, S * 0.5, -L, S * 1.05, -L * 0.5, S * 0.6, rb[0], rb[1])))
    elif s.tail == "round":
        d = ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % tuple(svg.f(v) for v in (
            r[0], r[1], -L * 0.4, -S * 1.1, -L * 1.15, -S * 0.8, -L, 0,
            -L * 1.15, S * 0.8, -L * 0.4, S * 1.1, rb[0], rb[1])))
    elif s.tail == "fan":
        pts = [r]
        n = 5
        for i in range(n + 1):
            a = -0.9 + 1.8 * i / n
            pts.append((-L * math.cos(a * 0.9) - 4 * (i % 2), S * math.sin(a)))
        pts.append(rb)
        d = svg.smooth_path(pts, closed=True, tension=0.8)
    else:  # veil: two long flowing lobes with a wavy edge
        pts = [r, (-L * 0.4, -S * 0.9), (-L * 0.95, -S * 1.15), (-L * 1.2, -S * 0.55), (-L * 0.9, -S * 0.1),
               (-L * 1.1, S * 0.35), (-L * 1.25, S * 0.95), (-L * 0.7, S * 1.1), (-L * 0.3, S * 0.7), rb]
        d = svg.smooth_path(pts, closed=True, tension=0.9)
    doc.path(d, fill=fill, stroke=OUTLINE, sw=w)
    # fin rays
    for i in range(-2, 3):
        doc.line(0, i * t0 * 0.25, -L * 0.6, i * S * 0.28, stroke=darken(s.fin or s.colour, 0.25), sw=w * 0.35,
                 opacity=0.5)


def _fin_on(doc, b, u0, u1, height, shape, fill, w, top=True):
    """A fin sitting on the back (top) or the belly between u0 and u1."""
    edge = b.top if top else b.bot
    sign = -1 if top else 1
    base = [(100 * u, edge(u) - sign * 3) for u in _lin(u0, u1, 6)]
    h = height
    if shape == "spiky":
        n = 5
        outer = []
        for i in range(n, -1, -1):
            u = u0 + (u1 - u0) * i / n
            hh = h * (0.55 + 0.45 * math.sin(math.pi * (0.25 + 0.6 * i / n)))
            outer.append((100 * u - 2, edge(u) + sign * hh))
            if i > 0:
                um = u0 + (u1 - u0) * (i - 0.5) / n
                outer.append((100 * um, edge(um) + sign * hh * 0.45))
        doc.poly(base + outer, fill=fill, stroke=OUTLINE, sw=w * 0.8)
        return
    if shape == "trail":
        outer = [(100 * u1 - 8, edge(u1) + sign * h * 0.45), (100 * u0 - 18, edge(u0) + sign * h),
                 (100 * u0 - 4, edge(u0) + sign * h * 0.25)]
    elif shape == "sail":
        outer = [(100 * u1 - 4, edge(u1) + sign * h * 0.55), (100 * (u0 + u1) / 2, edge((u0 + u1) / 2) + sign * h),
                 (100 * u0, edge(u0) + sign * h * 0.6)]
    elif shape == "long":
        um = u0 * 0.25 + u1 * 0.75
        ub = u0 * 0.7 + u1 * 0.3
        outer = [(100 * u1 - 2, edge(u1) + sign * h * 0.3), (100 * um - 4, edge(um) + sign * h),
                 (100 * ub, edge(ub) + sign * h * 0.85), (100 * u0 - 4, edge(u0) + sign * h * 0.45)]
    else:  # small
        outer = [(100 * u1 - 6, edge(u1) + sign * h * 0.35), (100 * (u0 + u1) / 2 - 6,
                                                              edge((u0 + u1) / 2) + sign * h),
                 (100 * u0 - 4, edge(u0) + sign * h * 0.25)]
    doc.smooth(base + outer, fill=fill, stroke=OUTLINE, sw=w, closed=True)


def _dorsal(doc, b, fill, w):
    s = b.s
    h = b.H * s.dorsal_h
    if s.dorsal == "none":
        return
    if s.dorsal == "small":
        _fin_on(doc, b, 0.38, 0.62, h * 0.35, "small", fill, w)
    elif s.dorsal == "double":
        _fin_on(doc, b, 0.22, 0.42, h * 0.3, "small", fill, w)
        _fin_on(doc, b, 0.46, 0.7, h * 0.35, "small", fill, w)
    elif s.dorsal == "long":
        _fin_on(doc, b, 0.12, 0.68, h * 0.3, "long", fill, w)
    elif s.dorsal == "spiky":
        _fin_on(doc, b, 0.22, 0.72, h * 0.55, "spiky", fill, w)
    elif s.dorsal == "sail":
        _fin_on(doc, b, 0.14, 0.8, h * 0.9, "sail", fill, w)
    elif s.dorsal == "trail":
        _fin_on(doc, b, 0.25, 0.62, h * 0.75, "trail", fill, w)
    elif s.dorsal == "rear":
        _fin_on(doc, b, 0.04, 0.36, h * 0.4, "long", fill, w)


def _anal(doc, b, fill, w):
    s = b.s
    h = b.H * s.dorsal_h
    if s.anal == "small":
        _fin_on(doc, b, 0.22, 0.42, h * 0.3, "small", fill, w, top=False)
    elif s.anal == "long":
        _fin_on(doc, b, 0.1, 0.55, h * 0.3, "long", fill, w, top=False)
    elif s.anal == "rear":
        _fin_on(doc, b, 0.04, 0.4, h * 0.4, "long", fill, w, top=False)
    elif s.anal == "trail":
        _fin_on(doc, b, 0.22, 0.55, h * 0.7, "trail", fill, w, top=False)


def _pectoral(doc, b, fill, w):
    s = b.s
    if s.pectoral <= 0:
        return
    x, y = b.at(0.62, 0.35)
    L = 18 * s.pectoral
    pts = [(x + 2, y - 3), (x - L * 0.5, y - L * 0.35), (x - L, y + L * 0.1), (x - L * 0.55, y + L * 0.45),
           (x + 2, y + 3)]
    doc.smooth(pts, fill=fill, stroke=OUTLINE, sw=w * 0.8)


def _spines(doc, b, colour, w):
    for i in range(3, 26):
        u = i / 28
        for edge, sign in ((b.top, -1), (b.bot, 1)):
            y = edge(u)
            doc.poly([(100 * u - 2.5, y), (100 * u + 1, y + sign * 6), (100 * u + 2.5, y)], fill=lighten(colour, 0.3),
                     stroke=OUTLINE, sw=w * 0.5)


def _gill(doc, b, w):
    u = 0.7
    x0, y0 = b.at(u, -0.62)
    x1, y1 = b.at(u, 0.62)
    doc.path("M%s %s Q%s %s %s %s" % tuple(svg.f(v) for v in (x0, y0, x0 + 7, (y0 + y1) / 2, x1, y1)),
             stroke=darken(b.s.colour, 0.3), sw=w * 0.55, opacity=0.55)


def _face(doc, b, w):
    s = b.s
    ue = 0.83
    h = b.half(ue)
    ex, ey = 100 * ue, b.mid(ue) - h * 0.22
    r = max(8.5, min(13.0, h * 0.55))
    if s.eye_band:
        doc.path(svg.smooth_path(b.band(ue - 0.045, ue + 0.045, inset=0.04, n=4)), fill=s.eye_band, opacity=0.9)
    doc.circle(ex, ey, r, fill="#ffffff", stroke=OUTLINE, sw=w * 0.8)
    doc.circle(ex + r * 0.18, ey + r * 0.05, r * 0.62, fill="#241a30")
    doc.circle(ex - r * 0.05, ey - r * 0.25, r * 0.24, fill="#ffffff")
    doc.circle(ex + r * 0.45, ey + r * 0.3, r * 0.1, fill="#ffffff")
    if s.cheek:
        cx, cy = b.at(0.74, 0.35)
        doc.ellipse(cx, cy, 6, 3.5, fill="#ff8fa8", opacity=0.55)
    # smile near the nose
    mx, my = 100 * 0.965, b.mid(0.965) + b.half(0.965) * 0.3
    doc.path("M%s %s Q%s %s %s %s" % tuple(svg.f(v) for v in (mx - 6, my - 1, mx - 3, my + 3.5, mx + 1, my)),
             stroke=OUTLINE, sw=w * 0.55)
    if s.barbels:
        L = s.barbels
        for dy, curl in ((0, 1), (2.5, -1)):
            doc.path("M%s %s C%s %s %s %s %s %s" % tuple(svg.f(v) for v in (
                mx, my + dy, mx + L * 0.3, my + L * 0.5 + dy, mx - L * 0.2, my + L * 0.7 + dy,
                mx - L * 0.5 + curl * 4, my + L * 0.55 + dy)), stroke=OUTLINE, sw=w * 0.5)


def _scales(doc, b, s, w):
    colour = s.scale_colour or darken(s.colour, 0.22)
    rows = s.scales
    for r in range(rows):
        v = -0.7 + 1.4 * (r + 0.5) / rows
        n = 7
        for i in range(n):
            u = 0.12 + 0.56 * (i + 0.5 * (r % 2)) / n
            x, y = b.at(u, v)
            rr = (b.bot(u) - b.top(u)) / rows * 0.45
            if rr < 2:
                continue
            doc.path("M%s %s A%s %s 0 0 0 %s %s" % tuple(svg.f(v) for v in (x + rr * 0.2, y - rr, rr, rr,
                                                                              x + rr * 0.2, y + rr)),
                     stroke=colour, sw=w * 0.45, opacity=0.6)


def _pattern(doc, b, p, w):
    kind = p[0]
    rnd = random.Random(b.s.seed * 7919 + len(kind))
    if kind == "bands":  # vertical bands: ("bands", count, colour, width, outlined)
        _, n, colour, width = p[:4]
        outlined = p[4] if len(p) > 4 else False
        for i in range(n):
            c = 0.18 + 0.58 * (i + 0.5) / n
            pts = b.band(c - width / 2, c + width / 2, n=5)
            doc.smooth(pts, fill=colour, stroke=OUTLINE if outlined else None, sw=w * 0.5)
    elif kind == "stripe":  # lateral stripe: ("stripe", colour, v, thickness)
        _, colour, v, t = p
        top = [b.at(u, v - t) for u in _lin(0.04, 0.86, 10)]
        bot = [b.at(u, v + t) for u in _lin(0.86, 0.04, 10)]
        doc.smooth(top + bot, fill=colour, opacity=0.9)
    elif kind == "spots":  # ("spots", count, colour, size)
        _, n, colour, size = p
        for _ in range(n):
            u = rnd.uniform(0.12, 0.7)
            v = rnd.uniform(-0.6, 0.45)
            x, y = b.at(u, v)
            r = min(size, 0.3 * (b.bot(u) - b.top(u)) / 2)
            doc.circle(x, y, r, fill=colour, opacity=0.85)
    elif kind == "patches":  # koi blotches: ("patches", count, colour)
        _, n, colour = p
        for i in range(n):
            u = 0.2 + 0.5 * (i + rnd.uniform(0.1, 0.6)) / n
            v = rnd.uniform(-0.45, 0.15)
            x, y = b.at(u, v)
            rr = min(0.45 * (b.bot(u) - b.top(u)) / 2, 11 + rnd.uniform(0, 4))
            pts = [(x + rr * (0.75 + 0.35 * rnd.random()) * math.cos(a * math.pi / 4) * 1.3,
                    y + rr * (0.75 + 0.35 * rnd.random()) * math.sin(a * math.pi / 4)) for a in range(8)]
            doc.smooth(pts, fill=colour)
    elif kind == "waves":  # sinuous lines: ("waves", count, colour)
        _, n, colour = p
        for i in range(n):
            v = -0.6 + 1.2 * (i + 0.5) / n
            pts = []
            for j in range(12):
                u = 0.08 + 0.66 * j / 11
                x, y = b.at(u, v + 0.12 * math.sin(j * 1.3 + i))
                pts.append((x, y))
            doc.smooth(pts, stroke=colour, sw=w * 0.9, closed=False)
    elif kind == "chevrons":  # ("chevrons", count, colour)
        _, n, colour = p
        for i in range(n):
            u = 0.15 + 0.5 * (i + 0.5) / n
            a = b.at(u + 0.05, -0.75)
            m = b.at(u - 0.04, 0)
            c = b.at(u + 0.05, 0.75)
            doc.poly([a, m, c], stroke=colour, sw=w * 0.8, closed=False)
    elif kind == "dots":  # a neat row of dots along the lateral line: ("dots", count, colour)
        _, n, colour = p
        for i in range(n):
            u = 0.1 + 0.6 * (i + 0.5) / n
            x, y = b.at(u, 0.05)
            doc.circle(x, y, 2.6, fill=colour, stroke=OUTLINE, sw=w * 0.3)
