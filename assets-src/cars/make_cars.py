#!/usr/bin/env python3
"""Writes the SVG drawings and the data of the four garage cars.

Every car is one recipe below: the page size, the axles, the body outline (with its wheel arches and the
holes for glass, lamps and grilles), the paintable regions and a few details. From a recipe come, all in
the same page coordinates (pixels, y down, origin top left):

  regions.svg     every paintable region in its own flat id colour, crisp edges
  body.svg        the finished body: unpaintable parts, default paint, shading, line art
  outline.svg     the line art alone, drawn over the child's paint
  background.svg  the unpaintable parts alone (glass, lamps, grilles, arch shadows), shown behind the page
  card.svg        the garage card: the finished car on its wheels on a soft rounded card

Regions are listed bottom to top: the first is the whole body; each later one is its own shape cut to the
body outline and painted over the ones before it. car.json (written by the build script from car_data())
uses page pixels with the origin at the page centre and y up.

Usage: make_cars.py [svg_dir [json_dir]]   (default: this folder and assets/cars; one sub-folder per car)
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from shapes import Arch, circle, ellipse, f, rpoly, rrect  # noqa: E402
from svgbase import (OUT, YELLOW, ORANGE, RED, PINK, GREEN, BLUE, SKY, PURPLE, BROWN, CREAM,  # noqa: E402
                     WHITE, METAL, mix)

RUBBER = "#4A4160"

LINE = 10        # outer outline width
SEAM = 7         # width of the lines between regions
DETAIL = 6       # handles, slots and other small lines

# Flat colours of regions.png, by region index. The game tells regions apart by these exact values.
REGION_IDS = ["#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#FF00FF", "#00FFFF", "#FF8000", "#8000FF"]


# ------------------------------------------------------------------------------------------ the recipes

def racer():
    W, H, r = 1024, 416, 84
    ay = H - 10 - r
    R, yb = r + 14, ay + 14
    rear, front = (236, ay), (800, ay)
    outer = [
        (40, yb, 18), (30, 222, 30), (92, 196, 10), (100, 132, 6), (26, 128, 18), (36, 70, 20),
        (222, 66, 20), (216, 118, 14), (152, 126, 6), (154, 170, 20), (306, 140, 70), (358, 150, 20),
        (380, 222, 22), (524, 222, 22), (556, 150, 40), (760, 156, 150), (990, 224, 44), (1008, 284, 28),
        (992, yb, 16), Arch(front[0], front[1], R, yb), Arch(rear[0], rear[1], R, yb)]
    holes = [
        ("light", ellipse(962, 246, 20, 17)),
        ("tail", rrect(40, 232, 22, 50, 11)),
        ("grille", rrect(566, 250, 96, 46, 20)),
    ]
    regions = [
        ("body", RED, None),
        ("nose", YELLOW, rpoly([(676, -10), (1100, -10), (1100, 500), (690, 500), (700, 300, 80)])),
        ("engine", CREAM, rpoly([(144, 150), (250, 100), (372, 120), (372, 214, 20), (150, 214)])),
        ("wing", BLUE, rpoly([(-10, -10), (260, -10), (260, 140), (-10, 140)])),
        ("roundel", WHITE, circle(456, 286, 40)),
    ]
    extras_back = [
        ("glass", rpoly([(536, 160, 6), (566, 96, 12), (600, 100, 12), (592, 166, 6)])),
        ("pipe", rrect(6, 304, 60, 24, 12)),
    ]
    return dict(id=0, name="Racer", analytic="racer", W=W, H=H, r=r, R=R, yb=yb, rear=rear, front=front,
                outer=outer, holes=holes, regions=regions, extras_back=extras_back, details=[],
                driver=(452, 330),
                collider=[(40, yb), (30, 222), (36, 72), (220, 68), (560, 150), (990, 224), (1008, 290), (992, yb)])


def jeep():
    W, H, r = 1024, 512, 94
    ay = H - 10 - r
    R, yb = r + 16, ay + 14
    rear, front = (262, ay), (800, ay)
    outer = [
        (104, yb, 16), (96, 206, 24), (250, 206, 8), (254, 96, 40), (284, 64, 30), (416, 64, 30),
        (446, 96, 40), (450, 206, 8), (700, 200, 30), (968, 206, 36), (1000, 250, 24), (1000, 318, 6),
        (1022, 320, 14), (1022, 408, 14), (996, yb, 12), Arch(front[0], front[1], R, yb),
        Arch(rear[0], rear[1], R, yb)]
    # The roll bar is a hoop: its inside is open, cut out of the body like a hole.
    roll_in = rpoly([(290, 206), (290, 122, 24), (314, 100, 12), (386, 100, 12), (410, 122, 24), (410, 206)])
    holes = [
        ("light", circle(956, 240, 18)),
        ("tail", rrect(110, 222, 20, 46, 10)),
    ]
    regions = [
        ("body", GREEN, None),
        ("door", GREEN, rpoly([(388, -10), (660, -10), (660, 600), (388, 600)])),
        ("front", GREEN, rpoly([(660, -10), (1100, -10), (1100, 600), (660, 600)])),
        ("bonnet", YELLOW, rpoly([(660, -10), (1100, -10), (1100, 268), (660, 268)])),
        ("bumper", BLUE, rrect(980, 314, 80, 110, 16)),
        ("rollbar", ORANGE, rpoly([(220, -10), (458, -10), (458, 206), (220, 206)])),
    ]
    extras_back = [
        ("spare", circle(92, 300, 84)),
        ("frame", rpoly([(600, 206, 6), (660, 76, 14), (700, 84, 14), (650, 208, 6)])),
        ("glass", rpoly([(622, 200, 4), (664, 100, 8), (684, 104, 8), (640, 204, 4)])),
    ]
    details = ["M%s %s L%s %s" % (560, 238, 608, 238)]
    return dict(id=1, name="Jeep", analytic="jeep", W=W, H=H, r=r, R=R, yb=yb, rear=rear, front=front,
                outer=outer, holes=holes + [("open", roll_in)], regions=regions, extras_back=extras_back,
                details=details, driver=(530, 320),
                collider=[(104, yb), (96, 206), (270, 70), (430, 70), (968, 206), (1022, 300), (996, yb)])


def bus():
    W, H, r = 1024, 512, 84
    ay = H - 10 - r
    R, yb = r + 14, ay + 14
    rear, front = (214, ay), (814, ay)
    outer = [
        (30, 410, 6), (6, 410, 14), (6, 304, 14), (30, 304, 6), (28, 40, 52), (960, 36, 56),
        (992, 260, 30), (996, 304, 6), (1018, 304, 14), (1018, 410, 14), (996, 410, 6), (994, yb, 10),
        Arch(front[0], front[1], R, yb), Arch(rear[0], rear[1], R, yb), (36, yb, 10)]
    wins = [rrect(x, 100, 128, 116, 24) for x in (74, 236, 398)]
    holes = [("glass", d) for d in wins]
    holes += [
        ("glass", rrect(588, 100, 84, 116, 22)),
        ("glass", rpoly([(742, 100, 24), (930, 100, 24), (962, 232, 22), (742, 232, 24)])),
        ("light", circle(944, 336, 19)),
        ("tail", rrect(62, 300, 22, 50, 11)),
    ]
    regions = [
        ("body", YELLOW, None),
        ("roof", WHITE, rpoly([(-10, -10), (1100, -10), (1100, 74), (-10, 74)])),
        ("door", ORANGE, rrect(572, 90, 116, 200, 24)),
        ("stripe", RED, rpoly([(-10, 250), (1100, 250), (1100, 288), (-10, 288)])),
        ("lower", YELLOW, rpoly([(-10, 288), (1100, 288), (1100, 600), (-10, 600)])),
        ("rear bumper", BLUE, rrect(-40, 298, 92, 118, 16)),
        ("front bumper", BLUE, rrect(972, 298, 92, 118, 16)),
    ]
    return dict(id=2, name="Bus", analytic="bus", W=W, H=H, r=r, R=R, yb=yb, rear=rear, front=front,
                outer=outer, holes=holes, regions=regions, extras_back=[], details=[],
                driver=(850, 420),
                collider=[(36, yb), (6, 410), (6, 304), (28, 40), (960, 36), (1018, 304), (1018, 410), (994, yb)])


def truck():
    W, H, r = 1024, 512, 92
    ay = H - 10 - r
    R, yb = r + 14, ay + 14
    rear, front = (238, ay), (812, ay)
    outer = [
        (44, yb, 14), (40, 300, 8), (58, 292, 8), (22, 104, 16), (610, 104, 16), (610, 268, 8),
        (636, 268, 8), (640, 62, 30), (836, 56, 30), (872, 222, 24), (986, 234, 36), (1004, 270, 14),
        (1002, 292, 4), (1022, 294, 14), (1022, 404, 14), (998, yb, 10), Arch(front[0], front[1], R, yb),
        Arch(rear[0], rear[1], R, yb)]
    holes = [
        ("glass", rpoly([(668, 92, 24), (812, 90, 24), (840, 244, 22), (668, 244, 24)])),
        ("light", circle(964, 260, 17)),
        ("tail", rrect(50, 314, 22, 46, 11)),
    ]
    regions = [
        ("chassis", PURPLE, None),
        ("bed", ORANGE, rpoly([(-10, -10), (624, -10), (624, 278), (-10, 278)])),
        ("rim", YELLOW, rpoly([(-10, -10), (624, -10), (624, 146), (-10, 146)])),
        ("cab", BLUE, rpoly([(624, -10), (860, -10), (872, 278), (624, 278)])),
        ("bonnet", RED, rpoly([(860, -10), (1100, -10), (1100, 278), (872, 278)])),
        ("bumper", CREAM, rrect(980, 290, 80, 130, 16)),
    ]
    extras_back = [("pipe", rrect(612, 40, 22, 236, 11))]
    details = ["M%s %s L%s %s" % (690, 264, 730, 264)]
    return dict(id=3, name="Truck", analytic="truck", W=W, H=H, r=r, R=R, yb=yb, rear=rear, front=front,
                outer=outer, holes=holes, regions=regions, extras_back=extras_back, details=details,
                driver=(750, 420),
                collider=[(44, yb), (22, 104), (610, 100), (640, 56), (836, 56), (986, 234), (1022, 300), (998, yb)])


CARS = [racer, jeep, bus, truck]


# ------------------------------------------------------------------------------------------ drawing

class Doc:
    def __init__(self, W, H):
        self.W, self.H = W, H
        self.defs = []
        self.body = []
        self.n = 0

    def uid(self, p):
        self.n += 1
        return "%s%d" % (p, self.n)

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n' % (self.W, self.H, self.W, self.H,
                                                      "\n".join(self.defs), "\n".join(self.body)))


def _outer_d(c):
    return rpoly(c["outer"])


def _sil_d(c):
    return " ".join([_outer_d(c)] + [d for _, d in c["holes"]])


def _sil_clip(doc, c):
    cid = doc.uid("body")
    doc.defs.append('<clipPath id="%s"><path d="%s" clip-rule="evenodd"/></clipPath>' % (cid, _sil_d(c)))
    return cid


def _region_layer(doc, c, colours, crisp):
    """The regions in the given colours. The crisp version (regions.png) cuts them to the body with a mask,
    because rsvg smooths the edges of clip paths even when shapes are drawn with crisp edges."""
    if crisp:
        mid = doc.uid("body")
        doc.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
                        '<path d="%s" fill-rule="evenodd" fill="#fff" shape-rendering="crispEdges"/></mask>'
                        % (mid, c["W"], c["H"], _sil_d(c)))
        cut = 'mask="url(#%s)"' % mid
        g = ['<g shape-rendering="crispEdges">']
    else:
        cut = 'clip-path="url(#%s)"' % _sil_clip(doc, c)
        g = ['<g>']
    for i, (name, _, d) in enumerate(c["regions"]):
        if d is None:
            g.append('<path d="%s" fill-rule="evenodd" fill="%s"/>' % (_sil_d(c), colours[i]))
        else:
            g.append('<path d="%s" fill="%s" %s/>' % (d, colours[i], cut))
    g.append("</g>")
    return "\n".join(g)


def _shading_layer(doc, c):
    """Soft light along the top edges and a darker band along the bottom edges of the whole body, over
    whatever colours the regions have, plus a few glints."""
    cid = _sil_clip(doc, c)
    od = _outer_d(c)
    hi, sh = doc.uid("hi"), doc.uid("sh")
    doc.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
                    '<path d="%s" fill="#fff" transform="translate(0 11)"/>'
                    '<path d="%s" fill="#000" transform="translate(0 30)"/></mask>' % (hi, c["W"], c["H"], od, od))
    doc.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
                    '<rect width="%d" height="%d" fill="#fff"/>'
                    '<path d="%s" fill="#000" transform="translate(0 -26)"/></mask>' % (sh, c["W"], c["H"], c["W"], c["H"], od))
    return ('<g clip-path="url(#%s)">'
            '<rect width="%d" height="%d" fill="#FFFFFF" opacity="0.42" mask="url(#%s)"/>'
            '<rect width="%d" height="%d" fill="%s" opacity="0.2" mask="url(#%s)"/>'
            '</g>' % (cid, c["W"], c["H"], hi, c["W"], c["H"], OUT, sh))


def _outline_layer(doc, c):
    cid = _sil_clip(doc, c)
    g = ['<g fill="none" stroke="%s" stroke-linejoin="round" stroke-linecap="round">' % OUT]
    regs = c["regions"]
    for i, (_, _, d) in enumerate(regs):
        if d is None:
            continue
        later = [dd for _, _, dd in regs[i + 1:]]
        if later:
            mid = doc.uid("above")
            doc.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
                            '<rect width="%d" height="%d" fill="#fff"/>%s</mask>' % (
                                mid, c["W"], c["H"], c["W"], c["H"],
                                "".join('<path d="%s" fill="#000"/>' % dd for dd in later)))
            g.append('<g clip-path="url(#%s)"><path d="%s" stroke-width="%d" mask="url(#%s)"/></g>'
                     % (cid, d, SEAM, mid))
        else:
            g.append('<path d="%s" stroke-width="%d" clip-path="url(#%s)"/>' % (d, SEAM, cid))
    for d in c["details"]:
        g.append('<path d="%s" stroke-width="%d"/>' % (d, DETAIL))
    if c["extras_back"]:
        # Parts behind the body show their outline only where the body does not cover them.
        mid = doc.uid("behind")
        doc.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
                        '<rect width="%d" height="%d" fill="#fff"/><path d="%s" fill="#000"/></mask>'
                        % (mid, c["W"], c["H"], c["W"], c["H"], _outer_d(c)))
        g.append('<g mask="url(#%s)">' % mid)
        for kind, d in c["extras_back"]:
            g.append('<path d="%s" stroke-width="%d"/>' % (d, LINE - 2))
        g.append('</g>')
    g.append('<path d="%s" stroke-width="%d"/>' % (_sil_d(c), LINE))
    g.append("</g>")
    return "\n".join(g)


def _glass(doc, d):
    gid = doc.uid("glass")
    bb = _bbox(d)
    doc.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (gid, d))
    x0, y0, x1, y1 = bb
    w = x1 - x0
    s1 = "M%s %s L%s %s" % (f(x0 + w * 0.25), f(y1 + 20), f(x0 + w * 0.25 + (y1 - y0) * 0.6), f(y0 - 20))
    s2 = "M%s %s L%s %s" % (f(x0 + w * 0.25 + 34), f(y1 + 20), f(x0 + w * 0.25 + 34 + (y1 - y0) * 0.6), f(y0 - 20))
    return ('<path d="%s" fill="%s" opacity="0.45"/>'
            '<g clip-path="url(#%s)" stroke="#FFFFFF" stroke-linecap="round" fill="none" opacity="0.8">'
            '<path d="%s" stroke-width="16"/><path d="%s" stroke-width="7"/></g>' % (d, SKY, gid, s1, s2))


def _bbox(d):
    """Bounding box of the points of path data made by shapes.py (M, L, Q, A and Z commands)."""
    toks = d.replace(",", " ").split()
    pts, cmd, args = [], None, []
    need = {"M": 2, "L": 2, "Q": 4, "A": 7, "Z": 0}
    for t in toks:
        if t[0].isalpha():
            cmd, t = t[0], t[1:]
            args = []
            if not t:
                continue
        args.append(float(t))
        if len(args) == need[cmd]:
            pts.append((args[-2], args[-1]))
            if cmd == "Q":
                pts.append((args[0], args[1]))
            args = []
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def _part(doc, kind, d):
    if kind == "glass":
        return _glass(doc, d)
    if kind == "light":
        gid = doc.uid("lamp")
        doc.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (gid, d))
        x0, y0, x1, y1 = _bbox(d)
        return ('<path d="%s" fill="%s"/><g clip-path="url(#%s)"><path d="%s" fill="%s" transform="translate(%s %s)"/>'
                '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF"/></g>' % (
                    d, ORANGE, gid, d, YELLOW, f(-3), f(-4), f(x0 + (x1 - x0) * 0.35), f(y0 + (y1 - y0) * 0.35),
                    f(min(x1 - x0, y1 - y0) * 0.18)))
    if kind == "tail":
        gid = doc.uid("tail")
        doc.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (gid, d))
        x0, y0, x1, y1 = _bbox(d)
        return ('<path d="%s" fill="%s"/><g clip-path="url(#%s)"><path d="%s" fill="%s" transform="translate(3 -5)"/></g>'
                % (d, mix(RED, OUT, 0.25), gid, d, mix(RED, WHITE, 0.25)))
    if kind == "grille":
        gid = doc.uid("grille")
        doc.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (gid, d))
        x0, y0, x1, y1 = _bbox(d)
        slots = []
        n = max(2, int((x1 - x0) // 26))
        for k in range(n):
            x = x0 + (x1 - x0) * (k + 0.5) / n
            slots.append('<path d="M%s %s L%s %s"/>' % (f(x), f(y0 + 12), f(x), f(y1 - 12)))
        return ('<path d="%s" fill="%s"/><g clip-path="url(#%s)" stroke="%s" stroke-width="9" stroke-linecap="round">%s</g>'
                % (d, RUBBER, gid, mix(METAL, OUT, 0.15), "".join(slots)))
    if kind == "pipe":
        return '<path d="%s" fill="%s"/><path d="%s" fill="%s" transform="translate(0 -6)" opacity="0.7"/>' % (
            d, mix(METAL, OUT, 0.25), d, METAL)
    if kind == "open":
        return ""
    if kind == "spare":
        x0, y0, x1, y1 = _bbox(d)
        cx, cy, rr = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2
        return ('<path d="%s" fill="%s"/><circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="10"/>'
                '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="6"/>' % (
                    d, RUBBER, f(cx), f(cy), f(rr - 16), mix(RUBBER, WHITE, 0.12),
                    f(cx), f(cy), f(rr * 0.45), METAL, OUT))
    if kind == "frame":
        return '<path d="%s" fill="%s"/>' % (d, RUBBER)
    if kind == "metal":
        return '<path d="%s" fill="%s"/>' % (d, METAL)
    raise ValueError(kind)


def _background_layer(doc, c):
    g = []
    # Dark wheel-arch shadows: only where the arch shows, above the bottom line of the body.
    am = doc.uid("arch")
    doc.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
                    '<rect width="%d" height="%s" fill="#fff"/><path d="%s" fill="#000"/></mask>' % (
                        am, c["W"], c["H"], c["W"], f(c["yb"] + 2), _outer_d(c)))
    g.append('<g mask="url(#%s)">' % am)
    for (x, y) in (c["rear"], c["front"]):
        g.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(y), f(c["R"] + 4), mix(OUT, RUBBER, 0.5)))
    g.append("</g>")
    if c["extras_back"]:
        # Parts behind the body only where the body does not cover them, so nothing shows through the page.
        bm = doc.uid("behind")
        doc.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
                        '<rect width="%d" height="%d" fill="#fff"/><path d="%s" fill="#000"/></mask>'
                        % (bm, c["W"], c["H"], c["W"], c["H"], _outer_d(c)))
        g.append('<g mask="url(#%s)">' % bm)
        for kind, d in c["extras_back"]:
            g.append(_part(doc, kind, d))
        g.append("</g>")
    for kind, d in c["holes"]:
        g.append(_part(doc, kind, d))
    return "\n".join(g)


def regions_svg(c):
    doc = Doc(c["W"], c["H"])
    doc.body.append(_region_layer(doc, c, REGION_IDS, True))
    return doc.svg()


def background_svg(c):
    doc = Doc(c["W"], c["H"])
    doc.body.append(_background_layer(doc, c))
    return doc.svg()


def outline_svg(c):
    doc = Doc(c["W"], c["H"])
    doc.body.append(_outline_layer(doc, c))
    return doc.svg()


def body_svg(c):
    doc = Doc(c["W"], c["H"])
    doc.body.append(_background_layer(doc, c))
    doc.body.append(_region_layer(doc, c, [col for _, col, _ in c["regions"]], False))
    doc.body.append(_shading_layer(doc, c))
    doc.body.append(_outline_layer(doc, c))
    return doc.svg()


def _inner(svg_text):
    """The defs and drawing of a generated SVG, without its root element."""
    a = svg_text.index(">", svg_text.index("<svg")) + 1
    b = svg_text.rindex("</svg>")
    return svg_text[a:b]


def _prefixed(svg_text, p):
    return svg_text.replace('id="', 'id="%s' % p).replace('url(#', 'url(#%s' % p)


CARD_W, CARD_H = 640, 480
CARD_TINT = {0: RED, 1: GREEN, 2: YELLOW, 3: BLUE}  # each card is tinted after its car's main colour


def card_svg(c, wheel_svg):
    W, H = c["W"], c["H"]
    base = CARD_TINT[c["id"]]
    tint = mix(base, WHITE, 0.66)
    # Fit the car (page plus wheels) into the card, resting on the floor line.
    s = min((CARD_W - 70) / W, 300 / H)
    cw, ch = W * s, H * s
    floor = 372
    bottom = (c["rear"][1] + c["r"]) * s
    x0 = (CARD_W - cw) / 2
    y0 = floor - bottom
    parts = []
    parts.append('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
                 '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="#FFFFFF"/></linearGradient>'
                 '<clipPath id="cardclip"><rect x="14" y="14" width="%d" height="%d" rx="52"/></clipPath>'
                 '<filter id="soft" x="-20%%" y="-50%%" width="140%%" height="200%%"><feGaussianBlur stdDeviation="6"/></filter>'
                 '</defs>' % (tint, CARD_W - 28, CARD_H - 28))
    parts.append('<rect x="14" y="20" width="%d" height="%d" rx="52" fill="%s" opacity="0.25" filter="url(#soft)"/>'
                 % (CARD_W - 28, CARD_H - 28, OUT))
    parts.append('<g clip-path="url(#cardclip)">')
    parts.append('<rect width="%d" height="%d" fill="url(#sky)"/>' % (CARD_W, CARD_H))
    for (cx, cy, rr) in ((120, 110, 34), (160, 96, 44), (204, 112, 30), (480, 80, 26), (514, 70, 34), (548, 84, 24)):
        parts.append('<circle cx="%d" cy="%d" r="%d" fill="#FFFFFF" opacity="0.8"/>' % (cx, cy, rr))
    parts.append('<rect x="0" y="%d" width="%d" height="%d" fill="%s"/>' % (floor, CARD_W, CARD_H - floor, mix(base, WHITE, 0.45)))
    parts.append('<rect x="0" y="%d" width="%d" height="10" fill="#FFFFFF" opacity="0.5"/>' % (floor + 6, CARD_W))
    parts.append('<ellipse cx="%s" cy="%d" rx="%s" ry="14" fill="%s" opacity="0.25" filter="url(#soft)"/>'
                 % (f(CARD_W / 2), floor + 4, f(cw * 0.46), OUT))
    parts.append('<svg x="%s" y="%s" width="%s" height="%s" viewBox="0 0 %d %d">%s</svg>' % (
        f(x0), f(y0), f(cw), f(ch), W, H, _inner(_prefixed(body_svg(c), "b_"))))
    wi = _inner(_prefixed(wheel_svg, "w_"))
    for k, (ax, ay) in enumerate((c["rear"], c["front"])):
        rr = c["r"] * s
        wi_k = wi.replace('id="w_', 'id="w%d_' % k).replace('url(#w_', 'url(#w%d_' % k)
        parts.append('<svg x="%s" y="%s" width="%s" height="%s" viewBox="0 0 256 256">%s</svg>' % (
            f(x0 + ax * s - rr), f(y0 + ay * s - rr), f(2 * rr), f(2 * rr), wi_k))
    parts.append('</g>')
    parts.append('<rect x="14" y="14" width="%d" height="%d" rx="52" fill="none" stroke="%s" stroke-width="8"/>'
                 % (CARD_W - 28, CARD_H - 28, OUT))
    parts.append('<rect x="28" y="28" width="%d" height="%d" rx="40" fill="none" stroke="#FFFFFF" stroke-width="6" opacity="0.7"/>'
                 % (CARD_W - 56, CARD_H - 56))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (CARD_W, CARD_H, CARD_W, CARD_H, "\n".join(parts)))


def car_data(c):
    """car.json: page pixels, origin at the page centre, y up."""
    W, H = c["W"], c["H"]

    def p(x, y):
        return {"x": round(x - W / 2, 1), "y": round(H / 2 - y, 1)}

    col = [[round(x - W / 2, 1), round(H / 2 - y, 1)] for x, y in c["collider"]]
    return {"id": c["id"], "name": c["name"], "analyticName": c["analytic"], "pageWidth": W, "pageHeight": H,
            "frontWheel": p(*c["front"]), "rearWheel": p(*c["rear"]), "wheelRadius": c["r"],
            "driver": p(*c["driver"]), "collider": col}


def main():
    svg_dir = sys.argv[1] if len(sys.argv) > 1 else HERE
    json_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "..", "assets", "cars")
    wheel = open(os.path.join(HERE, "..", "wheels", "1Standart.svg")).read()
    for make in CARS:
        c = make()
        d = os.path.join(svg_dir, c["analytic"])
        os.makedirs(d, exist_ok=True)
        for name, text in (("regions", regions_svg(c)), ("body", body_svg(c)), ("outline", outline_svg(c)),
                           ("background", background_svg(c)), ("card", card_svg(c, wheel))):
            with open(os.path.join(d, name + ".svg"), "w") as fh:
                fh.write(text)
        j = os.path.join(json_dir, c["analytic"])
        os.makedirs(j, exist_ok=True)
        with open(os.path.join(j, "car.json"), "w") as fh:
            json.dump(car_data(c), fh, indent=1)
            fh.write("\n")


if __name__ == "__main__":
    main()
