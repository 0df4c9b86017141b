"""The garage backgrounds (2560x1440): a workshop themed for each place, with a big door frame in the middle
(the roll-up door and the cars go there), shelves with paint and tools, and a window showing the place
outside."""
import math

from artlib import (Doc, OUT, YELLOW, ORANGE, RED, PINK, GREEN, BLUE, SKY, PURPLE, BROWN, WHITE, light, dark,
                    circ, ell, rr, poly, rpoly, round_star, bumps_top, f)
import elements as E
import scenery
import icons

W, H = 2560, 1440
FLOOR = 1150
# the opening of the door frame (the garage door picture is 1200x900 and fits inside)
DOOR = (660, 210, 1240, 940)

STYLE = {
    'City': dict(wall='#A9C8F0', frame='#4D96FF', floor='#B8B3C9', trim=YELLOW, kind='blocks'),
    'Jungle': dict(wall='#C9A26B', frame='#5BAF6A', floor='#9A6B45', trim=ORANGE, kind='bamboo'),
    'Farm': dict(wall='#E0675F', frame='#FFF4D6', floor='#C99A66', trim=WHITE, kind='planks'),
    'Desert': dict(wall='#F2C98B', frame='#E07A4A', floor='#E8A46A', trim='#FFE3A6', kind='adobe'),
    'Castle': dict(wall='#B9B3CF', frame='#9B5DE5', floor='#9D96B3', trim=YELLOW, kind='stone'),
    'Winter': dict(wall='#C98E63', frame='#4D96FF', floor='#B07A52', trim=WHITE, kind='logs'),
}


def garage(place):
    st = STYLE[place]
    d = Doc(W, H, sw=8)
    _wall(d, st)
    _floor(d, st)
    if hasattr(_Behind, place):
        getattr(_Behind, place)(d, st)
    _door_frame(d, place, st)
    _window(d, place, 120, 190, 430, 330, st)
    _left_side(d, place, st)
    _right_side(d, place, st)
    getattr(_Extra, place)(d, st)
    return d


# ---------------------------------------------------------------- wall and floor

def _wall(d, st):
    wall = st['wall']
    d.add('<rect width="%d" height="%d" fill="%s"/>' % (W, FLOOR + 20, wall))
    kind = st['kind']
    if kind == 'blocks':
        for r, y in enumerate(range(0, FLOOR, 110)):
            off = (r % 2) * 160
            for x in range(-320, W + 320, 320):
                d.flat(rr(x + off + 8, y + 8, 304, 94, 16), light(wall, 0.18))
                d.flat(rr(x + off + 8, y + 80, 304, 22, 10), dark(wall, 0.06))
    elif kind == 'bamboo':
        for i, x in enumerate(range(0, W, 90)):
            c = [wall, light(wall, 0.12), dark(wall, 0.06)][i % 3]
            d.flat(rr(x + 4, -20, 82, FLOOR + 40, 30), c)
            d.line('M%d -20V%d' % (x + 2, FLOOR + 20), sw=5, col=dark(wall, 0.3))
            for y in range(120 + (i % 3) * 60, FLOOR, 300):
                d.line('M%d %dh74' % (x + 8, y), sw=6, col=dark(wall, 0.3))
    elif kind == 'planks':
        for i, x in enumerate(range(0, W, 128)):
            c = [wall, light(wall, 0.08), dark(wall, 0.05)][i % 3]
            d.flat(rr(x, -20, 128, FLOOR + 40), c)
            d.line('M%d -20V%d' % (x, FLOOR + 20), sw=6, col=dark(wall, 0.35))
            for y in (200 + (i % 4) * 90, 700 + (i % 3) * 70):
                d.flat(circ(x + 22, y, 6), dark(wall, 0.35))
                d.flat(circ(x + 106, y, 6), dark(wall, 0.35))
        d.flat(rr(0, 130, W, 30), st['trim'])
    elif kind == 'adobe':
        for r, y in enumerate(range(0, FLOOR, 130)):
            off = (r % 2) * 130
            for x in range(-260, W + 260, 260):
                d.flat(rr(x + off + 14, y + 14, 232, 102, 40), light(wall, 0.14))
        for x in range(40, W, 460):
            d.flat(rr(x, 40, 34, 34, 8), dark(wall, 0.15))
    elif kind == 'stone':
        for r, y in enumerate(range(0, FLOOR, 100)):
            off = (r % 2) * 110
            for c, x in enumerate(range(-220, W + 220, 220)):
                col = [light(wall, 0.15), wall, dark(wall, 0.06)][(r + c) % 3]
                d.flat(rr(x + off + 8, y + 8, 204, 84, 22), col)
                d.line(rr(x + off + 8, y + 8, 204, 84, 22), sw=5, col=dark(wall, 0.3))
    elif kind == 'logs':
        for r, y in enumerate(range(-40, FLOOR, 96)):
            d.flat(rr(-20, y + 4, W + 40, 88, 44), light(wall, 0.08) if r % 2 else wall)
            d.line('M-20 %dH%d' % (y + 92, W + 20), sw=6, col=dark(wall, 0.35))
            for x in range(120 + (r % 3) * 200, W, 700):
                d.line('M%d %dq40 -14 80 0' % (x, y + 46), sw=5, col=dark(wall, 0.25))
    # a soft shadow towards the floor and the corners
    d.flat(rr(0, FLOOR - 160, W, 160), d.grad([(0, WHITE), (1, OUT)]), opacity=0.12)


