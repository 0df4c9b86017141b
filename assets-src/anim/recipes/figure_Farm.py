"""Farm level figure: a happy spotted cow with a golden bell, side on and facing right, her face turned
to the player. About 350 px tall; root on the ground under her middle.
"""
from figkit import *  # noqa: F401,F403

SPOT = BLACKFUR
HOOF = "#5A4A6A"
BODY_C = (-10, -168)
HEAD = (156, -262)
HEAD_R = (72, 64)
EYE_L, EYE_R = (128, -276), (184, -276)
MUZZLE = (156, -222)
MOUTH = (156, -206)
NECK = (110, -214)
LEGS = {  # hip, hoof (drawing coordinates); far legs sit a little higher and are a shade darker
    "leg_fb": ((-106, -118), (-100, -24)),
    "leg_ff": ((84, -118), (90, -24)),
    "leg_nb": ((-78, -112), (-84, -14)),
    "leg_nf": ((112, -112), (118, -14)),
}
TAIL0 = (-148, -214)


def draw_body():
    d = rpoly_d([(-156, -236), (136, -240), (144, -104), (-154, -100)], [60, 60, 54, 54])
    spots = [spot(smooth_d([(-110, -250), (-60, -246), (-40, -200), (-80, -170), (-124, -190)]), SPOT),
             spot(smooth_d([(10, -110), (40, -150), (90, -140), (100, -96), (40, -80)]), SPOT),
             spot(ellipse_d(70, -216, 26, 18, 20), SPOT),
             spot(ellipse_d(-130, -128, 20, 14, -10), SPOT)]
    hl = [shine(-10, -170, 120, 50, 200, 250, 12, opacity=0.6)]
    return blob(d, WHITE, off=(4, 12), extra=spots, hl=hl)


def draw_leg(name):
    hip, hoof = LEGS[name]
    far = name[-2] == "f"
    fill = mix(WHITE, SKY, 0.45) if far else WHITE
    leg = blob(capsule_d(hip, (hoof[0], hoof[1] - 14), 24, 22), fill, off=(2, 7))
    hx, hy = hoof
    h = blob(rpoly_d([(hx - 24, hy - 22), (hx + 24, hy - 22), (hx + 26, hy + 12), (hx - 26, hy + 12)], [8, 8, 6, 6]),
             HOOF if not far else dark(HOOF, 0.2), off=(1, 4), sw=7)
    return g([leg, h])


def draw_tail():
    x, y = TAIL0
    tail = path(smooth_d([(x, y), (x - 20, y + 40), (x - 22, y + 86)], closed=False), **stroke_attrs(18))
    inner = path(smooth_d([(x, y), (x - 20, y + 40), (x - 22, y + 86)], closed=False), fill="none", stroke=WHITE,
                 stroke_width=8, stroke_linecap="round")
    tuft = blob(smooth_d([(x - 22, y + 76), (x - 6, y + 96), (x - 14, y + 124), (x - 28, y + 110), (x - 40, y + 122),
                          (x - 42, y + 96)]), SPOT, off=(1, 4), sw=7)
    return g([tail, inner, tuft])


def draw_head():
    cx, cy = HEAD
    rx, ry = HEAD_R
    patch = spot(smooth_d([(cx - rx - 10, cy - 30), (cx - 50, cy - 72), (cx - 40, cy - 40), (cx - 54, cy - 4),
                           (cx - rx - 4, cy + 14)]), SPOT)
    tuft = blob(smooth_d([(cx - 22, cy - ry + 8), (cx - 12, cy - ry - 22), (cx, cy - ry - 6), (cx + 12, cy - ry - 24),
                          (cx + 24, cy - ry + 8)]), SPOT, off=(1, 4), sw=7)
    return g([blob(ellipse_d(cx, cy, rx, ry), WHITE, off=(3, 10), extra=[patch], hl=head_shine(cx, cy, rx, ry, 9)),
              tuft])


def draw_horn(side):
    cx, cy = HEAD
    x = cx + 40 * side
    d = smooth_d([(x - 12 * side, cy - 52), (x + 6 * side, cy - 86), (x + 22 * side, cy - 96), (x + 16 * side, cy - 70),
                  (x + 14 * side, cy - 44)])
    return blob(d, CREAM, off=(1, 4), sw=7)


def draw_ear(side):
    cx, cy = HEAD
    x, y = cx + 78 * side, cy - 26
    d = smooth_d([(x - 30 * side, y - 6), (x + 10 * side, y - 22), (x + 40 * side, y - 8), (x + 12 * side, y + 14)])
    return blob(d, WHITE, off=(1, 5), extra=[spot(ellipse_d(x + 6 * side, y - 4, 20, 8, -8 * side), PINK)], sw=7)


