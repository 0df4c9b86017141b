"""The world's props, drawn with artlib. Standing things have their origin at the bottom centre (the point
that touches the ground) and grow upwards (negative y); round things are centred on the origin."""
import math

from artlib import (OUT, YELLOW, ORANGE, RED, PINK, GREEN, BLUE, SKY, PURPLE, BROWN, CREAM, WHITE, mix,
                    light, dark, circ, ell, rr, poly, smooth, rpoly, round_star, band_pts, qcurve, bumps_top,
                    f)

LEAF = GREEN
DEEP_GREEN = mix(GREEN, '#1E7F4F', 0.55)
STONE = '#B8B3C9'
SNOW = '#F4FAFF'
ICE = '#9ED3F5'
SAND = '#F6C870'
WOOD = BROWN
GREY = '#8C89A6'


# ---------------------------------------------------------------- sky things

def cloud(d, w=320, col=WHITE):
    h = w * 0.42
    parts = [ell(0, -h * 0.05, w * 0.5, h * 0.34),
             circ(-w * 0.2, -h * 0.22, h * 0.42),
             circ(w * 0.1, -h * 0.38, h * 0.55),
             circ(w * 0.32, -h * 0.12, h * 0.36)]
    d.shape(parts, col, sz=h * 0.8, lt=WHITE, dk=mix(col, SKY, 0.7), rim=False)


def sun(d, r=130, col=YELLOW, rays=12, face=False):
    for i in range(rays):
        a = math.radians(i * 360 / rays)
        pts = [(math.cos(a - 0.13) * r * 1.18, math.sin(a - 0.13) * r * 1.18),
               (math.cos(a) * r * 1.62, math.sin(a) * r * 1.62),
               (math.cos(a + 0.13) * r * 1.18, math.sin(a + 0.13) * r * 1.18)]
        d.shape(rpoly(pts, r * 0.12), ORANGE if i % 2 else col, sz=r * 0.5, rim=False, band=False)
    d.shape(circ(0, 0, r), col, sz=r * 2, lt=light(col, 0.55), dk=mix(col, ORANGE, 0.55))
    if face:
        d.flat(circ(-r * 0.33, -r * 0.08, r * 0.09), OUT)
        d.flat(circ(r * 0.33, -r * 0.08, r * 0.09), OUT)
        d.line('M%s %sQ0 %s %s %s' % (f(-r * 0.3), f(r * 0.22), f(r * 0.5), f(r * 0.3), f(r * 0.22)),
               sw=d.sw * 0.9)
        d.flat(ell(-r * 0.58, r * 0.2, r * 0.14, r * 0.09), PINK, opacity=0.8)
        d.flat(ell(r * 0.58, r * 0.2, r * 0.14, r * 0.09), PINK, opacity=0.8)


def bird(d, w=60):
    d.line('M%s 0Q%s %s 0 0Q%s %s %s 0' % (f(-w / 2), f(-w / 4), f(-w / 3), f(w / 4), f(-w / 3), f(w / 2)),
           sw=d.sw * 0.8)


def mountain(d, w=800, h=500, col=STONE, cap=SNOW, peaks=1):
    pts = [(-w / 2, 0)]
    if peaks == 1:
        pts += [(-w * 0.08, -h), (w * 0.06, -h * 0.94)]
    else:
        pts += [(-w * 0.22, -h * 0.82), (-w * 0.08, -h * 0.66), (w * 0.12, -h), (w * 0.2, -h * 0.92)]
    pts += [(w / 2, 0)]
    body = rpoly(pts, w * 0.06)
    d.shape(body, col, sz=w * 0.5, rim=False)
    if cap:
        top = max(pts, key=lambda p: -p[1])
        tx, ty = top
        cw = w * 0.17
        cp = [(tx - cw * 1.05, ty + h * 0.26), (tx - cw * 0.12, ty - 6), (tx + cw * 0.25, ty - 2),
              (tx + cw * 1.05, ty + h * 0.27), (tx + cw * 0.55, ty + h * 0.2), (tx + cw * 0.2, ty + h * 0.3),
              (tx - cw * 0.2, ty + h * 0.19), (tx - cw * 0.6, ty + h * 0.31)]
        with d.clip(body):
            d.flat(rpoly(cp, 20), cap)
        d.line(smooth(cp[3:] + cp[:1], closed=False), sw=d.sw * 0.7, col=mix(cap, col, 0.5))


# ---------------------------------------------------------------- plants

def round_tree(d, h=420, crown=LEAF, trunk=WOOD, fruit=None, rng_shift=0):
    tw = h * 0.075
    d.shape(rpoly([(-tw * 1.3, 0), (-tw * 0.8, -h * 0.55), (tw * 0.8, -h * 0.55), (tw * 1.3, 0)], 8),
            trunk, sz=tw * 3)
    cy = -h * 0.64
    R = h * 0.3
    parts = [circ(0, cy, R), circ(-R * 0.78, cy + R * 0.35, R * 0.62), circ(R * 0.8, cy + R * 0.3, R * 0.66),
             circ(-R * 0.35, cy - R * 0.6, R * 0.62), circ(R * 0.42, cy - R * 0.5, R * 0.6)]
    d.shape(parts, crown, sz=R * 2)
    # a soft shine and a few leaf curls
    d.line('M%s %sQ%s %s %s %s' % (f(-R * 0.75), f(cy - R * 0.35), f(-R * 0.6), f(cy - R * 0.9),
                                   f(-R * 0.1), f(cy - R * 1.0)), sw=d.sw * 1.4, col=light(crown, 0.6))
    for (x, y) in [(R * 0.3, cy + R * 0.2), (-R * 0.5, cy + R * 0.5), (R * 0.8, cy - R * 0.25)]:
        d.line('M%s %sq%s %s %s 0' % (f(x - R * 0.12), f(y), f(R * 0.12), f(R * 0.12), f(R * 0.24)),
               sw=d.sw * 0.8, col=dark(crown, 0.35))
    if fruit:
        for (x, y) in [(-R * 0.6, cy + R * 0.05), (R * 0.55, cy - R * 0.3), (R * 0.15, cy + R * 0.55),
                       (-R * 0.1, cy - R * 0.55), (R * 0.95, cy + R * 0.5)]:
            d.shape(circ(x, y, R * 0.14), fruit, sz=R * 0.28)


def pine(d, h=480, col=DEEP_GREEN, snow=None, trunk=WOOD):
    tw = h * 0.06
    d.shape(rr(-tw, -h * 0.2, tw * 2, h * 0.2 + 2, 6), trunk, sz=tw * 2)
    tiers = [(0.16, 0.5, 0.46), (0.4, 0.74, 0.38), (0.62, 1.0, 0.28)]
    for lo, hi, half in tiers:
        pts = [(-h * half, -h * lo), (0, -h * hi), (h * half, -h * lo)]
        body = rpoly(pts, h * 0.06)
        d.shape(body, col, sz=h * half * 1.4)
        if snow:
            sp = [(-h * half * 0.62, -h * (lo + (hi - lo) * 0.36)), (0, -h * hi - 6),
                  (h * half * 0.62, -h * (lo + (hi - lo) * 0.36))]
            w = h * half * 0.62
            y0 = -h * (lo + (hi - lo) * 0.36)
            drip = 'M%s %s' % (f(sp[0][0]), f(sp[0][1]))
            drip += 'L%s %sL%s %s' % (f(0), f(-h * hi - 4), f(sp[2][0]), f(sp[2][1]))
            for i in range(4):
                x1 = w - (i + 1) * w / 2
                drip += 'Q%s %s %s %s' % (f(w - (i + 0.5) * w / 2), f(y0 + h * 0.05), f(x1), f(y0))
            drip += 'Z'
            with d.clip(body):
                d.shape(drip, snow, sz=h * 0.15, outline=False, rim=False)
            d.line(drip, sw=d.sw * 0.6, col=mix(snow, OUT, 0.35))


