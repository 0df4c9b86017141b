#!/usr/bin/env python3
"""Writes the SVG sources of Doodle Drive's interface pictures into assets-src/ui/.

Run by tools/assets/build-ui before rendering; the SVGs it writes are kept next to it so they can be
opened and tweaked in any vector editor. Everything is deterministic: the spray pattern uses a fixed seed.
"""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep assets-src free of __pycache__

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import *  # noqa: E402,F401,F403

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS, asset = asset_registry()


def S(cx, cy, s):
    """Maps icon coordinates (-1..1) to document coordinates."""
    return lambda x, y: (cx + x * s, cy + y * s)


# ================================================================ button icons
# Each icon is drawn around (cx, cy) with half-size s; 'fill' and 'oc' let the same icon be drawn a
# second time as a flat drop shadow.

def icon_play(cx, cy, s, sw, fill, oc, accent):
    m = S(cx + 0.1 * s, cy, s)
    return Path(rpoly([m(-0.62, -0.78), m(0.78, 0), m(-0.62, 0.78)], 0.22 * s))(
        fill=fill, stroke=oc, stroke_width=sw, stroke_linejoin="round")


def icon_gear(cx, cy, s, sw, fill, oc, accent):
    d = gear_d(cx, cy, 0.64 * s, 0.96 * s, 8, tooth=0.62, rot=22.5) + circle_d(cx, cy, 0.3 * s)
    return Path(d, evenodd=True)(fill=fill, stroke=oc, stroke_width=sw, stroke_linejoin="round")


def icon_home(cx, cy, s, sw, fill, oc, accent):
    m = S(cx, cy + 0.04 * s, s)
    house = Path(rpoly([m(0, -0.92), m(0.94, -0.04), m(0.68, -0.04), m(0.68, 0.84), m(-0.68, 0.84),
                        m(-0.68, -0.04), m(-0.94, -0.04)], [0.16 * s, 0.1 * s, 0.04 * s, 0.12 * s,
                                                            0.12 * s, 0.04 * s, 0.1 * s]))
    x0, y0 = m(0.34, -0.78)
    chimney = Rect(x0, y0, 0.26 * s, 0.6 * s, 0.06 * s)
    dx, dy = m(-0.22, 0.26)
    door = Path("M%s L%s A%s %s 0 0 1 %s L%s Z" % (
        pt(m(-0.22, 0.84)), pt(m(-0.22, 0.48)), f(0.22 * s), f(0.22 * s), pt(m(0.22, 0.48)), pt(m(0.22, 0.84))))
    out = [union([chimney, house], fill, sw / 2, oc)]
    out.append(door(fill=accent if fill != oc else oc, stroke=oc, stroke_width=sw, stroke_linejoin="round"))
    return g(out)


def arrow_pts(m, flip):
    k = -1 if flip else 1
    raw = [(-0.8, -0.28), (0.0, -0.28), (0.0, -0.72), (0.84, 0), (0.0, 0.72), (0.0, 0.28), (-0.8, 0.28)]
    return [m(k * x, y) for x, y in raw]


def icon_arrow(flip):
    def draw(cx, cy, s, sw, fill, oc, accent):
        m = S(cx, cy, s)
        return Path(rpoly(arrow_pts(m, flip), 0.12 * s))(fill=fill, stroke=oc, stroke_width=sw,
                                                          stroke_linejoin="round")
    return draw


def icon_palette(cx, cy, s, sw, fill, oc, accent):
    m = S(cx, cy, s)
    def p(x, y):
        return pt(m(x, y))
    body = ("M" + p(0.02, -0.82) +
            "C" + p(0.6, -0.84) + " " + p(0.98, -0.44) + " " + p(0.96, 0.04) +
            "C" + p(0.94, 0.52) + " " + p(0.56, 0.84) + " " + p(0.08, 0.82) +
            "C" + p(-0.2, 0.8) + " " + p(-0.22, 0.56) + " " + p(-0.36, 0.48) +
            "C" + p(-0.52, 0.4) + " " + p(-0.96, 0.56) + " " + p(-0.96, 0.02) +
            "C" + p(-0.96, -0.48) + " " + p(-0.52, -0.8) + " " + p(0.02, -0.82) + "Z")
    hx, hy = m(-0.44, 0.1)
    d = body + circle_d(hx, hy, 0.15 * s)
    out = [Path(d, evenodd=True)(fill=fill, stroke=oc, stroke_width=sw, stroke_linejoin="round")]
    if fill != oc:
        for (x, y), c in zip([(-0.26, -0.44), (0.22, -0.52), (0.6, -0.18), (0.48, 0.34)],
                             [RED, YELLOW, BLUE, GREEN]):
            px, py = m(x, y)
            out.append(el("circle", cx=px, cy=py, r=0.17 * s, fill=c, stroke=oc, stroke_width=sw * 0.75))
            out.append(dot(px - 0.05 * s, py - 0.05 * s, 0.05 * s, opacity=0.8))
    return g(out)


def icon_close(cx, cy, s, sw, fill, oc, accent):
    m = S(cx, cy, s)
    d = "M%s L%s M%s L%s" % (pt(m(-0.52, -0.52)), pt(m(0.52, 0.52)), pt(m(0.52, -0.52)), pt(m(-0.52, 0.52)))
    return fat_line(d, 0.38 * s, fill, sw, oc)


def icon_ok(cx, cy, s, sw, fill, oc, accent):
    m = S(cx, cy, s)
    d = "M%s L%s L%s" % (pt(m(-0.6, 0.02)), pt(m(-0.16, 0.44)), pt(m(0.62, -0.44)))
    return fat_line(d, 0.38 * s, fill, sw, oc)


def icon_note(cx, cy, s, sw, fill, oc, accent):
    m = S(cx - 0.04 * s, cy + 0.02 * s, s)
    h1 = m(-0.42, 0.52)
    h2 = m(0.5, 0.36)
    parts = [Ellipse(h1[0], h1[1], 0.32 * s, 0.24 * s, -20), Ellipse(h2[0], h2[1], 0.32 * s, 0.24 * s, -20)]
    x, y = m(-0.2, -0.5)
    parts.append(Rect(x, y, 0.16 * s, 1.0 * s))
    x, y = m(0.72, -0.66)
    parts.append(Rect(x, y, 0.16 * s, 1.0 * s))
    parts.append(Path(rpoly([m(-0.2, -0.5), m(0.88, -0.82), m(0.88, -0.5), m(-0.2, -0.18)], 0.05 * s)))
    return union(parts, fill, sw / 2, oc)


# ================================================================ buttons

