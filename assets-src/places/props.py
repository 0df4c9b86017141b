"""The separate pictures of each place: decor pieces, the start sign, the finish arch and the three world
objects (booster, obstacle, pickup).

Every standing picture has its anchor at the bottom centre of the PNG: the game puts that point on the
(x, y) written in the level blocks. Pickups are anchored at their centre.
"""
import math
import os
import subprocess

from pngread import read_png, alpha_bbox
from artlib import (Doc, YELLOW, ORANGE, RED, PINK, GREEN, BLUE, SKY, PURPLE, CREAM)
import elements as E

PROBE = 2400  # the canvas a piece is measured on (pixels)
PROBE_ZOOM = 4  # ... rendered this many times smaller
BASE = 8  # the drawing stands this many pixels above the bottom edge, so its outline is not cut off


class Piece:
    """One picture: name, canvas size, how to draw it, where it lives in a level.

    layer: 'back' (behind the road, grows out of the ground) or 'front' (small, in front of the car).
    foot: half the width of the part that touches the ground, in pixels (to sink it into slopes).
    flat: how much the ground may rise or fall under its foot, in world units, before it looks wrong.
    weight: how often the level generator picks it.
    """

    def __init__(self, name, w, h, draw, layer='back', foot=40, flat=1.0, weight=1.0, anchor='bottom'):
        self.auto = w is None
        self.name, self.w, self.h, self.draw = name, w, h, draw
        self.layer, self.foot, self.flat, self.weight, self.anchor = layer, foot, flat, weight, anchor

    def doc(self, w=None, h=None):
        w = self.w if w is None else w
        h = self.h if h is None else h
        d = Doc(w, h, sw=8)
        if self.anchor == 'centre':
            with d.at(w / 2, h / 2):
                self.draw(d)
        else:
            with d.at(w / 2, h - BASE):
                self.draw(d)
        return d

    def fit(self, workdir, margin=12):
        """Size the canvas to the drawing: render it once, small, on a big canvas and measure it. The canvas
        stays centred on the anchor (bottom centre, or centre for pickups)."""
        if not self.auto:
            return
        probe = os.path.join(workdir, 'probe-%s.svg' % self.name)
        png = probe[:-4] + '.png'
        with open(probe, 'w') as fh:
            fh.write(self.doc(PROBE, PROBE).svg())
        subprocess.run(['rsvg-convert', '-z', str(1 / PROBE_ZOOM), probe, '-o', png], check=True)
        w, h, px = read_png(png)
        box = alpha_bbox(w, h, px)
        if box is None:
            raise ValueError('%s draws nothing' % self.name)
        left, top, right, bottom = [v * PROBE_ZOOM for v in box]
        right += PROBE_ZOOM
        bottom += PROBE_ZOOM
        cx = PROBE / 2
        half = max(cx - left, right - cx) + margin
        self.w = int(math.ceil(half)) * 2
        if self.anchor == 'centre':
            cy = PROBE / 2
            halfh = max(cy - top, bottom - cy) + margin
            self.h = int(math.ceil(halfh)) * 2
        else:
            self.h = int(math.ceil(PROBE - top + margin))


def _k(fn, k, *a, **kw):
    """Draw fn scaled by k around the anchor (outline width stays the same)."""
    def draw(d):
        with d.at(0, 0, k):
            fn(d, *a, **kw)
    return draw