def palm(d, h=520, lean=0.18, leaf=LEAF, trunk='#C98A4B', nuts=True):
    top = (h * lean, -h * 0.88)
    curve = qcurve((0, 0), (-h * 0.06, -h * 0.5), top, 14)
    d.shape(poly(band_pts(curve, h * 0.12, h * 0.07)), trunk, sz=h * 0.12)
    for i in range(2, 13, 2):
        x, y = curve[i]
        w = h * (0.06 - 0.0018 * i)
        d.line('M%s %sq%s %s %s 0' % (f(x - w), f(y - 4), f(w), f(10), f(2 * w)), sw=d.sw * 0.8,
               col=dark(trunk, 0.35))
    tx, ty = top
    L = h * 0.5
    for ang, s in [(-160, 0.9), (-20, 0.9), (-125, 1.0), (-55, 1.0), (-90, 0.75), (150, 0.7), (30, 0.7)]:
        a = math.radians(ang)
        ex, ey = tx + math.cos(a) * L * s, ty + math.sin(a) * L * s + L * 0.25 * s
        mx, my = tx + math.cos(a) * L * 0.5 * s, ty + math.sin(a) * L * 0.5 * s - L * 0.18 * s
        nx, ny = -math.sin(a) * L * 0.2 * s, math.cos(a) * L * 0.2 * s
        leafd = 'M%s %sQ%s %s %s %sQ%s %s %s %sZ' % (f(tx), f(ty), f(mx + nx), f(my + ny), f(ex), f(ey),
                                                   f(mx - nx), f(my - ny), f(tx), f(ty))
        d.shape(leafd, leaf, sz=L * 0.35)
        d.line('M%s %sQ%s %s %s %s' % (f(tx), f(ty), f(mx), f(my), f(ex), f(ey)), sw=d.sw * 0.6,
               col=dark(leaf, 0.3))
    if nuts:
        for dx, dy in [(-h * 0.04, h * 0.03), (h * 0.04, h * 0.04), (0, h * 0.075)]:
            d.shape(circ(tx + dx, ty + dy, h * 0.04), '#8A5A32', sz=h * 0.08)


def bush(d, w=260, col=LEAF, flowers=None, berries=None):
    h = w * 0.55
    parts = [ell(0, -h * 0.35, w * 0.5, h * 0.38), circ(-w * 0.22, -h * 0.55, h * 0.42),
             circ(w * 0.15, -h * 0.7, h * 0.48), circ(w * 0.36, -h * 0.42, h * 0.36)]
    d.shape(parts, col, sz=h * 1.2)
    d.line('M%s %sq%s %s %s %s' % (f(-w * 0.34), f(-h * 0.62), f(0), f(-h * 0.28), f(w * 0.14),
                                    f(-h * 0.34)), sw=d.sw * 1.1, col=light(col, 0.55))
    if flowers:
        for x, y in [(-w * 0.28, -h * 0.42), (w * 0.05, -h * 0.82), (w * 0.3, -h * 0.45), (-w * 0.02, -h * 0.3)]:
            flower_head(d, x, y, h * 0.12, flowers)
    if berries:
        for x, y in [(-w * 0.25, -h * 0.4), (w * 0.1, -h * 0.75), (w * 0.32, -h * 0.35), (w * 0.02, -h * 0.45)]:
            d.shape(circ(x, y, h * 0.07), berries, sz=h * 0.14)


def flower_head(d, x, y, r, col, centre=YELLOW):
    petals = [circ(x + math.cos(a) * r, y + math.sin(a) * r, r * 0.75)
              for a in (i * math.pi * 2 / 5 - math.pi / 2 for i in range(5))]
    d.shape(petals, col, sz=r * 2, rim=False)
    d.shape(circ(x, y, r * 0.6), centre, sz=r, rim=False)


def flowers(d, w=200, cols=(PINK, YELLOW, RED)):
    """A little clump of grass with flowers on stalks (good in front of the road)."""
    for i, (x, hgt) in enumerate([(-w * 0.3, w * 0.55), (0, w * 0.75), (w * 0.3, w * 0.5)]):
        d.line('M%s 0Q%s %s %s %s' % (f(x * 0.5), f(x * 0.8), f(-hgt * 0.5), f(x), f(-hgt)), sw=d.sw * 1.2,
               col=DEEP_GREEN)
    grass_tuft(d, w, GREEN)
    for i, (x, hgt) in enumerate([(-w * 0.3, w * 0.55), (0, w * 0.75), (w * 0.3, w * 0.5)]):
        flower_head(d, x, -hgt, w * 0.08, cols[i % len(cols)])


def grass_tuft(d, w=200, col=GREEN):
    h = w * 0.45
    pts = [(-w / 2, 0)]
    n = 7
    for i in range(n):
        x0 = -w / 2 + w * i / n
        pts.append((x0 + w / n * 0.5 + (w / n * 0.25 if i % 2 else -w / n * 0.2),
                    -h * (0.7 + 0.3 * ((i * 37) % 5) / 4)))
        pts.append((x0 + w / n, -h * 0.28))
    pts[-1] = (w / 2, 0)
    d.shape(rpoly(pts, 6), col, sz=h)


def fern(d, w=300, col=LEAF):
    for ang, s in [(-150, 0.8), (-30, 0.8), (-120, 1.0), (-60, 1.0), (-90, 1.05)]:
        a = math.radians(ang)
        L = w * 0.62 * s
        ex, ey = math.cos(a) * L, math.sin(a) * L
        c = (math.cos(a) * L * 0.45 + (8 if ang > -90 else -8), math.sin(a) * L * 0.7 - L * 0.15)
        spine = qcurve((0, 0), c, (ex, ey), 12)
        pts = band_pts(spine, w * 0.16 * s, 2)
        d.shape(smooth(pts), col, sz=w * 0.2, rim=False)
        for i in range(2, 11, 2):
            x, y = spine[i]
            d.line('M%s %sL%s %s' % (f(spine[i - 1][0]), f(spine[i - 1][1]), f(x), f(y)), sw=d.sw * 0.5,
                   col=dark(col, 0.3))
        d.line(smooth(spine, closed=False), sw=d.sw * 0.6, col=dark(col, 0.3))


def jungle_tree(d, h=620, col=DEEP_GREEN, vine=GREEN):
    tw = h * 0.06
    trunk = poly([(-tw * 2.2, 0), (-tw * 1.1, -h * 0.1), (-tw, -h * 0.62), (tw, -h * 0.62), (tw * 1.1, -h * 0.1),
                  (tw * 2.3, 0)])
    d.shape(trunk, '#8A5A32', sz=tw * 2)
    d.line('M%s %sL%s %s' % (f(-tw * 0.3), f(-h * 0.1), f(-tw * 0.3), f(-h * 0.5)), sw=d.sw * 0.7,
           col=dark('#8A5A32', 0.3))
    cy = -h * 0.72
    R = h * 0.22
    parts = [ell(0, cy, R * 1.7, R * 0.8), circ(-R * 1.1, cy + R * 0.1, R * 0.7), circ(R * 1.15, cy + R * 0.05, R * 0.75),
             circ(-R * 0.4, cy - R * 0.5, R * 0.8), circ(R * 0.5, cy - R * 0.55, R * 0.78)]
    d.shape(parts, col, sz=R * 2.2)
    for x0, L in [(-R * 1.2, h * 0.28), (R * 0.9, h * 0.36), (-R * 0.2, h * 0.2)]:
        y0 = cy + R * 0.5
        d.line('M%s %sq%s %s 0 %s' % (f(x0), f(y0), f(12), f(L / 2), f(L)), sw=d.sw * 1.2, col=OUT)
        d.line('M%s %sq%s %s 0 %s' % (f(x0), f(y0), f(12), f(L / 2), f(L)), sw=d.sw * 0.6, col=vine)
        for j in range(1, 4):
            yy = y0 + L * j / 4
            d.shape(ell(x0 + 9, yy, 12, 7), vine, sz=16, rim=False, band=False)
    for (x, y) in [(-R * 0.9, cy - R * 0.1), (R * 0.7, cy - R * 0.2), (0, cy + R * 0.35)]:
        d.line('M%s %sq%s %s %s 0' % (f(x - R * 0.15), f(y), f(R * 0.15), f(R * 0.15), f(R * 0.3)),
               sw=d.sw * 0.8, col=light(col, 0.3))