def round_button(base, icon, size=220, sw=SW, face=None, icon_fill=WHITE):
    """A round chunky button: darker lip below, gradient face, shine, white icon with a drop shadow."""
    d = Svg(size, size, vb=(0, 0, 220, 220))
    sw = sw * 220.0 / size if size != 220 else sw
    lip = dark(base, 0.32)
    d.add(el("ellipse", cx=110, cy=206, rx=78, ry=9, fill=OUT, opacity=0.22, filter=d.blur(3)))
    d.add(Circle(110, 113, 92)(fill=lip, stroke=OUT, stroke_width=sw))
    grad = d.lin(0, 0, 0, 1, [(0, light(base, 0.28)), (1, base)])
    d.add(blob(d, Circle(110, 100, 92), base, shade=dark(base, 0.1), off=(0, 7), fill=grad,
               hl=[shine(110, 100, 76, 198, 252, 12), dot(*polar(110, 100, 76, 268), 6, opacity=0.75)], sw=sw))
    sh = dark(base, 0.3)
    d.add(g(icon(110, 100, 60, sw, sh, sh, sh), transform="translate(0 6)"))
    d.add(icon(110, 100, 60, sw, icon_fill, OUT, dark(base, 0.15)))
    return d


for _name, _base, _icon in [("btn_play", GREEN, icon_play), ("btn_settings", PURPLE, icon_gear),
                            ("btn_home", ORANGE, icon_home), ("btn_next", BLUE, icon_arrow(False)),
                            ("btn_prev", BLUE, icon_arrow(True)), ("btn_palette", PINK, icon_palette),
                            ("btn_close", RED, icon_close), ("btn_ok", GREEN, icon_ok),
                            ("music_on", BLUE, icon_note)]:
    asset(_name)(lambda b=_base, i=_icon: round_button(b, i))

asset("btn_play_big")(lambda: round_button(GREEN, icon_play, size=360, sw=9))


@asset("music_off")
def music_off():
    base = "#B7B1C9"
    d = round_button(base, icon_note, icon_fill="#EEEAF5")
    d.add(g(fat_line("M62 52 L158 148", 16, dark(base, 0.3), 0, dark(base, 0.3)), transform="translate(0 6)"))
    d.add(fat_line("M62 52 L158 148", 16, RED, SW))
    return d


def hold_button(base, flip):
    """A pedal for driving: a tall rounded plate with rubber grip ridges and a big arrow."""
    d = Svg(300, 300)
    lip = dark(base, 0.32)
    d.add(el("ellipse", cx=150, cy=286, rx=108, ry=10, fill=OUT, opacity=0.22, filter=d.blur(3)))
    d.add(Rect(34, 30, 232, 246, 56)(fill=lip, stroke=OUT, stroke_width=SW))
    grad = d.lin(0, 0, 0, 1, [(0, light(base, 0.28)), (1, base)])
    plate = Rect(34, 14, 232, 246, 56)
    d.add(blob(d, plate, base, shade=dark(base, 0.1), off=(0, 7), fill=grad,
               hl=[el("path", d="M62 84 Q64 44 104 40", fill="none", stroke=WHITE, stroke_width=12,
                      stroke_linecap="round", opacity=0.75), dot(134, 38, 6)]))
    pad = Rect(64, 46, 172, 182, 40)
    d.add(pad(fill=dark(base, 0.14), stroke=dark(base, 0.3), stroke_width=6))
    for y in (74, 108, 142, 176, 210):
        d.add(el("line", x1=88, y1=y - 8, x2=212, y2=y - 8, stroke=light(base, 0.18), stroke_width=9,
                 stroke_linecap="round"))
    sh = dark(base, 0.34)
    icon = icon_arrow(flip)
    d.add(g(icon(150, 137, 74, SW, sh, sh, sh), transform="translate(0 7)"))
    d.add(icon(150, 137, 74, SW, WHITE, OUT, None))
    return d


asset("btn_hold_left")(lambda: hold_button(ORANGE, True))
asset("btn_hold_right")(lambda: hold_button(GREEN, False))


# ================================================================ stamp shapes
# Shared by the stamp tool icons and the stamp swatches. Each returns a Shape around (cx, cy) with
# half-size s.

def stamp_star(cx, cy, s):
    return Path(star_d(cx, cy + 0.06 * s, s, 0.52 * s, 5, r=0.16 * s))


def stamp_heart(cx, cy, s):
    return Path(heart_d(cx, cy + 0.04 * s, s * 1.02))


def paw_parts(cx, cy, s):
    m = S(cx, cy, s)
    def p(x, y):
        return pt(m(x, y))
    pad = Path("M" + p(0, -0.06) +
               "C" + p(0.3, -0.06) + " " + p(0.46, 0.2) + " " + p(0.62, 0.4) +
               "C" + p(0.8, 0.62) + " " + p(0.62, 0.94) + " " + p(0.3, 0.88) +
               "C" + p(0.14, 0.85) + " " + p(-0.14, 0.85) + " " + p(-0.3, 0.88) +
               "C" + p(-0.62, 0.94) + " " + p(-0.8, 0.62) + " " + p(-0.62, 0.4) +
               "C" + p(-0.46, 0.2) + " " + p(-0.3, -0.06) + " " + p(0, -0.06) + "Z")
    toes = []
    for x, y, rot in [(-0.74, -0.14, -28), (-0.28, -0.6, -10), (0.28, -0.6, 10), (0.74, -0.14, 28)]:
        tx, ty = m(x, y)
        toes.append(Ellipse(tx, ty, 0.22 * s, 0.29 * s, rot))
    return [pad] + toes


def stamp_paw(cx, cy, s):
    return Group(paw_parts(cx, cy, s))


def smile_features(cx, cy, s):
    m = S(cx, cy, s)
    parts = []
    for x in (-0.36, 0.36):
        ex, ey = m(x, -0.26)
        parts.append(Ellipse(ex, ey, 0.12 * s, 0.19 * s))
    a, b = m(-0.52, 0.16), m(0.52, 0.16)
    c1, c2 = m(-0.4, 0.72), m(0.4, 0.72)
    d = "M%sC%s %s %sC%s %s %sZ" % (pt(a), pt(c1), pt(c2), pt(b), pt(m(0.2, 0.3)), pt(m(-0.2, 0.3)), pt(a))
    parts.append(Path(d))
    return parts


def stamp_smile(cx, cy, s):
    return Circle(cx, cy, s * 0.96)


STAMPS = {"star": stamp_star, "heart": stamp_heart, "paw": stamp_paw, "smile": stamp_smile}