def _floor(d, st):
    fl = st['floor']
    d.add('<rect y="%d" width="%d" height="%d" fill="%s"/>' % (FLOOR, W, H - FLOOR, fl))
    # boards/tiles drawn in a light perspective: lines fan out from the centre of the door
    for i in range(-12, 13):
        x0 = W / 2 + i * 130
        x1 = W / 2 + i * 260
        d.line('M%s %dL%s %d' % (f(x0), FLOOR, f(x1), H), sw=5, col=dark(fl, 0.14))
    for y in (1210, 1290, 1390):
        d.line('M0 %dH%d' % (y, W), sw=5, col=dark(fl, 0.14))
    d.flat(rr(0, FLOOR, W, 26), light(fl, 0.25))
    d.line('M0 %dH%d' % (FLOOR, W), sw=8)
    d.flat(ell(W / 2, 1330, 900, 90), OUT, opacity=0.10)


# ---------------------------------------------------------------- the big door frame in the middle

def _door_frame(d, place, st):
    x, y, w, h = DOOR
    fr = st['frame']
    # the bay behind the door: a dim inside with a soft light from above
    d.flat(rr(x, y, w, h), '#463C66')
    d.flat(rr(x, y + h - 220, w, 220), '#3A3157')
    d.flat(poly([(x, y + h - 220), (x + w, y + h - 220), (x + w, y + h), (x, y + h)]), '#3A3157')
    d.flat(ell(x + w / 2, y + h - 110, w * 0.42, 70), d.radial([(0, '#FFF4D6', 0.5), (1, '#FFF4D6', 0)]))
    d.flat(poly([(x + w / 2 - 90, y), (x + w / 2 + 90, y), (x + w / 2 + 420, y + h - 110),
                 (x + w / 2 - 420, y + h - 110)]), '#FFF4D6', opacity=0.07)
    d.line('M%d %dH%d' % (x, y + h - 220, x + w), sw=6, col='#2F2748')
    # the frame itself, with bolts and a rail for the roll-up door
    t = 70
    outer = rr(x - t, y - t, w + 2 * t, h + t + 4, 34)
    inner = rr(x, y, w, h + 10, 10)
    d.line(outer, sw=16)
    d.add('<path d="%s %s" fill="%s" fill-rule="evenodd"/>' % (outer, inner, fr))
    d.add('<path d="%s %s" fill="%s" fill-rule="evenodd" opacity="0.45"/>'
          % (rr(x - t + 10, y - t + 10, w + 2 * t - 20, 22, 10), '', light(fr, 0.6)))
    d.line(inner, sw=8)
    for bx in (x - t / 2, x + w + t / 2):
        for by in range(int(y + 60), int(y + h), 160):
            d.shape(circ(bx, by, 11), light(fr, 0.35), sz=20, rim=False, band=False)
    for by in range(int(y - t / 2), int(y - t / 2) + 1):
        for bx in range(int(x + 80), int(x + w), 180):
            d.shape(circ(bx, by, 11), light(fr, 0.35), sz=20, rim=False, band=False)
    # hazard stripes at the foot of the frame
    for bx in (x - t, x + w):
        body = rr(bx, y + h - 90, t, 90, 4)
        d.outline(body, sw=4)
        d.flat(body, YELLOW)
        with d.clip(body):
            for k in range(-2, 6):
                d.flat(poly([(bx + k * 40, y + h), (bx + k * 40 + 20, y + h), (bx + k * 40 + 110, y + h - 90),
                             (bx + k * 40 + 90, y + h - 90)]), OUT)
    # the place's badge above the door
    with d.at(x + w / 2, y - t - 10):
        d.shape(rr(-220, -60, 440, 110, 50), st['trim'], sz=110)
        with d.at(0, -20, 0.6):
            icons.badge(d, place, ring=st['trim'])


