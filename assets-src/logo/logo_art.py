#!/usr/bin/env python3
"""The Doodle Drive title art: bubbly lettering, the little red car and its rainbow trail.

The letters are the outlines of DejaVu Sans Bold (read straight from the font, so the SVG needs
no font to render), puffed up with round strokes, outlined in the game's dark ink, each in its
own bright colour with a soft shade and a shine. The same pieces make the still logo
(logo.svg -> assets/ui/logo.png) and every frame of the splash clip (assets-src/video/).

Run as a script to write logo.svg next to this file.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "common"))

import ttf  # noqa: E402
from svgbase import (OUT as INK, WHITE, YELLOW, ORANGE, RED, PINK, GREEN, BLUE, SKY, PURPLE,  # noqa: E402
                     CREAM)

FONT_PATHS = (
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    os.path.join(HERE, "..", "..", "assets", "fonts", "DejaVuSans-Bold.ttf"),
)

RAINBOW = (RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE)

WIDTH, HEIGHT = 1600, 700
FONT_SIZE = 292
PUFF = 12            # round stroke that inflates each letter
OUTLINE = 13         # visible dark outline around the puffed letter
RIM = 9              # white rim outside the outline
GAP = 20             # bodies keep apart, but their outlines overlap and merge into one sticker

# (character, colour, tilt in degrees, vertical bounce in px)
LINE1 = [("D", RED, -6, 4), ("o", ORANGE, 5, -10), ("o", YELLOW, -4, 6),
         ("d", GREEN, -3, -6), ("l", BLUE, 7, 2), ("e", PURPLE, -5, -10)]
LINE2 = [("D", PINK, -5, -2), ("r", BLUE, 6, 6), ("i", YELLOW, -6, -10), ("v", GREEN, 5, 4),
         ("e", ORANGE, -6, -6)]
LINE1_BASELINE = 300
LINE2_BASELINE = 622
LINE2_LEFT = 622
CAR_POS = (384, 632)            # ground point under the middle of the car
CAR_SCALE = 0.98
TRAIL_LEFT = 24                 # where the rainbow trail begins in the still logo

SPARKLES = [(1470, 90, 1.0, 10), (170, 130, 0.75, -8), (1538, 372, 0.62, 20), (96, 330, 0.5, 12)]


def load_font():
    for p in FONT_PATHS:
        if os.path.exists(p):
            return ttf.Font(p)
    raise SystemExit("DejaVu Sans Bold not found (install fonts-dejavu-core)")


def mix(c1, c2, t):
    """Blend two #RRGGBB colours: t=0 gives c1, t=1 gives c2."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


# ---------------------------------------------------------------------------------------------
# geometry helpers


def _inside(polys, x, y):
    """Non-zero winding test against the flattened contours."""
    wn = 0
    for poly in polys:
        n = len(poly)
        for i in range(n):
            x1, y1 = poly[i]
            x2, y2 = poly[(i + 1) % n]
            if y1 <= y < y2 or y2 <= y < y1:
                xc = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
                if xc > x:
                    wn += 1 if y2 > y1 else -1
    return wn != 0


def _clearance(polys, x, y):
    best = 1e9
    for poly in polys:
        n = len(poly)
        for i in range(n):
            x1, y1 = poly[i]
            x2, y2 = poly[(i + 1) % n]
            dx, dy = x2 - x1, y2 - y1
            ll = dx * dx + dy * dy
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / ll))
            px, py = x1 + t * dx - x, y1 + t * dy - y
            best = min(best, px * px + py * py)
    return math.sqrt(best)


def _bbox(polys):
    xs = [p[0] for poly in polys for p in poly]
    ys = [p[1] for poly in polys for p in poly]
    return min(xs), min(ys), max(xs), max(ys)