# ================================================================ two-layer tool icons
# A tool icon is an ordered list of parts, back to front. Fixed parts keep their own colours; tint parts
# are drawn in white and light greys on a separate layer that the game multiplies by the chosen colour.
# The layers are built so they can be stacked in either order: the fixed layer is empty wherever a tint
# part shows, and the tint layer stops just inside the outlines. Recommended order: tint first, fixed on top
# (shines on the coloured parts live in the fixed layer and then show).

TINT_SHADE = "#D3D3D3"
TINT_DEEP = "#B4B4B4"
TOOL = 260


class Part:
    def __init__(self, kind, shape, base=WHITE, shade=None, off=(0, 8), hl=(), details=(), over=(),
                 outline=True):
        self.kind, self.shape, self.base, self.shade, self.off = kind, shape, base, shade, off
        self.hl, self.details, self.over, self.outline = hl, details, over, outline


def _mask_out(doc, keep, holes, hole_sw):
    """Mask keeping 'keep' (None = everything) minus the 'holes' (shape, outline width, filled)."""
    c = [Rect(-60, -60, TOOL + 120, TOOL + 120)(fill=WHITE) if keep is None else keep(fill=WHITE)]
    for h, w, filled in holes:
        c.append(h(fill="#000000" if filled else "none", stroke="#000000" if w else None,
                   stroke_width=w or None, stroke_linejoin="round"))
    return doc.mask(g(c))


def tool_layers(parts, transform=None):
    fixed, tint = Svg(TOOL, TOOL), Svg(TOOL, TOOL)
    cut = SW - 4     # the tint reaches 2 px under each outline, so the layers meet without a seam
    fb, tb = [], []
    for i, p in enumerate(parts):
        later = parts[i + 1:]
        if p.kind == "fixed":
            body = [blob(fixed, p.shape, p.base, shade=p.shade, off=p.off, hl=p.hl, sw=0)]
            body += list(p.details)
            if p.outline:
                body.append(p.shape(**stroke_attrs()))
            body += list(p.over)
        else:
            body = [p.shape(**stroke_attrs())] if p.outline else []
            body += list(p.over)
            tint_body = [blob(tint, p.shape, WHITE, shade=p.shade or TINT_SHADE, off=p.off, hl=p.hl, sw=0)]
            tint_body += list(p.details)
            holes = [(p.shape, cut, False)] + [(q.shape, cut, True) for q in later if q.kind == "fixed"]
            tb.append(g(tint_body, mask=_mask_out(tint, p.shape, holes, None)))
        tints_after = [(q.shape, None, True) for q in later if q.kind == "tint"]
        if tints_after:
            fb.append(g(body, mask=_mask_out(fixed, None, tints_after, None)))
        else:
            fb.append(g(body))
    fixed.add(g(fb, transform=transform))
    tint.add(g(tb, transform=transform))
    return fixed, tint


def tool_brush():
    handle = Path(rpoly([(106, 138), (115, 14), (145, 14), (154, 138)], [4, 15, 15, 4]))
    ferrule = Rect(98, 128, 64, 50, 10)
    bristles = Path("M101 166 C94 204 110 236 130 260 C150 236 166 204 159 166 Z")
    wood_hl = [el("path", d="M123 30 L120 124", stroke=light(BROWN, 0.4), stroke_width=8, stroke_linecap="round",
                  fill="none")]
    bands = [el("line", x1=98, y1=y, x2=162, y2=y, stroke=dark(METAL, 0.25), stroke_width=5) for y in (145, 160)]
    lines = [el("path", d=d, fill="none", stroke=TINT_SHADE, stroke_width=5, stroke_linecap="round")
             for d in ("M120 188 Q117 214 127 240", "M140 188 Q144 210 138 228")]
    parts = [
        Part("fixed", handle, BROWN, off=(-7, 0), hl=wood_hl),
        Part("tint", bristles, off=(-9, 4), details=lines,
             over=[shine(156, 204, 42, 170, 208, 8, opacity=0.7)]),
        Part("fixed", ferrule, METAL, off=(-9, 0), details=bands,
             hl=[el("line", x1=110, y1=136, x2=110, y2=170, stroke=WHITE, stroke_width=7, stroke_linecap="round",
                    opacity=0.8)]),
    ]
    return tool_layers(parts, "rotate(38 130 130) translate(0 -4)")


def tool_marker():
    cap = Path(rpoly([(98, 12), (162, 12), (162, 74), (98, 74)], [22, 22, 6, 6]))
    barrel = Rect(102, 66, 56, 118, 10)
    band = Rect(102, 106, 56, 36)
    nose = Path(rpoly([(106, 180), (154, 180), (145, 210), (115, 210)], 5))
    tip = Path(rpoly([(116, 204), (144, 204), (143, 230), (130, 248), (117, 230)], [3, 3, 8, 10, 8]))
    parts = [
        Part("tint", tip, off=(-6, 0)),
        Part("fixed", nose, METAL, off=(-6, 0)),
        Part("fixed", barrel, "#F6F3FC", shade="#DCD6EA", off=(-10, 0),
             hl=[el("line", x1=114, y1=150, x2=114, y2=174, stroke=WHITE, stroke_width=7, stroke_linecap="round")]),
        Part("tint", band, off=(-10, 0), over=[el("line", x1=114, y1=114, x2=114, y2=134, stroke=WHITE,
                                                   stroke_width=7, stroke_linecap="round", opacity=0.7)]),
        Part("tint", cap, off=(-10, 0), over=[el("path", d="M112 60 L112 30 Q112 22 120 22", stroke=WHITE,
                                                  stroke_width=7, stroke_linecap="round", fill="none",
                                                  opacity=0.75)]),
    ]
    return tool_layers(parts, "rotate(38 130 130) translate(0 -2)")


def tool_spray():
    body = Rect(58, 100, 116, 146, 24)
    label = Rect(58, 140, 116, 64)
    cap = Path(rpoly([(72, 104), (80, 62), (152, 62), (160, 104)], [4, 16, 16, 4]))
    nozzle = Rect(100, 38, 34, 30, 7)
    dots = [(162, 50, 9), (186, 32, 11), (190, 66, 8), (214, 50, 13), (218, 18, 8), (236, 82, 8),
            (240, 30, 9), (212, 90, 6), (164, 76, 6)]
    mist = Group([Circle(x, y, r) for x, y, r in dots])
    parts = [
        Part("tint", mist, off=(-3, -2), outline=True),
        Part("fixed", body, METAL, off=(-12, 0),
             hl=[el("line", x1=76, y1=214, x2=76, y2=228, stroke=WHITE, stroke_width=8, stroke_linecap="round")]),
        Part("tint", label, off=(-12, 0),
             details=[Path(star_d(116, 172, 22, 11, 5, r=3))(fill=TINT_SHADE)],
             over=[el("line", x1=76, y1=150, x2=76, y2=192, stroke=WHITE, stroke_width=8, stroke_linecap="round",
                      opacity=0.7)]),
        Part("fixed", nozzle, dark(METAL, 0.2), off=(-6, 0),
             details=[Circle(134, 50, 4)(fill=OUT)]),
        Part("tint", cap, off=(-10, 0),
             over=[el("path", d="M90 94 L95 74", stroke=WHITE, stroke_width=8, stroke_linecap="round",
                      opacity=0.75)]),
    ]
    return tool_layers(parts)


