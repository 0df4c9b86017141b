"""Small helpers for writing the game's cartoon SVG drawings.

Every interface and particle picture of Doodle Drive is generated through these helpers so the whole set
shares one look: bold round dark outlines, bright flat colours, one lighter highlight and one darker shade
per colour. Output is plain text and fully deterministic (ids come from a per-document counter).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from svgbase import (OUT, SW, YELLOW, ORANGE, RED, PINK, GREEN, BLUE, SKY, PURPLE, BROWN, CREAM,  # noqa: E402
                     WHITE, METAL, mix, light, dark, f, attrs, el, stroke_attrs, pt, polar,
                     rpoly_d as rpoly)

OUT_GREY = "#2E2E2E"     # the outline colour's neutral twin, for pictures the game tints by multiplication


def g(children, **a):
    return el("g", list(children) if not isinstance(children, str) else children, **a)


# Shapes are callables taking style attributes and returning the element text, so one outline can be
# drawn as a fill, a clip, a mask and a stroke.

def Circle(cx, cy, r):
    return lambda **a: el("circle", cx=cx, cy=cy, r=r, **a)


def Ellipse(cx, cy, rx, ry, rot=0):
    t = "rotate(%s %s %s)" % (f(rot), f(cx), f(cy)) if rot else None
    return lambda **a: el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, transform=t, **a)


def Rect(x, y, w, h, r=0):
    return lambda **a: el("rect", x=x, y=y, width=w, height=h, rx=r or None, **a)


def Path(d, transform=None, evenodd=False):
    return lambda **a: el("path", d=d, transform=transform, fill_rule="evenodd" if evenodd else None, **a)


def Group(shapes, transform=None):
    """Several shapes acting as one (for clips and masks); strokes go around each member."""
    if transform is None:
        # plain siblings, so the group can also be used inside a clipPath
        return lambda **a: "".join(s(**a) for s in shapes)
    return lambda **a: g([s(**a) for s in shapes], transform=transform)


def moved(shape, dx, dy):
    return lambda **a: g(shape(**a), transform="translate(%s %s)" % (f(dx), f(dy)))


# ---------------------------------------------------------------- paths

def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        pts.append(polar(cx, cy, ro if i % 2 == 0 else ri, rot + i * 180.0 / n))
    return pts


def star_d(cx, cy, ro, ri, n=5, rot=-90, r=None):
    return rpoly(star_pts(cx, cy, ro, ri, n, rot), ro * 0.12 if r is None else r)


def circle_d(cx, cy, r):
    return "M%s A%s %s 0 1 0 %s A%s %s 0 1 0 %s Z" % (
        pt((cx - r, cy)), f(r), f(r), pt((cx + r, cy)), f(r), f(r), pt((cx - r, cy)))


def gear_d(cx, cy, r_root, r_tip, teeth, tooth=0.5, r=None, rot=0, taper=0.62):
    """Cog outline: 'tooth' is the share of each pitch taken by a tooth at its root, 'taper' the width of
    a tooth's tip relative to its root."""
    pts = []
    pitch = 360.0 / teeth
    for i in range(teeth):
        a = rot + i * pitch
        w_root = pitch * tooth * 0.5
        w_tip = w_root * taper
        pts.append(polar(cx, cy, r_root, a - w_root))
        pts.append(polar(cx, cy, r_tip, a - w_tip))
        pts.append(polar(cx, cy, r_tip, a + w_tip))
        pts.append(polar(cx, cy, r_root, a + w_root))
        pts.append(polar(cx, cy, r_root * 1.004, a + pitch * 0.5))
    return rpoly(pts, (r_tip - r_root) * 0.32 if r is None else r)


def heart_d(cx, cy, s):
    """Heart whose bounding box is about 2s wide and 1.9s tall, centred on (cx, cy)."""
    def p(x, y):
        return pt((cx + x * s, cy + y * s))
    return ("M" + p(0, -0.52) +
            "C" + p(-0.12, -0.86) + " " + p(-0.5, -0.98) + " " + p(-0.76, -0.88) +
            "C" + p(-1.06, -0.76) + " " + p(-1.08, -0.36) + " " + p(-0.94, -0.12) +
            "C" + p(-0.74, 0.24) + " " + p(-0.32, 0.6) + " " + p(0, 0.9) +
            "C" + p(0.32, 0.6) + " " + p(0.74, 0.24) + " " + p(0.94, -0.12) +
            "C" + p(1.08, -0.36) + " " + p(1.06, -0.76) + " " + p(0.76, -0.88) +
            "C" + p(0.5, -0.98) + " " + p(0.12, -0.86) + " " + p(0, -0.52) + "Z")