# ---------------------------------------------------------------- window with the place outside

def _window(d, place, x, y, w, h, st):
    body = rr(x, y, w, h, 24)
    d.outline(rr(x - 26, y - 26, w + 52, h + 52, 36))
    d.flat(rr(x - 26, y - 26, w + 52, h + 52, 36), st['frame'])
    d.flat(rr(x - 26, y - 26, w + 52, 16, 8), light(st['frame'], 0.4))
    with d.clip(body):
        k = h / scenery.SKY_H * 1.25
        old = d.sw
        d.sw = 4
        with d.at(x + w / 2 - scenery.SKY_W * k / 2, y - scenery.SKY_H * k * 0.2, k):
            t = scenery.THEMES[place]
            g = d.grad([(0, t['sky'][0]), (0.75, t['sky'][1]), (1, t['sky'][1])])
            d.add('<rect width="%d" height="%d" fill="%s"/>' % (scenery.SKY_W, scenery.SKY_H, g))
            getattr(scenery._Sky, place)(d, t, scenery.SKY_W, scenery.SKY_H)
        d.sw = old
        d.flat(poly([(x + w * 0.1, y + h), (x + w * 0.45, y), (x + w * 0.6, y), (x + w * 0.25, y + h)]), WHITE,
               opacity=0.22)
    d.line(body, sw=10)
    d.line('M%s %sV%sM%s %sH%s' % (f(x + w / 2), f(y), f(y + h), f(x), f(y + h * 0.5), f(x + w)), sw=26)
    d.line('M%s %sV%sM%s %sH%s' % (f(x + w / 2), f(y), f(y + h), f(x), f(y + h * 0.5), f(x + w)), sw=12,
           col=st['frame'])
    d.shape(rr(x - 50, y + h + 20, w + 100, 34, 14), light(st['frame'], 0.2), sz=34)


# ---------------------------------------------------------------- shelves and tools

def _shelf(d, x, y, w, col=BROWN):
    d.shape(rr(x, y, w, 30, 10), col, sz=30)
    for bx in (x + 40, x + w - 60):
        d.shape(poly([(bx, y + 30), (bx + 20, y + 30), (bx + 20, y + 90)]), dark(col, 0.2), sz=20, rim=False)