def tool_sponge():
    top = Path(rpoly([(30, 126), (76, 82), (234, 82), (192, 126)], [14, 14, 14, 4]))
    side = Path(rpoly([(192, 126), (234, 82), (234, 192), (192, 238)], [4, 14, 14, 14]))
    front = Path(rpoly([(30, 126), (192, 126), (192, 238), (30, 238)], [14, 4, 14, 16]))
    pores_front = [Ellipse(x, y, rx, ry)(fill=TINT_SHADE) for x, y, rx, ry in
                   [(62, 156, 11, 9), (104, 150, 7, 6), (150, 160, 12, 10), (80, 200, 9, 8), (126, 196, 13, 11),
                    (168, 214, 7, 6), (54, 220, 6, 5), (170, 142, 6, 5)]]
    pores_top = [Ellipse(x, y, rx, ry)(fill=TINT_SHADE) for x, y, rx, ry in
                 [(92, 108, 12, 5), (142, 96, 9, 4), (182, 110, 10, 4), (204, 94, 6, 3)]]
    pores_side = [Ellipse(x, y, rx, ry, -40)(fill=TINT_DEEP) for x, y, rx, ry in
                  [(214, 130, 4, 8), (206, 180, 5, 9), (222, 200, 3, 6)]]
    bubbles = [(58, 60, 20), (96, 34, 13), (30, 30, 9)]
    parts = [
        Part("tint", top, off=(0, 0), details=pores_top),
        Part("tint", side, shade=TINT_SHADE, off=(0, 0), details=pores_side),
        Part("tint", front, off=(0, 10), details=pores_front,
             over=[el("path", d="M46 150 L46 214", stroke=WHITE, stroke_width=8, stroke_linecap="round",
                      opacity=0.6)]),
    ]
    for x, y, r in bubbles:
        parts.append(Part("fixed", Circle(x, y, r), "#F4FAFF", shade=SKY, off=(-r * 0.2, -r * 0.2),
                          over=[shine(x, y, r * 0.62, 200, 250, max(3, r * 0.22), opacity=0.95)]))
    return tool_layers(parts)


def tool_stamp(kind):
    def build():
        face = STAMPS[kind](130, 172, 84)
        knob = Circle(130, 36, 25)
        neck = Rect(116, 50, 28, 30, 6)
        block = Rect(66, 70, 128, 36, 14)
        details, over = [], []
        parts_after = []
        if kind == "smile":
            parts_after.append(Part("fixed", Group(smile_features(130, 172, 84)), OUT, off=(0, 0)))
            over.append(shine(130, 172, 66, 196, 240, 10, opacity=0.7))
        elif kind == "star":
            over.append(el("path", d="M88 158 L110 156", stroke=WHITE, stroke_width=9, stroke_linecap="round",
                           opacity=0.7))
        elif kind == "heart":
            over.append(shine(84, 140, 30, 200, 260, 10, opacity=0.7))
        elif kind == "paw":
            over.append(shine(130, 214, 38, 200, 250, 8, opacity=0.7))
        parts = [Part("tint", face, off=(-4, 10), details=details, over=over)] + parts_after + [
            Part("fixed", neck, dark(BROWN, 0.1), off=(-5, 0)),
            Part("fixed", knob, light(BROWN, 0.15), off=(-4, 6), hl=[shine(130, 36, 16, 200, 260, 6)]),
            Part("fixed", block, BROWN, off=(0, 8),
                 hl=[el("line", x1=84, y1=80, x2=150, y2=80, stroke=light(BROWN, 0.4), stroke_width=6,
                        stroke_linecap="round")]),
        ]
        return tool_layers(parts)
    return build


TOOLS = {"sponge": tool_sponge, "brush": tool_brush, "marker": tool_marker, "spray": tool_spray,
         "star": tool_stamp("star"), "heart": tool_stamp("heart"), "paw": tool_stamp("paw"),
         "smile": tool_stamp("smile")}

for _name, _fn in TOOLS.items():
    asset("tool_" + _name)(lambda fn=_fn: fn()[0])
    asset("tool_" + _name + "_tint")(lambda fn=_fn: fn()[1])


# ================================================================ paint swatches
# White on transparent: the paint engine tints them with the chosen colour and stamps them along a stroke.

def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


@asset("swatches/swatch_brush")
def swatch_brush():
    d = Svg(128, 128)
    stops = [(i / 10.0, WHITE, round(1 - smoothstep((i / 10.0 - 0.25) / 0.75), 3)) for i in range(11)]
    d.add(Circle(64, 64, 64)(fill=d.rad(0.5, 0.5, 0.5, stops)))
    return d


@asset("swatches/swatch_marker")
def swatch_marker():
    d = Svg(64, 64)
    d.add(Rect(4, 4, 56, 56, 21)(fill=WHITE))
    return d


@asset("swatches/swatch_spray")
def swatch_spray():
    d = Svg(128, 128)
    rng = random.Random(20240611)
    dots = []
    while len(dots) < 340:
        x, y = rng.gauss(0, 24), rng.gauss(0, 24)
        rr = math.hypot(x, y)
        if rr > 58:
            continue
        size = 0.9 + rng.random() * 1.7
        alpha = (0.45 + rng.random() * 0.55) * (1 - 0.5 * smoothstep(rr / 58))
        dots.append(el("circle", cx=round(64 + x, 2), cy=round(64 + y, 2), r=round(size, 2), fill=WHITE,
                       fill_opacity=round(alpha, 3)))
    d.add(dots)
    return d