class Letter:
    """One glyph, drawn around its own origin on the baseline, placed at (x, y)."""

    def __init__(self, font, ch, colour, tilt, bounce, index):
        self.ch = ch
        self.colour = colour
        self.tilt = tilt
        self.bounce = bounce
        self.index = index
        self.d, self.advance, self.polys = ttf.glyph_path(font, ch, FONT_SIZE)
        self.bbox = _bbox(self.polys)
        x0, y0, x1, y1 = self.bbox
        self.cx = (x0 + x1) / 2.0
        self.cy = (y0 + y1) / 2.0
        self.shine = self._find_shine()
        self.x = 0.0
        self.y = 0.0

    def _find_shine(self):
        """A spot near the upper left of the letter's body, far enough from every edge for the
        shine to sit fully inside the letter."""
        x0, y0, x1, y1 = self.bbox
        need = 15.0
        best = None
        step = 4.0
        y = y0 + need
        while y < y0 + (y1 - y0) * 0.55:
            x = x0 + need
            while x < x0 + (x1 - x0) * 0.6:
                if _inside(self.polys, x, y) and _clearance(self.polys, x, y) >= need:
                    score = (x - x0) * 0.6 + (y - y0)
                    if best is None or score < best[0]:
                        best = (score, x, y)
                x += step
            y += step
        if best is None:
            return None
        return best[1], best[2]

    def transform(self, dx=0.0, dy=0.0, rot=0.0, scale=1.0):
        return "translate(%.2f %.2f) rotate(%.2f %.2f %.2f) translate(%.2f %.2f) scale(%.4f) translate(%.2f %.2f)" % (
            self.x + dx, self.y + self.bounce + dy, self.tilt + rot, self.cx, self.cy,
            self.cx, self.cy, scale, -self.cx, -self.cy)


def layout(font):
    """Place both lines of lettering; returns the letters in drawing order."""
    letters = []

    def place(spec, start_x, baseline, centre):
        row = [Letter(font, ch, col, tilt, bounce, len(letters) + i)
               for i, (ch, col, tilt, bounce) in enumerate(spec)]
        x = 0.0
        positions = []
        for i, L in enumerate(row):
            if i:
                prev = row[i - 1]
                x = positions[-1] + prev.bbox[2] + GAP - L.bbox[0]
            positions.append(x)
        width = positions[-1] + row[-1].bbox[2] - row[0].bbox[0]
        ox = (centre - width / 2.0 - row[0].bbox[0]) if centre is not None else start_x - row[0].bbox[0]
        for L, px in zip(row, positions):
            L.x = ox + px
            L.y = baseline
        letters.extend(row)

    place(LINE1, 0, LINE1_BASELINE, WIDTH / 2.0)
    place(LINE2, LINE2_LEFT, LINE2_BASELINE, None)
    return letters


# ---------------------------------------------------------------------------------------------
# drawing