def paint_can(d, x, y, col, w=110, h=120):
    """A paint tin standing on y, its paint running over the rim."""
    d.shape(rr(x - w / 2, y - h, w, h, 14), '#D8D4E6', sz=w * 0.5)
    d.shape(rr(x - w / 2 - 6, y - h - 10, w + 12, 26, 10), '#BDB8CF', sz=26)
    drip = 'M%s %sH%sV%sq-12 26 -24 0q-14 40 -28 0q-12 20 -24 0q-14 34 -28 0L%s %sZ' % (
        f(x - w / 2), f(y - h + 14), f(x + w / 2), f(y - h + 40), f(x - w / 2), f(y - h + 40))
    d.shape(drip, col, sz=30, rim=False)
    d.shape(rr(x - w * 0.3, y - h * 0.55, w * 0.6, h * 0.36, 10), col, sz=30, rim=False)
    d.line('M%s %sQ%s %s %s %s' % (f(x - w / 2 + 4), f(y - h - 6), f(x), f(y - h - 60), f(x + w / 2 - 4),
                                   f(y - h - 6)), sw=5)


def spray_can(d, x, y, col, h=170):
    w = h * 0.38
    d.shape(rr(x - w / 2, y - h, w, h, 18), col, sz=w)
    d.shape(rr(x - w * 0.3, y - h - 30, w * 0.6, 34, 8), '#D8D4E6', sz=30)
    d.shape(rr(x - 8, y - h - 48, 20, 20, 5), OUT, sz=10, rim=False, band=False)
    d.shape(rr(x - w / 2, y - h * 0.62, w, h * 0.24, 0), WHITE, sz=20, rim=False, band=False)
    d.shape(round_star(x, y - h * 0.5, h * 0.09, h * 0.045), col, sz=10, rim=False, band=False, outline=False)


def tyre(d, x, y, r=110):
    d.shape(circ(x, y - r, r), '#4A4360', sz=r * 2, lt='#6E6585', dk='#322B47')
    d.shape(circ(x, y - r, r * 0.55), '#D8D4E6', sz=r, rim=False)
    d.shape(circ(x, y - r, r * 0.2), '#8C89A6', sz=r * 0.4, rim=False)
    for a in range(0, 360, 30):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        d.line('M%s %sL%s %s' % (f(x + c * r * 0.72), f(y - r + s * r * 0.72), f(x + c * r * 0.92),
                                 f(y - r + s * r * 0.92)), sw=6, col='#2B2140')


def toolbox(d, x, y, col=RED, w=260, h=150):
    d.shape(rr(x - w / 2, y - h, w, h, 18), col, sz=h)
    d.line('M%s %sH%s' % (f(x - w / 2), f(y - h * 0.55), f(x + w / 2)), sw=6)
    d.shape(rr(x - 26, y - h * 0.62, 52, 26, 6), '#D8D4E6', sz=20, rim=False)
    d.line('M%s %sV%sH%sV%s' % (f(x - 60), f(y - h), f(y - h - 50), f(x + 60), f(y - h)), sw=26)
    d.line('M%s %sV%sH%sV%s' % (f(x - 60), f(y - h), f(y - h - 50), f(x + 60), f(y - h)), sw=12, col='#8C89A6')


def wrench(d, x, y, ang, L=220, col='#B8B3C9', bg=WHITE):
    with d.at(x, y, rot=ang):
        d.shape([rr(-L / 2, -14, L, 28, 14), circ(-L / 2, 0, 36), circ(L / 2, 0, 30)], col, sz=40)
        d.flat(rr(-L / 2 - 44, -15, 40, 30, 6), bg)
        d.line(circ(L / 2, 0, 12), sw=6)


def hammer(d, x, y, ang, L=230):
    with d.at(x, y, rot=ang):
        d.shape(rr(-14, -L / 2, 28, L, 12), ORANGE, sz=28)
        d.shape(rr(-70, -L / 2 - 30, 140, 60, 14), '#8C89A6', sz=60)