def swatch_stamp(kind):
    def build():
        d = Svg(256, 256)
        shape = STAMPS[kind](128, 128, 116)
        if kind == "paw":
            shape = Group(paw_parts(128, 134, 112))
        fill = d.rad(0.5, 0.45, 0.6, [(0, WHITE, 0.86), (0.6, WHITE, 0.92), (1, WHITE, 1)])
        cid = d.clip(shape)
        body = g([shape(fill=fill), shape(fill="none", stroke=WHITE, stroke_width=14, stroke_linejoin="round"),
                  g(shape(fill="none", stroke=WHITE, stroke_width=26, stroke_linejoin="round", opacity=0.35),
                    transform="translate(-5 -7)")],
                 clip_path=cid)
        if kind == "smile":
            feats = Group(smile_features(128, 128, 116))
            body = g(body, mask=d.mask(g([shape(fill=WHITE), feats(fill="#000000")])))
        d.add(body)
        return d
    return build


for _k in STAMPS:
    asset("swatches/swatch_" + _k)(swatch_stamp(_k))


# ================================================================ palette

@asset("palette_dot")
def palette_dot():
    # Drawn in white and greys so the game can multiply it by each of the ten paint colours.
    d = Svg(150, 150)
    d.add(Circle(75, 80, 64)(fill="#B9B9B9", stroke=OUT_GREY, stroke_width=SW))
    # the face is a touch below white so the white shine stays visible once tinted
    grad = d.lin(0, 0, 0, 1, [(0, "#F4F4F4"), (1, "#E6E6E6")])
    d.add(blob(d, Circle(75, 72, 64), WHITE, shade="#C8C8C8", off=(0, 7), fill=grad,
               hl=[shine(75, 72, 50, 200, 250, 10, opacity=1), dot(*polar(75, 72, 50, 266), 5, opacity=1)],
               oc=OUT_GREY))
    return d


@asset("palette_ring")
def palette_ring():
    d = Svg(200, 200)
    d.add(Circle(100, 100, 86)(fill="none", stroke=OUT, stroke_width=25))
    d.add(Circle(100, 100, 86)(fill="none", stroke=YELLOW, stroke_width=11))
    d.add(shine(100, 100, 86, 196, 244, 4, opacity=0.9))
    d.add(shine(100, 100, 86, 20, 70, 4, color=dark(YELLOW, 0.2), opacity=0.9))
    for a in (-45, 135):
        x, y = polar(100, 100, 86, a)
        d.add(Path(star_d(x, y, 13, 6, 4, rot=0, r=1.5))(fill=WHITE, stroke=OUT, stroke_width=4,
                                                         stroke_linejoin="round"))
    return d


# ================================================================ gears

def gear(size, base, teeth, holes):
    d = Svg(size, size, vb=(0, 0, 200, 200))
    c = 100
    sw = SW * 200.0 / size
    body_d = gear_d(c, c, 76, 95, teeth, tooth=0.66, taper=0.72)
    hole_r = 15 if holes <= 4 else 12
    hole_ds = [circle_d(*polar(c, c, 48, 90 + i * 360.0 / holes), hole_r) for i in range(holes)]
    hole_ds.append(circle_d(c, c, 12))
    shape = Path(body_d + "".join(hole_ds), evenodd=True)
    cid = d.clip(shape)
    d.add(g([shape(fill=base),
             Circle(c, c, 70)(fill="none", stroke=dark(base, 0.12), stroke_width=8),
             Circle(c, c, 85)(fill="none", stroke=light(base, 0.28), stroke_width=5),
             Circle(c, c, 26)(fill=light(base, 0.3), stroke=dark(base, 0.2), stroke_width=4)],
            clip_path=cid))
    d.add(shape(**stroke_attrs(sw)))
    return d


asset("gear_small")(lambda: gear(200, YELLOW, 9, 3))
asset("gear_big")(lambda: gear(360, ORANGE, 12, 6))


# ================================================================ light block, garage door, finger

@asset("light_block")
def light_block():
    # A friendly dome lamp on a base plate, glowing yellow with little rays.
    d = Svg(400, 300)
    cx, cy = 200, 206
    for i, a in enumerate((-165, -135, -105, -75, -45, -15)):
        p0 = polar(cx, cy, 150, a)
        p1 = polar(cx, cy, 182, a)
        d.add(fat_line("M%s L%s" % (pt(p0), pt(p1)), 12, YELLOW, 5))
    glass = Path("M%s A128 128 0 0 1 %s Z" % (pt((cx - 128, cy)), pt((cx + 128, cy))))
    lens = d.rad(0.45, 0.55, 0.7, [(0, WHITE), (0.35, "#FFF3B0"), (0.8, YELLOW), (1, ORANGE)])
    d.add(glass(fill=lens))
    cid = d.clip(glass)
    d.add(g([Path("M%s A128 128 0 0 1 %s Z" % (pt((cx - 128, cy)), pt((cx + 128, cy))),
                  transform="translate(14 0)")(fill="none", stroke=ORANGE, stroke_width=14, opacity=0.5)],
            clip_path=cid))
    for x in (-52, 0, 52):
        d.add(el("line", x1=cx + x, y1=cy - 8, x2=cx + x * 1.25, y2=cy - 110 + abs(x) * 0.5, stroke=WHITE,
                 stroke_width=5, stroke_linecap="round", opacity=0.5))
    d.add(shine(cx, cy, 100, 205, 250, 16, opacity=0.9))
    d.add(dot(*polar(cx, cy, 100, 264), 8, opacity=0.9))
    d.add(glass(**stroke_attrs()))
    d.add(Rect(40, 206, 320, 78, 30)(fill=dark(PURPLE, 0.3), stroke=OUT, stroke_width=SW))
    grad = d.lin(0, 0, 0, 1, [(0, light(PURPLE, 0.3)), (1, PURPLE)])
    d.add(blob(d, Rect(40, 196, 320, 76, 30), PURPLE, shade=dark(PURPLE, 0.1), off=(0, 6), fill=grad,
               hl=[el("line", x1=70, y1=212, x2=150, y2=212, stroke=WHITE, stroke_width=9, stroke_linecap="round",
                      opacity=0.6)]))
    for x in (86, 314):
        d.add(Circle(x, 238, 12)(fill=METAL, stroke=OUT, stroke_width=5))
        d.add(el("line", x1=x - 5, y1=233, x2=x + 5, y2=243, stroke=dark(METAL, 0.35), stroke_width=3,
                 stroke_linecap="round"))
    for i in range(3):
        d.add(Circle(166 + i * 34, 238, 9)(fill=[RED, YELLOW, GREEN][i], stroke=OUT, stroke_width=5))
    return d