def bamboo(d, h=560, col='#9ED36A'):
    for k, (x, hh) in enumerate([(-40, h * 0.85), (0, h), (42, h * 0.72)]):
        w = 30
        seg = 5
        d.shape(rr(x - w / 2, -hh, w, hh + 2, 10), col, sz=w * 1.2)
        for i in range(1, seg):
            y = -hh * i / seg
            d.line('M%s %sh%s' % (f(x - w / 2 + 2), f(y), f(w - 4)), sw=d.sw * 0.9)
        lx, ly = x + (18 if k != 1 else -18), -hh * 0.62
        dirn = 1 if k != 1 else -1
        d.shape('M%s %sq%s %s %s %sq%s %s %s %sZ' % (f(lx), f(ly), f(dirn * 40), f(-36), f(dirn * 96), f(-20),
                                                     f(-dirn * 40), f(30), f(-dirn * 96), f(20)), GREEN, sz=40,
                rim=False)


def cactus_tall(d, h=460, col='#58B368', flower=PINK):
    w = h * 0.2
    arm_l = [(-w * 0.3, -h * 0.36), (-w * 1.3, -h * 0.36), (-w * 1.3, -h * 0.68)]
    arm_r = [(w * 0.3, -h * 0.52), (w * 1.25, -h * 0.52), (w * 1.25, -h * 0.82)]
    parts = [rr(-w / 2, -h, w, h + 4, w / 2)]
    for arm in (arm_l, arm_r):
        (x0, y0), (x1, y1), (x2, y2) = arm
        aw = w * 0.62
        parts.append(rr(min(x0, x1) - aw / 2, y1 - aw / 2, abs(x1 - x0) + aw / 2, aw, aw / 2))
        parts.append(rr(x1 - aw / 2, y2, aw, y1 - y2 + aw / 2, aw / 2))
    d.shape(parts, col, sz=w * 1.4)
    for x in (-w * 0.18, w * 0.18):
        d.line('M%s %sL%s %s' % (f(x), f(-h + w * 0.5), f(x), f(-w * 0.3)), sw=d.sw * 0.6, col=dark(col, 0.3))
    for x, y in [(-w * 0.3, -h * 0.3), (w * 0.25, -h * 0.6), (-w * 0.25, -h * 0.8), (w * 0.3, -h * 0.15)]:
        d.line('M%s %sl%s %s' % (f(x), f(y), f(-8 if x < 0 else 8), f(-6)), sw=d.sw * 0.5)
    if flower:
        flower_head(d, 0, -h - 6, w * 0.22, flower)


def cactus_round(d, w=220, col='#6FC27A', flower=YELLOW):
    h = w * 0.8
    d.shape(ell(0, -h * 0.5, w * 0.5, h * 0.52), col, sz=w * 0.9)
    for x in (-w * 0.25, 0, w * 0.25):
        d.line('M%s %sQ%s %s %s %s' % (f(x * 0.6), f(-h * 0.96), f(x * 1.3), f(-h * 0.5), f(x * 0.6), f(-h * 0.04)),
               sw=d.sw * 0.6, col=dark(col, 0.3))
    if flower:
        flower_head(d, w * 0.05, -h - 8, w * 0.1, flower, centre=ORANGE)
        flower_head(d, -w * 0.22, -h * 0.9, w * 0.08, PINK)


def tumbleweed(d, r=90, col='#C99A5B'):
    d.shape(circ(0, -r, r), col, sz=r * 2, rim=False)
    for i in range(7):
        a = i * math.pi / 3.5
        d.line('M%s %sQ%s %s %s %s' % (f(math.cos(a) * r * 0.85), f(-r + math.sin(a) * r * 0.85),
                                       f(math.cos(a + 1.2) * r * 0.2), f(-r + math.sin(a + 1.2) * r * 0.2),
                                       f(math.cos(a + 2.6) * r * 0.8), f(-r + math.sin(a + 2.6) * r * 0.8)),
               sw=d.sw * 0.6, col=dark(col, 0.35))


def rock(d, w=240, col=STONE, moss=None):
    h = w * 0.55
    pts = [(-w / 2, 0), (-w * 0.44, -h * 0.6), (-w * 0.15, -h), (w * 0.25, -h * 0.92), (w * 0.5, -h * 0.4),
           (w * 0.48, 0)]
    body = rpoly(pts, w * 0.14)
    d.shape(body, col, sz=w * 0.6)
    d.line('M%s %sl%s %s' % (f(w * 0.05), f(-h * 0.55), f(w * 0.12), f(h * 0.2)), sw=d.sw * 0.7, col=dark(col, 0.3))
    if moss:
        with d.clip(body):
            d.flat(bumps_top(-w * 0.6, w * 0.6, -h * 0.78, 5, h * 0.1, closed_to=-h * 2.0), moss)
        d.line(bumps_top(-w * 0.47, w * 0.4, -h * 0.78, 4, h * 0.1), sw=d.sw * 0.6, col=dark(moss, 0.3))


def desert_rock(d, w=420, col='#E79A5B'):
    h = w * 0.55
    pts = [(-w / 2, 0), (-w * 0.42, -h * 0.8), (-w * 0.3, -h), (w * 0.3, -h), (w * 0.4, -h * 0.75), (w * 0.5, 0)]
    body = rpoly(pts, w * 0.06)
    d.shape(body, col, sz=w * 0.45)
    for y in (0.3, 0.55, 0.8):
        d.line('M%s %sh%s' % (f(-w * 0.4), f(-h * y), f(w * (0.55 + 0.1 * y))), sw=d.sw * 0.6,
               col=dark(col, 0.25))


# ---------------------------------------------------------------- buildings

def window(d, x, y, w, h, frame=WHITE, glass=SKY, round_top=False, cross=True):
    r = w / 2 if round_top else w * 0.15
    body = rr(x, y, w, h, min(r, w * 0.2)) if not round_top else (
        'M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %sZ' % (f(x), f(y + h), f(x), f(y + w / 2), f(w / 2), f(w / 2),
                                                   f(x + w), f(y + w / 2), f(x + w), f(y + h)))
    d.shape(body, glass, sz=min(w, h), rim=False, sd=(0, 0),
            shine=['M%s %sl%s %sl%s 0l%s %sZ' % (f(x + w * 0.15), f(y + h * 0.85), f(w * 0.35), f(-h * 0.7),
                                                   f(w * 0.22), f(-w * 0.35), f(h * 0.7))])
    if cross:
        d.line('M%s %sv%sM%s %sh%s' % (f(x + w / 2), f(y + (w / 2 if round_top else 0)), f(h - (w / 2 if round_top else 0)),
                                      f(x), f(y + h * 0.55), f(w)), sw=d.sw * 0.8, col=OUT)


def house(d, w=420, h=360, wall=CREAM, roof=RED, door=BLUE, chimney=True):
    wh = h * 0.58
    if chimney:
        d.shape(rr(w * 0.2, -h * 0.98, w * 0.12, h * 0.4, 6), mix(roof, BROWN, 0.5), sz=w * 0.12)
    d.shape(rr(-w * 0.42, -wh, w * 0.84, wh + 2, 10), wall, sz=w * 0.7)
    d.shape(rpoly([(-w * 0.54, -wh + 6), (0, -h), (w * 0.54, -wh + 6)], 22), roof, sz=h * 0.5)
    d.line('M%s %sL0 %sL%s %s' % (f(-w * 0.3), f(-wh - h * 0.05), f(-h * 0.82), f(w * 0.06), f(-h * 0.9)),
           sw=d.sw * 1.2, col=light(roof, 0.4))
    d.shape(rr(-w * 0.09, -wh * 0.62, w * 0.2, wh * 0.62 + 2, w * 0.08), door, sz=w * 0.2)
    d.flat(circ(w * 0.06, -wh * 0.3, w * 0.018), YELLOW)
    window(d, -w * 0.34, -wh * 0.78, w * 0.18, wh * 0.38)
    window(d, w * 0.18, -wh * 0.78, w * 0.18, wh * 0.38)
    d.shape(circ(0, -wh - h * 0.16, h * 0.08), SKY, sz=h * 0.16, rim=False)


