"""Backdrops of the six places: sky.png (2560x1440, tiles left to right), far.png (2048x720, tiles left to
right), the road strip road.png (512x128, tiles left to right, the top edge is where the wheels roll) and the
ground fill fill.png (512x512, tiles both ways)."""
import math

from artlib import (Doc, OUT, YELLOW, RED, PINK, BLUE, PURPLE, CREAM, WHITE, light, dark, circ, ell, rr,
                    poly, rpoly, ridge_pts, periodic, tiled, f)
import elements as E

SKY_W, SKY_H = 2560, 1440
FAR_W, FAR_H = 2048, 720
ROAD_W, ROAD_H = 512, 128
FILL_W = FILL_H = 512

# the colour at the bottom of far.png; the sky's lowest band has it too, so a gap below the far layer never shows
FAR_GROUND = {'City': '#7DCB82', 'Jungle': '#4FB079', 'Farm': '#86CB6E', 'Desert': '#F5BC62', 'Castle': '#7CC47E',
              'Winter': '#F4FAFF'}

THEMES = {
    'City': dict(sky=('#79B4FF', '#DDF0FF'), haze='#CFE3FA', soil='#9A6A4A', road='#5C5470'),
    'Jungle': dict(sky=('#6CC6F0', '#E3FBEA'), haze='#BFE8D6', soil='#7A4A32', road='#C68B59'),
    'Farm': dict(sky=('#6FB9FF', '#FFF3D2'), haze='#D6EFD0', soil='#9A6239', road='#C98E5A'),
    'Desert': dict(sky=('#FFAE6B', '#FFE9B8'), haze='#FFD9A8', soil='#E2A85E', road='#F3C773'),
    'Castle': dict(sky=('#8DA8FF', '#F1E7FF'), haze='#D9D4F5', soil='#8E7B8E', road='#B8B3C9'),
    'Winter': dict(sky=('#9CCFFF', '#F2FAFF'), haze='#DCEBFA', soil='#B9D9F2', road='#F4FAFF'),
}


def _ridge(d, x0, x1, base, terms, col, period, bottom, outline=True, rim=False, sz=200, step=16):
    pts = ridge_pts(x0, x1, period, base, terms, step)
    body = poly(pts + [(x1, bottom), (x0, bottom)])
    d.shape(body, col, sz=sz, rim=rim, outline=outline, band=False)
    return pts


def _ground_y(pts, x):
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        if xa <= x <= xb:
            return ya + (yb - ya) * (x - xa) / (xb - xa)
    return pts[-1][1]


# ---------------------------------------------------------------- sky

def sky(place):
    t = THEMES[place]
    d = Doc(SKY_W, SKY_H, sw=6)
    W, H = SKY_W, SKY_H
    g = d.grad([(0, t['sky'][0]), (0.75, t['sky'][1]), (1, t['sky'][1])])
    d.add('<rect width="%d" height="%d" fill="%s"/>' % (W, H, g))
    getattr(_Sky, place)(d, t, W, H)
    return d


def _sun_and_clouds(d, W, H, sun_at=(1980, 260), sun_col=YELLOW, clouds=None, cloud_col=WHITE, sun_r=120):
    d.flat(circ(sun_at[0], sun_at[1], sun_r * 2.2), d.radial([(0, WHITE, 0.55), (1, WHITE, 0)]))
    with d.at(*sun_at):
        E.sun(d, sun_r, sun_col, face=True)
    clouds = clouds or [(380, 230, 360), (1150, 150, 280), (1560, 380, 220), (2380, 470, 260), (820, 520, 200)]

    def draw():
        for x, y, w in clouds:
            with d.at(x, y):
                E.cloud(d, w, cloud_col)
    tiled(d, draw, W)