@asset("garage_door")
def garage_door():
    W, H = 1200, 900
    d = Svg(W, H)
    base = RED
    sl = 96
    top = 5
    door = Rect(5, top, W - 10, H - 10, 16)
    cid = d.clip(door)
    inner = [door(fill=base)]
    n = (H - 10 - 40) // sl + 1
    for i in range(n):
        y = top + i * sl
        inner.append(Rect(0, y, W, sl)(fill=base))
        inner.append(Rect(0, y + 8, W, 14)(fill=light(base, 0.28)))
        inner.append(Rect(0, y + sl - 22, W, 22)(fill=dark(base, 0.14)))
        inner.append(el("line", x1=0, y1=y + sl, x2=W, y2=y + sl, stroke=OUT, stroke_width=6))
    # a row of little windows
    wy = top + 2 * sl + 18
    for i in range(5):
        wx = 92 + i * 214
        inner.append(Rect(wx, wy, 164, sl - 36, 18)(fill=SKY, stroke=OUT, stroke_width=SW))
        inner.append(el("line", x1=wx + 22, y1=wy + 18, x2=wx + 50, y2=wy + 18, stroke=WHITE, stroke_width=9,
                        stroke_linecap="round"))
        inner.append(el("line", x1=wx + 70, y1=wy + 18, x2=wx + 80, y2=wy + 18, stroke=WHITE, stroke_width=9,
                        stroke_linecap="round"))
    # the bottom rail, rubber seal and handle
    by = H - 5 - 60
    inner.append(Rect(0, by, W, 60)(fill=dark(base, 0.2)))
    inner.append(el("line", x1=0, y1=by, x2=W, y2=by, stroke=OUT, stroke_width=6))
    inner.append(Rect(0, H - 25, W, 20)(fill=OUT))
    d.add(g(inner, clip_path=cid))
    d.add(Rect(W / 2 - 90, by + 12, 180, 26, 13)(fill=METAL, stroke=OUT, stroke_width=SW))
    d.add(el("line", x1=W / 2 - 70, y1=by + 20, x2=W / 2 + 20, y2=by + 20, stroke=WHITE, stroke_width=5,
             stroke_linecap="round"))
    d.add(door(**stroke_attrs(10)))
    return d


GLOVE = WHITE
GLOVE_SHADE = "#DCD6EC"
TIP = (96, 34)


def hand(d, dy=0.0, squash=1.0):
    """A cartoon glove pointing up, seen from the back; the fingertip sits at TIP (+dy)."""
    t = "translate(0 %s) translate(%s %s) scale(1 %s) translate(%s %s)" % (
        f(float(dy)), TIP[0], TIP[1], f(float(squash)), -TIP[0], -TIP[1])
    parts = []
    cuff = Rect(66, 206, 120, 46, 16)
    index = Rect(70, 30, 52, 140, 26)
    fist = [Rect(56, 112, 136, 104, 46)] + [Circle(176, 140 + i * 26, 17) for i in range(3)]
    thumb = Path(rpoly([(48, 186), (92, 140), (114, 162), (72, 206)], [20, 16, 16, 20]))
    parts.append(blob(d, cuff, BLUE, off=(0, 8),
                      hl=[el("line", x1=84, y1=220, x2=124, y2=220, stroke=WHITE, stroke_width=7,
                             stroke_linecap="round", opacity=0.7)]))
    parts.append(blob(d, index, GLOVE, shade=GLOVE_SHADE, off=(-10, 0),
                      hl=[el("line", x1=84, y1=50, x2=84, y2=80, stroke=WHITE, stroke_width=0)]))
    parts.append(el("path", d="M84 96 Q96 103 108 96", fill="none", stroke=GLOVE_SHADE, stroke_width=5,
                    stroke_linecap="round"))
    fist_shape = Group(fist)
    cid = d.clip(fist_shape)
    parts.append(g([s(fill=OUT, stroke=OUT, stroke_width=2 * SW, stroke_linejoin="round") for s in fist]))
    parts.append(g([fist_shape(fill=GLOVE_SHADE), g(fist_shape(fill=GLOVE), transform="translate(10 -10)")],
                   clip_path=cid))
    for i in range(2):
        y = 153 + i * 26
        parts.append(el("path", d="M136 %s Q160 %s 180 %s" % (y + 2, y - 2, y), fill="none", stroke=OUT,
                        stroke_width=6, stroke_linecap="round"))
    parts.append(el("path", d="M130 124 Q150 130 160 126", fill="none", stroke=GLOVE_SHADE, stroke_width=5,
                    stroke_linecap="round"))
    parts.append(blob(d, thumb, GLOVE, shade=GLOVE_SHADE, off=(-7, 7),
                      hl=[el("path", d="M64 182 L86 160", stroke=WHITE, stroke_width=0)]))
    return g(parts, transform=t)


HAND_POSE = "rotate(-10 110 150) translate(-6 0)"


@asset("finger_idle")
def finger_idle():
    d = Svg(220, 260)
    d.add(g(hand(d), transform=HAND_POSE))
    return d


@asset("finger_tap")
def finger_tap():
    d = Svg(220, 260)
    # the pressed tip lands a little lower; two rings spread around it
    x, y = TIP[0] - 6, TIP[1] + 8
    ang = math.radians(-10)
    tx = 110 + (x - 110) * math.cos(ang) - (y - 150) * math.sin(ang)
    ty = 150 + (x - 110) * math.sin(ang) + (y - 150) * math.cos(ang)
    for r, w, c in ((38, 6, WHITE), (22, 8, YELLOW)):
        d.add(Circle(tx, ty, r)(fill="none", stroke=OUT, stroke_width=w + 8))
        d.add(Circle(tx, ty, r)(fill="none", stroke=c, stroke_width=w))
    d.add(g(hand(d, dy=8, squash=0.96), transform=HAND_POSE))
    return d


# ================================================================ boards and blank buttons
# Text on these is drawn by the game; the rectangles it should use are listed in assets-src/ui/README.md.

def board(frame):
    W, H = 1400, 900
    d = Svg(W, H)
    d.add(Rect(14, 30, 1372, 856, 72)(fill=dark(frame, 0.32), stroke=OUT, stroke_width=10))
    grad = d.lin(0, 0, 0, 1, [(0, light(frame, 0.25)), (1, frame)])
    d.add(blob(d, Rect(14, 14, 1372, 856, 72), frame, shade=dark(frame, 0.1), off=(0, 8), fill=grad,
               hl=[el("path", d="M38 124 Q38 38 124 36", fill="none", stroke=WHITE, stroke_width=14,
                      stroke_linecap="round", opacity=0.6), dot(164, 36, 7, opacity=0.6)], sw=10))
    # title plate (recessed) and the content area
    d.add(Rect(330, 40, 740, 108, 54)(fill=dark(frame, 0.2), stroke=OUT, stroke_width=SW))
    d.add(Rect(330, 40, 740, 108, 54)(fill="none", stroke=dark(frame, 0.34), stroke_width=10,
                                       clip_path=d.clip(Rect(330, 40, 740, 108, 54))))
    content = Rect(54, 172, 1292, 654, 46)
    cid = d.clip(content)
    d.add(g([content(fill=mix(CREAM, OUT, 0.08)), g(content(fill=CREAM), transform="translate(0 12)")],
            clip_path=cid))
    d.add(content(**stroke_attrs()))
    for x, y in ((108, 94), (1292, 94)):
        d.add(Circle(x, y, 16)(fill=light(frame, 0.5), stroke=OUT, stroke_width=6))
        d.add(dot(x - 5, y - 5, 4, opacity=0.9))
    return d