def tall_building(d, w=300, h=720, col=PURPLE, glass=SKY, cols=3, roof=None):
    d.shape(rr(-w / 2, -h, w, h + 2, 14), col, sz=w * 0.6)
    if roof:
        d.shape(rr(-w * 0.56, -h - 26, w * 1.12, 40, 12), roof, sz=40)
    rows = int((h - 170) / 110)
    ww = w / (cols * 1.6 + 0.6)
    for r in range(rows):
        for c in range(cols):
            x = -w / 2 + ww * 0.6 + c * ww * 1.6
            y = -h + 60 + r * 110
            window(d, x, y, ww, 70, cross=False)
    d.shape(rr(-w * 0.14, -110, w * 0.28, 112, 18), dark(col, 0.35), sz=60, rim=False)


def skyline(d, widths, heights, cols, x0, spacing=0, glass=None, sw_windows=True):
    """A row of simple flat buildings standing on y=0 (used far away; few details)."""
    x = x0
    for w, h, c in zip(widths, heights, cols):
        d.shape(rr(x, -h, w, h + 40, 10), c, sz=w * 0.5, rim=False)
        if sw_windows:
            g = glass or light(c, 0.55)
            for yy in range(int(-h + 40), -40, 70):
                for xx in range(int(x + 24), int(x + w - 40), 56):
                    d.flat(rr(xx, yy, 26, 36, 6), g)
        x += w + spacing
    return x


def street_lamp(d, h=420, col=PURPLE, lamp=YELLOW):
    d.shape(rr(-14, -h * 0.94, 28, h * 0.94, 12), col, sz=30)
    d.shape(rr(-34, -24, 68, 26, 10), dark(col, 0.1), sz=30)
    d.flat(circ(0, -h, 70), YELLOW, opacity=0.25)
    d.shape(circ(0, -h, 44), lamp, sz=80, lt=WHITE)
    d.shape(rpoly([(-48, -h - 30), (0, -h - 70), (48, -h - 30)], 10), col, sz=40)


def hydrant(d, col=RED):
    d.shape(rr(-42, -130, 84, 132, 20), col, sz=84)
    d.shape(rr(-62, -100, 124, 32, 14), col, sz=40)
    d.shape('M-46 -128Q0 -190 46 -128Z', col, sz=50)
    d.shape(rr(-54, -14, 108, 20, 8), dark(col, 0.15), sz=20)
    d.shape(circ(0, -84, 14), YELLOW, sz=20)


def traffic_light(d, h=380, col='#5C5470'):
    d.shape(rr(-12, -h * 0.7, 24, h * 0.7, 10), col, sz=24)
    d.shape(rr(-46, -h, 92, h * 0.42, 26), col, sz=90)
    for i, c in enumerate([RED, YELLOW, GREEN]):
        d.shape(circ(0, -h + 30 + i * 44, 17), c, sz=34, lt=light(c, 0.6))


def barn(d, w=560, h=480, col=RED, trim=WHITE, roof='#7A4A32'):
    wh = h * 0.62
    body = rpoly([(-w * 0.46, 0), (-w * 0.46, -wh), (-w * 0.3, -h * 0.86), (0, -h), (w * 0.3, -h * 0.86),
                  (w * 0.46, -wh), (w * 0.46, 0)], 10)
    d.shape(body, col, sz=w * 0.6)
    d.line(poly([(-w * 0.5, -wh + 8), (-w * 0.31, -h * 0.88), (0, -h - 10), (w * 0.31, -h * 0.88),
                 (w * 0.5, -wh + 8)], closed=False), sw=d.sw * 5.2)
    d.line(poly([(-w * 0.5, -wh + 8), (-w * 0.31, -h * 0.88), (0, -h - 10), (w * 0.31, -h * 0.88),
                 (w * 0.5, -wh + 8)], closed=False), sw=d.sw * 3.2, col=roof)
    # big door with its white X
    dw, dh = w * 0.42, wh * 0.78
    d.shape(rr(-dw / 2, -dh, dw, dh + 2, 8), dark(col, 0.12), sz=dw * 0.4)
    for a, b in [((-dw / 2, -dh), (dw / 2, 0)), ((dw / 2, -dh), (-dw / 2, 0))]:
        d.line('M%s %sL%s %s' % (f(a[0]), f(a[1]), f(b[0]), f(b[1])), sw=d.sw * 3.0)
        d.line('M%s %sL%s %s' % (f(a[0]), f(a[1]), f(b[0]), f(b[1])), sw=d.sw * 1.6, col=trim)
    d.line(rr(-dw / 2, -dh, dw, dh + 2, 8), sw=d.sw * 3)
    d.line(rr(-dw / 2, -dh, dw, dh + 2, 8), sw=d.sw * 1.6, col=trim)
    # hay loft window
    d.shape(rr(-w * 0.09, -h * 0.82, w * 0.18, h * 0.14, 10), '#FFE08A', sz=40, rim=False)
    d.line(rr(-w * 0.09, -h * 0.82, w * 0.18, h * 0.14, 10), sw=d.sw * 1.2, col=trim)


def haystack(d, w=280, col='#F4C542'):
    h = w * 0.8
    body = 'M%s 0C%s %s %s %s 0 %sC%s %s %s %s %s 0Z' % (f(-w / 2), f(-w * 0.55), f(-h * 0.6), f(-w * 0.3),
                                                         f(-h), f(-h), f(w * 0.3), f(-h), f(w * 0.55),
                                                         f(-h * 0.6), f(w / 2))
    d.shape(body, col, sz=w * 0.6)
    for i, x in enumerate([-0.3, -0.12, 0.06, 0.24]):
        d.line('M%s %sq%s %s %s %s' % (f(w * x), f(-h * (0.25 + 0.15 * (i % 2))), f(w * 0.04), f(-h * 0.1),
                                       f(w * 0.09), f(-h * 0.04)), sw=d.sw * 0.7, col=dark(col, 0.35))
    d.line('M%s %sQ0 %s %s %s' % (f(-w * 0.45), f(-h * 0.3), f(-h * 0.18), f(w * 0.45), f(-h * 0.3)),
           sw=d.sw * 0.8, col=dark(col, 0.3))


def hay_bale(d, s=160, col='#F4C542'):
    """A square hay bale tied with two red strings (origin at the bottom centre)."""
    w, h = s * 0.9, s * 0.78
    body = rr(-w / 2, -h, w, h, s * 0.12)
    d.shape(body, col, sz=s * 0.7)
    with d.clip(body):
        for i, (y, x0, x1) in enumerate([(0.2, -0.4, -0.1), (0.35, 0.05, 0.38), (0.55, -0.35, 0.0), (0.72, 0.1, 0.4),
                                         (0.85, -0.42, -0.15)]):
            d.line('M%s %sQ%s %s %s %s' % (f(w * x0), f(-h * y), f(w * (x0 + x1) / 2), f(-h * y - 6), f(w * x1),
                                           f(-h * y)), sw=d.sw * 0.6, col=dark(col, 0.3))
    for x in (-w * 0.22, w * 0.22):
        d.line('M%s %sV%s' % (f(x), f(-h + 3), f(-3)), sw=d.sw * 2.2)
        d.line('M%s %sV%s' % (f(x), f(-h + 3), f(-3)), sw=d.sw * 1.0, col=RED)
    for x, y in [(-w * 0.5, -h * 0.3), (w * 0.48, -h * 0.6), (-w * 0.1, -h)]:
        d.line('M%s %sl%s %s' % (f(x), f(y), f(-10 if x < 0 else 10), f(-8)), sw=d.sw * 0.6, col=dark(col, 0.3))


