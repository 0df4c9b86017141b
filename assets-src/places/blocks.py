"""Level blocks of the six places, as data (world units, 1 unit = 100 px, x to the right from the block's
left edge, y up).

A level is a row of blocks: block_start, some of block_mid1..3, block_end. Every block is 150 units long and
its ground is at height 0 at both ends, so any two blocks join without a step. The ground is a sum of smooth
bumps (raised cosines); each place has its own character (Desert: long high dunes, Winter: gentle slopes,
Jungle: many little bumps ...). Everything comes from a generator seeded by the place and block name, so the
output is the same on every run.
"""
import math
import random

import props

LENGTH = 150.0
STEP = 2.0  # distance between ground points
MAX_SLOPE = math.tan(math.radians(19.0))
PICKUP_HOVER = 1.3  # how high a pickup's centre floats above the ground
SINK = 0.12  # how far standing decor is pushed into the ground

# (centre, half width, height) of each bump; negative heights are dips.
TEMPLATES = {
    'block_start': dict(
        flat=(20.0, LENGTH),
        bumps=[(42, 14, 2.0), (70, 10, -1.2), (94, 6, 0.8), (124, 16, 2.6)],
        pickups=[(40, 0), (44, 0), (90, 0), (124, 0), (128, 0)],
        obstacles=[], boosters=[], figures=[]),
    'block_mid1': dict(
        flat=(0.0, LENGTH),
        bumps=[(24, 16, 2.8), (58, 12, -1.5), (86, 7, 1.0), (102, 7, 0.9), (130, 16, 2.4)],
        pickups=[(20, 0), (24, 0), (28, 0), (94, 0)],
        obstacles=[(70, 0)], boosters=[(4, 0)], figures=[(112, 0)]),
    'block_mid2': dict(
        flat=(0.0, LENGTH),
        bumps=[(14, 7, 0.9), (32, 8, 1.1), (52, 9, -0.9), (76, 14, 3.2), (104, 9, -1.2), (122, 6, 0.9),
               (138, 7, 0.8)],
        pickups=[(32, 0), (72, 0), (76, 0), (80, 0)],
        obstacles=[(44, 0), (112, 0)], boosters=[], figures=[]),
    'block_mid3': dict(
        flat=(0.0, LENGTH),
        bumps=[(40, 24, 4.6), (86, 15, -2.2), (118, 10, 1.8), (141, 6, 0.7)],
        pickups=[(36, 0), (40, 0), (44, 0), (118, 0)],
        obstacles=[(100, 0)], boosters=[(10, 0)], figures=[(66, 0)]),
    'block_end': dict(
        flat=(0.0, 108.0),
        bumps=[(20, 12, 1.6), (48, 12, -1.3), (82, 16, 2.4)],
        pickups=[(78, 0), (82, 0), (86, 0)],
        obstacles=[(60, 0)], boosters=[], figures=[], finish=130.0),
}
BLOCKS = list(TEMPLATES)

# (height factor, width factor) of the bumps, per place
STYLE = {
    'City': (1.0, 1.0),
    'Jungle': (1.1, 0.9),
    'Farm': (1.0, 1.1),
    'Desert': (1.3, 1.2),
    'Castle': (1.15, 1.0),
    'Winter': (0.85, 1.1),
}


def _bump(x, c, hw, h):
    t = (x - c) / hw
    if abs(t) >= 1:
        return 0.0
    return h * 0.5 * (1 + math.cos(math.pi * t))


class Ground:
    def __init__(self, pts):
        self.pts = pts

    def y(self, x):
        pts = self.pts
        if x <= pts[0][0]:
            return pts[0][1]
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            if xa <= x <= xb:
                return ya + (yb - ya) * (x - xa) / (xb - xa)
        return pts[-1][1]

    def slope(self, x, half=0.5):
        return (self.y(x + half) - self.y(x - half)) / (2 * half)

    def span(self, x0, x1):
        ys = [self.y(x0 + (x1 - x0) * i / 8) for i in range(9)]
        return min(ys), max(ys)

    def max_slope(self):
        return max(abs((yb - ya) / (xb - xa)) for (xa, ya), (xb, yb) in zip(self.pts, self.pts[1:]))