def screwdriver(d, x, y, ang, L=220, col=GREEN):
    with d.at(x, y, rot=ang):
        d.shape(rr(-8, -L / 2, 16, L * 0.6, 6), '#B8B3C9', sz=16)
        d.shape(rr(-24, L * 0.05, 48, L * 0.45, 22), col, sz=48)


def brush(d, x, y, ang, L=220, col=PINK):
    with d.at(x, y, rot=ang):
        d.shape(rr(-12, -L * 0.1, 24, L * 0.6, 12), BROWN, sz=24)
        d.shape(rr(-30, -L * 0.3, 60, L * 0.24, 8), '#B8B3C9', sz=40)
        d.shape('M-30 %sH30V%sQ0 %s -30 %sZ' % (f(-L * 0.3), f(-L * 0.46), f(-L * 0.6), f(-L * 0.46)), col, sz=40)


def _left_side(d, place, st):
    _shelf(d, 90, 735, 500)
    for i, c in enumerate([RED, BLUE, YELLOW]):
        paint_can(d, 170 + i * 150, 735, c)
    tyre(d, 210, FLOOR + 10, 95)
    tyre(d, 210, FLOOR - 178, 95)
    toolbox(d, 455, FLOOR + 6)


def _right_side(d, place, st):
    # pegboard with tools
    px, py, pw, ph = 2000, 230, 440, 400
    d.shape(rr(px, py, pw, ph, 24), '#E8D2AE', sz=120, rim=False)
    for yy in range(py + 40, py + ph, 60):
        for xx in range(px + 40, px + pw, 60):
            d.flat(circ(xx, yy, 6), '#C9AF86')
    wrench(d, px + 130, py + 140, -60, 230, bg='#E8D2AE')
    hammer(d, px + 300, py + 170, 20, 230)
    screwdriver(d, px + 390, py + 250, 10, 200, col=BLUE)
    brush(d, px + 110, py + 310, 80, 200, col=PINK)
    _shelf(d, 1990, 830, 470)
    spray_can(d, 2080, 830, GREEN, 150)
    spray_can(d, 2170, 830, PURPLE, 150)
    spray_can(d, 2260, 830, ORANGE, 150)
    paint_can(d, 2380, 830, PINK)
    # a bucket of brushes and a cone on the floor
    bx = 2120
    for a, c in ((-18, YELLOW), (4, BLUE), (22, RED)):
        brush(d, bx + a * 2, FLOOR - 180, a, 170, col=c)
    d.shape(rpoly([(bx - 100, FLOOR - 170), (bx + 100, FLOOR - 170), (bx + 80, FLOOR + 6), (bx - 80, FLOOR + 6)], 16),
            SKY, sz=120)
    d.line('M%s %sQ%s %s %s %s' % (f(bx - 92), f(FLOOR - 150), f(bx), f(FLOOR - 280), f(bx + 92), f(FLOOR - 150)),
           sw=6)
    cx = 2380
    d.shape(rpoly([(cx - 90, FLOOR + 6), (cx - 20, FLOOR - 230), (cx + 20, FLOOR - 230), (cx + 90, FLOOR + 6)], 16),
            ORANGE, sz=100)
    with d.clip(rpoly([(cx - 90, FLOOR + 6), (cx - 20, FLOOR - 230), (cx + 20, FLOOR - 230), (cx + 90, FLOOR + 6)],
                      16)):
        d.flat(rr(cx - 100, FLOOR - 150, 200, 40), WHITE)
        d.flat(rr(cx - 100, FLOOR - 70, 200, 40), WHITE)
    d.shape(rr(cx - 120, FLOOR - 20, 240, 30, 10), dark(ORANGE, 0.2), sz=30)