def draw_muzzle():
    x, y = MUZZLE
    d = ellipse_d(x, y, 64, 36)
    nostrils = [spot(ellipse_d(x - 22, y - 8, 7, 10, 20), dark(PINK, 0.45)),
                spot(ellipse_d(x + 22, y - 8, 7, 10, -20), dark(PINK, 0.45))]
    return blob(d, PINK, off=(2, 7), extra=nostrils, hl=[dot(x - 36, y - 16, 6, opacity=0.7)], sw=7)


def draw_bell():
    x, y = NECK[0] + 40, -178
    strap = blob(rpoly_d([(x - 50, y - 14), (x + 40, y - 20), (x + 42, y - 4), (x - 48, y + 2)], 7), RED, off=(1, 4), sw=7)
    bell = blob(smooth_d([(x - 22, y + 34), (x - 18, y + 6), (x, y - 6), (x + 18, y + 6), (x + 22, y + 34)]) ,
                YELLOW, off=(2, 5), sw=7, hl=[dot(x - 8, y + 10, 5, opacity=0.8)])
    clapper = blob(circle_d(x, y + 38, 7), dark(YELLOW, 0.3), sw=6)
    return g([strap, clapper, bell])


def build():
    fig = Fig("figure_Farm", (-300, -460, 600, 500))
    fig.bone("root", None, 0, 0)
    fig.bone("body", "root", BODY_C[0], -110, 0, 120)
    for name, (hip, hoof) in LEGS.items():
        fig.bone_to(name, "body", hip, hoof)
    fig.bone_to("tail", "body", TAIL0, (TAIL0[0] - 22, TAIL0[1] + 90))
    fig.bone_to("head", "body", NECK, HEAD)
    fig.bone("ear_l", "head", HEAD[0] - 60, HEAD[1] - 26, 180, 40)
    fig.bone("ear_r", "head", HEAD[0] + 60, HEAD[1] - 26, 0, 40)
    fig.bone("eyes", "head", HEAD[0], EYE_L[1], 0, 30)
    fig.bone("muzzle", "head", MUZZLE[0], MUZZLE[1], 0, 40)
    fig.bone("bell", "body", NECK[0] + 40, -192, -90, 50)
    for slot, bone, att in [("leg_fb", "leg_fb", "leg_fb"), ("leg_ff", "leg_ff", "leg_ff"), ("tail", "tail", "tail"),
                            ("leg_nb", "leg_nb", "leg_nb"), ("leg_nf", "leg_nf", "leg_nf"), ("body", "body", "body"),
                            ("bell", "bell", "bell"), ("horn_l", "head", "horn_l"), ("horn_r", "head", "horn_r"),
                            ("ear_l", "ear_l", "ear_l"), ("ear_r", "ear_r", "ear_r"), ("head", "head", "head"),
                            ("eyes", "eyes", "eyes_open"), ("muzzle", "muzzle", "muzzle"), ("mouth", "muzzle", "smile")]:
        fig.slot(slot, bone, att)
    for name in LEGS:
        fig.att(name, name, draw_leg(name))
    fig.att("tail", "tail", draw_tail())
    fig.att("body", "body", draw_body())
    fig.att("bell", "bell", draw_bell())
    fig.att("horn_l", "horn_l", draw_horn(-1))
    fig.att("horn_r", "horn_r", draw_horn(1))
    fig.att("ear_l", "ear_l", draw_ear(-1))
    fig.att("ear_r", "ear_r", draw_ear(1))
    fig.att("head", "head", draw_head())
    for kind in ("open", "closed", "happy"):
        fig.att("eyes", "eyes_" + kind, eyes(kind, [EYE_L, EYE_R], 13, 17))
    fig.att("muzzle", "muzzle", draw_muzzle())
    for kind in ("smile", "o"):
        fig.att("mouth", kind, mouth(kind, MOUTH, 40))
    animate(fig)
    return fig


