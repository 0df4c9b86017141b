"""Small drawing kit for Doodle Drive's world art.

Every picture of the places and the map is built from these helpers so that all of them share one look:
a bold dark outline drawn *under* each shape (a double-width stroke, so only its outer half shows and
overlapping parts of one shape merge into one silhouette), a flat base colour, a lighter rim at the top-left
and a darker band at the bottom-right (light comes from the top-left everywhere in the game).

Coordinates are SVG pixels, y down. Nothing here is random unless a seeded generator is passed in.
"""
import math
import os
import sys
from contextlib import contextmanager

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from svgbase import (OUT, YELLOW, ORANGE, RED, PINK, GREEN, BLUE, SKY, PURPLE, BROWN, CREAM,  # noqa: E402
                     WHITE, mix, smooth_segments)


def light(c, t=0.38):
    return mix(c, WHITE, t)


def dark(c, t=0.24):
    return mix(c, OUT, t)


def f(v):
    """Compact number for SVG text."""
    v = round(v, 2)
    if v == int(v):
        return str(int(v))
    return ('%.2f' % v).rstrip('0')


# ---------------------------------------------------------------- path data

def circ(cx, cy, r):
    return ('M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0Z'
            % (f(cx - r), f(cy), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r)))


def ell(cx, cy, rx, ry):
    return ('M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0Z'
            % (f(cx - rx), f(cy), f(rx), f(ry), f(2 * rx), f(rx), f(ry), f(-2 * rx)))


def rr(x, y, w, h, r=0):
    r = max(0, min(r, w / 2, h / 2))
    if r == 0:
        return 'M%s %sh%sv%sh%sZ' % (f(x), f(y), f(w), f(h), f(-w))
    return ('M%s %sh%sa%s %s 0 0 1 %s %sv%sa%s %s 0 0 1 %s %sh%sa%s %s 0 0 1 %s %sv%sa%s %s 0 0 1 %s %sZ'
            % (f(x + r), f(y), f(w - 2 * r), f(r), f(r), f(r), f(r), f(h - 2 * r), f(r), f(r), f(-r), f(r),
               f(-(w - 2 * r)), f(r), f(r), f(-r), f(-r), f(-(h - 2 * r)), f(r), f(r), f(r), f(-r)))


def poly(pts, closed=True):
    d = 'M' + 'L'.join('%s %s' % (f(x), f(y)) for x, y in pts)
    return d + ('Z' if closed else '')