def ground_points(place, name):
    tpl = TEMPLATES[name]
    hf, wf = STYLE[place]
    rng = random.Random('%s/%s/ground' % (place, name))
    lo, hi = tpl['flat']
    bumps = []
    for c, hw, h in tpl['bumps']:
        c = c + rng.uniform(-2.5, 2.5)
        hw = hw * wf * rng.uniform(0.92, 1.08)
        h = h * hf * rng.uniform(0.85, 1.15)
        # keep the bump inside the part of the block that may rise and fall
        hw = min(hw, c - lo, hi - c)
        bumps.append((c, hw, h))
    xs = [i * STEP for i in range(int(LENGTH / STEP) + 1)]
    ys = [sum(_bump(x, *b) for b in bumps) for x in xs]
    g = Ground(list(zip(xs, ys)))
    s = g.max_slope()
    if s > MAX_SLOPE:
        k = MAX_SLOPE / s * 0.98
        ys = [y * k for y in ys]
    ys[0] = ys[-1] = 0.0
    return [(x, round(y, 3)) for x, y in zip(xs, ys)]


def _settle(g, x, need, lo=1.0, hi=LENGTH - 1.0, reach=8.0):
    """The nearest x (searching outwards in half units) where the ground is flat enough: need is the largest
    slope allowed over +-1.5 units."""
    for i in range(int(reach * 2) + 1):
        for sgn in (1, -1):
            xx = x + sgn * i * 0.5
            if lo <= xx <= hi and all(abs(g.slope(xx + dx)) <= need for dx in (-1.5, 0, 1.5)):
                return xx
    return None


def _r(v):
    return round(v, 2)


def build(place, name):
    tpl = TEMPLATES[name]
    rng = random.Random('%s/%s/things' % (place, name))
    g = Ground(ground_points(place, name))
    objects = []
    taken = []  # x ranges kept free of front decor

    for x, _ in tpl['boosters']:
        xx = _settle(g, x, 0.06, lo=2.5)
        if xx is not None:
            objects.append({'type': 'booster', 'x': _r(xx), 'y': _r(g.y(xx))})
            taken.append((xx - 3, xx + 3))
    for x, _ in tpl['obstacles']:
        xx = _settle(g, x + rng.uniform(-2, 2), 0.12)
        if xx is not None:
            objects.append({'type': 'obstacle', 'x': _r(xx), 'y': _r(g.y(xx))})
            taken.append((xx - 2, xx + 2))
    for x, _ in tpl['figures']:
        xx = _settle(g, x, 0.08)
        if xx is not None:
            objects.append({'type': 'figure', 'x': _r(xx), 'y': _r(g.y(xx))})
            taken.append((xx - 3, xx + 3))
    for x, _ in tpl['pickups']:
        objects.append({'type': 'pickup', 'x': _r(x), 'y': _r(g.y(x) + PICKUP_HOVER)})

    decor = []
    back = [p for p in props.DECOR[place] if p.layer == 'back']
    front = [p for p in props.DECOR[place] if p.layer == 'front']
    keep_clear = []
    if name == 'block_start':
        decor.append({'image': 'start', 'x': 8.0, 'y': _r(g.y(8.0) - SINK), 'scale': 1.0, 'layer': 'back'})
        keep_clear.append((4.0, 12.0))
    if 'finish' in tpl:
        keep_clear.append((tpl['finish'] - 5, tpl['finish'] + 5))

    x = rng.uniform(2.0, 5.0)
    last = None
    while x < LENGTH - 1:
        choices = [p for p in back if p is not last]
        weights = [p.weight for p in choices]
        order = []
        while choices:
            p = rng.choices(choices, weights)[0]
            i = choices.index(p)
            order.append(p)
            del choices[i], weights[i]
        placed = None
        for p in order:
            scale = 1.0 if p.flat < 0.5 else rng.choice([0.85, 0.95, 1.0, 1.1])
            half = p.foot / 100.0 * scale
            lo, hi = g.span(x - half, x + half)
            width = p.w / 100.0 * scale
            clear = all(x + width / 2 < a or x - width / 2 > b for a, b in keep_clear)
            if hi - lo <= p.flat and clear:
                placed = (p, scale, lo)
                break
        if placed:
            p, scale, lo = placed
            decor.append({'image': p.name, 'x': _r(x), 'y': _r(lo - SINK), 'scale': scale, 'layer': 'back'})
            last = p
            x += p.w / 100.0 * scale * 0.55 + rng.uniform(3.0, 7.5)
        else:
            x += 1.5

    x = rng.uniform(10.0, 16.0)
    while x < LENGTH - 2:
        p = front[rng.randrange(len(front))]
        half = p.w / 200.0
        lo, hi = g.span(x - half, x + half)
        free = all(x + half < a or x - half > b for a, b in taken + keep_clear)
        if hi - lo <= p.flat and free:
            decor.append({'image': p.name, 'x': _r(x), 'y': _r(lo - 0.3), 'scale': 1.0, 'layer': 'front'})
            x += rng.uniform(18.0, 30.0)
        else:
            x += 2.0

    block = {'length': int(LENGTH), 'ground': [[_r(px), py] for px, py in g.pts], 'decor': decor,
             'objects': objects}
    if 'finish' in tpl:
        block['finish'] = tpl['finish']
    return block


