"""Tiny SVG writer for the game's art.

Only the subset the game's rasteriser understands is emitted: paths, basic shapes, solid fills and strokes
as attributes, linear and radial gradients (defined before use) and groups with transforms.
"""

import colorsys
import math

OUTLINE = "#2d2238"   # the dark outline every picture shares
OUTLINE_W = 5


# ----------------------------------------------------------------------------------------------- colours

def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(c * 255))) for c in (r, g, b))


def mix(a, b, t):
    """Linear blend of two #rrggbb colours (t = 0 gives a)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex(*(x + (y - x) * t for x, y in zip(ra, rb)))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def hsl(h, s, l):
    """Hue in degrees, saturation and lightness 0..1."""
    r, g, b = colorsys.hls_to_rgb((h % 360) / 360.0, l, s)
    return _hex(r, g, b)


# ----------------------------------------------------------------------------------------------- numbers

def f(v):
    """Compact number text."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pc(v):
    """Gradient coordinates relative to the shape's box are written as percentages (the rasteriser reads
    bare fractions as pixels)."""
    return f(v * 100) + "%"


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def smooth_path(points, closed=True, tension=1.0):
    """Catmull-Rom spline through the points, written as cubic Beziers."""
    n = len(points)
    if n < 3:
        return "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    out = ["M%s %s" % (f(points[0][0]), f(points[0][1]))]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        out.append("C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    if closed:
        out.append("Z")
    return " ".join(out)


def poly_path(points, closed=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if closed else "")


def star_points(cx, cy, r_out, r_in, n, rot=-90):
    out = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def regular_points(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


def rounded_rect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r),
               f(x + w - r), f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r),
               f(x + r), f(y)))


# ----------------------------------------------------------------------------------------------- document

def _attrs(fill=None, stroke=None, sw=None, opacity=None, extra=None):
    a = []
    a.append('fill="%s"' % (fill if fill else "none"))
    if stroke:
        a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
                 % (stroke, f(sw if sw is not None else OUTLINE_W)))
    if opacity is not None and opacity < 1:
        a.append('opacity="%s"' % f(opacity))
    if extra:
        a.append(extra)
    return " ".join(a)


class Svg:
    """One picture. Shapes are appended in drawing order; gradients go into <defs> first."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    # gradients return the fill text to use ("url(#g3)")
    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        self._ids += 1
        gid = "g%d" % self._ids
        s = "".join('<stop offset="%s" stop-color="%s"%s/>'
                    % (f(o), c, (' stop-opacity="%s"' % f(a)) if a < 1 else "") for o, c, a in _stops(stops))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, pc(x1), pc(y1), pc(x2), pc(y2), s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        self._ids += 1
        gid = "g%d" % self._ids
        s = "".join('<stop offset="%s" stop-color="%s"%s/>'
                    % (f(o), c, (' stop-opacity="%s"' % f(a)) if a < 1 else "") for o, c, a in _stops(stops))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>'
                         % (gid, pc(cx), pc(cy), pc(r), pc(cx if fx is None else fx), pc(cy if fy is None else fy), s))
        return "url(#%s)" % gid

    def add(self, text):
        self.body.append(text)

    def path(self, d, fill=None, stroke=None, sw=None, opacity=None):
        self.add('<path d="%s" %s/>' % (d, _attrs(fill, stroke, sw, opacity)))

    def poly(self, points, fill=None, stroke=None, sw=None, opacity=None, closed=True):
        self.path(poly_path(points, closed), fill, stroke, sw, opacity)

    def smooth(self, points, fill=None, stroke=None, sw=None, opacity=None, closed=True):
        self.path(smooth_path(points, closed), fill, stroke, sw, opacity)

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=None, opacity=None):
        self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), _attrs(fill, stroke, sw, opacity)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=None, opacity=None, rot=0):
        extra = ('transform="rotate(%s %s %s)"' % (f(rot), f(cx), f(cy))) if rot else None
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>'
                 % (f(cx), f(cy), f(rx), f(ry), _attrs(fill, stroke, sw, opacity, extra)))

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=None, sw=None, opacity=None):
        self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" %s/>'
                 % (f(x), f(y), f(w), f(h), f(rx), f(rx), _attrs(fill, stroke, sw, opacity)))

    def line(self, x1, y1, x2, y2, stroke=OUTLINE, sw=OUTLINE_W, opacity=None):
        self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>'
                 % (f(x1), f(y1), f(x2), f(y2), _attrs(None, stroke, sw, opacity)))

    def group(self, transform):
        self.add('<g transform="%s">' % transform)

    def end(self):
        self.add("</g>")

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "".join(self.defs), "\n".join(self.body)))


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], 1.0))
        else:
            out.append(s)
    return out
