"""The place-picking map: an island with six regions joined by a winding road, and the six round place
buttons. Uses the drawing kit of the places (assets-src/places) so the map matches the levels."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'places'))

from artlib import (Doc, OUT, YELLOW, ORANGE, RED, PINK, BLUE, PURPLE, BROWN, WHITE,  # noqa: E402
                    dark, circ, rr, poly, smooth)
import elements as E  # noqa: E402
import icons  # noqa: E402

W, H = 2560, 1440
PLACES = ['City', 'Jungle', 'Farm', 'Desert', 'Castle', 'Winter']
# button centres in reference-screen pixels, origin at the screen centre, y up
BUTTONS = {
    'City': (-880, -250),
    'Jungle': (-560, 290),
    'Farm': (-90, -300),
    'Desert': (250, 290),
    'Castle': (640, -250),
    'Winter': (930, 290),
}
BUTTON_SIZE = 300


def to_svg(p):
    return (W / 2 + p[0], H / 2 - p[1])


def _blob(cx, cy, rx, ry, n=14, wobble=0.08, phase=0.0):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wobble * math.sin(3 * a + phase) + wobble * 0.6 * math.cos(5 * a + phase * 2)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return smooth(pts)


def map_doc():
    d = Doc(W, H, sw=7)
    # sea
    d.add('<rect width="%d" height="%d" fill="%s"/>' % (W, H, d.grad([(0, '#5FB2FF'), (1, '#3F8EF0')])))
    for i in range(36):
        x = (i * 379) % W
        y = 60 + (i * 211) % (H - 120)
        d.line('M%d %dq20 -16 40 0t40 0' % (x, y), sw=6, col='#8CCBFF')
    island = _blob(W / 2, H / 2 + 20, W * 0.45, H * 0.43, n=18, wobble=0.05)
    d.shape(_blob(W / 2, H / 2 + 20, W * 0.465, H * 0.46, n=18, wobble=0.05), '#FFE3A6', sz=300, rim=False,
            band=False)
    d.line(_blob(W / 2, H / 2 + 20, W * 0.49, H * 0.49, n=18, wobble=0.05), sw=10, col='#BDE0FE', opacity=0.8)
    d.shape(island, '#8FD694', sz=300, rim=False, band=False)

    with d.clip(island):
        # regions: soft patches of ground behind each button
        patches = {
            'City': ('#B9D7C6', 560, 360, 0.4),
            'Jungle': ('#57B877', 560, 380, 1.1),
            'Farm': ('#B5E08E', 560, 360, 2.0),
            'Desert': ('#FBD38E', 520, 380, 0.7),
            'Castle': ('#A9D9A2', 520, 360, 2.6),
            'Winter': ('#F4FAFF', 560, 420, 1.7),
        }
        for place in PLACES:
            col, rx, ry, ph = patches[place]
            cx, cy = to_svg(BUTTONS[place])
            d.shape(_blob(cx, cy, rx * 0.62, ry * 0.62, wobble=0.1, phase=ph), col, sz=200, rim=False, band=False,
                    outline=False)
            d.line(_blob(cx, cy, rx * 0.62, ry * 0.62, wobble=0.1, phase=ph), sw=5, col=dark(col, 0.15))
        # farm fields
        fx, fy = to_svg(BUTTONS['Farm'])
        with d.clip(_blob(fx, fy, 560 * 0.6, 360 * 0.6, wobble=0.1, phase=2.0)):
            for i, x in enumerate(range(int(fx) - 400, int(fx) + 400, 110)):
                col = ['#A6D98E', '#F2D98B', '#C9E8A5', '#E8C27D'][i % 4]
                d.flat(poly([(x, fy - 300), (x + 110, fy - 300), (x + 150, fy + 300), (x + 40, fy + 300)]), col)
                d.line('M%d %dL%d %d' % (x + 55, fy - 300, x + 95, fy + 300), sw=4, col=dark(col, 0.1))

    _road(d)
    _decorate(d)
    # a boat and a few fish in the sea, clouds drifting over the corners
    with d.at(150, 1300, 0.5):
        _boat(d)
    with d.at(2430, 160, 0.45, flip=True):
        _boat(d)
    for x, y in ((2470, 1290), (90, 140)):
        _fish(d, x, y)
    for x, y, w in ((300, 90, 300), (1300, 70, 240), (2250, 1380, 320)):
        with d.at(x, y):
            E.cloud(d, w)
    return d


def _road(d):
    pts = [to_svg(BUTTONS[p]) for p in PLACES]
    path = pts
    ways = []
    for a, b in zip(path, path[1:]):
        ways.append(a)
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        ways.append((mx + (b[1] - a[1]) * 0.12, my - (b[0] - a[0]) * 0.12))
    ways.append(path[-1])
    dd = smooth(ways, closed=False)
    d.line(dd, sw=64)
    d.line(dd, sw=48, col='#E9D2A8')
    d.line(dd, sw=7, col=WHITE)
    d.body[-1] = d.body[-1].replace('/>', ' stroke-dasharray="26 30"/>')


def _decorate(d):
    def at(place, dx, dy, k, fn, *a, **kw):
        cx, cy = to_svg(BUTTONS[place])
        with d.at(cx + dx, cy + dy, k):
            fn(d, *a, **kw)

    k = 0.36
    # city: a small skyline behind the button and houses around it
    for dx, w, h, c in ((-250, 160, 420, PURPLE), (-120, 180, 560, BLUE), (140, 170, 500, ORANGE), (260, 150, 360, PINK)):
        at('City', dx, -70, k, E.tall_building, w * 1.4, h, col=c, cols=2)
    at('City', -230, 190, k, E.house, 420, 360)
    at('City', 240, 180, k, E.round_tree, 420)
    at('City', 300, 230, k * 0.9, E.street_lamp, 420)
    # jungle
    for dx, dy, kk, fn in ((-270, 60, 1.0, 'palm'), (250, 40, 1.1, 'tree'), (-180, -110, 0.9, 'tree'),
                           (200, -120, 0.9, 'palm'), (310, 200, 0.8, 'fern'), (-290, 210, 0.9, 'bush')):
        if fn == 'palm':
            at('Jungle', dx, dy, k * kk, E.palm, 520, lean=0.2 if dx > 0 else -0.2)
        elif fn == 'tree':
            at('Jungle', dx, dy, k * kk, E.jungle_tree, 520)
        elif fn == 'fern':
            at('Jungle', dx, dy, k * kk, E.fern, 300)
        else:
            at('Jungle', dx, dy, k * kk, E.bush, 260, flowers=PINK)
    # farm
    at('Farm', -260, 60, k, E.barn, 520, 440)
    at('Farm', 250, 40, k, E.windmill, 560)
    at('Farm', 270, 210, k, E.haystack, 240)
    at('Farm', -250, 210, k, E.round_tree, 400, fruit=RED)
    at('Farm', 0, -160, k, E.fence, 420)
    # desert
    at('Desert', -250, 60, k * 1.1, E.pyramid, 560)
    at('Desert', 260, 60, k, E.cactus_tall, 440)
    at('Desert', 200, -140, k, E.cactus_round, 200)
    at('Desert', -220, -130, k, E.palm, 480, lean=0.15)
    at('Desert', 300, 220, k, E.tumbleweed, 80)
    # castle
    at('Castle', 0, -130, k * 0.9, E.castle_wall, 620, 300)
    at('Castle', -250, 20, k, E.castle_tower, 220, 600, roof=RED)
    at('Castle', 250, 20, k, E.castle_tower, 220, 600, roof=BLUE)
    at('Castle', 280, 210, k, E.round_tree, 400)
    at('Castle', -270, 210, k, E.banner_flag, 400)
    # winter
    at('Winter', -60, -140, k * 1.1, E.mountain, 900, 420, col='#B9C9F0', cap=WHITE, peaks=2)
    at('Winter', -330, 120, k, E.pine, 400, snow=E.SNOW)
    at('Winter', -250, 40, k, E.pine, 460, snow=E.SNOW)
    at('Winter', 200, 210, k, E.snowman, 380)
    at('Winter', -200, 240, k, E.igloo, 420)


def _boat(d):
    d.shape('M-140 -40H140Q110 40 0 40Q-110 40 -140 -40Z', RED, sz=80)
    d.shape(rr(-8, -240, 16, 200, 6), BROWN, sz=16)
    d.shape('M14 -230Q120 -140 14 -60Z', WHITE, sz=80, rim=False)
    d.shape('M-14 -200Q-90 -130 -14 -70Z', YELLOW, sz=60, rim=False)
    d.line('M-170 44q30 -16 60 0t60 0t60 0t60 0t60 0', sw=6, col='#8CCBFF')


def _fish(d, x, y):
    with d.at(x, y, 0.8, rot=-20):
        d.shape('M-40 0Q0 -40 40 0Q0 40 -40 0ZM40 0L70 -24V24Z', ORANGE, sz=40)
        d.flat(circ(-18, -6, 5), OUT)
        d.line('M-70 30q10 -10 20 0', sw=5, col=WHITE)


def button_doc(place):
    d = Doc(BUTTON_SIZE, BUTTON_SIZE, sw=8)
    with d.at(BUTTON_SIZE / 2, BUTTON_SIZE / 2):
        icons.badge(d, place)
    return d


def map_json():
    lines = ['{', '  "buttons": [']
    for i, p in enumerate(PLACES):
        x, y = BUTTONS[p]
        lines.append('    {"place": "%s", "x": %d, "y": %d}%s' % (p, x, y, ',' if i + 1 < len(PLACES) else ''))
    lines += ['  ]', '}']
    return '\n'.join(lines) + '\n'
