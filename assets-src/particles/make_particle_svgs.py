#!/usr/bin/env python3
"""Writes the SVG sources of Doodle Drive's particle pictures into assets-src/particles/.

All particles are white (with light greys for shading) so the particle systems can tint them freely:
fireworks sparks, confetti at the finish line, snowflakes in Winter, smoke puffs behind the car and paint
sparkles on the colouring page.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep assets-src free of __pycache__

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "ui"))
from svgkit import (WHITE, Svg, Circle, Rect, Path, el, g, star_d, polar, pt, asset_registry,  # noqa: E402
                    write_assets)

ASSETS, asset = asset_registry()


def glow(d, cx, cy, r, a=0.7):
    return Circle(cx, cy, r)(fill=d.rad(0.5, 0.5, 0.5, [(0, WHITE, a), (0.45, WHITE, a * 0.45), (1, WHITE, 0)]))


def twinkle_d(cx, cy, r, pinch=0.16):
    """A four-point twinkle with curved (concave) sides."""
    k = r * pinch
    return ("M%s Q%s %s Q%s %s Q%s %s Q%s %sZ" % (
        pt((cx, cy - r)), pt((cx + k, cy - k)), pt((cx + r, cy)), pt((cx + k, cy + k)), pt((cx, cy + r)),
        pt((cx - k, cy + k)), pt((cx - r, cy)), pt((cx - k, cy - k)), pt((cx, cy - r))))


@asset("spark")
def spark():
    d = Svg(64, 64)
    d.add(glow(d, 32, 32, 32, 0.75))
    d.add(Path(star_d(32, 32, 28, 5, 4, rot=-90, r=2))(fill=WHITE, opacity=0.9))
    d.add(Circle(32, 32, 8)(fill=WHITE))
    return d


@asset("confetti")
def confetti():
    d = Svg(32, 32)
    piece = Rect(9, 3, 14, 26, 3)
    cid = d.clip(piece)
    d.add(g([piece(fill=WHITE), el("path", d="M0 17 L32 13 L32 32 L0 32 Z", fill="#DEDEDE")], clip_path=cid))
    return d


@asset("snowflake")
def snowflake():
    d = Svg(64, 64)
    c = 32
    lines = []
    for i in range(6):
        a = -90 + i * 60
        lines.append("M%s L%s" % (pt((c, c)), pt(polar(c, c, 25, a))))
        bx, by = polar(c, c, 15, a)
        for da in (-50, 50):
            lines.append("M%s L%s" % (pt((bx, by)), pt(polar(bx, by, 9, a + da))))
    dd = "".join(lines)
    for w, col in ((10, "#C4C4C4"), (5, WHITE)):
        d.add(el("path", d=dd, fill="none", stroke=col, stroke_width=w, stroke_linecap="round",
                 stroke_linejoin="round"))
    d.add(Circle(c, c, 7)(fill=WHITE, stroke="#C4C4C4", stroke_width=2.5))
    return d


@asset("puff")
def puff():
    d = Svg(96, 96)
    blobs = [(48, 54, 22), (34, 50, 16), (62, 47, 18), (47, 38, 16), (33, 61, 12), (63, 61, 14)]
    soft = d.blur(3.5)
    d.add(g([Circle(x, y, r)(fill=WHITE) for x, y, r in blobs], filter=soft, opacity=0.92))
    d.add(g([Circle(x + 2, y + 4, r * 0.6)(fill="#E4E4E4") for x, y, r in blobs[:3]], filter=d.blur(5),
            opacity=0.6))
    return d


@asset("sparkle")
def sparkle():
    d = Svg(64, 64)
    d.add(glow(d, 28, 34, 26, 0.5))
    main = Path(twinkle_d(28, 34, 26))
    cid = d.clip(main)
    d.add(g([main(fill="#E2E2E2"), g(main(fill=WHITE), transform="translate(-3 -3)")], clip_path=cid))
    d.add(Path(twinkle_d(52, 12, 10, 0.2))(fill=WHITE))
    return d


def main(argv):
    write_assets(ASSETS, HERE, argv)


if __name__ == "__main__":
    main(sys.argv)