def _hanging_lamp(d, x, col=YELLOW):
    d.line('M%s 0V110' % f(x), sw=8)
    d.shape('M%s 110H%sL%s 190H%sZ' % (f(x - 30), f(x + 30), f(x + 90), f(x - 90)), '#5C5470', sz=60)
    d.flat(ell(x, 200, 180, 60), d.radial([(0, col, 0.55), (1, col, 0)]))
    d.shape(ell(x, 192, 40, 16), light(col, 0.4), sz=20, rim=False, band=False)


class _Behind:
    """Things on the wall that the door frame covers."""
    @staticmethod
    def Jungle(d, st):
        for i, x in enumerate(range(-40, W + 80, 150)):
            L = 80 + (i * 53) % 120
            d.line('M%d 0q20 %d 0 %d' % (x, L // 2, L), sw=14)
            d.line('M%d 0q20 %d 0 %d' % (x, L // 2, L), sw=7, col=GREEN)
            for j in range(3):
                with d.at(x + 6, L * (j + 1) / 3.2, rot=-30 + 60 * (j % 2)):
                    d.shape('M0 0q30 -26 60 0q-30 26 -60 0Z', '#56B870', sz=30, rim=False)

    @staticmethod
    def Winter(d, st):
        # snow along the top of the wall, with icicles
        snow = bumps_top(-40, W + 40, 50, 24, -14, closed_to=-40)
        d.shape(snow, WHITE, sz=60, rim=False, dk='#D6ECFB')
        for i, x in enumerate(range(30, W, 95)):
            L = 50 + (i * 37) % 70
            d.shape(rpoly([(x - 16, 56), (x + 16, 56), (x, 56 + L)], 6), '#CFE9FB', sz=20, rim=False, lt=WHITE)


class _Extra:
    @staticmethod
    def City(d, st):
        _hanging_lamp(d, 2230)

    @staticmethod
    def Jungle(d, st):
        with d.at(2400, 830, 0.32):
            E.fern(d, 320)
        with d.at(560, 735, 0.38):
            E.bush(d, 260, flowers=PINK)

    @staticmethod
    def Farm(d, st):
        _hanging_lamp(d, 2230, YELLOW)
        with d.at(2470, FLOOR + 10, 0.5):
            E.hay_bale(d, 160)
        with d.at(2280, FLOOR + 12, 0.6):
            E.hay_bale(d, 160)
        for x in (600, 1960):
            d.line('M%d 40a40 40 0 1 0 60 0' % (x - 30), sw=22)
            d.line('M%d 40a40 40 0 1 0 60 0' % (x - 30), sw=12, col='#B8B3C9')

    @staticmethod
    def Desert(d, st):
        _hanging_lamp(d, 2230, ORANGE)
        with d.at(560, 735, 0.4):
            E.cactus_round(d, 220)
        with d.at(2450, 830, 0.3):
            E.clay_pot(d, 150)
        for x in (40, 620, 1940, 2520):
            d.shape(rr(x - 16, 0, 32, 130, 12), '#B87A45', sz=30)

    @staticmethod
    def Castle(d, st):
        for x, c in ((590, RED), (1970, BLUE)):
            d.shape('M%d 40H%dV300L%d 260L%d 300Z' % (x - 50, x + 50, x, x - 50), c, sz=80)
            d.shape(round_star(x, 150, 34, 16), YELLOW, sz=40, rim=False)
            d.shape(rr(x - 66, 24, 132, 24, 10), '#8A5A32', sz=24)
        for x in (40, 2520):
            d.shape(rr(x - 14, 520, 28, 90, 8), '#8A5A32', sz=28)
            d.flat(circ(x, 490, 70), d.radial([(0, ORANGE, 0.6), (1, ORANGE, 0)]))
            d.shape('M%d 520Q%d 470 %d 440Q%d 480 %d 520Z' % (x - 24, x - 30, x, x + 30, x + 24), ORANGE, sz=30,
                    rim=False)

    @staticmethod
    def Winter(d, st):
        _hanging_lamp(d, 2230, YELLOW)
        with d.at(560, 735, 0.34):
            E.snowman(d, 380)