def to_json(block):
    """The block as readable JSON: one ground point pair per entry, one decor or object per line."""
    def num(v):
        if isinstance(v, float) and v == int(v):
            return '%d' % v if abs(v) < 1e15 else repr(v)
        return repr(v)

    def obj(o):
        return '{' + ', '.join('"%s": %s' % (k, ('"%s"' % v) if isinstance(v, str) else num(v))
                               for k, v in o.items()) + '}'

    ground = [('[%s, %s]' % (num(x), num(y))) for x, y in block['ground']]
    lines = ['{', '  "length": %d,' % block['length'], '  "ground": [']
    for i in range(0, len(ground), 8):
        chunk = ', '.join(ground[i:i + 8])
        lines.append('    ' + chunk + (',' if i + 8 < len(ground) else ''))
    lines.append('  ],')
    for key in ('decor', 'objects'):
        items = block[key]
        lines.append('  "%s": [' % key)
        for i, o in enumerate(items):
            lines.append('    ' + obj(o) + (',' if i + 1 < len(items) else ''))
        lines.append('  ]' + (',' if key == 'decor' or 'finish' in block else ''))
    if 'finish' in block:
        lines.append('  "finish": %s' % num(block['finish']))
    lines.append('}')
    return '\n'.join(lines) + '\n'


def check(place, name, block):
    """Problems with a block (an empty list when it is fine)."""
    errs = []
    pts = block['ground']
    if block['length'] != 150:
        errs.append('length is not 150')
    if pts[0] != [0, 0] and pts[0] != [0.0, 0.0]:
        errs.append('ground does not start at (0, 0)')
    if pts[-1][0] != 150 or pts[-1][1] != 0:
        errs.append('ground does not end at (150, 0)')
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        if not (1.0 <= xb - xa <= 5.0):
            errs.append('ground points %s and %s are not 1..5 units apart' % (xa, xb))
        if abs(yb - ya) / (xb - xa) > math.tan(math.radians(20.0)):
            errs.append('slope between x=%s and x=%s is steeper than 20 degrees' % (xa, xb))
    g = Ground([tuple(p) for p in pts])
    kinds = [o['type'] for o in block['objects']]
    if name == 'block_start':
        if any(abs(g.y(x)) > 1e-9 for x in range(0, 21)):
            errs.append('the first 20 units are not flat')
        if not any(d['image'] == 'start' and 6 <= d['x'] <= 10 for d in block['decor']):
            errs.append('no start sign near x=8')
    if name == 'block_end':
        fx = block.get('finish')
        if fx is None:
            errs.append('no finish')
        elif any(abs(g.y(x)) > 1e-9 for x in range(int(fx) - 10, 151)):
            errs.append('the ground around and after the finish is not flat')
    elif 'finish' in block:
        errs.append('finish in a block that is not the end block')
    if name.startswith('block_mid'):
        for kind, lo, hi in (('pickup', 2, 4), ('obstacle', 0, 2), ('booster', 0, 1), ('figure', 0, 1)):
            n = kinds.count(kind)
            if not lo <= n <= hi:
                errs.append('%d %ss (want %d..%d)' % (n, kind, lo, hi))
    names = {p.name for p in props.DECOR[place]} | {'start'}
    for d in block['decor']:
        if d['image'] not in names:
            errs.append('unknown decor %s' % d['image'])
        if d['layer'] not in ('back', 'front'):
            errs.append('bad layer %s' % d['layer'])
    for o in block['objects']:
        if o['type'] not in ('booster', 'obstacle', 'pickup', 'figure'):
            errs.append('bad object type %s' % o['type'])
        if o['type'] == 'pickup':
            if o['y'] - g.y(o['x']) < 0.6:
                errs.append('pickup at x=%s is inside the ground' % o['x'])
        elif abs(o['y'] - g.y(o['x'])) > 0.02:
            errs.append('%s at x=%s does not stand on the ground' % (o['type'], o['x']))
    return errs
