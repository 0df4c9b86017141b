#!/usr/bin/env python3
"""Writes the sticker drawings: five folders of bold die-cut stickers, 256x256 each.

Every sticker is a cartoon drawing (dark round outlines, flat colours, a darker band along the bottom of
each shape and a white glint) wrapped by one shared filter that grows a thick white border around the
drawing's silhouette and drops a soft shadow under it, like a sticker cut out of a sheet.

The number stickers are chunky digits drawn as fat round strokes, so they need no font.

Usage: make_stickers.py [out_dir]   (default: this folder; one sub-folder per sticker group)
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "cars"))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from shapes import circle, ellipse, f, rpoly, rrect  # noqa: E402
from svgbase import (OUT, SW, YELLOW, ORANGE, RED, PINK, GREEN, BLUE, SKY, PURPLE, BROWN, CREAM,  # noqa: E402
                     WHITE, mix, dark)


def light(c, t=0.4):
    return mix(c, WHITE, t)


BUN = mix(ORANGE, BROWN, 0.25)
BUN_LIGHT = mix(YELLOW, ORANGE, 0.45)
LEAF = GREEN
STEM = BROWN


class Art:
    """Collects the elements and definitions of one sticker."""

    def __init__(self):
        self.defs = []
        self.els = []
        self.n = 0

    def uid(self, p):
        self.n += 1
        return "%s%d" % (p, self.n)

    def clip(self, d):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        return cid

    def blob(self, d, col, glint=None, drop=9, sw=SW, shade=True):
        """A filled shape with a darker band along its bottom, an optional white glint, and an outline."""
        cid = self.clip(d)
        if shade:
            self.els.append('<path d="%s" fill="%s"/>' % (d, dark(col)))
            self.els.append('<g clip-path="url(#%s)"><path d="%s" fill="%s" transform="translate(0 -%s)"/></g>'
                            % (cid, d, col, f(drop)))
        else:
            self.els.append('<path d="%s" fill="%s"/>' % (d, col))
        if glint:
            self.els.append('<g clip-path="url(#%s)">%s</g>' % (cid, glint))
        if sw:
            self.els.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                            'stroke-linecap="round"/>' % (d, OUT, f(sw)))

    def line(self, d, col=OUT, w=SW, opacity=None):
        self.els.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                        'stroke-linejoin="round"%s/>' % (d, col, f(w), ' opacity="%s"' % f(opacity) if opacity else ""))

    def fill(self, d, col, opacity=None):
        self.els.append('<path d="%s" fill="%s"%s/>' % (d, col, ' opacity="%s"' % f(opacity) if opacity else ""))

    def raw(self, s):
        self.els.append(s)


def glint_arc(cx, cy, r, a0=200, a1=250, w=10):
    p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    return ('<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="#FFFFFF" stroke-width="%s" '
            'stroke-linecap="round" opacity="0.75"/>' % (f(p0[0]), f(p0[1]), f(r), f(r), f(p1[0]), f(p1[1]), f(w)))


def glint_dot(x, y, r=7):
    return '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" opacity="0.8"/>' % (f(x), f(y), f(r))


def glint_stroke(d, w=10):
    return ('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="%s" stroke-linecap="round" opacity="0.75"/>'
            % (d, f(w)))


def star_path(cx, cy, r1, r0, n=5, a0=-90, rc=8):
    pts = []
    for k in range(2 * n):
        rr = r1 if k % 2 == 0 else r0
        a = math.radians(a0 + k * 180.0 / n)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a), rc if k % 2 == 0 else rc * 0.6))
    return rpoly(pts)


def face(a, cx, cy, s=1.0):
    """Two eyes and a smile: for the friendly sun and cloud."""
    for dx in (-22, 22):
        a.fill(ellipse(cx + dx * s, cy, 7 * s, 9 * s), OUT)
        a.fill(circle(cx + dx * s - 2 * s, cy - 3 * s, 2.6 * s), WHITE)
    a.line("M%s %s Q%s %s %s %s" % (f(cx - 14 * s), f(cy + 16 * s), f(cx), f(cy + 30 * s), f(cx + 14 * s),
                                    f(cy + 16 * s)), w=6 * s)
    for dx in (-36, 36):
        a.fill(ellipse(cx + dx * s, cy + 16 * s, 9 * s, 6 * s), PINK, opacity=0.8)


# ------------------------------------------------------------------------------------------ foods

def burger(a):
    a.blob(rpoly([(40, 176, 16), (216, 176, 16), (212, 206, 18), (44, 206, 18)]), BUN)
    a.blob(rpoly([(34, 146, 14), (222, 146, 14), (222, 176, 14), (34, 176, 14)]), BROWN)
    cheese = rpoly([(40, 140, 6), (216, 140, 6), (206, 156, 4), (178, 170, 6), (160, 154, 4), (96, 154, 4),
                    (76, 172, 6), (56, 154, 4)])
    a.blob(cheese, YELLOW, drop=5)
    lettuce = ("M34 136 Q52 120 70 136 Q88 120 106 136 Q124 120 142 136 Q160 120 178 136 Q196 120 222 134 "
               "L222 146 L34 146 Z")
    a.blob(lettuce, GREEN, drop=5)
    top = rpoly([(36, 132, 18), (40, 96, 40), (96, 50, 60), (160, 50, 60), (216, 96, 40), (220, 132, 18)])
    a.blob(top, BUN, glint=glint_stroke("M70 92 Q84 70 110 64"))
    for x, y, r in ((100, 84, 0), (134, 72, 20), (166, 92, -20), (126, 104, 10), (84, 112, -10), (176, 118, 30)):
        a.raw('<ellipse cx="%d" cy="%d" rx="7" ry="4.5" transform="rotate(%d %d %d)" fill="%s"/>' % (x, y, r, x, y, CREAM))


def pizza(a):
    tri = rpoly([(44, 66, 20), (212, 66, 20), (132, 222, 14)])
    a.blob(tri, YELLOW, glint=glint_stroke("M80 92 L118 168", w=9))
    drips = "M60 84 Q70 112 82 90 Q96 120 110 92 Q128 124 146 94 Q160 116 172 92 Q182 110 196 86 L196 80 L60 80 Z"
    a.fill(drips, mix(YELLOW, ORANGE, 0.3))
    for x, y, r in ((104, 114, 16), (150, 108, 14), (128, 158, 13)):
        a.blob(circle(x, y, r), RED, drop=5, sw=6, glint=glint_dot(x - 5, y - 5, 4))
    crust = rpoly([(36, 56, 20), (220, 56, 20), (222, 86, 16), (34, 86, 16)])
    a.blob(crust, BUN, glint=glint_stroke("M60 64 L150 64", w=8))


def icecream(a):
    cone = rpoly([(76, 138, 10), (180, 138, 10), (132, 230, 10)])
    cid = a.clip(cone)
    a.blob(cone, mix(YELLOW, BROWN, 0.35))
    grid = []
    for k in range(-4, 6):
        grid.append("M%d 120 L%d 240" % (60 + k * 26, 140 + k * 26))
        grid.append("M%d 120 L%d 240" % (200 - k * 26, 120 - k * 26))
    a.raw('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(
        '<path d="%s" stroke="%s" stroke-width="5" opacity="0.6"/>' % (g, BROWN) for g in grid)))
    a.line(cone, w=SW)
    a.blob("M66 142 Q60 110 86 100 Q96 74 128 76 Q160 74 170 100 Q196 110 190 142 Q172 156 150 144 "
           "Q128 158 106 144 Q84 156 66 142 Z", PINK, glint=glint_stroke("M88 104 Q100 88 118 86"))
    a.blob("M92 96 Q88 62 128 54 Q168 62 164 96 Q146 106 128 98 Q110 106 92 96 Z", CREAM,
           glint=glint_stroke("M104 74 Q112 64 124 62", w=8))
    a.line("M140 48 Q146 30 160 26", w=6)
    a.blob(circle(136, 48, 14), RED, drop=5, sw=6, glint=glint_dot(131, 43, 4))


def donut(a):
    ring = circle(128, 132, 92) + " " + circle(128, 132, 28)
    a.raw('<path d="%s" fill-rule="evenodd" fill="%s"/>' % (ring, BUN))
    icing = ("M54 116 Q48 70 96 52 Q128 40 164 54 Q210 74 206 118 Q212 148 190 154 Q180 176 160 164 "
             "Q142 186 122 168 Q100 184 88 162 Q62 168 62 146 Q46 136 54 116 Z")
    a.raw('<path d="%s %s" fill-rule="evenodd" fill="%s"/>' % (icing, circle(128, 132, 28), PINK))
    a.raw('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" opacity="0.7"/>'
          % "M74 96 Q88 66 118 60")
    for x, y, ang, col in ((96, 88, 30, YELLOW), (150, 76, -20, BLUE), (176, 112, 60, GREEN), (80, 134, -40, WHITE),
                           (118, 168, 10, YELLOW), (166, 148, -50, PURPLE), (132, 80, 80, WHITE), (100, 118, 70, GREEN),
                           (186, 136, 20, BLUE)):
        dx, dy = 7 * math.cos(math.radians(ang)), 7 * math.sin(math.radians(ang))
        a.line("M%s %s L%s %s" % (f(x - dx), f(y - dy), f(x + dx), f(y + dy)), col=col, w=7)
    a.line(icing, w=6)
    a.raw('<path d="%s" fill="none" stroke="%s" stroke-width="%d" stroke-linejoin="round"/>' % (ring, OUT, SW))


def cupcake(a):
    wrap = rpoly([(62, 132, 8), (194, 132, 8), (176, 222, 12), (80, 222, 12)])
    a.blob(wrap, BLUE)
    for x0, x1 in ((92, 98), (118, 120), (138, 136), (164, 158)):
        a.line("M%d 142 L%d 212" % (x0, x1), col=dark(BLUE, 0.3), w=6)
    a.line(wrap)
    a.blob("M52 136 Q40 104 72 96 Q70 66 104 66 Q112 40 142 48 Q176 52 172 80 Q204 86 198 114 Q214 128 200 142 "
           "Q128 156 52 136 Z", PINK, glint=glint_stroke("M76 104 Q84 84 104 80"))
    a.line("M70 120 Q120 132 176 114", col=dark(PINK, 0.25), w=6)
    a.line("M132 46 Q140 28 154 22", w=6)
    a.blob(circle(130, 46, 15), RED, drop=5, sw=6, glint=glint_dot(125, 41, 4))


def hotdog(a):
    a.blob(rpoly([(30, 128, 40), (226, 128, 40), (216, 186, 40), (40, 186, 40)]), BUN,
           glint=glint_stroke("M66 154 L120 154", w=8))
    sausage = rpoly([(22, 116, 26), (234, 116, 26), (234, 150, 26), (22, 150, 26)])
    a.blob(sausage, mix(RED, BROWN, 0.35), drop=6, glint=glint_stroke("M50 124 L200 124", w=6))
    a.line("M42 132 Q58 118 74 132 Q90 146 106 132 Q122 118 138 132 Q154 146 170 132 Q186 118 212 132",
           col=YELLOW, w=9)
    a.blob(rpoly([(38, 88, 34), (218, 88, 34), (222, 124, 20), (34, 124, 20)]), BUN_LIGHT,
           glint=glint_stroke("M70 98 L180 98", w=8))


# ------------------------------------------------------------------------------------------ fruits

def apple(a):
    body = ("M128 84 Q160 60 192 80 Q222 104 210 150 Q198 204 160 214 Q142 218 128 208 Q114 218 96 214 "
            "Q58 204 46 150 Q34 104 64 80 Q96 60 128 84 Z")
    a.blob(body, RED, glint=glint_stroke("M70 116 Q74 96 92 88", w=11))
    a.line("M128 86 Q126 60 136 40", col=OUT, w=14)
    a.line("M128 86 Q126 60 136 40", col=STEM, w=6)
    a.blob("M140 60 Q150 28 196 32 Q188 66 140 60 Z", GREEN, drop=5, sw=6)


def banana(a):
    body = ("M42 66 Q28 160 96 204 Q154 236 222 204 Q238 194 228 182 Q166 198 124 166 Q80 130 78 66 "
            "Q76 48 60 50 Q42 52 42 66 Z")
    a.blob(body, YELLOW, glint=glint_stroke("M56 92 Q62 148 106 182", w=9))
    a.line("M74 80 Q88 154 176 184", col=mix(YELLOW, ORANGE, 0.5), w=6)
    a.blob(rrect(48, 32, 22, 28, 8), BROWN, drop=4, sw=6)
    a.fill(circle(224, 193, 6), BROWN)


def strawberry(a):
    body = "M128 220 Q60 186 50 120 Q46 82 86 78 Q108 76 128 88 Q148 76 170 78 Q210 82 206 120 Q196 186 128 220 Z"
    a.blob(body, RED, glint=glint_stroke("M70 112 Q72 96 86 92", w=10))
    for x, y in ((96, 112), (128, 108), (160, 112), (84, 142), (114, 140), (144, 140), (174, 142), (102, 170),
                 (132, 172), (158, 168), (128, 198)):
        a.raw('<ellipse cx="%d" cy="%d" rx="4" ry="6" fill="%s"/>' % (x, y, YELLOW))
    crown = ("M128 92 Q108 98 78 88 Q92 76 104 74 Q92 58 104 52 Q118 60 128 70 Q138 60 152 52 Q164 58 152 74 "
             "Q164 76 178 88 Q148 98 128 92 Z")
    a.blob(crown, GREEN, drop=4, sw=6)
    a.line("M128 70 L130 42", w=12)
    a.line("M128 70 L130 42", col=GREEN, w=5)


def cherries(a):
    a.line("M88 168 Q100 110 140 62 Q150 110 174 176", w=14)
    a.line("M88 168 Q100 110 140 62 Q150 110 174 176", col=mix(GREEN, BROWN, 0.5), w=6)
    a.blob("M140 62 Q170 30 212 48 Q186 82 140 62 Z", GREEN, drop=5, sw=6)
    a.blob(circle(84, 178, 38), RED, glint=glint_arc(84, 178, 24, 195, 250, 9))
    a.blob(circle(172, 184, 38), RED, glint=glint_arc(172, 184, 24, 195, 250, 9))


def orange(a):
    a.blob(circle(128, 140, 84), ORANGE, glint=glint_arc(128, 140, 62, 195, 245, 12))
    for x, y in ((160, 110), (96, 170), (170, 170), (128, 196), (76, 132), (180, 140)):
        a.fill(circle(x, y, 3.5), dark(ORANGE, 0.25))
    a.line("M128 58 L134 42", w=12)
    a.line("M128 58 L134 42", col=STEM, w=5)
    a.blob("M136 50 Q154 22 196 30 Q184 64 136 50 Z", GREEN, drop=5, sw=6)


def watermelon(a):
    rind = "M28 92 L228 92 Q228 214 128 214 Q28 214 28 92 Z"
    a.blob(rind, GREEN)
    a.fill("M42 92 L214 92 Q214 198 128 198 Q42 198 42 92 Z", CREAM)
    flesh = "M52 92 L204 92 Q204 188 128 188 Q52 188 52 92 Z"
    a.blob(flesh, RED, drop=6, sw=0, glint=glint_stroke("M70 104 L150 104", w=8))
    for x, y in ((88, 118), (128, 124), (168, 118), (108, 152), (148, 152), (128, 172)):
        a.raw('<ellipse cx="%d" cy="%d" rx="5" ry="8" fill="%s"/>' % (x, y, OUT))
    a.line(rind)


# ------------------------------------------------------------------------------------------ nature

def flower(a):
    a.line("M128 150 Q120 196 132 232", w=16)
    a.line("M128 150 Q120 196 132 232", col=GREEN, w=8)
    a.blob("M126 206 Q96 176 64 192 Q88 224 126 206 Z", GREEN, drop=5, sw=6)
    for k in range(6):
        ang = k * 60 - 90
        cx, cy = 128 + 46 * math.cos(math.radians(ang)), 104 + 46 * math.sin(math.radians(ang))
        a.blob(ellipse(cx, cy, 34, 34), PINK, drop=6, glint=glint_dot(cx - 10, cy - 10, 6))
    a.blob(circle(128, 104, 30), YELLOW, drop=6, glint=glint_dot(118, 94, 6))


def sun(a):
    rays = []
    for k in range(10):
        ang = math.radians(k * 36 - 90)
        pts = [(128 + 112 * math.cos(ang), 128 + 112 * math.sin(ang), 10),
               (128 + 70 * math.cos(ang + 0.32), 128 + 70 * math.sin(ang + 0.32), 4),
               (128 + 70 * math.cos(ang - 0.32), 128 + 70 * math.sin(ang - 0.32), 4)]
        a.blob(rpoly(pts), ORANGE, drop=4, sw=7)
    a.blob(circle(128, 128, 70), YELLOW, glint=glint_arc(128, 128, 52, 200, 250, 11))
    face(a, 128, 124, 1.0)


def tree(a):
    a.blob(rpoly([(110, 150, 6), (146, 150, 6), (154, 224, 10), (102, 224, 10)]), BROWN)
    crown = ("M60 150 Q28 130 46 96 Q44 58 82 52 Q96 22 132 28 Q168 22 180 54 Q216 60 212 98 Q230 132 196 152 "
             "Q180 176 148 166 Q128 180 108 166 Q76 176 60 150 Z")
    a.blob(crown, GREEN, glint=glint_stroke("M70 88 Q80 64 104 60", w=11))
    for x, y in ((92, 110), (160, 92), (150, 140), (110, 146)):
        a.blob(circle(x, y, 11), RED, drop=4, sw=5, glint=glint_dot(x - 3, y - 3, 3))


def leaf(a):
    body = "M48 210 Q34 110 96 70 Q150 36 218 38 Q226 110 180 164 Q132 214 48 210 Z"
    a.blob(body, GREEN, glint=glint_stroke("M74 150 Q80 106 116 80", w=10))
    a.line("M40 220 Q110 140 196 62", w=8)
    for x0, y0, x1, y1 in ((96, 160, 96, 118), (122, 130, 128, 92), (150, 102, 160, 70), (96, 160, 138, 168),
                           (122, 130, 166, 134), (150, 102, 190, 102)):
        a.line("M%d %d L%d %d" % (x0, y0, x1, y1), w=6)


def cloud(a):
    body = ("M58 186 Q20 184 22 150 Q24 118 58 116 Q60 72 102 66 Q130 40 162 62 Q196 56 204 96 Q236 104 234 144 "
            "Q232 186 196 186 Z")
    a.blob(body, WHITE, glint=None)
    a.fill("M40 170 Q60 186 100 182 L196 182 Q218 180 226 160 Q214 178 196 176 L70 176 Q50 176 40 170 Z", SKY)
    a.line(body)
    face(a, 130, 130, 1.0)


def rainbow(a):
    cols = [RED, ORANGE, YELLOW, GREEN, BLUE]
    rr = 98
    for col in cols:
        d = "M%s 176 A%s %s 0 0 1 %s 176" % (f(128 - rr), f(rr), f(rr), f(128 + rr))
        a.line(d, col=OUT, w=24)
        a.line(d, col=col, w=16)
        rr -= 17
    for cx in (52, 204):
        d = ("M%s 200 Q%s 200 %s 182 Q%s 156 %s 166 Q%s 146 %s 166 Q%s 164 %s 184 Q%s 200 %s 200 Z" % (
            f(cx - 30), f(cx - 44), f(cx - 36), f(cx - 26), f(cx - 10), f(cx + 8), f(cx + 22), f(cx + 42),
            f(cx + 38), f(cx + 40), f(cx + 26)))
        a.blob(d, WHITE, drop=6, sw=7)


# ------------------------------------------------------------------------------------------ supers

def star(a):
    a.blob(star_path(128, 136, 110, 50, rc=16), YELLOW, glint=glint_stroke("M96 110 L110 84", w=11))


def lightning(a):
    bolt = rpoly([(150, 24, 8), (70, 138, 8), (122, 138, 6), (98, 232, 8), (192, 106, 8), (138, 106, 6), (176, 24, 8)])
    a.blob(bolt, YELLOW, glint=glint_stroke("M146 44 L104 112", w=9))


def heart(a):
    d = "M128 214 Q40 158 38 104 Q38 56 84 52 Q114 50 128 82 Q142 50 172 52 Q218 56 218 104 Q216 158 128 214 Z"
    a.blob(d, RED, glint=glint_stroke("M64 96 Q68 74 88 72", w=12))


def crown(a):
    d = rpoly([(44, 196, 10), (34, 80, 8), (84, 130, 6), (128, 56, 8), (172, 130, 6), (222, 80, 8), (212, 196, 10)])
    a.blob(d, YELLOW, glint=glint_stroke("M58 112 L60 170", w=9))
    a.blob(rrect(40, 176, 176, 30, 12), ORANGE, drop=5, sw=7)
    for x, col in ((86, RED), (128, BLUE), (170, GREEN)):
        a.blob(circle(x, 160, 12), col, drop=4, sw=6, glint=glint_dot(x - 4, 156, 3))
    for x, y in ((34, 78), (128, 52), (222, 78)):
        a.blob(circle(x, y, 12), PINK, drop=4, sw=6)


def rocket(a):
    a.blob("M100 176 Q128 250 156 176 Z", ORANGE, drop=6, sw=7)
    a.fill("M114 180 Q128 222 142 180 Z", YELLOW)
    a.blob("M84 150 Q54 164 58 208 L92 184 Z", RED, drop=5, sw=7)
    a.blob("M172 150 Q202 164 198 208 L164 184 Z", RED, drop=5, sw=7)
    bodyd = "M128 24 Q182 60 176 150 Q174 176 164 188 L92 188 Q82 176 80 150 Q74 60 128 24 Z"
    a.blob(bodyd, WHITE, glint=glint_stroke("M100 80 Q104 60 118 48", w=9))
    a.fill("M128 24 Q160 44 170 76 L86 76 Q96 44 128 24 Z", RED)
    a.line(bodyd)
    a.line("M86 76 L170 76", w=6)
    a.blob(circle(128, 118, 24), SKY, drop=5, sw=7, glint=glint_dot(120, 110, 6))


def shield(a):
    d = "M128 26 Q168 46 212 46 Q216 150 128 228 Q40 150 44 46 Q88 46 128 26 Z"
    a.blob(d, BLUE, glint=glint_stroke("M66 66 Q70 120 96 160", w=10))
    a.fill("M128 46 Q160 62 194 62 Q194 140 128 206 Z", mix(BLUE, WHITE, 0.25))
    a.line(d)
    a.blob(star_path(128, 124, 46, 21, rc=6), YELLOW, drop=5, sw=7)


# ------------------------------------------------------------------------------------------ numbers

DIGITS = {
    "0": ellipse(128, 128, 46, 68),
    "1": "M100 80 L136 56 L136 202",
    "2": "M84 92 C84 54 172 50 172 94 C172 128 112 150 82 200 L176 200",
    "3": "M86 74 C118 46 172 58 166 96 C162 120 138 126 120 126 C152 126 176 138 170 170 C162 210 106 210 82 182",
    "4": "M154 202 L154 56 L76 158 L184 158",
    "5": "M168 58 L100 58 L92 116 C122 100 174 110 172 154 C170 200 112 210 82 184",
    "6": "M162 64 C122 44 84 84 84 138 C84 192 124 206 148 198 C174 190 180 160 172 140 C160 112 108 114 86 140",
    "7": "M80 58 L176 58 L116 202",
    "8": circle(128, 90, 34) + " " + circle(128, 160, 42),
    "9": "M94 192 C134 212 172 172 172 118 C172 64 132 50 108 58 C82 66 76 96 84 116 C96 144 148 142 170 116",
}
DIGIT_COLS = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE, PINK, RED, ORANGE, GREEN]


def digit(ch):
    def draw(a):
        d = DIGITS[ch]
        col = DIGIT_COLS[int(ch)]
        a.line(d, col=OUT, w=58)
        a.line(d, col=dark(col), w=42)
        a.raw('<g transform="translate(0 -4)"><path d="%s" fill="none" stroke="%s" stroke-width="38" '
              'stroke-linecap="round" stroke-linejoin="round"/></g>' % (d, col))
        a.raw('<g transform="translate(-7 -9)"><path d="%s" fill="none" stroke="#FFFFFF" stroke-width="8" '
              'stroke-linecap="round" stroke-linejoin="round" stroke-dasharray="26 400" opacity="0.75"/></g>' % d)
    return draw


GROUPS = {
    "Foods": [("burger", burger), ("pizza", pizza), ("icecream", icecream), ("donut", donut),
              ("cupcake", cupcake), ("hotdog", hotdog)],
    "Fruits": [("apple", apple), ("banana", banana), ("strawberry", strawberry), ("cherries", cherries),
               ("orange", orange), ("watermelon", watermelon)],
    "Natures": [("flower", flower), ("sun", sun), ("tree", tree), ("leaf", leaf), ("cloud", cloud),
                ("rainbow", rainbow)],
    "Numbers": [(str(k), digit(str(k))) for k in range(10)],
    "Supers": [("star", star), ("lightning", lightning), ("heart", heart), ("crown", crown), ("rocket", rocket),
               ("shield", shield)],
}

BORDER = 11     # the white die-cut border, in pixels around the drawing
FIT = 0.90      # drawings are scaled about the centre to leave room for the border and the shadow


def sticker_svg(draw):
    a = Art()
    draw(a)
    die = ('<filter id="diecut" filterUnits="userSpaceOnUse" x="0" y="0" width="256" height="256" '
           'color-interpolation-filters="sRGB">'
           '<feMorphology in="SourceAlpha" operator="dilate" radius="%d" result="grown"/>'
           '<feGaussianBlur in="grown" stdDeviation="2.5" result="soft"/>'
           '<feComponentTransfer in="soft" result="edge"><feFuncA type="linear" slope="6" intercept="-2.5"/>'
           '</feComponentTransfer>'
           '<feMorphology in="edge" operator="dilate" radius="2" result="rim"/>'
           '<feFlood flood-color="#DDD6EC"/><feComposite in2="rim" operator="in" result="rimc"/>'
           '<feFlood flood-color="#FFFFFF"/><feComposite in2="edge" operator="in" result="white"/>'
           '<feGaussianBlur in="rim" stdDeviation="5" result="blur"/>'
           '<feOffset in="blur" dx="0" dy="6" result="drop"/>'
           '<feFlood flood-color="%s" flood-opacity="0.35"/><feComposite in2="drop" operator="in" result="shadow"/>'
           '<feMerge><feMergeNode in="shadow"/><feMergeNode in="rimc"/><feMergeNode in="white"/>'
           '<feMergeNode in="SourceGraphic"/></feMerge></filter>' % (BORDER, OUT))
    t = "translate(128 124) scale(%s) translate(-128 -128)" % f(FIT)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            '<defs>\n%s\n%s\n</defs>\n<g filter="url(#diecut)"><g transform="%s">\n%s\n</g></g>\n</svg>\n'
            % (die, "\n".join(a.defs), t, "\n".join(a.els)))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    for group, items in GROUPS.items():
        d = os.path.join(out, group)
        os.makedirs(d, exist_ok=True)
        for name, draw in items:
            with open(os.path.join(d, name + ".svg"), "w") as fh:
                fh.write(sticker_svg(draw))


if __name__ == "__main__":
    main()