class _Sky:
    @staticmethod
    def City(d, t, W, H):
        _sun_and_clouds(d, W, H)
        # two rows of pale skyline far away
        for row, (base, col, hmin, hmax) in enumerate([(1060, '#D3D8F5', 160, 380), (1120, '#BEC6EE', 100, 260)]):
            # widths chosen so the row fills exactly one sky width, then drawn wrapped around the edges
            sizes = []
            i = 0
            while sum(w + 6 for w, _ in sizes) < W:
                sizes.append((120 + (i * 53 + row * 31) % 90, hmin + (i * 97 + row * 41) % (hmax - hmin)))
                i += 1
            k = W / sum(w + 6 for w, _ in sizes)

            def draw(row=row, base=base, col=col, sizes=sizes, k=k):
                x = 37.0 + row * 70.0
                for i, (w, h) in enumerate(sizes):
                    w = (w + 6) * k - 6
                    d.shape(rr(x, base - h, w, h + 600, 8), col, sz=80, rim=False, band=False)
                    if (i + row) % 3 == 0:
                        d.shape(rr(x + w * 0.4, base - h - 60, 12, 64, 4), col, sz=10, rim=False, band=False)
                    for yy in range(int(base - h + 30), int(base) - 10, 56):
                        for xx in range(int(x + 18), int(x + w - 30), 40):
                            d.flat(rr(xx, yy, 18, 26, 4), light(col, 0.4))
                    x += w + 6
            tiled(d, draw, W)
        _ridge(d, -60, W + 60, 1180, [(18, 2, 0.3), (10, 5, 1.0)], '#9FD8A8', W, H + 60, sz=300)
        d.flat(rr(0, 1260, W, 200), FAR_GROUND['City'])

    @staticmethod
    def Jungle(d, t, W, H):
        _sun_and_clouds(d, W, H, sun_at=(640, 250), clouds=[(1500, 200, 320), (2200, 330, 260), (200, 420, 240),
                                                          (1100, 460, 200)])
        for base, col, terms in [(760, '#A5DCC8', [(120, 2, 0.4), (60, 3, 1.9), (30, 7, 0.2)]),
                                 (930, '#86CDB0', [(90, 3, 2.1), (40, 5, 0.3), (20, 9, 1.3)])]:
            _ridge(d, -60, W + 60, base, terms, col, W, H + 60, sz=300)
        # a little waterfall down the far mountain
        _ridge(d, -60, W + 60, 1110, [(40, 4, 0.7), (22, 9, 2.2)], '#6BBF8E', W, H + 60, sz=300)

        def draw():
            for i, x in enumerate(range(60, W, 210)):
                y = 1110 + periodic(x, W, [(40, 4, 0.7), (22, 9, 2.2)]) + 16
                with d.at(x, y, 0.38 + 0.06 * (i % 3)):
                    if i % 2:
                        E.palm(d, 520, lean=0.2 * (1 if i % 4 == 1 else -1), leaf='#57B07D', trunk='#B98C62',
                               nuts=False)
                    else:
                        E.jungle_tree(d, 560, col='#4E9E74', vine='#6BBF8E')
        tiled(d, draw, W)
        d.flat(rr(0, 1250, W, 200), FAR_GROUND['Jungle'])

    @staticmethod
    def Farm(d, t, W, H):
        _sun_and_clouds(d, W, H, sun_at=(2080, 230))
        terms1 = [(70, 2, 1.0), (40, 3, 0.1)]
        pts = _ridge(d, -60, W + 60, 950, terms1, '#B6E2A0', W, H + 60, sz=300)
        # patchwork fields on the far hills
        body = poly(pts + [(W + 60, H + 60), (-60, H + 60)])
        with d.clip(body):
            for i, x in enumerate(range(-60, W + 60, 320)):
                col = ['#A6D98E', '#F2D98B', '#C9E8A5', '#E8C27D'][i % 4]
                d.flat(poly([(x, 700), (x + 320, 700), (x + 250, 1300), (x - 70, 1300)]), col)
                for k in range(1, 6):
                    d.line('M%d 700L%d 1300' % (x + k * 53, x - 70 + k * 53), sw=4, col=dark(col, 0.08))
        d.line(poly(pts, closed=False), sw=6, col=OUT)
        with d.at(900, _ground_y(pts, 900) + 30, 0.3):
            E.barn(d)
        with d.at(1600, _ground_y(pts, 1600) + 20, 0.22):
            E.windmill(d)
        _ridge(d, -60, W + 60, 1120, [(35, 3, 2.0), (15, 7, 0.6)], '#8ED08A', W, H + 60, sz=300)

        def draw():
            for i, x in enumerate(range(100, W, 300)):
                y = 1120 + periodic(x, W, [(35, 3, 2.0), (15, 7, 0.6)]) + 10
                with d.at(x, y, 0.3):
                    E.round_tree(d, 420, crown='#5FB86C')
        tiled(d, draw, W)
        d.flat(rr(0, 1250, W, 200), FAR_GROUND['Farm'])

    @staticmethod
    def Desert(d, t, W, H):
        _sun_and_clouds(d, W, H, sun_at=(1280, 330), sun_r=150,
                        clouds=[(300, 200, 260), (2200, 230, 300), (1850, 480, 180), (600, 500, 160)])
        # mesas
        def mesas():
            for x, w, h, col in [(300, 520, 300, '#F2A77A'), (1050, 380, 220, '#EFB48A'), (1900, 640, 340, '#F2A77A')]:
                pts = [(x - w / 2, 1100), (x - w * 0.38, 1100 - h), (x + w * 0.38, 1100 - h), (x + w / 2, 1100)]
                d.shape(rpoly(pts, 30), col, sz=200, rim=False, band=False)
                for k in (0.35, 0.65):
                    d.line('M%s %sH%s' % (f(x - w * 0.42), f(1100 - h * k), f(x + w * 0.42)), sw=5,
                           col=dark(col, 0.12))
        tiled(d, mesas, W)
        _ridge(d, -60, W + 60, 1030, [(50, 2, 0.4), (30, 3, 2.0)], '#FBD38E', W, H + 60, sz=300)
        with d.at(1500, 1000, 0.4):
            E.pyramid(d, 620, col='#F7CB7E')
        with d.at(1760, 1010, 0.26):
            E.pyramid(d, 620, col='#F7CB7E')
        _ridge(d, -60, W + 60, 1160, [(40, 3, 1.2), (16, 8, 0.3)], '#F8C472', W, H + 60, sz=300)
        d.flat(rr(0, 1260, W, 200), FAR_GROUND['Desert'])

    @staticmethod
    def Castle(d, t, W, H):
        _sun_and_clouds(d, W, H, sun_at=(500, 260), clouds=[(1000, 200, 300), (1500, 120, 240), (2250, 300, 320),
                                                            (150, 520, 200), (1200, 470, 180)])
        terms = [(110, 2, 0.8), (50, 3, 2.5)]
        pts = _ridge(d, -60, W + 60, 930, terms, '#B3B8EE', W, H + 60, sz=300)
        # the big castle on the far hill
        cx = 1650
        cy = _ground_y(pts, cx) + 40
        with d.at(cx, cy, 0.75):
            col = '#C8C3EC'
            d.shape(rr(-330, -300, 660, 420, 10), col, sz=200, rim=False)
            for x in (-280, -90, 100, 290):
                d.shape(rr(x - 22, -330, 44, 40, 6), col, sz=40, rim=False)
            for x, h in ((-350, 470), (350, 470), (0, 600)):
                with d.at(x, 120):
                    E.castle_tower(d, 170, h + 120, col=col, roof='#A78BEA', flag=PINK, window_col='#F9E39A')
            d.shape('M-70 20V-110A70 70 0 0 1 70 -110V20Z', '#9D95D6', sz=60, rim=False)
        _ridge(d, -60, W + 60, 1100, [(45, 3, 1.4), (20, 7, 0.9)], '#9ED6A0', W, H + 60, sz=300)

        def draw():
            for i, x in enumerate(range(120, W, 360)):
                y = 1100 + periodic(x, W, [(45, 3, 1.4), (20, 7, 0.9)]) + 10
                with d.at(x, y, 0.28):
                    E.round_tree(d, 420, crown='#6DBE7C')
        tiled(d, draw, W)
        d.flat(rr(0, 1240, W, 220), FAR_GROUND['Castle'])

    @staticmethod
    def Winter(d, t, W, H):
        _sun_and_clouds(d, W, H, sun_at=(2050, 240), sun_col='#FFE27A')

        def mountains():
            for x, w, h, col in [(250, 1000, 600, '#B9C9F0'), (1100, 1200, 760, '#A9BCEB'), (2000, 1000, 560, '#B9C9F0')]:
                with d.at(x, 1160):
                    E.mountain(d, w, h, col=col, cap=WHITE, peaks=2 if w > 1100 else 1)
        tiled(d, mountains, W)
        _ridge(d, -60, W + 60, 1120, [(40, 3, 0.2), (18, 7, 1.6)], '#E6F2FF', W, H + 60, sz=300)

        def trees():
            for i, x in enumerate(range(80, W, 180)):
                y = 1120 + periodic(x, W, [(40, 3, 0.2), (18, 7, 1.6)]) + 14
                with d.at(x, y, 0.25 + 0.05 * (i % 3)):
                    E.pine(d, 480, col='#5E9EA0', snow=WHITE)
        tiled(d, trees, W)
        d.flat(rr(0, 1230, W, 230), FAR_GROUND['Winter'])

        def flakes():
            for i in range(40):
                x = (i * 397) % W
                y = (i * 233) % 1000 + 40
                d.flat(circ(x, y, 6 + (i % 3) * 3), WHITE, opacity=0.85)
        tiled(d, flakes, W)