def letter_defs(letters):
    out = []
    for L in letters:
        top = mix(L.colour, WHITE, 0.38)
        bottom = mix(L.colour, INK, 0.08)
        out.append(
            '<linearGradient id="fill%d" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (L.index, top, L.colour, bottom))
        x0, y0, x1, y1 = L.bbox
        m = PUFF + 4
        out.append(
            '<mask id="body%d" maskUnits="userSpaceOnUse" x="%.1f" y="%.1f" width="%.1f" height="%.1f">'
            '<path d="%s" fill="#fff" stroke="#fff" stroke-width="%d" stroke-linejoin="round"/></mask>'
            % (L.index, x0 - m, y0 - m, x1 - x0 + 2 * m, y1 - y0 + 2 * m, L.d, PUFF))
    return "".join(out)


def letters_svg(letters, states=None, shadow=True):
    """All letters, as one sticker: the shadow and white rim of every letter go under all the
    letters, so neighbouring letters share one rim; each letter then gets its ink outline and
    its coloured body.

    states: optional per-letter dicts (dx, dy, rot, scale, opacity) for animation."""
    states = states or [{}] * len(letters)
    shown = [(L, st) for L, st in zip(letters, states) if st.get("opacity", 1.0) > 0.0]
    outline_w = PUFF + 2 * OUTLINE
    rim_w = outline_w + 2 * RIM
    parts = []

    def tf(L, st):
        return L.transform(st.get("dx", 0.0), st.get("dy", 0.0), st.get("rot", 0.0),
                           st.get("scale", 1.0))

    def op(st):
        o = st.get("opacity", 1.0)
        return ' opacity="%.3f"' % o if o < 1.0 else ""

    if shadow:
        parts.append('<g fill="%s" stroke="%s" stroke-width="%d" stroke-linejoin="round" '
                     'opacity="0.22">' % (INK, INK, outline_w))
        for L, st in shown:
            parts.append('<path transform="translate(0 12) %s" d="%s"%s/>' % (tf(L, st), L.d, op(st)))
        parts.append("</g>")
    parts.append('<g fill="%s" stroke="%s" stroke-width="%d" stroke-linejoin="round">'
                 % (WHITE, WHITE, rim_w))
    for L, st in shown:
        parts.append('<path transform="%s" d="%s"%s/>' % (tf(L, st), L.d, op(st)))
    parts.append("</g>")
    for L, st in shown:
        # each letter's ink outline sits right under its own body, so where two letters overlap
        # the later one keeps a clean dark edge over the earlier one
        shade = mix(L.colour, INK, 0.28)
        parts.append('<g transform="%s"%s>' % (tf(L, st), op(st)))
        parts.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%d" stroke-linejoin="round"/>'
                     % (L.d, INK, INK, outline_w))
        parts.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%d" stroke-linejoin="round"/>'
                     % (L.d, shade, shade, PUFF))
        parts.append('<g mask="url(#body%d)"><path transform="translate(-3 -11)" d="%s" '
                     'fill="url(#fill%d)" stroke="url(#fill%d)" stroke-width="%d" '
                     'stroke-linejoin="round"/></g>' % (L.index, L.d, L.index, L.index, PUFF))
        if L.shine:
            sx, sy = L.shine
            parts.append('<ellipse cx="%.1f" cy="%.1f" rx="9" ry="15" transform="rotate(28 %.1f %.1f)" '
                         'fill="#FFFFFF" opacity="0.9"/>' % (sx, sy + 4, sx, sy + 4))
            parts.append('<circle cx="%.1f" cy="%.1f" r="5" fill="#FFFFFF" opacity="0.9"/>'
                         % (sx + 14, sy - 12))
        parts.append("</g>")
    return "".join(parts)


def car_defs():
    return ('<clipPath id="carbody"><path d="%s"/></clipPath>' % CAR_BODY +
            '<linearGradient id="carfill" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.6" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>'
            % (mix(RED, WHITE, 0.25), RED, mix(RED, INK, 0.1)))


# the car is drawn facing right with its ground point at (0, 0)
CAR_BODY = ("M -188 -52 C -214 -54 -218 -126 -190 -136 L -104 -146 "
            "C -88 -206 -48 -236 6 -236 C 62 -236 98 -208 118 -150 L 176 -140 "
            "C 214 -134 222 -60 194 -52 Z")
WHEELS = (-118, 122)
WHEEL_R = 46


def wheel_svg(x, angle):
    parts = ['<g transform="translate(%.1f -46) rotate(%.1f)">' % (x, angle)]
    parts.append('<circle r="%d" fill="%s"/>' % (WHEEL_R, mix(INK, WHITE, 0.12)))
    parts.append('<circle r="%d" fill="none" stroke="%s" stroke-width="5"/>' % (WHEEL_R - 11, mix(INK, WHITE, 0.3)))
    parts.append('<circle r="21" fill="%s" stroke="%s" stroke-width="6"/>' % (YELLOW, INK))
    for k in range(5):
        a = k * 72.0
        parts.append('<circle cx="%.1f" cy="%.1f" r="3.6" fill="%s"/>'
                     % (12 * math.cos(math.radians(a)), 12 * math.sin(math.radians(a)), mix(YELLOW, INK, 0.45)))
    parts.append('<circle cx="-7" cy="-8" r="4.5" fill="#FFFFFF" opacity="0.85"/>')
    parts.append("</g>")
    return "".join(parts)