DECOR = {
    'City': [
        Piece('tree', None, None, lambda d: E.round_tree(d, 440), foot=34, weight=2.0),
        Piece('house', None, None, lambda d: E.house(d, 440, 400, wall=CREAM, roof=RED, door=BLUE), foot=190,
              flat=0.35, weight=1.2),
        Piece('house2', None, None, lambda d: E.house(d, 440, 400, wall='#FFE0B3', roof=BLUE, door=GREEN, chimney=False),
              foot=190, flat=0.35, weight=1.0),
        Piece('tower', None, None, lambda d: E.tall_building(d, 320, 760, col=PURPLE, roof=YELLOW), foot=160, flat=0.3,
              weight=0.8),
        Piece('lamp', None, None, lambda d: E.street_lamp(d, 420), foot=34, weight=0.7),
        Piece('traffic_light', None, None, lambda d: E.traffic_light(d, 380), foot=30, weight=0.6),
        Piece('hydrant', None, None, _k(E.hydrant, 1.0), layer='front', foot=54, flat=0.3),
        Piece('bush', None, None, lambda d: E.bush(d, 270, flowers=PINK), layer='front', foot=120, flat=0.5),
    ],
    'Jungle': [
        Piece('palm', None, None, lambda d: E.palm(d, 600, lean=0.16), foot=36, weight=1.6),
        Piece('big_tree', None, None, lambda d: E.jungle_tree(d, 680), foot=90, weight=1.4),
        Piece('bamboo', None, None, lambda d: E.bamboo(d, 560), foot=70, weight=1.0),
        Piece('rock', None, None, lambda d: E.rock(d, 260, col='#A9A4BD', moss=GREEN), foot=120, flat=0.5,
              weight=0.8),
        Piece('fern', None, None, lambda d: E.fern(d, 320, col='#56B870'), layer='front', foot=30),
        Piece('flower_bush', None, None, lambda d: E.bush(d, 270, col='#4FAE6A', flowers=ORANGE), layer='front',
              foot=120, flat=0.5),
    ],
    'Farm': [
        Piece('barn', None, None, lambda d: E.barn(d, 580, 500), foot=270, flat=0.3, weight=0.9),
        Piece('apple_tree', None, None, lambda d: E.round_tree(d, 450, fruit=RED), foot=34, weight=1.8),
        Piece('windmill', None, None, lambda d: E.windmill(d, 640), foot=100, flat=0.4, weight=0.7),
        Piece('haystack', None, None, lambda d: E.haystack(d, 290), foot=140, flat=0.4, weight=1.2),
        Piece('fence', None, None, lambda d: E.fence(d, 440, posts=5), foot=200, flat=0.3, weight=1.2),
        Piece('sunflower', None, None, lambda d: E.sunflower(d, 380), foot=10, weight=1.0),
        Piece('flowers', None, None, lambda d: E.flowers(d, 210), layer='front', foot=100, flat=0.5),
    ],
    'Desert': [
        Piece('cactus', None, None, lambda d: E.cactus_tall(d, 470), foot=50, weight=1.8),
        Piece('round_cactus', None, None, lambda d: E.cactus_round(d, 220), foot=100, flat=0.5, weight=1.2),
        Piece('palm', None, None, lambda d: E.palm(d, 600, lean=-0.14, leaf='#5DBB63'), foot=36, weight=0.9),
        Piece('mesa_rock', None, None, lambda d: E.desert_rock(d, 430), foot=210, flat=0.4, weight=0.8),
        Piece('pyramid', None, None, lambda d: E.pyramid(d, 640), foot=320, flat=0.3, weight=0.6),
        Piece('tumbleweed', None, None, lambda d: E.tumbleweed(d, 90), layer='front', foot=40, flat=0.5),
    ],
    'Castle': [
        Piece('tower', None, None, lambda d: E.castle_tower(d, 220, 620), foot=110, flat=0.3, weight=1.0),
        Piece('wall', None, None, lambda d: E.castle_wall(d, 530, 300), foot=265, flat=0.3, weight=0.8),
        Piece('flag', None, None, lambda d: E.banner_flag(d, 470, col=BLUE), foot=14, weight=1.2),
        Piece('well', None, None, lambda d: E.well(d, 270), foot=135, flat=0.3, weight=0.7),
        Piece('tree', None, None, lambda d: E.round_tree(d, 440, crown='#5DB870'), foot=34, weight=1.6),
        Piece('berry_bush', None, None, lambda d: E.bush(d, 270, col='#55AE68', berries=RED), layer='front',
              foot=120, flat=0.5),
    ],
    'Winter': [
        Piece('pine', None, None, lambda d: E.pine(d, 520, snow=E.SNOW), foot=30, weight=2.0),
        Piece('snowman', None, None, lambda d: E.snowman(d, 400), foot=90, flat=0.4, weight=1.0),
        Piece('igloo', None, None, lambda d: E.igloo(d, 460), foot=220, flat=0.3, weight=0.8),
        Piece('crystal', None, None, lambda d: E.ice_crystal(d, 320), foot=120, flat=0.4, weight=0.8),
        Piece('candy_cane', None, None, lambda d: E.candy_cane(d, 340), foot=14, weight=0.6),
        Piece('snow_pile', None, None, lambda d: E.snow_pile(d, 270), layer='front', foot=120, flat=0.5),
    ],
}

THEME_COLOUR = {'City': BLUE, 'Jungle': GREEN, 'Farm': RED, 'Desert': ORANGE, 'Castle': PURPLE, 'Winter': SKY}

FINISH_POST = {'City': RED, 'Jungle': ORANGE, 'Farm': RED, 'Desert': PURPLE, 'Castle': BLUE, 'Winter': RED}

OBSTACLE = {
    # name of the thing, how to draw it, its collision shape for the game
    'City': ('box', lambda d: E.cardboard_box(d, 150), 'box'),
    'Jungle': ('coconut', lambda d: E.coconut_ball(d, 150), 'circle'),
    'Farm': ('hay_bale', lambda d: E.hay_bale(d, 146), 'box'),
    'Desert': ('pot', lambda d: E.clay_pot(d, 138), 'box'),
    'Castle': ('barrel', lambda d: E.barrel(d, 136), 'box'),
    'Winter': ('snowball', lambda d: E.snowball(d, 150), 'circle'),
}

PICKUP = {
    'City': ('coin', lambda d: E.coin(d, 54)),
    'Jungle': ('emerald', lambda d: E.gem(d, 54, col=GREEN)),
    'Farm': ('star', lambda d: E.star_pickup(d, 54)),
    'Desert': ('ruby', lambda d: E.gem(d, 54, col=RED)),
    'Castle': ('amethyst', lambda d: E.gem(d, 54, col=PURPLE)),
    'Winter': ('snowflake', lambda d: E.snow_crystal(d, 46)),
}


def pieces(place):
    """Every picture of the place except the backdrops: list of Piece."""
    out = list(DECOR[place])
    out.append(Piece('finish', None, None, lambda d: E.finish_arch(d, 340, 560, post=FINISH_POST[place]), foot=150,
                     flat=0.1))
    out.append(Piece('start', None, None, lambda d: E.start_sign(d, 390, board=GREEN), foot=14, flat=0.2))
    out.append(Piece('booster', 300, 120, lambda d: E.booster(d, 284, 112), foot=140, flat=0.1))
    name, draw, shape = OBSTACLE[place]
    out.append(Piece('obstacle', 160, 160, draw, foot=70, flat=0.3))
    pname, pdraw = PICKUP[place]
    out.append(Piece('pickup', 128, 128, pdraw, anchor='centre'))
    return out
