"""Small shared drawings: coins, gems, chests, the stroke glyphs used instead of text, play marks."""

import math

import svg
from svg import OUTLINE, darken, lighten

# stroke glyphs on a 10 x 16 box, drawn with a round thick pen (the rasteriser has no text)
GLYPHS = {
    "2": "M1 4.5 C1 0.5 9 0.5 9 4.5 C9 8 1 11 1 15 H9.5",
    "x": "M1.5 5 L8.5 15 M8.5 5 L1.5 15",
    "?": "M1.5 4.5 C1.5 -0.5 9 -0.5 9 4.5 C9 8 5 8 5 11",
    "!": "M5 1 V10.5",
    "+": "M5 3 V15 M-1 9 H11",
    "1": "M2.5 3.5 L6 1 V15 M2.5 15 H9",
}
DOTS = {"?": (5, 15), "!": (5, 15)}


def glyphs(doc, text, x, y, height, colour="#ffffff", outline=True):
    """Writes a short string of stroke glyphs with its top-left at (x, y)."""
    k = height / 16.0
    pen = 2.6
    for layer in ((OUTLINE, pen + 2.4), (colour, pen)) if outline else ((colour, pen),):
        cx = x
        for ch in text:
            doc.group("translate(%s %s) scale(%s)" % (svg.f(cx), svg.f(y), svg.f(k)))
            doc.path(GLYPHS[ch], stroke=layer[0], sw=layer[1])
            if ch in DOTS:
                doc.circle(DOTS[ch][0], DOTS[ch][1], layer[1] * 0.62, fill=layer[0])
            doc.end()
            cx += 11.5 * k


def glyph_width(text, height):
    return (11.5 * len(text) - 1.5) * height / 16.0


def coin(doc, cx, cy, r, sw=4, tone=None):
    t = tone or (lambda c: c)
    g = doc.linear([(0, t("#fff3a6")), (0.5, t("#ffcf3a")), (1, t("#e8962a"))])
    doc.circle(cx, cy, r, fill=g, stroke=OUTLINE, sw=sw)
    doc.circle(cx, cy, r * 0.72, fill="none", stroke=t("#c9781e"), sw=max(1.5, sw * 0.55))
    # a small fish emblem stamped on the coin
    s = r * 0.36
    doc.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z M%s %s L%s %s L%s %s Z" % tuple(svg.f(v) for v in (
        cx - s, cy, cx, cy - s * 1.1, cx + s * 1.2, cy, cx, cy + s * 1.1, cx - s, cy,
        cx - s * 0.9, cy, cx - s * 1.6, cy - s * 0.7, cx - s * 1.6, cy + s * 0.7)), fill=t("#e0962a"))
    doc.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.22, r * 0.12, fill="#ffffff", opacity=0.7, rot=-35)


def gem(doc, cx, cy, r, colour="#3ac8e8", sw=4):
    top = [(cx - r, cy - r * 0.25), (cx - r * 0.55, cy - r * 0.8), (cx + r * 0.55, cy - r * 0.8),
           (cx + r, cy - r * 0.25), (cx, cy + r)]
    doc.poly(top, fill=colour, stroke=OUTLINE, sw=sw)
    doc.poly([(cx - r, cy - r * 0.25), (cx + r, cy - r * 0.25), (cx + r * 0.55, cy - r * 0.8),
              (cx - r * 0.55, cy - r * 0.8)], fill=lighten(colour, 0.4))
    doc.poly([(cx - r * 0.45, cy - r * 0.25), (cx, cy + r), (cx + r * 0.45, cy - r * 0.25)], fill=darken(colour, 0.1),
             opacity=0.6)
    doc.poly(top, stroke=OUTLINE, sw=sw)
    doc.ellipse(cx - r * 0.35, cy - r * 0.5, r * 0.18, r * 0.1, fill="#ffffff", opacity=0.9, rot=-20)


def play_mark(doc, cx, cy, r, body="#ff5a5a", sw=4):
    """A rounded video screen with a play triangle."""
    doc.rect(cx - r, cy - r * 0.72, 2 * r, 1.44 * r, rx=r * 0.3, fill=body, stroke=OUTLINE, sw=sw)
    doc.poly([(cx - r * 0.3, cy - r * 0.38), (cx + r * 0.45, cy), (cx - r * 0.3, cy + r * 0.38)], fill="#ffffff",
             stroke=OUTLINE, sw=sw * 0.6)


def sparkle(doc, x, y, r, colour="#ffffff", sw=2):
    doc.poly(svg.star_points(x, y, r, r * 0.28, 4), fill=colour, stroke=OUTLINE, sw=sw)


def rays(doc, cx, cy, r, n, colour, opacity=0.35):
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n
        doc.poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                  (cx + r * math.cos(a1), cy + r * math.sin(a1))], fill=colour, opacity=opacity)


def ident(c):
    return c


def dim(c):
    """The cold, dim variant of a colour (disabled or waiting pictures)."""
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    y = (0.3 * r + 0.59 * g + 0.11 * b) / 255.0
    return svg.mix(svg.hsl(215, 0.18, 0.3 + 0.45 * y), "#8a94a8", 0.25)