def windmill(d, h=620, col=CREAM, roof=RED, sails=WHITE):
    d.shape(rpoly([(-h * 0.16, 0), (-h * 0.1, -h * 0.62), (h * 0.1, -h * 0.62), (h * 0.16, 0)], 12), col, sz=h * 0.3)
    d.shape(rpoly([(-h * 0.14, -h * 0.6), (0, -h * 0.8), (h * 0.14, -h * 0.6)], 14), roof, sz=h * 0.2)
    d.shape(rr(-h * 0.05, -h * 0.16, h * 0.1, h * 0.16 + 2, h * 0.05), BROWN, sz=h * 0.1)
    window(d, -h * 0.035, -h * 0.42, h * 0.07, h * 0.1, round_top=True, cross=False)
    hx, hy = 0, -h * 0.64
    L = h * 0.4
    for a in (30, 120, 210, 300):
        r = math.radians(a)
        c, s_ = math.cos(r), math.sin(r)
        pts = [(hx + c * 20 - s_ * 0, hy + s_ * 20), (hx + c * L, hy + s_ * L),
               (hx + c * L - s_ * L * 0.22, hy + s_ * L + c * L * 0.22),
               (hx + c * L * 0.3 - s_ * L * 0.22, hy + s_ * L * 0.3 + c * L * 0.22)]
        d.shape(rpoly(pts, 8), sails, sz=L * 0.25, rim=False)
        d.line('M%s %sL%s %s' % (f(hx), f(hy), f(hx + c * L), f(hy + s_ * L)), sw=d.sw * 1.3, col=BROWN)
    d.shape(circ(hx, hy, h * 0.04), YELLOW, sz=h * 0.08)


def fence(d, w=420, col=CREAM, posts=5):
    h = w * 0.33
    for y in (-h * 0.7, -h * 0.35):
        d.shape(rr(-w / 2, y - 13, w, 26, 8), col, sz=26)
    for i in range(posts):
        x = -w / 2 + 18 + i * (w - 36) / (posts - 1)
        d.shape(rpoly([(x - 16, 0), (x - 16, -h * 0.85), (x, -h), (x + 16, -h * 0.85), (x + 16, 0)], 6), col, sz=32)


def sunflower(d, h=380):
    d.line('M0 0Q20 %s 0 %s' % (f(-h * 0.5), f(-h * 0.85)), sw=d.sw * 3.2)
    d.line('M0 0Q20 %s 0 %s' % (f(-h * 0.5), f(-h * 0.85)), sw=d.sw * 1.6, col=DEEP_GREEN)
    for sgn, y in ((1, -h * 0.35), (-1, -h * 0.55)):
        d.shape('M%s %sq%s %s %s %sq%s %s %s %sZ' % (f(6 * sgn), f(y), f(30 * sgn), f(-40), f(90 * sgn), f(-20),
                                                     f(-30 * sgn), f(30), f(-90 * sgn), f(20)), GREEN, sz=40, rim=False)
    cy = -h * 0.85
    R = h * 0.2
    for i in range(12):
        a = i * 30
        with d.at(0, cy, rot=a):
            d.shape(ell(0, -R * 0.95, R * 0.3, R * 0.55), YELLOW, sz=R * 0.5, rim=False)
    d.shape(circ(0, cy, R * 0.62), '#8A5A32', sz=R * 1.2)
    for (x, y) in [(-R * 0.2, -R * 0.15), (R * 0.2, -R * 0.1), (0, R * 0.2)]:
        d.flat(circ(x, cy + y, R * 0.07), dark('#8A5A32', 0.4))


def carrot_patch(d, w=220):
    for i, x in enumerate((-w * 0.3, 0, w * 0.3)):
        for a in (-25, 0, 25):
            with d.at(x, -w * 0.12, rot=a):
                d.shape(ell(0, -w * 0.14, w * 0.05, w * 0.14), GREEN, sz=w * 0.1, rim=False)
        d.shape(rpoly([(x - w * 0.1, -w * 0.12), (x + w * 0.1, -w * 0.12), (x, w * 0.05)], 8), ORANGE, sz=w * 0.15)
    d.shape(bumps_top(-w * 0.55, w * 0.55, 0, 4, w * 0.04, closed_to=20), '#8A5A32', sz=30, rim=False)


def pyramid(d, w=620, col=SAND):
    h = w * 0.55
    body = rpoly([(-w / 2, 0), (0, -h), (w / 2, 0)], 16)
    d.shape(body, col, sz=w * 0.4, rim=False)
    with d.clip(body):
        d.flat(poly([(0, -h), (w / 2, 0), (w * 0.1, 0)]), dark(col, 0.15))
        for i in range(1, 6):
            y = -h * i / 6
            d.line('M%s %sh%s' % (f(-w), f(y), f(2 * w)), sw=d.sw * 0.6, col=dark(col, 0.3))
    dw = w * 0.07
    d.shape('M%s 0V%sA%s %s 0 0 1 %s %sV0Z' % (f(-dw), f(-h * 0.12), f(dw), f(dw), f(dw), f(-h * 0.12)),
            dark(col, 0.5), sz=30, rim=False, band=False)


def castle_tower(d, w=220, h=640, col=STONE, roof=PURPLE, flag=YELLOW, window_col=YELLOW):
    d.shape(rr(-w / 2, -h * 0.74, w, h * 0.74 + 2, 10), col, sz=w * 0.7)
    bricks(d, -w / 2, -h * 0.74, w, h * 0.74, col)
    # battlement rim and roof
    d.shape(rr(-w * 0.62, -h * 0.8, w * 1.24, h * 0.08, 10), light(col, 0.15), sz=40)
    d.shape(rpoly([(-w * 0.62, -h * 0.79), (0, -h * 1.08), (w * 0.62, -h * 0.79)], 12), roof, sz=w * 0.6)
    d.line('M%s %sL0 %s' % (f(-w * 0.4), f(-h * 0.83), f(-h * 1.02)), sw=d.sw * 1.3, col=light(roof, 0.4))
    # flag on top
    d.line('M0 %sV%s' % (f(-h * 1.06), f(-h * 1.22)), sw=d.sw * 1.2)
    d.shape('M0 %sQ%s %s %s %sQ%s %s 0 %sZ' % (f(-h * 1.22), f(w * 0.2), f(-h * 1.25), f(w * 0.36), f(-h * 1.18),
                                               f(w * 0.2), f(-h * 1.12), f(-h * 1.14)), flag, sz=40, rim=False)
    window(d, -w * 0.14, -h * 0.55, w * 0.28, h * 0.16, glass=window_col, round_top=True, cross=False)
    d.shape('M%s 2V%sA%s %s 0 0 1 %s %sV2Z' % (f(-w * 0.18), f(-h * 0.16), f(w * 0.18), f(w * 0.18), f(w * 0.18),
                                               f(-h * 0.16)), '#8A5A32', sz=w * 0.3)


def bricks(d, x, y, w, h, col, bw=70, bh=40):
    rows = int(h / bh)
    with d.clip(rr(x, y, w, h, 10)):
        for r in range(rows):
            yy = y + 22 + r * bh
            off = (r % 2) * bw / 2
            for c in range(-1, int(w / bw) + 2):
                xx = x + off + c * bw + 8
                if (r * 7 + c * 3) % 4 == 0:
                    d.flat(rr(xx, yy, bw - 18, bh - 14, 8), dark(col, 0.12))
                elif (r * 5 + c) % 5 == 1:
                    d.flat(rr(xx, yy, bw - 18, bh - 14, 8), light(col, 0.2))