asset("gate_panel")(lambda: board(BLUE))
asset("settings_panel")(lambda: board(PURPLE))


def blank_button(w, h, base, r, lip=14):
    d = Svg(w, h)
    x0, y0 = 8, 8
    fw, fh = w - 16, h - 16 - lip - 4
    d.add(Rect(x0, y0 + lip, fw, fh, r)(fill=dark(base, 0.32), stroke=OUT, stroke_width=SW))
    grad = d.lin(0, 0, 0, 1, [(0, light(base, 0.3)), (1, base)])
    rr = min(r, fh / 2.0)
    d.add(blob(d, Rect(x0, y0, fw, fh, r), base, shade=dark(base, 0.1), off=(0, 6), fill=grad,
               hl=[el("path", d="M%s %s Q%s %s %s %s" % (x0 + 22, y0 + fh * 0.5, x0 + 24, y0 + 20, x0 + rr + 16,
                                                       y0 + 18),
                      fill="none", stroke=WHITE, stroke_width=10, stroke_linecap="round", opacity=0.7),
                   dot(x0 + rr + 40, y0 + 18, 5, opacity=0.7)]))
    return d


asset("gate_answer")(lambda: blank_button(240, 200, YELLOW, 46))
asset("settings_link")(lambda: blank_button(700, 140, BLUE, 50))


@asset("panel_round")
def panel_round():
    # 9-slice friendly: 64 px corners; the edges between them are uniform, so any middle stretch is clean.
    d = Svg(256, 256)
    d.add(Rect(8, 8, 240, 240, 52)(fill="#C6C0D6", stroke=OUT, stroke_width=SW))
    d.add(Rect(8, 8, 240, 226, 52)(fill=WHITE, stroke=OUT, stroke_width=SW))
    d.add(el("path", d="M26 60 Q26 27 60 26", fill="none", stroke="#E9E5F2", stroke_width=8, stroke_linecap="round"))
    return d


@asset("star_rate")
def star_rate():
    d = Svg(160, 160)
    star = Path(star_d(80, 86, 74, 37, 5, r=11))
    d.add(blob(d, star, YELLOW, shade=ORANGE, off=(-4, 9),
               hl=[el("path", d="M48 74 L66 72", stroke=WHITE, stroke_width=9, stroke_linecap="round", opacity=0.85),
                   dot(80, 40, 5, opacity=0.85)]))
    return d


# ================================================================ loading overlay

def cloud(d, cx, cy, w):
    c = Path(cloud_d(cx, cy, w))
    return blob(d, c, WHITE, shade=SKY, off=(0, w * 0.07))


def tree(d, x, y, s, c):
    out = [Rect(x - 8 * s, y - 10 * s, 16 * s, 44 * s, 5 * s)(fill=BROWN, stroke=OUT, stroke_width=SW)]
    out.append(blob(d, Circle(x, y - 34 * s, 36 * s), c, off=(-6 * s, 8 * s),
                    hl=[dot(x - 14 * s, y - 50 * s, 7 * s, opacity=0.5)]))
    return g(out)


@asset("loading_bg")
def loading_bg():
    W, H = 2560, 1440
    d = Svg(W, H)
    sky = d.lin(0, 0, 0, 1, [(0, mix(BLUE, SKY, 0.55)), (0.75, SKY), (1, "#E6F3FF")])
    d.add(Rect(0, 0, W, H)(fill=sky))
    # soft sun rays behind everything
    sx, sy = 330, 280
    rays = []
    for i in range(12):
        a0, a1 = i * 30 - 6, i * 30 + 6
        rays.append("M%s L%s L%s Z" % (pt((sx, sy)), pt(polar(sx, sy, 3400, a0)), pt(polar(sx, sy, 3400, a1))))
    d.add(el("path", d="".join(rays), fill=WHITE, opacity=0.12))
    # sun with a happy face
    for i in range(10):
        a = i * 36
        d.add(fat_line("M%s L%s" % (pt(polar(sx, sy, 168, a)), pt(polar(sx, sy, 212, a))), 22, YELLOW, 8))
    d.add(blob(d, Circle(sx, sy, 140), YELLOW, shade=ORANGE, off=(-10, 14),
               hl=[shine(sx, sy, 110, 200, 250, 20, opacity=0.8)]))
    for x in (-44, 44):
        d.add(el("path", d="M%s %s q 20 -24 40 0" % (sx + x - 20, sy - 10), fill="none", stroke=OUT,
                 stroke_width=10, stroke_linecap="round"))
    d.add(el("path", d="M%s %s q 52 50 104 0" % (sx - 52, sy + 34), fill="none", stroke=OUT, stroke_width=10,
             stroke_linecap="round"))
    for x in (-86, 86):
        d.add(el("ellipse", cx=sx + x, cy=sy + 30, rx=20, ry=12, fill=PINK, opacity=0.8))
    # clouds
    for cx, cy, w in ((900, 210, 360), (1500, 330, 280), (2150, 190, 420), (1180, 560, 220), (2400, 560, 240),
                      (560, 640, 260), (1870, 720, 200)):
        d.add(cloud(d, cx, cy, w))
    # hills, far to near, with trees standing on them
    far = (-20, W + 20, 980, 60, 6)
    near = (-20, W + 20, 1110, 46, 5)
    d.add(Path(wave_d(*far, H + 20, 0.3))(fill=light(GREEN, 0.45), stroke=OUT, stroke_width=SW))
    for x, s_ in ((340, 1.2), (1240, 1.0), (1340, 0.8), (2280, 1.3)):
        d.add(tree(d, x, wave_y(*far, x, 0.3) - 24 * s_, s_, light(GREEN, 0.15)))
    d.add(Path(wave_d(*near, H + 20, 1.7))(fill=GREEN, stroke=OUT, stroke_width=SW))
    for x, s_ in ((180, 1.6), (760, 1.4), (1700, 1.7), (2460, 1.5)):
        d.add(tree(d, x, wave_y(*near, x, 1.7) - 24 * s_, s_, mix(GREEN, YELLOW, 0.25)))
    for x, y, c in ((480, 1150, PINK), (1020, 1160, YELLOW), (1440, 1140, PINK), (2050, 1150, YELLOW)):
        for dx in (-26, 0, 26):
            d.add(el("circle", cx=x + dx, cy=y + abs(dx) * 0.3, r=11, fill=c, stroke=OUT, stroke_width=5))
    # the little road
    d.add(Rect(-20, 1250, W + 40, 220)(fill="#6C6483", stroke=OUT, stroke_width=SW))
    d.add(Rect(-20, 1234, W + 40, 30)(fill=CREAM, stroke=OUT, stroke_width=SW))
    for i in range(11):
        x = 40 + i * 250
        d.add(Rect(x, 1340, 140, 22, 11)(fill=YELLOW, stroke=OUT, stroke_width=5))
    return d


