"""The map marker: a little red car with the panda at the wheel, idling on the map. It rocks on its
springs, the antenna flag flutters and puffs of smoke drift from the exhaust. Root on the ground,
between the wheels; about 300 px wide.
"""
from figkit import *  # noqa: F401,F403

WHEEL_B, WHEEL_F = (-78, -38), (82, -38)
WHEEL_R = 36
ANTENNA = (-96, -140)
EXHAUST = (-150, -58)


def draw_body():
    # a rounded little car: low bonnet at the front (right), a bubble cabin, chunky bumpers
    d = smooth_d([(-150, -44), (-152, -100), (-120, -126), (-40, -132), (60, -128), (128, -110),
                  (156, -84), (156, -44), (120, -28), (-120, -28)], tension=0.9)
    hl = [shine(0, -90, 130, 40, 200, 250, 10, opacity=0.6)]
    arch = [spot(circle_d(WHEEL_B[0], WHEEL_B[1], WHEEL_R + 14), dark(RED, 0.45)),
            spot(circle_d(WHEEL_F[0], WHEEL_F[1], WHEEL_R + 14), dark(RED, 0.45))]
    stripe = spot(rpoly_d([(-150, -86), (156, -86), (156, -72), (-150, -72)], 4), YELLOW)
    car = blob(d, RED, off=(4, 10), hl=hl, extra=[stripe] + arch)
    lamp = blob(ellipse_d(150, -92, 10, 13), YELLOW, off=(1, 3), sw=6)
    tail = blob(ellipse_d(-150, -92, 7, 11), ORANGE, off=(1, 3), sw=6)
    bumper_f = blob(rpoly_d([(128, -50), (170, -50), (170, -32), (128, -32)], 9), METAL, off=(1, 4), sw=6)
    bumper_b = blob(rpoly_d([(-170, -50), (-128, -50), (-128, -32), (-170, -32)], 9), METAL, off=(1, 4), sw=6)
    pipe = blob(rpoly_d([(-172, -66), (-140, -66), (-140, -52), (-172, -52)], 6), METAL, off=(1, 3), sw=6)
    return g([pipe, car, lamp, tail, bumper_f, bumper_b])


def draw_cabin():
    # the glass bubble with the panda's head looking out, facing right
    glass = smooth_d([(-92, -124), (-80, -196), (-20, -222), (46, -206), (80, -150), (90, -124)])
    window = blob(glass, SKY, shade=mix(SKY, BLUE, 0.35), off=(3, 8))
    hx, hy = (-10, -172)
    head = blob(ellipse_d(hx, hy, 40, 35), WHITE, off=(2, 6), sw=6,
                extra=[spot(ellipse_d(hx + 2, hy - 2, 10, 13, 20), BLACKFUR),
                       spot(ellipse_d(hx + 26, hy - 2, 9, 12, -20), BLACKFUR)])
    ears = [blob(circle_d(hx - 28, hy - 30, 14), BLACKFUR, sw=6), blob(circle_d(hx + 18, hy - 34, 14), BLACKFUR, sw=6)]
    face = [dot(hx + 2, hy - 2, 5, color=WHITE, opacity=1), dot(hx + 26, hy - 2, 4.5, color=WHITE, opacity=1),
            dot(hx + 3, hy - 2, 3, color=OUT, opacity=1), dot(hx + 27, hy - 2, 3, color=OUT, opacity=1),
            blob(ellipse_d(hx + 30, hy + 16, 14, 10), WHITE, sw=5),
            path(rpoly_d([(hx + 32, hy + 8), (hx + 44, hy + 8), (hx + 38, hy + 15)], 3), fill=OUT),
            blush(hx - 16, hy + 14, 8)]
    cid = uid("c")
    inside = g(ears + [head] + face, clip_path="url(#%s)" % cid)
    frame = path(glass, **stroke_attrs(8))
    glare = line([(40, -196), (62, -164)], sw=9, color=WHITE)
    return g([el("clipPath", path(glass), id=cid), window, inside, glare, frame])


def draw_wheel(c):
    x, y = c
    return g([blob(circle_d(x, y, WHEEL_R), "#4A4060", off=(2, 6)),
              blob(circle_d(x, y, WHEEL_R * 0.5), METAL, off=(1, 4), sw=6),
              dot(x, y, 6, color=OUT, opacity=1),
              dot(x - 8, y - 22, 5, opacity=0.4)])


def draw_antenna():
    x, y = ANTENNA
    return g([line([(x, y + 12), (x - 6, y - 70)], sw=14), line([(x, y + 12), (x - 6, y - 70)], sw=6, color=METAL),
              blob(circle_d(x - 6, y - 74, 10), YELLOW, off=(1, 3), sw=6)])


def draw_flag():
    x, y = ANTENNA[0] - 6, ANTENNA[1] - 64
    d = smooth_d([(x, y - 2), (x - 30, y - 10), (x - 60, y - 2), (x - 56, y + 14), (x - 28, y + 18), (x, y + 24)])
    return blob(d, YELLOW, off=(1, 4), sw=6)


def draw_puff():
    x, y = EXHAUST
    d = smooth_d([(x - 26, y + 6), (x - 24, y - 16), (x - 4, y - 24), (x + 16, y - 14), (x + 22, y + 6), (x, y + 16)])
    return blob(d, WHITE, shade=SKY, off=(2, 6), sw=6)