def car_svg(x, y, scale=1.0, wheel_angle=0.0, bob=0.0, tilt=0.0, squash=1.0):
    """The little red car at ground point (x, y). squash < 1 flattens it (landing bounce)."""
    ink = INK
    p = ['<g transform="translate(%.2f %.2f) scale(%.4f) rotate(%.2f 0 -100) scale(%.4f %.4f)">'
         % (x, y, scale, tilt, 2.0 - squash, squash)]
    # soft ground shadow
    p.append('<ellipse cx="0" cy="2" rx="205" ry="13" fill="%s" opacity="0.18"/>' % ink)
    p.append('<g transform="translate(0 %.2f)">' % bob)
    # wheel wells behind the wheels
    for wx in WHEELS:
        p.append('<circle cx="%d" cy="-50" r="58" fill="%s"/>' % (wx, ink))
    p.append('<path d="%s" fill="url(#carfill)" stroke="%s" stroke-width="9" stroke-linejoin="round"/>'
             % (CAR_BODY, ink))
    # shade along the bottom and a highlight along the top, kept inside the body
    p.append('<g clip-path="url(#carbody)">')
    p.append('<rect x="-230" y="-84" width="460" height="40" fill="%s" opacity="0.55"/>' % mix(RED, INK, 0.3))
    p.append('<path d="M -176 -122 L -112 -130" stroke="%s" stroke-width="11" stroke-linecap="round" fill="none"/>'
             % mix(RED, WHITE, 0.55))
    p.append('<path d="M 132 -130 L 170 -126" stroke="%s" stroke-width="9" stroke-linecap="round" fill="none"/>'
             % mix(RED, WHITE, 0.55))
    p.append('<path d="M -60 -214 C -40 -226 -12 -230 14 -228" stroke="%s" stroke-width="10" '
             'stroke-linecap="round" fill="none"/>' % mix(RED, WHITE, 0.55))
    p.append("</g>")
    # body outline again on top of the shading
    p.append('<path d="%s" fill="none" stroke="%s" stroke-width="9" stroke-linejoin="round"/>' % (CAR_BODY, ink))
    # windows
    win = ('M -82 -150 C -70 -196 -40 -214 -6 -216 L -6 -150 Z',
           'M 12 -216 C 52 -214 80 -196 96 -150 L 12 -150 Z')
    for w in win:
        p.append('<path d="%s" fill="%s" stroke="%s" stroke-width="7" stroke-linejoin="round"/>' % (w, SKY, ink))
    p.append('<path d="M -56 -160 L -30 -196" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round"/>')
    p.append('<path d="M 34 -162 L 52 -190" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>')
    # door, handle, lights, bumpers
    p.append('<path d="M 3 -146 L 3 -70" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.55"/>' % ink)
    p.append('<rect x="20" y="-130" width="30" height="10" rx="5" fill="%s" opacity="0.75"/>' % ink)
    p.append('<ellipse cx="196" cy="-112" rx="13" ry="16" fill="%s" stroke="%s" stroke-width="6"/>' % (YELLOW, ink))
    p.append('<circle cx="192" cy="-118" r="4" fill="#FFFFFF"/>')
    p.append('<rect x="-214" y="-122" width="20" height="26" rx="8" fill="%s" stroke="%s" stroke-width="6"/>'
             % (ORANGE, ink))
    p.append('<rect x="172" y="-78" width="46" height="20" rx="10" fill="%s" stroke="%s" stroke-width="6"/>'
             % (mix(INK, WHITE, 0.75), ink))
    p.append('<rect x="-220" y="-78" width="44" height="20" rx="10" fill="%s" stroke="%s" stroke-width="6"/>'
             % (mix(INK, WHITE, 0.75), ink))
    p.append("</g>")
    for wx in WHEELS:
        p.append(wheel_svg(wx, wheel_angle))
    p.append("</g>")
    return "".join(p)