def smooth(pts, closed=True, tension=1.0):
    """Catmull-Rom spline through the points as cubic Beziers."""
    n = len(pts)
    if n < 3:
        return poly(pts, closed)
    out = ['M%s %s' % (f(pts[0][0]), f(pts[0][1]))]
    for c1, c2, p2 in smooth_segments(pts, closed, tension):
        out.append('C%s %s %s %s %s %s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    return ''.join(out) + ('Z' if closed else '')


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def round_star(cx, cy, r1, r2, n=5, rot=-90, round_k=0.18):
    """A star with softly rounded tips (quadratic corners)."""
    pts = star_pts(cx, cy, r1, r2, n, rot)
    m = len(pts)
    d = []
    for i in range(m):
        p = pts[i]
        a = pts[i - 1]
        b = pts[(i + 1) % m]
        k = round_k
        pa = (p[0] + (a[0] - p[0]) * k, p[1] + (a[1] - p[1]) * k)
        pb = (p[0] + (b[0] - p[0]) * k, p[1] + (b[1] - p[1]) * k)
        d.append(('M' if i == 0 else 'L') + '%s %s' % (f(pa[0]), f(pa[1])))
        d.append('Q%s %s %s %s' % (f(p[0]), f(p[1]), f(pb[0]), f(pb[1])))
    return ''.join(d) + 'Z'


def bumps_top(x0, x1, y, n, h, closed_to=None):
    """A scalloped (cloud-like) top edge from x0 to x1, optionally closed down to y=closed_to."""
    w = (x1 - x0) / n
    d = 'M%s %s' % (f(x0), f(y))
    for i in range(n):
        d += 'Q%s %s %s %s' % (f(x0 + w * (i + 0.5)), f(y - 2 * h), f(x0 + w * (i + 1)), f(y))
    if closed_to is not None:
        d += 'L%s %sL%s %sZ' % (f(x1), f(closed_to), f(x0), f(closed_to))
    return d


# ---------------------------------------------------------------- the document

class Doc:
    def __init__(self, w, h, sw=8.0):
        self.w, self.h = w, h
        self.sw = sw
        self.defs = []
        self.body = []
        self.n = 0

    def uid(self, p='c'):
        self.n += 1
        return '%s%d' % (p, self.n)

    def add(self, *s):
        self.body.extend(s)

    def open(self, attrs):
        self.body.append('<g %s>' % attrs)

    def close(self):
        self.body.append('</g>')

    @contextmanager
    def at(self, x=0, y=0, k=1.0, rot=0, flip=False, ky=None, opacity=None):
        """Draw in a moved/scaled frame; the outline width stays the same on screen."""
        ky = k if ky is None else ky
        tr = 'translate(%s %s)' % (f(x), f(y))
        if rot:
            tr += ' rotate(%s)' % f(rot)
        if k != 1 or ky != 1 or flip:
            tr += ' scale(%s %s)' % (f(-k if flip else k), f(ky))
        op = '' if opacity is None else ' opacity="%s"' % f(opacity)
        self.body.append('<g transform="%s"%s>' % (tr, op))
        old = self.sw
        self.sw = old / max(abs(k), 1e-6)
        try:
            yield
        finally:
            self.sw = old
            self.body.append('</g>')

    @contextmanager
    def clip(self, parts):
        cid = self.uid('k')
        self.defs.append('<clipPath id="%s">%s</clipPath>'
                         % (cid, ''.join('<path d="%s"/>' % p for p in _parts(parts))))
        self.body.append('<g clip-path="url(#%s)">' % cid)
        try:
            yield
        finally:
            self.body.append('</g>')

    def outline(self, parts, sw=None, col=OUT):
        sw = self.sw if sw is None else sw
        for p in _parts(parts):
            self.body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                             % (p, col, col, f(2 * sw)))

    def flat(self, parts, col, opacity=None, extra=''):
        op = '' if opacity is None else ' opacity="%s"' % f(opacity)
        for p in _parts(parts):
            self.body.append('<path d="%s" fill="%s"%s%s/>' % (p, col, op, extra))

    def shape(self, parts, col, sz=None, lt=None, dk=None, outline=True, rim=True, band=True,
              shine=None, inner=None, sd=None, sh=None):
        """One outlined, shaded shape. parts: path data (or a list of path data whose union is the shape).
        sz: a typical size of the shape in local pixels (sets the width of the light rim and dark band).
        inner: a callable drawing details inside the shape (clipped to it)."""
        parts = _parts(parts)
        sz = (self.sw * 7) if sz is None else sz
        lt = light(col) if lt is None else lt
        dk = dark(col) if dk is None else dk
        if outline:
            self.outline(parts)
        if not (rim or band or shine or inner):
            self.flat(parts, col)
            return
        dx, dy = sd if sd is not None else (0.07 * sz, 0.10 * sz)
        hx, hy = sh if sh is not None else (0.05 * sz, 0.05 * sz)
        if not band:
            dx = dy = 0
        self.flat(parts, dk if band else col)
        with self.clip(parts):
            shifted = ' transform="translate(%s %s)"' % (f(-dx), f(-dy)) if (dx or dy) else ''
            if rim:
                self.flat(parts, lt, extra=shifted)
                cid = self.uid('k')
                move = ' transform="translate(%s %s)"' % (f(hx - dx), f(hy - dy))
                self.defs.append('<clipPath id="%s">%s</clipPath>'
                                 % (cid, ''.join('<path d="%s"%s/>' % (p, move) for p in parts)))
                self.body.append('<g clip-path="url(#%s)">' % cid)
                self.flat(parts, col, extra=shifted)
                self.body.append('</g>')
            else:
                self.flat(parts, col, extra=shifted)
            if shine:
                self.flat(shine, lt)
            if inner:
                inner()

    def line(self, d, sw=None, col=OUT, opacity=None, cap='round'):
        sw = self.sw if sw is None else sw
        op = '' if opacity is None else ' opacity="%s"' % f(opacity)
        self.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" '
                         'stroke-linejoin="round"%s/>' % (d, col, f(sw), cap, op))

    def grad(self, stops, x1=0, y1=0, x2=0, y2=1, units='objectBoundingBox'):
        gid = self.uid('g')
        st = ''.join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s" gradientUnits="%s">%s'
                         '</linearGradient>' % (gid, f(x1), f(y1), f(x2), f(y2), units, st))
        return 'url(#%s)' % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid('g')
        st = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                     for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(r), st))
        return 'url(#%s)' % gid

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, '\n'.join(self.defs), '\n'.join(self.body)))