@asset("loading_car")
def loading_car():
    # A little red car (facing right) that drives along the progress bar.
    d = Svg(220, 150)
    cab = Path(rpoly([(46, 70), (80, 18), (150, 18), (182, 70)], [4, 18, 18, 4]))
    body = Rect(12, 62, 198, 58, 28)
    shape = Group([cab, body])
    d.add(union([cab, body], RED, SW / 2))
    cid = d.clip(shape)
    d.add(g([g(body(fill=dark(RED, 0.14)), transform="translate(0 0)"), g(body(fill=RED), transform="translate(0 -10)"),
             el("line", x1=34, y1=78, x2=86, y2=78, stroke=WHITE, stroke_width=8, stroke_linecap="round", opacity=0.6)],
            clip_path=cid))
    for pts in ([(66, 66), (88, 30), (112, 30), (112, 66)], [(124, 30), (146, 30), (166, 66), (124, 66)]):
        w = Path(rpoly(pts, 8))
        d.add(w(fill=SKY, stroke=OUT, stroke_width=6, stroke_linejoin="round"))
    d.add(el("line", x1=96, y1=40, x2=102, y2=40, stroke=WHITE, stroke_width=6, stroke_linecap="round"))
    d.add(el("line", x1=134, y1=40, x2=144, y2=40, stroke=WHITE, stroke_width=6, stroke_linecap="round"))
    d.add(Ellipse(200, 84, 9, 11)(fill=YELLOW, stroke=OUT, stroke_width=5))
    d.add(Rect(10, 78, 14, 18, 6)(fill=ORANGE, stroke=OUT, stroke_width=5))
    d.add(el("line", x1=112, y1=80, x2=126, y2=80, stroke=OUT, stroke_width=5, stroke_linecap="round"))
    for x in (58, 166):
        d.add(Circle(x, 118, 26)(fill=OUT))
        d.add(Circle(x, 118, 12)(fill=METAL, stroke=OUT, stroke_width=4))
        d.add(dot(x - 4, 114, 3, opacity=0.9))
    return d


@asset("loading_bar_back")
def loading_bar_back():
    d = Svg(1200, 80)
    track = Rect(4, 4, 1192, 72, 36)
    cid = d.clip(track)
    d.add(g([track(fill=mix(OUT, WHITE, 0.55)), g(track(fill=mix(OUT, WHITE, 0.8)), transform="translate(0 10)")],
            clip_path=cid))
    d.add(track(**stroke_attrs()))
    return d


@asset("loading_bar_fill")
def loading_bar_fill():
    # Sits exactly on top of loading_bar_back (same size): the pill is inset so the track shows around it.
    d = Svg(1200, 80)
    bar = Rect(16, 16, 1168, 48, 24)
    cid = d.clip(bar)
    stripes = "".join("M%s 0 L%s 0 L%s 80 L%s 80 Z" % (x, x + 28, x - 12, x - 40) for x in range(0, 1260, 70))
    d.add(g([bar(fill=dark(GREEN, 0.12)), g(bar(fill=GREEN), transform="translate(0 -7)"),
             el("path", d=stripes, fill=light(GREEN, 0.25), opacity=0.7),
             el("line", x1=40, y1=28, x2=1160, y2=28, stroke=WHITE, stroke_width=7, stroke_linecap="round",
                opacity=0.6)],
            clip_path=cid))
    d.add(bar(**stroke_attrs(5)))
    return d


# ================================================================ cross-promotion

@asset("banner_frame")
def banner_frame():
    # The advert picture goes under the transparent opening (44, 44)-(856, 466), corner radius 28.
    W, H = 900, 520
    d = Svg(W, H)
    hole = "M72 44 L828 44 Q856 44 856 72 L856 438 Q856 466 828 466 L72 466 Q44 466 44 438 L44 72 Q44 44 72 44 Z"
    def outer(y):
        return ("M66 %s L834 %s Q890 %s 890 %s L890 %s Q890 %s 834 %s L66 %s Q10 %s 10 %s L10 %s Q10 %s 66 %s Z"
                % (y, y, y, y + 56, y + 440, y + 496, y + 496, y + 496, y + 496, y + 440, y + 56, y, y))
    lip = Path(outer(16) + hole, evenodd=True)
    face = Path(outer(6) + hole, evenodd=True)
    d.add(lip(fill=dark(ORANGE, 0.3), stroke=OUT, stroke_width=SW))
    grad = d.lin(0, 0, 0, 1, [(0, light(YELLOW, 0.2)), (1, ORANGE)])
    d.add(face(fill=grad, stroke=OUT, stroke_width=SW))
    # marquee bulbs around the frame
    bulbs = []
    for i in range(13):
        bulbs.append((90 + i * 60, 25))
        bulbs.append((90 + i * 60, 486))
    for i in range(6):
        bulbs.append((27, 100 + i * 62))
        bulbs.append((873, 100 + i * 62))
    for x, y in bulbs:
        d.add(Circle(x, y, 8)(fill=CREAM, stroke=OUT, stroke_width=4))
    for x, y in ((40, 40), (860, 40), (40, 474), (860, 474)):
        d.add(Circle(x, y, 14)(fill=RED, stroke=OUT, stroke_width=5))
        d.add(dot(x - 4, y - 4, 4, opacity=0.9))
    return d


@asset("carousel_dot")
def carousel_dot():
    d = Svg(40, 40)
    d.add(Circle(20, 20, 16)(fill=WHITE, stroke=OUT_GREY, stroke_width=4))
    return d


# ================================================================ main

def main(argv):
    write_assets(ASSETS, HERE, argv)


if __name__ == "__main__":
    main(sys.argv)
