#!/usr/bin/env python3
"""Writes the eight wheel drawings (256x256, the tyre filling the square).

Each wheel is a chunky tyre with a themed rim. The rim's holes leave spokes, and a valve dot and a hub
bolt pattern break the symmetry, so a turning wheel visibly turns.

Usage: make_wheels.py [out_dir]   (default: this folder)
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "cars"))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from shapes import circle, f, rpoly  # noqa: E402
from svgbase import OUT, YELLOW, ORANGE, RED, PINK, GREEN, BLUE, SKY, PURPLE, CREAM, WHITE, mix  # noqa: E402

SILVER = "#D5D8E3"
TYRE = "#3A3350"
C = 128.0


def polar(r, deg):
    a = math.radians(deg)
    return C + r * math.cos(a), C + r * math.sin(a)


def arc_points(r, a0, a1, step=6.0):
    n = max(2, int(abs(a1 - a0) / step) + 1)
    return [polar(r, a0 + (a1 - a0) * k / (n - 1)) for k in range(n)]


def sector(r0, r1, a0, a1, skew=0.0, rc=9):
    """An annular sector with rounded corners; skew turns the inner edge against the outer one."""
    outer = arc_points(r1, a0, a1)
    inner = arc_points(r0, a1 + skew, a0 + skew)
    nodes = [(x, y, rc if i in (0, len(outer) - 1) else 0) for i, (x, y) in enumerate(outer)]
    nodes += [(x, y, rc if i in (0, len(inner) - 1) else 0) for i, (x, y) in enumerate(inner)]
    return rpoly(nodes)


def star(n, r0, r1, a0, rc=6):
    nodes = []
    for k in range(2 * n):
        rr = r1 if k % 2 == 0 else r0
        x, y = polar(rr, a0 + k * 180.0 / n)
        nodes.append((x, y, rc))
    return rpoly(nodes)


RIM_R = 78      # outer radius of the rim face
TYRE_R = 123.5  # tyre radius (plus half the outline reaches the square's edge)


def wheel(style, rim, hub, accent, rainbow=False):
    defs, g = [], []
    # Tyre with tread blocks on the edge.
    treads = []
    for k in range(16):
        a = k * 22.5 + 5
        treads.append(sector(TYRE_R - 12, TYRE_R + 2, a - 6, a + 6, rc=4))
    g.append('<circle cx="128" cy="128" r="%s" fill="%s" stroke="%s" stroke-width="8"/>' % (f(TYRE_R), TYRE, OUT))
    g.append('<g fill="%s">%s</g>' % (mix(TYRE, OUT, 0.45), "".join('<path d="%s"/>' % t for t in treads)))
    g.append('<circle cx="128" cy="128" r="%d" fill="none" stroke="%s" stroke-width="10" opacity="0.9"/>'
             % (RIM_R + 16, mix(TYRE, WHITE, 0.12)))
    g.append('<path d="M%s %s A100 100 0 0 1 %s %s" fill="none" stroke="#FFFFFF" stroke-width="9" '
             'stroke-linecap="round" opacity="0.3"/>' % (f(polar(104, 200)[0]), f(polar(104, 200)[1]),
                                                          f(polar(104, 250)[0]), f(polar(104, 250)[1])))
    # Rim face.
    if rainbow:
        cols = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE]
        for k, col in enumerate(cols):
            g.append('<path d="%s" fill="%s"/>' % (sector(0.01, RIM_R, k * 60 - 90, (k + 1) * 60 - 90 + 0.5, rc=0), col))
    else:
        g.append('<circle cx="128" cy="128" r="%d" fill="%s"/>' % (RIM_R, rim))
    g.append('<circle cx="128" cy="128" r="%d" fill="none" stroke="%s" stroke-width="8" opacity="0.35"/>'
             % (RIM_R - 6, mix(rim, OUT, 0.5)))
    hole = mix(TYRE, OUT, 0.3)
    holes = []
    if style == "sectors5":
        holes = [sector(30, 62, k * 72 + 14, k * 72 + 58) for k in range(5)]
    elif style == "sectors3":
        holes = [sector(30, 63, k * 120 + 22, k * 120 + 98, rc=12) for k in range(3)]
    elif style == "swirl":
        holes = [sector(28, 62, k * 72 + 10, k * 72 + 50, skew=-34, rc=10) for k in range(5)]
    elif style == "circles":
        holes = [circle(*polar(46, k * 60), 15) for k in range(6)]
    elif style == "petals":
        holes = [("petal", k * 72) for k in range(5)]
    elif style == "star":
        holes = [circle(*polar(56, k * 72 - 54), 12) for k in range(5)]
    for h in holes:
        if isinstance(h, tuple):
            a = h[1]
            x, y = polar(46, a)
            g.append('<ellipse cx="%s" cy="%s" rx="20" ry="13" transform="rotate(%s %s %s)" fill="%s" '
                     'stroke="%s" stroke-width="6"/>' % (f(x), f(y), f(a), f(x), f(y), hole, OUT))
        else:
            g.append('<path d="%s" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (h, hole, OUT))
    if style == "star":
        g.append('<path d="%s" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
                 % (star(5, 22, 50, -90), mix(rim, WHITE, 0.5), OUT))
    # Rim highlight and outline.
    g.append('<path d="M%s %s A%d %d 0 0 1 %s %s" fill="none" stroke="#FFFFFF" stroke-width="8" '
             'stroke-linecap="round" opacity="0.6"/>' % (f(polar(RIM_R - 12, 195)[0]), f(polar(RIM_R - 12, 195)[1]),
                                                         RIM_R - 12, RIM_R - 12,
                                                         f(polar(RIM_R - 12, 245)[0]), f(polar(RIM_R - 12, 245)[1])))
    g.append('<circle cx="128" cy="128" r="%d" fill="none" stroke="%s" stroke-width="7"/>' % (RIM_R, OUT))
    # Hub with bolts and a valve dot (the marks that show the turning).
    hub_r = 17 if style == "star" else 24
    g.append('<circle cx="128" cy="128" r="%d" fill="%s" stroke="%s" stroke-width="6"/>' % (hub_r, hub, OUT))
    g.append('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" opacity="0.55"/>' % (
        f(128 - hub_r * 0.17), f(128 - hub_r * 0.2), f(hub_r * 0.38)))
    for k in range(4):
        x, y = polar(hub_r * 0.54, k * 90 + 45)
        g.append('<circle cx="%s" cy="%s" r="3.2" fill="%s"/>' % (f(x), f(y), OUT))
    vx, vy = polar(RIM_R + 16, -58)
    g.append('<circle cx="%s" cy="%s" r="7" fill="%s" stroke="%s" stroke-width="4"/>' % (f(vx), f(vy), accent, OUT))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n%s\n</svg>\n'
            % "\n".join(g))


WHEELS = [
    ("1Standart", dict(style="sectors5", rim=SILVER, hub=mix(SILVER, OUT, 0.15), accent=SILVER)),
    ("Rainbow", dict(style="sectors5", rim=WHITE, hub=WHITE, accent=YELLOW, rainbow=True)),
    ("Orange", dict(style="swirl", rim=ORANGE, hub=YELLOW, accent=YELLOW)),
    ("Pink", dict(style="petals", rim=PINK, hub=WHITE, accent=WHITE)),
    ("Red", dict(style="sectors3", rim=RED, hub=YELLOW, accent=YELLOW)),
    ("Green", dict(style="circles", rim=GREEN, hub=YELLOW, accent=YELLOW)),
    ("Yellow", dict(style="star", rim=YELLOW, hub=ORANGE, accent=ORANGE)),
    ("Blue", dict(style="swirl", rim=BLUE, hub=SKY, accent=WHITE)),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    os.makedirs(out, exist_ok=True)
    for name, kw in WHEELS:
        with open(os.path.join(out, name + ".svg"), "w") as fh:
            fh.write(wheel(**kw))


if __name__ == "__main__":
    main()