def castle_wall(d, w=520, h=300, col=STONE, banner=RED):
    mh = h * 0.16
    n = 5
    pts = [(-w / 2, 0), (-w / 2, -h)]
    seg = w / (2 * n - 1)
    for i in range(2 * n - 1):
        x0 = -w / 2 + i * seg
        if i % 2 == 1:
            pts += [(x0, -h), (x0, -h + mh), (x0 + seg, -h + mh), (x0 + seg, -h)]
    pts += [(w / 2, -h), (w / 2, 0)]
    body = rpoly(pts, 6)
    d.shape(body, col, sz=w * 0.4)
    bricks(d, -w / 2, -h + mh, w, h - mh, col)
    # banner
    bx = 0
    d.shape('M%s %sH%sV%sL%s %sL%s %sZ' % (f(bx - w * 0.11), f(-h * 0.8), f(bx + w * 0.11), f(-h * 0.25),
                                          f(bx), f(-h * 0.36), f(bx - w * 0.11), f(-h * 0.25)),
            banner, sz=w * 0.2)
    d.shape(round_star(bx, -h * 0.6, w * 0.06, w * 0.03), YELLOW, sz=30, rim=False)


def banner_flag(d, h=460, col=RED, pole='#8A5A32'):
    d.shape(rr(-10, -h, 20, h + 2, 8), pole, sz=20)
    d.shape(circ(0, -h - 8, 18), YELLOW, sz=30)
    d.shape('M10 %sQ%s %s %s %sL%s %sQ%s %s 10 %sZ' % (f(-h + 10), f(h * 0.2), f(-h - 10), f(h * 0.42), f(-h + 20),
                                                     f(h * 0.36), f(-h * 0.6), f(h * 0.2), f(-h * 0.66), f(-h * 0.58)),
            col, sz=h * 0.25)
    d.shape(round_star(h * 0.2, -h * 0.8, h * 0.06, h * 0.03), YELLOW, sz=30, rim=False)


def well(d, w=260, col=STONE, roof=RED):
    h = w * 1.2
    d.shape(rr(-w * 0.4, -h * 0.7, 16, h * 0.7, 6), BROWN, sz=16)
    d.shape(rr(w * 0.4 - 16, -h * 0.7, 16, h * 0.7, 6), BROWN, sz=16)
    d.shape(rpoly([(-w * 0.55, -h * 0.62), (0, -h), (w * 0.55, -h * 0.62)], 12), roof, sz=w * 0.4)
    d.line('M0 %sV%s' % (f(-h * 0.65), f(-h * 0.48)), sw=d.sw * 0.6)
    d.shape(rr(-w * 0.08, -h * 0.48, w * 0.16, w * 0.14, 6), BROWN, sz=30)
    d.shape(rr(-w / 2, -h * 0.36, w, h * 0.36 + 2, 18), col, sz=w * 0.4)
    bricks(d, -w / 2, -h * 0.36, w, h * 0.36, col, bw=60, bh=36)
    d.shape(rr(-w * 0.56, -h * 0.4, w * 1.12, 30, 14), light(col, 0.1), sz=30)


def snowman(d, h=380, scarf=RED, hat='#5C5470'):
    r1, r2, r3 = h * 0.26, h * 0.19, h * 0.14
    y1 = -r1
    y2 = y1 - r1 - r2 * 0.7
    y3 = y2 - r2 - r3 * 0.7
    for y, r in ((y1, r1), (y2, r2), (y3, r3)):
        d.shape(circ(0, y, r), SNOW, sz=r * 2, lt=WHITE, dk='#CFE4F7')
    for y in (y2 - r2 * 0.3, y2 + r2 * 0.25, y1 - r1 * 0.3):
        d.flat(circ(0, y, h * 0.018), OUT)
    d.shape(rr(-r3 * 1.1, y3 + r3 * 0.6, r3 * 2.2, r3 * 0.45, 14), scarf, sz=30)
    d.shape(rr(r3 * 0.3, y3 + r3 * 0.8, r3 * 0.45, r3 * 1.2, 10), scarf, sz=30)
    d.flat(circ(-r3 * 0.38, y3 - r3 * 0.15, h * 0.017), OUT)
    d.flat(circ(r3 * 0.38, y3 - r3 * 0.15, h * 0.017), OUT)
    d.shape(rpoly([(0, y3 + r3 * 0.02), (r3 * 0.9, y3 + r3 * 0.18), (0, y3 + r3 * 0.3)], 4), ORANGE, sz=20, rim=False)
    d.line('M%s %sq%s %s %s 0' % (f(-r3 * 0.35), f(y3 + r3 * 0.45), f(r3 * 0.35), f(r3 * 0.2), f(r3 * 0.7)),
           sw=d.sw * 0.7)
    d.flat(ell(-r3 * 0.6, y3 + r3 * 0.3, r3 * 0.16, r3 * 0.1), PINK, opacity=0.8)
    d.shape(rr(-r3 * 1.05, y3 - r3 * 0.95, r3 * 2.1, r3 * 0.25, 8), hat, sz=20)
    d.shape(rr(-r3 * 0.7, y3 - r3 * 1.75, r3 * 1.4, r3 * 0.85, 10), hat, sz=40)
    d.shape(rr(-r3 * 0.7, y3 - r3 * 1.1, r3 * 1.4, r3 * 0.18, 4), RED, sz=10, rim=False)
    for sgn in (-1, 1):
        d.line('M%s %sL%s %sl%s %s' % (f(sgn * r2 * 0.9), f(y2), f(sgn * r2 * 1.9), f(y2 - r2 * 0.6),
                                      f(sgn * 14), f(-24)), sw=d.sw * 1.1, col='#8A5A32')


def igloo(d, w=440):
    h = w * 0.52
    body = 'M%s 0A%s %s 0 0 1 %s 0Z' % (f(-w / 2), f(w / 2), f(h), f(w / 2))
    d.shape(body, SNOW, sz=w * 0.4, lt=WHITE, dk='#CFE4F7')
    with d.clip(body):
        for i, y in enumerate((-h * 0.3, -h * 0.6, -h * 0.85)):
            d.line('M%s %sH%s' % (f(-w), f(y), f(w)), sw=d.sw * 0.6, col='#9CC3E4')
            for k in range(-4, 5):
                x = k * w * 0.14 + (i % 2) * w * 0.07
                d.line('M%s %sv%s' % (f(x), f(y), f(h * 0.3 if i == 0 else h * 0.28)), sw=d.sw * 0.6, col='#9CC3E4')
    d.shape('M%s 0V%sA%s %s 0 0 1 %s %sV0Z' % (f(-w * 0.2), f(-h * 0.3), f(w * 0.2), f(w * 0.2), f(w * 0.2),
                                              f(-h * 0.3)), SNOW, sz=60, lt=WHITE, dk='#CFE4F7')
    d.shape('M%s 0V%sA%s %s 0 0 1 %s %sV0Z' % (f(-w * 0.12), f(-h * 0.28), f(w * 0.12), f(w * 0.12), f(w * 0.12),
                                              f(-h * 0.28)), '#4A4070', sz=30, rim=False, band=False)


def ice_crystal(d, h=320, col=ICE):
    for x, hh, wid in [(-h * 0.22, h * 0.6, h * 0.17), (h * 0.2, h * 0.7, h * 0.16), (0, h, h * 0.22)]:
        pts = [(x - wid / 2, 0), (x - wid / 2, -hh * 0.8), (x, -hh), (x + wid / 2, -hh * 0.8), (x + wid / 2, 0)]
        d.shape(rpoly(pts, 8), col, sz=wid, lt=WHITE, dk=dark(col, 0.15))
        d.line('M%s %sL%s %s' % (f(x - wid * 0.15), f(-hh * 0.75), f(x - wid * 0.15), f(-hh * 0.2)),
               sw=d.sw * 1.2, col=WHITE, opacity=0.9)
    d.shape(bumps_top(-h * 0.4, h * 0.4, 4, 4, h * 0.04, closed_to=14), SNOW, sz=30, rim=False)


def snow_pile(d, w=260, berries=True):
    h = w * 0.45
    parts = [ell(0, -h * 0.4, w * 0.5, h * 0.42), circ(-w * 0.18, -h * 0.6, h * 0.45), circ(w * 0.2, -h * 0.55, h * 0.4)]
    with d.clip([rr(-w, -h * 3, w * 2, h * 3 + 8, 0)]):
        d.shape(parts, SNOW, sz=h * 1.2, lt=WHITE, dk='#CFE4F7')
    if berries:
        for sgn in (-1, 1):
            d.shape(ell(sgn * 26 - 10, -h * 1.0, 26, 12), DEEP_GREEN, sz=20, rim=False)
        for x in (-14, 4, -4):
            d.shape(circ(x, -h * 1.0 + (8 if x else -2), 11), RED, sz=20)


