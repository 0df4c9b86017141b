"""Round badges with each place's icon (the map's place buttons and the sign above the garage door).
A badge is centred on the origin, radius 140 px (about 300x300 with its outline)."""
from artlib import (YELLOW, ORANGE, RED, PINK, GREEN, BLUE, PURPLE, WHITE, light, dark, circ, bumps_top, f)
import elements as E

R = 140

DISC = {
    'City': ('#8EC3FF', '#DDF0FF', '#7FD49A'),
    'Jungle': ('#7FD6B0', '#E3FBEA', '#4FB079'),
    'Farm': ('#8CCBFF', '#FFF3D2', '#86CB6E'),
    'Desert': ('#FFB86B', '#FFE9B8', '#F5BC62'),
    'Castle': ('#A9B8FF', '#F1E7FF', '#7CC47E'),
    'Winter': ('#A9D8FF', '#F2FAFF', '#FFFFFF'),
}
RING = {'City': BLUE, 'Jungle': GREEN, 'Farm': RED, 'Desert': ORANGE, 'Castle': PURPLE, 'Winter': '#6FB6F0'}


def badge(d, place, ring=None):
    ring = ring or RING[place]
    top, bottom, hill = DISC[place]
    d.shape(circ(0, 0, R), ring, sz=R * 2)
    disc = circ(0, -4, R * 0.8)
    d.outline(disc, sw=d.sw * 0.8)
    d.flat(disc, d.grad([(0, top), (1, bottom)]))
    with d.clip(disc):
        d.shape(bumps_top(-R, R, R * 0.42, 3, R * 0.06, closed_to=R * 1.2), hill, sz=80, rim=False,
                dk=dark(hill, 0.12) if place != 'Winter' else '#D6ECFB')
        ICON[place](d)
    d.line('M%s %sA%s %s 0 0 1 %s %s' % (f(-R * 0.62), f(-R * 0.62), f(R * 0.88), f(R * 0.88), f(R * 0.2),
                                        f(-R * 0.86)), sw=d.sw * 1.4, col=light(ring, 0.55))


def _city(d):
    with d.at(0, R * 0.5, 0.3):
        E.tall_building(d, 200, 520, col=BLUE, cols=2)
    with d.at(-R * 0.42, R * 0.52, 0.3):
        E.tall_building(d, 180, 380, col=ORANGE, cols=2, roof=YELLOW)
    with d.at(R * 0.42, R * 0.52, 0.3):
        E.tall_building(d, 170, 330, col=PURPLE, cols=2)
    with d.at(R * 0.45, -R * 0.4, 0.18):
        E.cloud(d, 300)


def _jungle(d):
    with d.at(-R * 0.05, R * 0.55, 0.3):
        E.palm(d, 520, lean=0.22, nuts=True)
    with d.at(R * 0.38, R * 0.58, 0.3):
        E.fern(d, 300, col='#3FA36B')
    with d.at(-R * 0.42, R * 0.6, 0.28):
        E.bush(d, 260, flowers=PINK)


def _farm(d):
    with d.at(0, R * 0.5, 0.33):
        E.barn(d, 480, 420)
    with d.at(R * 0.5, R * 0.55, 0.26):
        E.haystack(d, 260)
    with d.at(-R * 0.5, -R * 0.35, 0.26):
        E.sun(d, 100)


def _desert(d):
    with d.at(R * 0.2, R * 0.52, 0.28):
        E.pyramid(d, 600)
    with d.at(-R * 0.3, R * 0.55, 0.3):
        E.cactus_tall(d, 460)
    with d.at(R * 0.35, -R * 0.35, 0.24):
        E.sun(d, 100)


def _castle(d):
    with d.at(0, R * 0.5, 0.32):
        E.castle_wall(d, 420, 240)
    with d.at(-R * 0.42, R * 0.5, 0.3):
        E.castle_tower(d, 180, 480, roof=RED)
    with d.at(R * 0.42, R * 0.5, 0.3):
        E.castle_tower(d, 180, 480, roof=BLUE)


def _winter(d):
    with d.at(R * 0.2, R * 0.55, 0.32):
        E.snowman(d, 380)
    with d.at(-R * 0.38, R * 0.55, 0.26):
        E.pine(d, 480, snow=E.SNOW)
    for x, y in [(-R * 0.5, -R * 0.3), (R * 0.55, -R * 0.2), (-R * 0.1, -R * 0.55)]:
        d.flat(circ(x, y, 7), WHITE)


ICON = {'City': _city, 'Jungle': _jungle, 'Farm': _farm, 'Desert': _desert, 'Castle': _castle, 'Winter': _winter}