def build():
    fig = Fig("map", (-330, -340, 620, 380))
    fig.bone("root", None, 0, 0)
    fig.bone("body", "root", 0, -38, 90, 100)
    fig.bone("cabin", "body", -10, -124, 90, 90)
    fig.bone_to("antenna", "body", (ANTENNA[0], ANTENNA[1] + 10), (ANTENNA[0] - 6, ANTENNA[1] - 70))
    fig.bone("flag", "antenna", ANTENNA[0] - 6, ANTENNA[1] - 64, 180, 60)
    fig.bone("wheel_b", "root", WHEEL_B[0], WHEEL_B[1], 0, WHEEL_R)
    fig.bone("wheel_f", "root", WHEEL_F[0], WHEEL_F[1], 0, WHEEL_R)
    fig.bone("puff1", "root", EXHAUST[0], EXHAUST[1], 0, 30)
    fig.bone("puff2", "root", EXHAUST[0], EXHAUST[1], 0, 30)
    for slot, bone, att in [("puff1", "puff1", "puff"), ("puff2", "puff2", "puff"), ("flag", "flag", "flag"),
                            ("antenna", "antenna", "antenna"), ("cabin", "cabin", "cabin"), ("body", "body", "body"),
                            ("wheel_b", "wheel_b", "wheel"), ("wheel_f", "wheel_f", "wheel")]:
        fig.slot(slot, bone, att)
    fig.att("puff1", "puff", draw_puff(), image="puff")
    fig.att("puff2", "puff", draw_puff(), image="puff2")
    fig.att("flag", "flag", draw_flag())
    fig.att("antenna", "antenna", draw_antenna())
    fig.att("cabin", "cabin", draw_cabin())
    fig.att("body", "body", draw_body())
    fig.att("wheel_b", "wheel", draw_wheel(WHEEL_B), image="wheel_b")
    fig.att("wheel_f", "wheel", draw_wheel(WHEEL_F), image="wheel_f")

    # idle, 3 s: the engine purrs - the body rocks on its springs, the flag flutters, smoke puffs drift away
    D = 3.0
    rock = cycle(D, 0.5, 0.0, [(0, 0.0, 0.0), (0.25, 0.0, 4.0)])
    bones = {
        "body": {"translate": [(t, x, y, "ease") for t, x, y, _ in rock[:-1]] + [rock[-1][:3]],
                 "rotate": [(0, 0, "ease"), (0.75, 1.2, "ease"), (1.5, 0, "ease"), (2.25, -1.2, "ease"), (3.0, 0)]},
        "cabin": {"rotate": [(0, 0, "ease"), (0.75, -1.5, "ease"), (1.5, 0, "ease"), (2.25, 1.5, "ease"), (3.0, 0)]},
        "antenna": {"rotate": [(0, 0, "soft"), (0.4, 8, "soft"), (0.9, -6, "soft"), (1.5, 0, "soft"), (1.9, 8, "soft"),
                               (2.4, -6, "soft"), (3.0, 0)]},
        "flag": {"rotate": [(0, 0, "soft"), (0.25, -10, "soft"), (0.5, 6, "soft"), (0.75, -10, "soft"), (1.0, 6, "soft"),
                            (1.25, -10, "soft"), (1.5, 0, "soft"), (1.75, -10, "soft"), (2.0, 6, "soft"),
                            (2.25, -10, "soft"), (2.5, 6, "soft"), (2.75, -10, "soft"), (3.0, 0)],
                 "scale": [(0, 1, 1, "soft"), (0.375, 0.9, 1, "soft"), (0.75, 1, 1, "soft"), (1.125, 0.9, 1, "soft"),
                           (1.5, 1, 1, "soft"), (1.875, 0.9, 1, "soft"), (2.25, 1, 1, "soft"), (2.625, 0.9, 1, "soft"),
                           (3.0, 1, 1)]},
        "wheel_b": {"rotate": [(0, 0, "ease"), (1.5, -8, "ease"), (3.0, 0)]},
        "wheel_f": {"rotate": [(0, 0, "ease"), (1.5, -8, "ease"), (3.0, 0)]},
    }
    slots = {}
    puff = [(0, 0.3, 0.0, 0.0, 0.0), (0.15, 0.6, -14.0, 6.0, 1.0), (1.4, 1.5, -110.0, 46.0, 0.0)]
    for name, offset in (("puff1", 0.0), ("puff2", 0.75)):
        keys = cycle(D, 1.5, offset, puff)
        # each puff grows, drifts back and up (x left is negative, y up is positive) and fades out
        bones[name] = {"scale": [(k[0], k[1], k[1], k[-1]) if len(k) == 6 else (k[0], k[1], k[1]) for k in keys],
                       "translate": [(k[0], k[2], k[3], k[-1]) if len(k) == 6 else (k[0], k[2], k[3]) for k in keys]}
        slots[name] = {"color": [(k[0], "FFFFFF%02X" % round(255 * k[4]), k[-1]) if len(k) == 6 else
                                 (k[0], "FFFFFF%02X" % round(255 * k[4])) for k in keys]}
    fig.anim("idle", D, bones=bones, slots=slots)
    return fig