def candy_cane(d, h=340):
    p = 'M0 0V%sA%s %s 0 0 1 %s %s' % (f(-h * 0.78), f(h * 0.14), f(h * 0.14), f(h * 0.28), f(-h * 0.78))
    d.line(p + 'v%s' % f(h * 0.12), sw=d.sw * 6.5)
    d.line(p + 'v%s' % f(h * 0.12), sw=d.sw * 4.5, col=WHITE)
    d.line(p + 'v%s' % f(h * 0.12), sw=d.sw * 4.5, col=RED, cap='butt')
    d.body[-1] = d.body[-1].replace('/>', ' stroke-dasharray="%s %s"/>' % (f(h * 0.07), f(h * 0.07)))


# ---------------------------------------------------------------- world objects

def booster(d, w=300, h=120, col=ORANGE, glow=YELLOW):
    """A glowing launch pad lying on the road (origin at the bottom centre), arrows pointing forwards."""
    d.flat(ell(0, -h * 0.5, w * 0.52, h * 0.5), d.radial([(0, glow, 0.9), (0.55, glow, 0.45), (1, glow, 0)]))
    base = rpoly([(-w * 0.49, 0), (-w * 0.43, -h * 0.4), (w * 0.43, -h * 0.4), (w * 0.49, 0)], 12)
    d.shape(base, '#5C5470', sz=h * 0.5)
    top = rr(-w * 0.4, -h * 0.36, w * 0.8, h * 0.24, h * 0.1)
    d.outline(top, sw=d.sw * 0.6)
    d.flat(top, d.grad([(0, YELLOW), (1, col)], x1=0, y1=0, x2=1, y2=0))
    for i in range(3):
        x = -w * 0.22 + i * w * 0.17
        pts = [(x - w * 0.045, -h * 0.33), (x + w * 0.045, -h * 0.24), (x - w * 0.045, -h * 0.15),
               (x - w * 0.005, -h * 0.15), (x + w * 0.085, -h * 0.24), (x - w * 0.005, -h * 0.33)]
        d.shape(rpoly(pts, 3), WHITE, sz=20, rim=False, band=False)
    for x in (-w * 0.45, w * 0.45):
        d.shape(circ(x * 0.88, -h * 0.2, h * 0.05), glow, sz=10, rim=False, band=False)
    # a few speed sparkles above
    for x, y, r in [(-w * 0.2, -h * 0.68, 9), (w * 0.12, -h * 0.8, 11), (w * 0.32, -h * 0.62, 7)]:
        sparkle(d, x, y, r, WHITE)


def cardboard_box(d, s=160, col='#D9A066'):
    m = s * 0.06
    d.shape(rr(-s / 2 + m, -s + 2 * m, s - 2 * m, s - 2 * m, 12), col, sz=s * 0.6)
    d.shape(rr(-s * 0.08, -s + 2 * m, s * 0.16, s * 0.34, 4), '#F1D9A6', sz=20, rim=False, band=False)
    d.line('M%s %sH%s' % (f(-s / 2 + m), f(-s + 2 * m + s * 0.34), f(s / 2 - m)), sw=d.sw * 0.6, col=dark(col, 0.3))
    d.line('M%s %sl%s %s' % (f(-s * 0.3), f(-s * 0.35), f(s * 0.1), f(0)), sw=d.sw * 0.8, col=dark(col, 0.3))
    d.line('M%s %sl%s %s' % (f(-s * 0.3), f(-s * 0.27), f(s * 0.16), f(0)), sw=d.sw * 0.8, col=dark(col, 0.3))
    d.shape(round_star(s * 0.2, -s * 0.28, s * 0.1, s * 0.05), RED, sz=20, rim=False)


def coconut_ball(d, s=160):
    r = s * 0.45
    d.shape(circ(0, -r, r), '#8A5A32', sz=r * 2)
    for a in (-30, 10, 50):
        x = math.cos(math.radians(a)) * r * 0.5
        y = -r + math.sin(math.radians(a)) * r * 0.5 - r * 0.2
        d.line('M%s %sl%s %s' % (f(x - 10), f(y), f(14), f(6)), sw=d.sw * 0.6, col=dark('#8A5A32', 0.35))
    for x in (-r * 0.3, 0, r * 0.3):
        d.flat(ell(x, -r - r * 0.55 + abs(x) * 0.2, r * 0.08, r * 0.11), '#4A3020')
    d.shape(bumps_top(-r * 0.9, r * 0.9, -r - r * 0.72, 3, 10, closed_to=-r - r * 0.6), GREEN, sz=20,
            rim=False)


def clay_pot(d, s=160, col='#E07A4A', band=YELLOW):
    w = s * 0.8
    body = ('M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sL%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ' % (
        f(-w * 0.2), f(-s * 0.92), f(-w * 0.2), f(-s * 0.72), f(-w * 0.56), f(-s * 0.7), f(-w * 0.52), f(-s * 0.36),
        f(-w * 0.5), f(-s * 0.1), f(-w * 0.3), f(0), f(0), f(0), f(0), f(0), f(w * 0.3), f(0), f(w * 0.5), f(-s * 0.1),
        f(w * 0.52), f(-s * 0.36), f(w * 0.56), f(-s * 0.7), f(w * 0.2), f(-s * 0.72), f(w * 0.2), f(-s * 0.92)))
    d.shape(body, col, sz=s * 0.6)
    with d.clip(body):
        d.flat(rr(-w, -s * 0.5, 2 * w, s * 0.1, 0), band)
        for i in range(5):
            x = -w * 0.4 + i * w * 0.2
            d.flat(poly([(x - 10, -s * 0.38), (x, -s * 0.3), (x + 10, -s * 0.38)]), band)
    d.shape(rr(-w * 0.3, -s * 0.98, w * 0.6, s * 0.1, 8), light(col, 0.1), sz=20)


def barrel(d, s=160, col='#B87A45'):
    w = s * 0.78
    body = ('M%s 0Q%s %s %s %sL%s %sQ%s %s %s 0Z' % (f(-w * 0.4), f(-w * 0.58), f(-s * 0.5), f(-w * 0.4), f(-s),
                                                     f(w * 0.4), f(-s), f(w * 0.58), f(-s * 0.5), f(w * 0.4)))
    d.shape(body, col, sz=s * 0.6)
    with d.clip(body):
        for x in (-w * 0.18, w * 0.14):
            d.line('M%s 0Q%s %s %s %s' % (f(x), f(x * 1.4), f(-s * 0.5), f(x), f(-s)), sw=d.sw * 0.6,
                   col=dark(col, 0.3))
        for y in (-s * 0.2, -s * 0.8):
            d.flat(rr(-w, y - 10, 2 * w, 20, 0), '#8C89A6')
            d.line('M%s %sH%s' % (f(-w), f(y - 10), f(w)), sw=d.sw * 0.6)
            d.line('M%s %sH%s' % (f(-w), f(y + 10), f(w)), sw=d.sw * 0.6)


def snowball(d, s=160):
    r = s * 0.46
    d.shape(circ(0, -r, r), SNOW, sz=r * 2, lt=WHITE, dk='#BFDDF5')
    for x, y, rr_ in [(-r * 0.3, -r + r * 0.2, 10), (r * 0.35, -r - r * 0.25, 8), (r * 0.1, -r + r * 0.55, 7)]:
        d.flat(circ(x, y, rr_), '#CFE4F7')