def chest(doc, kind, cx, cy, w, tone=ident, sw=5):
    """A treasure chest of the given kind: normal, mystery, free, postcard."""
    t = tone
    body, lid, trim = {
        "normal": ("#c9803a", "#e09a4a", "#ffcf3a"),
        "mystery": ("#7a4ad8", "#9a6af0", "#ffcf3a"),
        "free": ("#3ab06a", "#5ad08a", "#ffffff"),
        "postcard": ("#3a8ae8", "#6ab0ff", "#ffcf3a"),
    }[kind]
    h = w * 0.62
    x0, y0 = cx - w / 2, cy - h * 0.25
    doc.ellipse(cx, y0 + h * 0.78, w * 0.55, h * 0.1, fill="#000000", opacity=0.18)
    doc.rect(x0, y0, w, h * 0.75, rx=w * 0.08, fill=doc.linear([(0, t(body)), (1, t(darken(body, 0.2)))]),
             stroke=OUTLINE, sw=sw)
    lid_d = ("M%s %s V%s C%s %s %s %s %s %s V%s Z" % tuple(svg.f(v) for v in (
        x0 - w * 0.03, y0 + h * 0.05, y0 - h * 0.12, x0 - w * 0.03, y0 - h * 0.6, x0 + w * 1.03, y0 - h * 0.6,
        x0 + w * 1.03, y0 - h * 0.12, y0 + h * 0.05)))
    doc.path(lid_d, fill=doc.linear([(0, t(lighten(lid, 0.2))), (1, t(lid))]), stroke=OUTLINE, sw=sw)
    # bands
    for bx in (x0 + w * 0.18, x0 + w * 0.82):
        doc.rect(bx - w * 0.05, y0 - h * 0.43, w * 0.1, h * 1.18, rx=w * 0.02, fill=t(trim), stroke=OUTLINE,
                 sw=sw * 0.6)
    doc.rect(x0 - w * 0.03, y0 - h * 0.02, w * 1.06, h * 0.12, rx=w * 0.03, fill=t(trim), stroke=OUTLINE,
             sw=sw * 0.6)
    # lock plate
    doc.rect(cx - w * 0.1, y0 - h * 0.08, w * 0.2, h * 0.3, rx=w * 0.04, fill=t(lighten(trim, 0.2)), stroke=OUTLINE,
             sw=sw * 0.6)
    doc.circle(cx, y0 + h * 0.05, w * 0.028, fill=OUTLINE)
    doc.ellipse(x0 + w * 0.35, y0 - h * 0.35, w * 0.12, h * 0.05, fill="#ffffff", opacity=0.45, rot=-8)
    if kind == "mystery":
        glyphs(doc, "?", cx - glyph_width("?", h * 0.36) / 2, y0 + h * 0.24, h * 0.36, t("#fff3a6"))
    elif kind == "free":  # a ribbon bow on the lid
        bw = w * 0.2
        for s in (-1, 1):
            doc.path("M%s %s C%s %s %s %s %s %s Z" % tuple(svg.f(v) for v in (
                cx, y0 - h * 0.45, cx + s * bw * 1.4, y0 - h * 0.95, cx + s * bw * 1.6, y0 - h * 0.3, cx,
                y0 - h * 0.45)), fill=t("#ff5a7a"), stroke=OUTLINE, sw=sw * 0.7)
        doc.circle(cx, y0 - h * 0.45, w * 0.06, fill=t("#ff7a9a"), stroke=OUTLINE, sw=sw * 0.7)
    elif kind == "postcard":  # a stamp-like card peeking out of the lid
        doc.rect(cx + w * 0.12, y0 - h * 0.9, w * 0.3, h * 0.4, rx=4, fill=t("#fff8ec"), stroke=OUTLINE,
                 sw=sw * 0.6)
        doc.circle(cx + w * 0.27, y0 - h * 0.7, w * 0.06, fill=t("#ff7a5a"))


def egg(doc, cx, cy, r, tone=ident, sw=5):
    t = tone
    d = ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % tuple(svg.f(v) for v in (
        cx, cy - r * 1.3, cx + r * 1.05, cy - r * 1.3, cx + r * 1.05, cy + r, cx, cy + r,
        cx - r * 1.05, cy + r, cx - r * 1.05, cy - r * 1.3, cx, cy - r * 1.3)))
    doc.ellipse(cx, cy + r * 0.95, r * 0.8, r * 0.14, fill="#000000", opacity=0.18)
    doc.path(d, fill=doc.radial([(0, t("#fff6c0")), (0.55, t("#ffcf3a")), (1, t("#d8862a"))], 0.38, 0.3, 0.75),
             stroke=OUTLINE, sw=sw)
    # zigzag band
    zz = []
    for i in range(9):
        zz.append((cx - r * 0.92 + r * 1.84 * i / 8, cy - r * 0.1 + (r * 0.16 if i % 2 else -r * 0.08)))
    doc.poly(zz, stroke=t("#ff8a3a"), sw=sw * 0.9, closed=False)
    for j, (px, py) in enumerate(((cx - r * 0.45, cy + r * 0.4), (cx + r * 0.4, cy + r * 0.45),
                                  (cx, cy - r * 0.6))):
        doc.circle(px, py, r * 0.1, fill=t(["#e8405a", "#3a8ae8", "#3ac07a"][j]), stroke=OUTLINE, sw=sw * 0.45)
    doc.ellipse(cx - r * 0.4, cy - r * 0.7, r * 0.16, r * 0.28, fill="#ffffff", opacity=0.7, rot=20)
