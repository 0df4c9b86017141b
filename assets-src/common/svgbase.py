"""Helpers shared by every picture generator of Doodle Drive: the game's palette, colour blending and the
small SVG text builders (numbers, attributes, elements, points).

Each generator puts this folder on sys.path relative to its own file and imports what it uses:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
    from svgbase import mix, f  # noqa: E402

Output is plain text and fully deterministic.
"""
import math

# ---------------------------------------------------------------- palette

OUT = "#2B2140"          # the outline colour of every drawing
SW = 8                   # default outline width in pixels at the reference size

YELLOW = "#FFD23F"
ORANGE = "#FF8C42"
RED = "#F25C54"
PINK = "#FF8FAB"
GREEN = "#6BCB77"
BLUE = "#4D96FF"
SKY = "#BDE0FE"
PURPLE = "#9B5DE5"
BROWN = "#A0673B"
CREAM = "#FFF4D6"
WHITE = "#FFFFFF"
METAL = "#D9D5E6"        # friendly lavender-grey used for metal parts


# ---------------------------------------------------------------- colours

def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Blend colour a towards colour b by t (0..1)."""
    ra, rb = _rgb(a), _rgb(b)
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ra, rb))


def light(c, t=0.35):
    return mix(c, WHITE, t)


def dark(c, t=0.22):
    # Shades lean towards the outline colour, which keeps every shadow in the same purple family.
    return mix(c, OUT, t)


# ---------------------------------------------------------------- numbers and elements

def f(v):
    """Format a number compactly and stably (floats with two decimals at most)."""
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, f(v) if isinstance(v, (int, float)) else v))
    return (" " + " ".join(out)) if out else ""


def el(tag, children=None, **a):
    if children is None:
        return "<%s%s/>" % (tag, attrs(a))
    if isinstance(children, (list, tuple)):
        children = "".join(children)
    return "<%s%s>%s</%s>" % (tag, attrs(a), children, tag)


def stroke_attrs(sw=SW, color=OUT):
    return dict(fill="none", stroke=color, stroke_width=sw, stroke_linejoin="round", stroke_linecap="round")


# ---------------------------------------------------------------- points

def pt(p):
    return "%s %s" % (f(float(p[0])), f(float(p[1])))


def polar(cx, cy, r, deg):
    """Point on a circle; deg measured clockwise on screen from +x (SVG convention)."""
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


# ---------------------------------------------------------------- path data

def smooth_segments(pts, closed=True, tension=1.0):
    """The cubic Bezier pieces of a Catmull-Rom curve through the points: (control 1, control 2, end)
    for each segment, starting at pts[0]."""
    n = len(pts)
    segs = n if closed else n - 1
    for i in range(segs):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i % n]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[n - 1]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        yield c1, c2, p2


def rpoly_d(pts, r):
    """Closed polygon with rounded corners (r is one radius or one per corner)."""
    n = len(pts)
    rs = r if isinstance(r, (list, tuple)) else [r] * n
    d = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        l0 = math.dist(p0, p1)
        l2 = math.dist(p1, p2)
        rr = min(rs[i], l0 * 0.5, l2 * 0.5)
        a = (p1[0] + (p0[0] - p1[0]) * rr / l0, p1[1] + (p0[1] - p1[1]) * rr / l0)
        b = (p1[0] + (p2[0] - p1[0]) * rr / l2, p1[1] + (p2[1] - p1[1]) * rr / l2)
        d.append(("M" if i == 0 else "L") + pt(a))
        d.append("Q" + pt(p1) + " " + pt(b))
    return "".join(d) + "Z"