def coin(d, r=56, col=YELLOW):
    d.shape(circ(0, 0, r), col, sz=r * 2, dk=mix(col, ORANGE, 0.6))
    d.line(circ(0, 0, r * 0.72), sw=d.sw * 0.7, col=mix(col, ORANGE, 0.7))
    d.shape(round_star(0, 2, r * 0.46, r * 0.22), light(col, 0.5), sz=r * 0.6, rim=False, band=False, outline=False)
    d.line(round_star(0, 2, r * 0.46, r * 0.22), sw=d.sw * 0.6, col=mix(col, ORANGE, 0.8))
    d.line('M%s %sq%s %s %s %s' % (f(-r * 0.55), f(-r * 0.2), f(r * 0.05), f(-r * 0.45), f(r * 0.35),
                                   f(-r * 0.42)), sw=d.sw * 1.0, col=WHITE, opacity=0.85)


def gem(d, r=56, col=GREEN):
    top = -r * 0.62
    mid = -r * 0.18
    pts = [(-r * 0.55, top), (r * 0.55, top), (r * 0.95, mid), (0, r * 0.9), (-r * 0.95, mid)]
    body = rpoly(pts, 8)
    d.shape(body, col, sz=r * 1.6, lt=light(col, 0.5), dk=dark(col, 0.2), rim=False)
    with d.clip(body):
        d.flat(poly([(-r * 0.55, top), (r * 0.55, top), (r * 0.3, mid), (-r * 0.3, mid)]), light(col, 0.45))
        d.flat(poly([(-r * 0.95, mid), (-r * 0.3, mid), (0, r * 0.9)]), light(col, 0.2))
        d.flat(poly([(r * 0.95, mid), (r * 0.3, mid), (0, r * 0.9)]), dark(col, 0.18))
    d.line(poly([(-r * 0.95, mid), (r * 0.95, mid)], closed=False), sw=d.sw * 0.6)
    d.line(poly([(-r * 0.3, mid), (0, r * 0.9), (r * 0.3, mid)], closed=False), sw=d.sw * 0.6)
    d.line(poly([(-r * 0.55, top), (-r * 0.3, mid)], closed=False), sw=d.sw * 0.6)
    d.line(poly([(r * 0.55, top), (r * 0.3, mid)], closed=False), sw=d.sw * 0.6)
    d.line('M%s %sl%s %s' % (f(-r * 0.3), f(top + r * 0.15), f(r * 0.25), f(0)), sw=d.sw * 1.0, col=WHITE)


def sparkle(d, x, y, r, col=WHITE):
    d.flat(round_star(x, y, r, r * 0.28, n=4, rot=-90, round_k=0.3), col)


def star_pickup(d, r=58, col=YELLOW):
    body = round_star(0, 4, r, r * 0.5)
    d.shape(body, col, sz=r * 1.4, dk=mix(col, ORANGE, 0.6))
    d.flat(circ(-r * 0.2, -r * 0.02, r * 0.07), OUT)
    d.flat(circ(r * 0.2, -r * 0.02, r * 0.07), OUT)
    d.line('M%s %sq%s %s %s 0' % (f(-r * 0.14), f(r * 0.18), f(r * 0.14), f(r * 0.14), f(r * 0.28)), sw=d.sw * 0.6)
    d.flat(ell(-r * 0.38, r * 0.16, r * 0.1, r * 0.06), PINK, opacity=0.8)
    d.flat(ell(r * 0.38, r * 0.16, r * 0.1, r * 0.06), PINK, opacity=0.8)


def snow_crystal(d, r=58, col=ICE):
    for i in range(6):
        with d.at(0, 0, rot=i * 60):
            d.line('M0 0V%s' % f(-r), sw=d.sw * 3.4)
            d.line('M%s %sL0 %sL%s %s' % (f(-r * 0.3), f(-r * 0.85), f(-r * 0.55), f(r * 0.3), f(-r * 0.85)),
                   sw=d.sw * 2.6)
    for i in range(6):
        with d.at(0, 0, rot=i * 60):
            d.line('M0 0V%s' % f(-r), sw=d.sw * 1.6, col=col)
            d.line('M%s %sL0 %sL%s %s' % (f(-r * 0.3), f(-r * 0.85), f(-r * 0.55), f(r * 0.3), f(-r * 0.85)),
                   sw=d.sw * 1.0, col=WHITE)
    d.shape(circ(0, 0, r * 0.28), WHITE, sz=r * 0.5, dk=col)


# ---------------------------------------------------------------- start and finish

def finish_arch(d, w=400, h=600, post=RED, top_col=YELLOW):
    pw = w * 0.12
    for sgn in (-1, 1):
        x = sgn * (w / 2 - pw / 2 - 6)
        d.shape(rr(x - pw / 2, -h * 0.8, pw, h * 0.8 + 2, pw * 0.4), post, sz=pw)
        for i in range(4):
            y = -h * 0.15 - i * h * 0.17
            d.line('M%s %sl%s %s' % (f(x - pw / 2 + 4), f(y), f(pw - 8), f(-pw * 0.4)), sw=d.sw * 1.6,
                   col=WHITE, opacity=0.9)
        d.shape(circ(x, -h * 0.86, pw * 0.62), top_col, sz=pw)
        d.shape(rr(x - pw * 0.7, -10, pw * 1.4, 18, 8), dark(post, 0.2), sz=16)
    # chequered banner
    bw, bh = w * 0.9, h * 0.2
    bx, by = -bw / 2, -h * 0.78
    banner = ('M%s %sQ0 %s %s %sV%sQ0 %s %s %sZ' % (f(bx), f(by), f(by - 30), f(bx + bw), f(by), f(by + bh),
                                                    f(by + bh - 30), f(bx), f(by + bh)))
    d.outline(banner)
    d.flat(banner, WHITE)
    n, m = 8, 3
    with d.clip(banner):
        for i in range(n):
            for j in range(m):
                if (i + j) % 2 == 0:
                    x0 = bx + i * bw / n
                    d.flat(poly([(x0, by - 60 + j * bh / m + 40 * math.sin(math.pi * (i / n))),
                                 (x0 + bw / n, by - 60 + j * bh / m + 40 * math.sin(math.pi * ((i + 1) / n))),
                                 (x0 + bw / n, by - 60 + (j + 1) * bh / m + 40 * math.sin(math.pi * ((i + 1) / n))),
                                 (x0, by - 60 + (j + 1) * bh / m + 40 * math.sin(math.pi * (i / n)))]), OUT)
    # flags on top
    for sgn in (-1, 1):
        x = sgn * (w / 2 - pw / 2 - 6)
        d.line('M%s %sV%s' % (f(x), f(-h * 0.9), f(-h)), sw=d.sw * 1.1)
        d.shape('M%s %sQ%s %s %s %sQ%s %s %s %sZ' % (f(x), f(-h), f(x + sgn * 40), f(-h - 8), f(x + sgn * 70),
                                                     f(-h + 18), f(x + sgn * 40), f(-h + 26), f(x), f(-h + 36)),
                GREEN if sgn < 0 else BLUE, sz=30, rim=False)
    for x, y, c in [(-w * 0.25, -h * 0.9, PINK), (w * 0.2, -h * 0.93, YELLOW), (0, -h * 0.98, BLUE)]:
        d.shape(round_star(x, y, 18, 8), c, sz=20, rim=False)


def start_sign(d, h=380, post=BROWN, board=GREEN):
    d.shape(rr(-14, -h * 0.75, 28, h * 0.75 + 2, 10), post, sz=28)
    bw, bh = h * 0.62, h * 0.4
    by = -h
    # an arrow-shaped board pointing right, with a green "go" light and a flag
    d.shape(rpoly([(-bw / 2, by), (bw * 0.3, by), (bw / 2, by + bh / 2), (bw * 0.3, by + bh), (-bw / 2, by + bh)], 16),
            board, sz=bh)
    d.shape(round_star(-bw * 0.18, by + bh / 2, bh * 0.26, bh * 0.12), YELLOW, sz=40, rim=False)
    pts = [(bw * 0.02, by + bh * 0.3), (bw * 0.2, by + bh * 0.5), (bw * 0.02, by + bh * 0.7)]
    d.line(poly(pts, closed=False), sw=d.sw * 2.4)
    d.line(poly(pts, closed=False), sw=d.sw * 1.0, col=WHITE)
    d.shape(rr(-34, -16, 68, 22, 8), dark(post, 0.2), sz=20)