def animate(fig):
    # idle: chewing the cud, swishing the tail, flicking an ear, one slow blink
    D = 3.0
    chew = [(0, 1, 1, "soft")]
    t = 0.0
    while t + 0.3 < D - 1e-6:
        t = round(t + 0.3, 3)
        chew.append((t, 0.96, 1.06, "soft") if len(chew) % 2 == 1 else (t, 1, 1, "soft"))
    chew.append((D, 1, 1))
    fig.anim("idle", D, bones={
        "muzzle": {"scale": chew,
                   "rotate": [(0, 0, "soft"), (0.6, 3, "soft"), (1.2, -3, "soft"), (1.8, 3, "soft"), (2.4, -3, "soft"),
                              (D, 0)]},
        "head": {"rotate": [(0, 0, "ease"), (1.5, -4, "ease"), (D, 0)]},
        "tail": {"rotate": [(0, 0, "soft"), (0.5, -22, "soft"), (1.1, 8, "soft"), (1.6, -14, "soft"), (2.2, 6, "soft"),
                            (D, 0)]},
        "ear_l": {"rotate": [(0, 0, "soft"), (0.9, 0, "soft"), (1.0, -18, "soft"), (1.12, 0, "soft"), (D, 0)]},
        "ear_r": {"rotate": [(0, 0, "soft"), (2.2, 0, "soft"), (2.3, 18, "soft"), (2.42, 0, "soft"), (D, 0)]},
        "body": {"scale": [(0, 1, 1, "ease"), (1.5, 1.0, 1.025, "ease"), (D, 1, 1)]},
        "bell": {"rotate": [(0, 0, "soft"), (1.5, 4, "soft"), (D, 0)]},
    }, slots={"eyes": {"attachment": [(0, "eyes_open"), (1.9, "eyes_closed"), (2.1, "eyes_open")]}})

    # tap: "Moo!" - a little hop, head up, the bell ringing
    up = fig.world_delta("body", 0, -40)
    fig.anim("tap", 1.0, bones={
        "body": {"translate": [(0, 0, 0, "ease"), (0.1, 0, -6, "out"), (0.32, up[0], up[1], "in"), (0.54, 0, 0, "soft"),
                               (1.0, 0, 0)],
                 "scale": [(0, 1, 1, "ease"), (0.1, 1.04, 0.94, "out"), (0.32, 0.97, 1.05, "in"), (0.56, 1.04, 0.95, "soft"),
                           (0.76, 1, 1, "ease"), (1.0, 1, 1)]},
        "leg_nf": {"rotate": [(0, 0, "ease"), (0.32, 20, "in"), (0.54, 0, "soft"), (1.0, 0)]},
        "leg_ff": {"rotate": [(0, 0, "ease"), (0.32, 24, "in"), (0.54, 0, "soft"), (1.0, 0)]},
        "leg_nb": {"rotate": [(0, 0, "ease"), (0.32, -20, "in"), (0.54, 0, "soft"), (1.0, 0)]},
        "leg_fb": {"rotate": [(0, 0, "ease"), (0.32, -24, "in"), (0.54, 0, "soft"), (1.0, 0)]},
        "head": {"rotate": [(0, 0, "soft"), (0.2, 12, "soft"), (0.6, 12, "soft"), (0.8, -3, "soft"), (1.0, 0)]},
        "ear_l": {"rotate": [(0, 0, "soft"), (0.3, -24, "soft"), (0.55, 12, "soft"), (1.0, 0)]},
        "ear_r": {"rotate": [(0, 0, "soft"), (0.3, 24, "soft"), (0.55, -12, "soft"), (1.0, 0)]},
        "tail": {"rotate": [(0, 0, "soft"), (0.3, -40, "soft"), (0.6, 20, "soft"), (1.0, 0)]},
        "bell": {"rotate": [(0, 0, "soft"), (0.2, 20, "soft"), (0.35, -18, "soft"), (0.5, 14, "soft"), (0.65, -10, "soft"),
                            (0.8, 5, "soft"), (1.0, 0)]},
        "muzzle": {"scale": [(0, 1, 1, "soft"), (0.2, 1.05, 1.1, "soft"), (0.6, 1.05, 1.1, "soft"), (0.8, 1, 1)]},
    }, slots={"mouth": {"attachment": [(0, "o"), (0.7, "smile")]},
              "eyes": {"attachment": [(0, "eyes_happy"), (0.8, "eyes_open")]}},
        events=[(0.1, "moo")])

    # walk: a slow amble, legs in diagonal pairs
    W = 1.2
    q = W / 4
    pair_a = [(0, 14, "soft"), (2 * q, -14, "soft"), (W, 14)]
    pair_b = [(0, -14, "soft"), (2 * q, 14, "soft"), (W, -14)]
    fig.anim("walk", W, bones={
        "leg_nf": {"rotate": pair_a}, "leg_fb": {"rotate": pair_a},
        "leg_ff": {"rotate": pair_b}, "leg_nb": {"rotate": pair_b},
        "body": {"translate": [(0, 0, 0, "soft"), (q, 0, 5, "soft"), (2 * q, 0, 0, "soft"), (3 * q, 0, 5, "soft"), (W, 0, 0)]},
        "head": {"rotate": [(0, 0, "soft"), (q, 3, "soft"), (2 * q, 0, "soft"), (3 * q, 3, "soft"), (W, 0)]},
        "tail": {"rotate": [(0, 8, "soft"), (2 * q, -8, "soft"), (W, 8)]},
        "bell": {"rotate": [(0, -6, "soft"), (2 * q, 6, "soft"), (W, -6)]},
    })