def wave_d(x0, x1, y, amp, n, bottom, phase=0.0):
    """A rolling hill line from x0 to x1 around height y, closed down to 'bottom'."""
    d = ["M" + pt((x0, bottom)), "L" + pt((x0, y + amp * math.sin(phase)))]
    step = (x1 - x0) / n
    for i in range(n):
        xa = x0 + i * step
        xb = xa + step
        ya = y + amp * math.sin(phase + i * 2.1)
        yb = y + amp * math.sin(phase + (i + 1) * 2.1)
        d.append("C" + pt((xa + step * 0.45, ya)) + " " + pt((xb - step * 0.45, yb)) + " " + pt((xb, yb)))
    d.append("L" + pt((x1, bottom)) + "Z")
    return "".join(d)


def wave_y(x0, x1, y, amp, n, x, phase=0.0):
    """Height of the wave_d line at x (for standing things on a hill)."""
    step = (x1 - x0) / n
    i = max(0, min(n - 1, int((x - x0) // step)))
    xa = x0 + i * step
    ya = y + amp * math.sin(phase + i * 2.1)
    yb = y + amp * math.sin(phase + (i + 1) * 2.1)
    lo, hi = 0.0, 1.0
    for _ in range(40):
        t = (lo + hi) / 2
        bx = (xa * (1 - t) ** 3 + 3 * (xa + step * 0.45) * (1 - t) ** 2 * t +
              3 * (xa + step * 0.55) * (1 - t) * t * t + (xa + step) * t ** 3)
        if bx < x:
            lo = t
        else:
            hi = t
    t = (lo + hi) / 2
    return ya + (yb - ya) * (3 * t * t - 2 * t ** 3)


def cloud_d(cx, cy, w):
    """A flat-bottomed cartoon cloud, w wide."""
    s = w / 2.0
    def p(x, y):
        return pt((cx + x * s, cy + y * s))
    return ("M" + p(-0.86, 0.3) +
            "C" + p(-1.06, 0.3) + " " + p(-1.06, -0.08) + " " + p(-0.76, -0.1) +
            "C" + p(-0.78, -0.42) + " " + p(-0.36, -0.52) + " " + p(-0.2, -0.3) +
            "C" + p(-0.1, -0.72) + " " + p(0.46, -0.74) + " " + p(0.5, -0.26) +
            "C" + p(0.74, -0.4) + " " + p(1.04, -0.2) + " " + p(0.9, 0.06) +
            "C" + p(1.1, 0.12) + " " + p(1.04, 0.32) + " " + p(0.84, 0.3) + "Z")


# ---------------------------------------------------------------- documents

class Svg:
    def __init__(self, w, h, vb=None):
        self.w, self.h = w, h
        self.vb = vb or (0, 0, w, h)
        self._defs = []
        self._body = []
        self._n = 0

    def uid(self, prefix):
        self._n += 1
        return "%s%d" % (prefix, self._n)

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self._body.extend(it)
            else:
                self._body.append(it)

    def defs(self, s):
        self._defs.append(s)

    def lin(self, x1, y1, x2, y2, stops, user=False):
        i = self.uid("lg")
        st = "".join(el("stop", offset=o, stop_color=c, stop_opacity=(a if a != 1 else None))
                     for o, c, a in [(s + (1,))[:3] for s in stops])
        self.defs(el("linearGradient", st, id=i, x1=x1, y1=y1, x2=x2, y2=y2,
                     gradientUnits="userSpaceOnUse" if user else None))
        return "url(#%s)" % i

    def rad(self, cx, cy, r, stops, fx=None, fy=None, user=False):
        i = self.uid("rg")
        st = "".join(el("stop", offset=o, stop_color=c, stop_opacity=(a if a != 1 else None))
                     for o, c, a in [(s + (1,))[:3] for s in stops])
        self.defs(el("radialGradient", st, id=i, cx=cx, cy=cy, r=r, fx=fx, fy=fy,
                     gradientUnits="userSpaceOnUse" if user else None))
        return "url(#%s)" % i

    def clip(self, shape):
        i = self.uid("cp")
        self.defs(el("clipPath", shape(), id=i))
        return "url(#%s)" % i

    def mask(self, content):
        i = self.uid("mk")
        vx, vy, vw, vh = self.vb
        self.defs(el("mask", content, id=i, maskUnits="userSpaceOnUse", x=vx - 50, y=vy - 50,
                     width=vw + 100, height=vh + 100))
        return "url(#%s)" % i

    def blur(self, sd):
        i = self.uid("bl")
        vx, vy, vw, vh = self.vb
        self.defs(el("filter", el("feGaussianBlur", stdDeviation=sd), id=i, filterUnits="userSpaceOnUse",
                     x=vx - 50, y=vy - 50, width=vw + 100, height=vh + 100))
        return "url(#%s)" % i

    def text(self):
        vb = " ".join(f(v) for v in self.vb)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">\n'
                '<defs>%s</defs>\n%s\n</svg>\n') % (self.w, self.h, vb, "\n".join(self._defs),
                                                     "\n".join(self._body))

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as fh:
            fh.write(self.text())


# ---------------------------------------------------------------- drawing recipes

def blob(doc, shape, base, shade=None, off=(0, 10), hl=(), sw=SW, fill=None, oc=OUT):
    """A filled shape with a darker crescent along its lower-right edge, optional highlights
    (clipped to the shape) and the dark outline on top."""
    cid = doc.clip(shape)
    inner = [shape(fill=shade or dark(base))]
    inner.append(g(shape(fill=fill or base), transform="translate(%s %s)" % (f(-off[0]), f(-off[1]))))
    inner.extend(hl if isinstance(hl, (list, tuple)) else [hl])
    out = [g(inner, clip_path=cid)]
    if sw:
        out.append(shape(**stroke_attrs(sw, oc)))
    return g(out)


def shine(cx, cy, r, a0, a1, w, color=WHITE, opacity=0.75):
    """A curved highlight stroke along part of a circle (angles in degrees, 0 = right, clockwise)."""
    p0 = polar(cx, cy, r, a0)
    p1 = polar(cx, cy, r, a1)
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return el("path", d="M%s A%s %s 0 %d 1 %s" % (pt(p0), f(r), f(r), large, pt(p1)), fill="none",
              stroke=color, stroke_width=w, stroke_linecap="round", opacity=opacity)


def dot(cx, cy, r, color=WHITE, opacity=0.8):
    return el("circle", cx=cx, cy=cy, r=r, fill=color, opacity=opacity)


def union(shapes, fill, sw=SW, color=OUT):
    """Several shapes filled as one piece with a single outline around the union."""
    out = [s(fill=color, stroke=color, stroke_width=2 * sw, stroke_linejoin="round") for s in shapes]
    out += [s(fill=fill) for s in shapes]
    return g(out)


def fat_line(d, w, fill=WHITE, sw=SW, color=OUT):
    """A thick round-capped stroke with an outline (check marks, crosses, arrows)."""
    return g([el("path", d=d, fill="none", stroke=color, stroke_width=w + 2 * sw, stroke_linecap="round",
                 stroke_linejoin="round"),
              el("path", d=d, fill="none", stroke=fill, stroke_width=w, stroke_linecap="round",
                 stroke_linejoin="round")])


# ---------------------------------------------------------------- generator scripts

def asset_registry():
    """A table of drawing functions by picture name, and the decorator that fills it."""
    assets = {}

    def asset(name):
        def reg(fn):
            assets[name] = fn
            return fn
        return reg
    return assets, asset


def write_assets(assets, folder, argv):
    """Writes folder/NAME.svg for every drawing, or only for the names given in argv[1:]."""
    only = set(argv[1:])
    for name, fn in sorted(assets.items()):
        if only and name not in only:
            continue
        fn().write(os.path.join(folder, name + ".svg"))