# ---------------------------------------------------------------- far layer

def far(place):
    d = Doc(FAR_W, FAR_H, sw=7)
    getattr(_Far, place)(d, FAR_W, FAR_H)
    return d


def _band(d, base, terms, col, W, H, sz=300):
    return _ridge(d, -60, W + 60, base, terms, col, W, H + 60, sz=sz)


class _Far:
    @staticmethod
    def City(d, W, H):
        cols = ['#FF9F6B', '#8FB8FF', '#FFD86B', '#B58BEA', '#7FD49A', '#FF9BB3', '#6FC3E8']

        def row():
            x = 10
            i = 0
            while x < W - 40:
                w = 190 + (i * 71) % 120
                h = 250 + (i * 137) % 260
                c = cols[i % len(cols)]
                with d.at(x + w / 2, 560):
                    d.shape(rr(-w / 2, -h, w, h + 200, 12), c, sz=w * 0.6)
                    if i % 3 == 0:
                        d.shape(rpoly([(-w / 2 - 10, -h + 6), (0, -h - 70), (w / 2 + 10, -h + 6)], 14),
                                dark(c, 0.25), sz=80)
                    elif i % 3 == 1:
                        d.shape(rr(-w * 0.3, -h - 40, w * 0.6, 44, 10), dark(c, 0.2), sz=40)
                    nc = max(2, int((w - 40) / 60))
                    gx = (w - 40) / nc
                    for yy in range(int(-h + 40), -40, 80):
                        for k in range(nc):
                            E.window(d, -w / 2 + 20 + k * gx + (gx - 34) / 2, yy, 34, 46, glass='#DFF1FF', cross=False)
                x += w + 30
                i += 1
        tiled(d, row, W)
        _band(d, 600, [(18, 2, 0.3), (10, 5, 1.0)], FAR_GROUND['City'], W, H)

        def trees():
            for i, x in enumerate(range(80, W, 256)):
                y = 600 + periodic(x, W, [(18, 2, 0.3), (10, 5, 1.0)]) + 16
                with d.at(x, y, 0.42 if i % 2 else 0.34):
                    if i % 3 == 2:
                        E.bush(d, 300, col='#5DB870')
                    else:
                        E.round_tree(d, 420, crown='#5DB870')
        tiled(d, trees, W)

    @staticmethod
    def Jungle(d, W, H):
        t1 = [(60, 2, 0.5), (30, 5, 2.0), (14, 11, 0.4)]
        _band(d, 470, t1, '#3F9E6E', W, H)

        def back():
            for i, x in enumerate(range(40, W, 150)):
                y = 470 + periodic(x, W, t1) + 20
                with d.at(x, y, 0.42 + 0.08 * (i % 3)):
                    if i % 3 == 0:
                        E.palm(d, 520, lean=0.16 * (1 if i % 2 else -1), leaf='#3FA36B', trunk='#A9774A', nuts=False)
                    else:
                        E.jungle_tree(d, 560, col='#3C8F64', vine='#5DBB7E')
        tiled(d, back, W)
        t2 = [(26, 3, 1.2), (12, 8, 0.3)]
        _band(d, 560, t2, FAR_GROUND['Jungle'], W, H)

        def front():
            for i, x in enumerate(range(90, W, 230)):
                y = 560 + periodic(x, W, t2) + 20
                with d.at(x, y, 0.7):
                    if i % 2:
                        E.fern(d, 300, col='#63C48A')
                    else:
                        E.bush(d, 280, col='#5DBB7E', flowers=PINK if i % 4 == 0 else None)
        tiled(d, front, W)

    @staticmethod
    def Farm(d, W, H):
        t1 = [(50, 2, 1.2), (22, 5, 0.3)]
        _band(d, 430, t1, '#A8DB8B', W, H)

        def back():
            x_items = [(180, 'barn'), (620, 'tree'), (900, 'hay'), (1240, 'windmill'), (1560, 'tree'), (1820, 'hay')]
            for x, kind in x_items:
                y = 430 + periodic(x, W, t1) + 16
                with d.at(x, y, 0.42):
                    {'barn': E.barn, 'tree': lambda dd: E.round_tree(dd, 420, fruit=RED),
                     'hay': E.haystack, 'windmill': E.windmill}[kind](d)
        tiled(d, back, W)
        t2 = [(20, 3, 2.0), (10, 7, 0.6)]
        pts2 = _band(d, 580, t2, FAR_GROUND['Farm'], W, H)

        def fences():
            for x in range(0, W, 256):
                y = 580 + periodic(x + 128, W, t2) + 10
                with d.at(x + 128, y, 0.61):
                    E.fence(d, 420, posts=4)
        tiled(d, fences, W)
        body = poly(pts2 + [(W + 60, H + 60), (-60, H + 60)])
        with d.clip(body):
            for y in range(640, H + 40, 40):
                d.line('M-60 %dH%d' % (y, W + 60), sw=5, col='#7ABF62')

    @staticmethod
    def Desert(d, W, H):
        t1 = [(60, 2, 0.9), (30, 3, 2.2)]
        _band(d, 430, t1, '#F9CF86', W, H)

        def back():
            for x, kind, k in [(250, 'pyr', 0.62), (520, 'pyr', 0.4), (1100, 'cactus', 0.5), (1500, 'rock', 0.6),
                               (1850, 'cactus', 0.42)]:
                y = 430 + periodic(x, W, t1) + 20
                with d.at(x, y, k):
                    if kind == 'pyr':
                        E.pyramid(d, 620, col='#F8C46E')
                    elif kind == 'cactus':
                        E.cactus_tall(d, 460, flower=None)
                    else:
                        E.desert_rock(d, 420)
        tiled(d, back, W)
        t2 = [(40, 3, 0.1), (15, 6, 1.7)]
        pts = _band(d, 570, t2, FAR_GROUND['Desert'], W, H)
        body = poly(pts + [(W + 60, H + 60), (-60, H + 60)])
        with d.clip(body):
            for i, x in enumerate(range(0, W, 128)):
                y = 640 + (i * 37) % 60
                d.line('M%d %dq20 -14 40 0t40 0' % (x, y), sw=5, col='#E8A850')

        def front():
            for i, x in enumerate(range(160, W, 512)):
                y = 570 + periodic(x, W, t2) + 16
                with d.at(x, y, 0.55):
                    E.cactus_round(d, 220) if i % 2 else E.tumbleweed(d, 80)
        tiled(d, front, W)

    @staticmethod
    def Castle(d, W, H):
        t1 = [(70, 2, 0.2), (30, 4, 1.5)]
        _band(d, 420, t1, '#9FD49B', W, H)

        def back():
            for x, kind in [(200, 'tower'), (330, 'wall'), (470, 'tower'), (1000, 'tree'), (1350, 'tower'),
                            (1700, 'tree'), (1850, 'flag')]:
                y = 420 + periodic(x, W, t1) + 20
                with d.at(x, y, 0.4):
                    if kind == 'tower':
                        E.castle_tower(d, 220, 640, roof=PURPLE if x != 1350 else RED, flag=YELLOW)
                    elif kind == 'wall':
                        E.castle_wall(d, 520, 300)
                    elif kind == 'flag':
                        E.banner_flag(d, 460, col=BLUE)
                    else:
                        E.round_tree(d, 420, crown='#5DB870')
        tiled(d, back, W)
        t2 = [(24, 3, 0.7), (10, 8, 2.0)]
        _band(d, 570, t2, FAR_GROUND['Castle'], W, H)

        def front():
            for i, x in enumerate(range(120, W, 330)):
                y = 570 + periodic(x, W, t2) + 16
                with d.at(x, y, 0.6):
                    E.bush(d, 260, col='#5FB36E', berries=RED if i % 2 else None)
        tiled(d, front, W)

    @staticmethod
    def Winter(d, W, H):
        t1 = [(70, 2, 1.4), (30, 5, 0.4)]
        _band(d, 430, t1, '#E4F1FF', W, H)

        def back():
            for i, x in enumerate(range(60, W, 170)):
                y = 430 + periodic(x, W, t1) + 20
                with d.at(x, y, 0.5 + 0.12 * (i % 3)):
                    E.pine(d, 480, col='#3F8F8C', snow=WHITE)
        tiled(d, back, W)
        t2 = [(26, 3, 2.4), (12, 7, 0.9)]
        _band(d, 580, t2, FAR_GROUND['Winter'], W, H)

        def front():
            for i, x in enumerate(range(220, W, 512)):
                y = 580 + periodic(x, W, t2) + 16
                with d.at(x, y, 0.55):
                    if i % 2:
                        E.snowman(d, 380)
                    else:
                        E.igloo(d, 440)
        tiled(d, front, W)