def _parts(parts):
    if parts is None:
        return []
    if isinstance(parts, str):
        return [parts]
    return list(parts)


# ---------------------------------------------------------------- periodic helpers for tiling pictures

def periodic(x, period, terms):
    """Sum of sines with whole numbers of waves per period: exactly equal at x and x + period."""
    return sum(a * math.sin(2 * math.pi * (n * x / period) + ph) for a, n, ph in terms)


def ridge_pts(x0, x1, period, base, terms, step=16):
    pts = []
    x = x0
    while x <= x1 + 1e-6:
        pts.append((x, base + periodic(x, period, terms)))
        x += step
    return pts


def rpoly(pts, r, closed=True):
    """Polygon with its corners rounded off (radius-ish r, never more than half a side)."""
    n = len(pts)
    if n < 3:
        return poly(pts, closed)
    d = []
    idx = range(n) if closed else range(1, n - 1)
    if not closed:
        d.append('M%s %s' % (f(pts[0][0]), f(pts[0][1])))
    first = True
    for i in idx:
        p = pts[i]
        a = pts[i - 1]
        b = pts[(i + 1) % n]
        la = math.hypot(a[0] - p[0], a[1] - p[1]) or 1
        lb = math.hypot(b[0] - p[0], b[1] - p[1]) or 1
        ka = min(r / la, 0.5)
        kb = min(r / lb, 0.5)
        pa = (p[0] + (a[0] - p[0]) * ka, p[1] + (a[1] - p[1]) * ka)
        pb = (p[0] + (b[0] - p[0]) * kb, p[1] + (b[1] - p[1]) * kb)
        d.append(('M' if (first and closed) else 'L') + '%s %s' % (f(pa[0]), f(pa[1])))
        d.append('Q%s %s %s %s' % (f(p[0]), f(p[1]), f(pb[0]), f(pb[1])))
        first = False
    if not closed:
        d.append('L%s %s' % (f(pts[-1][0]), f(pts[-1][1])))
    return ''.join(d) + ('Z' if closed else '')


def rot_pts(pts, ang, cx=0, cy=0):
    a = math.radians(ang)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def band_pts(curve, w0, w1):
    """A tapered band around a polyline (list of points), widths w0 at the start and w1 at the end."""
    n = len(curve)
    left, right = [], []
    for i, (x, y) in enumerate(curve):
        a = curve[max(i - 1, 0)]
        b = curve[min(i + 1, n - 1)]
        tx, ty = b[0] - a[0], b[1] - a[1]
        L = math.hypot(tx, ty) or 1
        nx, ny = -ty / L, tx / L
        w = (w0 + (w1 - w0) * i / (n - 1)) / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return left + right[::-1]


def qcurve(p0, p1, p2, n=12):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (i / n for i in range(n + 1))]


def tiled(d, fn, W, H=None):
    """Draw fn() three times, shifted by -W, 0 and +W (and vertically by -H, 0, +H when H is given), so
    whatever crosses an edge comes back in on the other side and the picture tiles without a seam."""
    start = len(d.body)
    fn()
    chunk = d.body[start:]
    del d.body[start:]
    ys = (0,) if H is None else (-H, 0, H)
    for dy in ys:
        for dx in ((-W, 0, W) if W else (0,)):
            d.body.append('<g transform="translate(%s %s)">' % (f(dx), f(dy)))
            d.body.extend(chunk)
            d.body.append('</g>')