def trail_svg(left, right, ground_y, scale=1.0, phase=0.0, fade=0.35, opacity=1.0):
    """Rainbow trail from x=left to the car's tail at x=right: six wavy stripes that fade out
    towards their far end."""
    if right - left < 4:
        return ""
    band = 15.0 * scale
    top = ground_y - 148.0 * scale
    parts = ['<defs><linearGradient id="trailfade" gradientUnits="userSpaceOnUse" x1="%.1f" y1="0" '
             'x2="%.1f" y2="0"><stop offset="0" stop-color="#fff" stop-opacity="0"/>'
             '<stop offset="1" stop-color="#fff" stop-opacity="1"/></linearGradient>'
             '<mask id="trailmask" maskUnits="userSpaceOnUse" x="%.1f" y="%.1f" width="%.1f" height="%.1f">'
             '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#trailfade)"/></mask></defs>'
             % (left, left + (right - left) * fade, left - 20, top - 60, right - left + 60, 200 * scale + 120,
                left - 20, top - 60, right - left + 60, 200 * scale + 120)]
    parts.append('<g mask="url(#trailmask)"%s>' % (' opacity="%.3f"' % opacity if opacity < 1 else ""))
    # a dark under-stroke gives the whole ribbon the game's outline
    ribbon = []
    for j in range(len(RAINBOW)):
        y = top + band * (j + 0.5)
        pts = []
        x = right
        while x >= left - 1:
            w = 7.0 * scale * math.sin((right - x) / (150.0 * scale) * 2 * math.pi + phase)
            pts.append("%.1f %.1f" % (x, y + w))
            x -= 8.0
        ribbon.append("M " + " L ".join(pts))
    parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round" '
                 'stroke-linejoin="round"/>' % (" ".join(ribbon), INK, band + 12 * scale))
    for j, col in enumerate(RAINBOW):
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round" '
                     'stroke-linejoin="round"/>' % (ribbon[j], col, band + 1.5))
    parts.append("</g>")
    return "".join(parts)


def sparkle_svg(x, y, size=1.0, rot=0.0, opacity=1.0):
    """A four-pointed twinkle star."""
    if size <= 0.0 or opacity <= 0.0:
        return ""
    r = 34.0
    star = "M 0 %.1f Q 5 -5 %.1f 0 Q 5 5 0 %.1f Q -5 5 %.1f 0 Q -5 -5 0 %.1f Z" % (-r, r, r, -r, -r)
    return ('<g transform="translate(%.1f %.1f) rotate(%.1f) scale(%.3f)" opacity="%.3f">'
            '<path d="%s" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
            '<circle cx="-3" cy="-10" r="3.5" fill="#FFFFFF"/></g>'
            % (x, y, rot, size, opacity, star, YELLOW, INK))


class Logo:
    """The full title: lettering, car, trail and sparkles, with hooks for animating each."""

    def __init__(self):
        self.font = load_font()
        self.letters = layout(self.font)

    def body(self, letter_states=None, car=None, trail_left=TRAIL_LEFT, trail_opacity=1.0,
             sparkles=None, trail_phase=0.0):
        """SVG content (no <svg> wrapper) in logo coordinates (1600 x 700)."""
        car = dict(car or {})
        cx = CAR_POS[0] + car.pop("dx", 0.0)
        cy = CAR_POS[1]
        tail = cx - 214 * CAR_SCALE
        parts = []
        if trail_left is not None and trail_opacity > 0:
            parts.append(trail_svg(trail_left, tail + 20, cy, CAR_SCALE, trail_phase, opacity=trail_opacity))
        parts.append(car_svg(cx, cy, CAR_SCALE, **car))
        parts.append(letters_svg(self.letters, letter_states))
        for sp in (SPARKLES if sparkles is None else sparkles):
            parts.append(sparkle_svg(*sp))
        return "".join(parts)

    def defs(self):
        return "<defs>" + letter_defs(self.letters) + car_defs() + "</defs>"

    def svg(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<title>Doodle Drive</title>\n%s\n%s\n</svg>\n'
                % (WIDTH, HEIGHT, WIDTH, HEIGHT, self.defs(), self.body()))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "logo.svg")
    with open(out, "w", encoding="utf-8") as f:
        f.write(Logo().svg())


if __name__ == "__main__":
    main()