# ---------------------------------------------------------------- road strip and ground fill

def road(place):
    d = Doc(ROAD_W, ROAD_H, sw=7)
    getattr(_Road, place)(d, ROAD_W, ROAD_H)
    return d


def _wavy_bottom(W, y, amp, n, top=7):
    """A band from the top edge (y=top) down to a wavy bottom edge at about y (n waves per tile)."""
    pts = [(-40, top)] + [(x, y + amp * math.sin(2 * math.pi * n * x / W)) for x in range(-40, W + 41, 8)] + [(W + 40, top)]
    return pts


class _Road:
    @staticmethod
    def City(d, W, H):
        # kerb stones on top, then the tarmac with its dashes, then a crumbly lower edge
        d.shape(poly(_wavy_bottom(W, 92, 5, 4)), '#5C5470', sz=200, rim=False, band=False)
        d.flat(rr(-40, 7, W + 80, 28), '#E7E3F2')
        for x in range(0, W, 128):
            d.flat(rr(x + 4, 9, 120, 24, 6), '#F4F1FA')
            d.flat(rr(x + 4, 26, 120, 7, 3), '#C9C3DC')
        d.line('M-40 35H%d' % (W + 40), sw=5, col=OUT)
        for x in range(0, W + 1, 128):
            d.line('M%d 8V35' % x, sw=4, col=OUT)
        for x in (64, 320):
            d.shape(rr(x - 50, 56, 100, 14, 7), YELLOW, sz=14, rim=False, band=False)
        d.line('M-40 44H%d' % (W + 40), sw=4, col='#6E6585')

        def specks():
            for x, y in [(40, 80), (180, 62), (250, 84), (420, 76), (470, 58), (130, 86)]:
                d.flat(circ(x, y, 4), '#4A4360')
        tiled(d, specks, W)

    @staticmethod
    def Jungle(d, W, H):
        _grass_road(d, W, H, grass='#5DBB63', dirt='#B9814F', leaves=True)

    @staticmethod
    def Farm(d, W, H):
        _grass_road(d, W, H, grass='#7DCB5A', dirt='#C98E5A', leaves=False)

    @staticmethod
    def Desert(d, W, H):
        d.shape(poly(_wavy_bottom(W, 96, 7, 3)), '#F7CF82', sz=200, rim=False, band=False)
        d.flat(rr(-40, 7, W + 80, 12), '#FFE3A6')

        def ripples():
            for i, x in enumerate(range(20, W, 96)):
                y = 44 + (i % 2) * 22
                d.line('M%d %dq16 -10 32 0t32 0' % (x, y), sw=5, col='#E2A85E')
            for x, y in [(60, 84), (300, 30), (420, 88)]:
                d.shape(ell(x, y, 10, 7), '#C98E5A', sz=14, rim=False, band=False)
        tiled(d, ripples, W)

    @staticmethod
    def Castle(d, W, H):
        d.shape(poly(_wavy_bottom(W, 100, 5, 4)), '#7F7392', sz=200, rim=False, band=False)

        def cobbles():
            for row, (y, h, n) in enumerate([(8, 44, 4), (56, 38, 5)]):
                w = W / n
                for i in range(n):
                    x = i * w + (w * 0.4 if row else 0)
                    col = ['#C9C4DA', '#B8B3C9', '#D4CFE3', '#ADA7C2', '#C0BBD2'][(i + row * 2) % 5]
                    d.shape(rr(x + 5, y + 3, w - 10, h - 6, 14), col, sz=40, rim=True, band=True)
        tiled(d, cobbles, W)
        d.flat(rr(-40, 7, W + 80, 5), '#E4E0EE')

    @staticmethod
    def Winter(d, W, H):
        # blue ice under a thick white snow cap that drips over it
        d.shape(poly(_wavy_bottom(W, 100, 6, 4)), '#A9D4F5', sz=200, rim=False, band=False)
        cap = [(-40, 7)]
        for x in range(-40, W + 41, 8):
            cap.append((x, 50 + 14 * max(0.0, math.sin(2 * math.pi * 4 * x / W)) ** 0.6
                        + 6 * math.sin(2 * math.pi * 8 * x / W)))
        cap.append((W + 40, 7))
        d.shape(poly(cap), '#FFFFFF', sz=60, rim=False, band=False)
        d.line(poly(cap[1:-1], closed=False), sw=4, col='#BFDDF5')
        d.line('M-40 %dH%d' % (34, W + 40), sw=5, col='#E3F0FB')

        def sparkles():
            for x, y in [(70, 24), (230, 30), (400, 20)]:
                E.sparkle(d, x, y, 10, '#BDE0FE')
            for x, y in [(150, 82), (330, 88), (480, 80)]:
                d.flat(ell(x, y, 18, 5), '#D6ECFB')
        tiled(d, sparkles, W)


def _grass_road(d, W, H, grass, dirt, leaves):
    d.shape(poly(_wavy_bottom(W, 98, 6, 3)), dirt, sz=200, rim=False, band=False)

    def stones():
        for x, y, r in [(60, 74, 9), (200, 88, 7), (330, 70, 10), (450, 90, 6)]:
            d.shape(ell(x, y, r * 1.4, r), dark(dirt, 0.15), sz=r * 2, rim=False, band=False, outline=False)
    tiled(d, stones, W)
    # grass on top hangs over the dirt in tufts
    pts = [(-40, 7)]
    n = 16
    for i in range(-1, n + 1):
        x0 = i * W / n
        pts.append((x0 + W / n * 0.5, 46 + (6 if i % 2 else 0)))
        pts.append((x0 + W / n, 30))
    pts.append((W + 40, 7))
    d.shape(rpoly(pts, 6), grass, sz=40, rim=False, band=False)
    d.flat(rr(-40, 7, W + 80, 10), light(grass, 0.3))

    def blades():
        for i, x in enumerate(range(16, W, 32)):
            d.line('M%d %dl%d %d' % (x, 26 + (i % 3) * 4, 4 if i % 2 else -4, -10), sw=4, col=dark(grass, 0.2))
        old = d.sw
        d.sw = 4
        for x, c in (((110, PINK), (370, YELLOW)) if leaves else ((120, WHITE), (380, WHITE))):
            E.flower_head(d, x, 22, 10, c)
        d.sw = old
    tiled(d, blades, W)


def fill(place):
    d = Doc(FILL_W, FILL_H, sw=6)
    t = THEMES[place]
    d.add('<rect width="%d" height="%d" fill="%s"/>' % (FILL_W, FILL_H, t['soil']))
    getattr(_Fill, place)(d, FILL_W, FILL_H, t['soil'])
    return d


def _pebbles(d, W, H, soil, items, col=None, outline=True):
    col = col or dark(soil, 0.2)

    def draw():
        for x, y, r in items:
            d.shape(ell(x, y, r * 1.3, r), col, sz=r * 2, rim=True, band=False, lt=light(col, 0.15),
                    outline=outline)
    tiled(d, draw, W, H)


def _speckle(d, W, H, col, pts, r=5):
    def draw():
        for x, y in pts:
            d.flat(circ(x, y, r), col)
    tiled(d, draw, W, H)


_STONES = [(60, 70, 22), (300, 40, 16), (430, 180, 26), (150, 250, 18), (350, 330, 22), (40, 420, 16),
           (230, 470, 24), (480, 450, 14)]
_SPECKS = [(120, 120), (260, 160), (400, 90), (90, 330), (300, 240), (470, 300), (190, 400), (380, 470), (20, 200),
           (240, 30)]


class _Fill:
    @staticmethod
    def City(d, W, H, soil):
        _speckle(d, W, H, dark(soil, 0.12), _SPECKS, 6)
        _pebbles(d, W, H, soil, _STONES, col='#B9A79A')

    @staticmethod
    def Jungle(d, W, H, soil):
        def roots():
            for x, y in [(100, 150), (360, 400)]:
                d.line('M%d %dq40 30 80 10t80 20' % (x - 80, y), sw=16, col=OUT)
                d.line('M%d %dq40 30 80 10t80 20' % (x - 80, y), sw=8, col='#A8774E')
        tiled(d, roots, W, H)
        _speckle(d, W, H, dark(soil, 0.15), _SPECKS, 6)
        _pebbles(d, W, H, soil, _STONES[::2], col='#9A8A80')

    @staticmethod
    def Farm(d, W, H, soil):
        _speckle(d, W, H, dark(soil, 0.12), _SPECKS, 6)
        _pebbles(d, W, H, soil, _STONES[1::2], col='#B59A86')

        def worm():
            d.line('M320 130q15 -16 30 0t30 0t30 0', sw=18, col=OUT)
            d.line('M320 130q15 -16 30 0t30 0t30 0', sw=10, col=PINK)
            d.flat(circ(413, 128, 3), OUT)
            d.line('M90 360q20 30 40 10', sw=14, col=OUT)
            d.line('M90 360q20 30 40 10', sw=7, col='#C7905F')
        tiled(d, worm, W, H)

    @staticmethod
    def Desert(d, W, H, soil):
        def layers():
            for y, c in [(60, '#E9B46C'), (190, '#D99A52'), (320, '#EDBB73'), (450, '#D99A52')]:
                pts = [(x, y + 14 * math.sin(2 * math.pi * 2 * x / W)) for x in range(-40, W + 41, 8)]
                band = pts + [(x, y + 56 + 10 * math.sin(2 * math.pi * 2 * x / W + 1)) for x, _ in pts[::-1]]
                d.flat(poly(band), c)
        tiled(d, layers, 0, H)
        _pebbles(d, W, H, soil, _STONES[::3], col='#C98E5A')

        def shell():
            with d.at(380, 250):
                d.shape(circ(0, 0, 24), CREAM, sz=40)
                d.line('M0 0a8 8 0 1 1 8 8a16 16 0 1 1 -20 -14', sw=4)
        tiled(d, shell, W, H)

    @staticmethod
    def Castle(d, W, H, soil):
        def bricks():
            bh = 64
            for r in range(H // bh):
                off = (r % 2) * 64
                for c in range(-1, W // 128 + 1):
                    x = c * 128 + off
                    y = r * bh
                    col = ['#A294A8', '#9A8BA0', '#AC9FB2'][(r + c) % 3]
                    d.shape(rr(x + 6, y + 6, 116, bh - 12, 14), col, sz=40, rim=True, band=True, outline=False)
                    d.line(rr(x + 6, y + 6, 116, bh - 12, 14), sw=4, col=dark(soil, 0.3))
        tiled(d, bricks, W, H)

    @staticmethod
    def Winter(d, W, H, soil):
        def layers():
            for y, c in [(40, '#A9D0F0'), (300, '#C9E2F6')]:
                pts = [(x, y + 18 * math.sin(2 * math.pi * x / W)) for x in range(-40, W + 41, 8)]
                band = pts + [(x, y + 120 + 18 * math.sin(2 * math.pi * x / W + 2)) for x, _ in pts[::-1]]
                d.flat(poly(band), c)
        tiled(d, layers, 0, H)
        _pebbles(d, W, H, soil, _STONES[1::2], col='#D8ECFA')

        def glints():
            for x, y in [(100, 200), (420, 60), (260, 420)]:
                E.sparkle(d, x, y, 14, WHITE)
        tiled(d, glints, W, H)
