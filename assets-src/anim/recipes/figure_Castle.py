"""Castle level figure: a small brave knight with the visor up, a feathered helmet, a star shield and a
pennant on a lance. About 400 px tall with the pennant; root on the ground between the feet.
"""
from figkit import *  # noqa: F401,F403

SKIN = "#FFD6B0"
HEAD = (0, -256)
HEAD_R = (82, 74)
EYE_L, EYE_R = (-30, -250), (30, -250)
MOUTH = (0, -214)
SH_L, HA_L = (-84, -184), (-100, -104)
SH_R, HA_R = (84, -184), (100, -104)
HIP_L, AN_L = (-32, -80), (-34, -28)
HIP_R, AN_R = (32, -80), (34, -28)
LANCE_TOP = (112, -420)


def star_d(cx, cy, ro, ri, n=5):
    pts = [polar(cx, cy, ro if i % 2 == 0 else ri, -90 + i * 180.0 / n) for i in range(2 * n)]
    return rpoly_d(pts, ro * 0.14)


def draw_body():
    tunic = rpoly_d([(-64, -204), (64, -204), (86, -52), (-86, -52)], [30, 30, 18, 18])
    hem = smooth_d([(-90, -74), (-60, -56), (-30, -70), (0, -54), (30, -70), (60, -56), (90, -74), (90, -40), (-90, -40)])
    belt = spot(rpoly_d([(-100, -110), (100, -110), (100, -90), (-100, -90)], 2), BROWN)
    buckle = blob(rpoly_d([(-16, -114), (16, -114), (16, -86), (-16, -86)], 5), YELLOW, off=(1, 3), sw=6)
    emblem = blob(star_d(0, -156, 28, 12), YELLOW, shade=dark(YELLOW, 0.15), off=(1, 4), sw=6)
    chain = spot(rpoly_d([(-90, -70), (90, -70), (90, -30), (-90, -30)], 10), METAL)
    return g([blob(tunic, PURPLE, off=(3, 10), extra=[spot(hem, dark(PURPLE, 0.15)), belt, chain],
                   hl=[shine(0, -130, 60, 60, 205, 240, 9, opacity=0.45)]), buckle, emblem])


def draw_head():
    cx, cy = HEAD
    rx, ry = HEAD_R
    return blob(ellipse_d(cx, cy, rx, ry), SKIN, off=(3, 9), extra=[blush(-54, -222, 15), blush(54, -222, 15)])


def draw_helmet():
    shell = rpoly_d([(-100, -206), (-104, -318), (-50, -362), (50, -362), (104, -318), (100, -206), (70, -206),
                     (68, -282), (0, -300), (-68, -282), (-70, -206)], [16, 50, 40, 40, 50, 16, 12, 40, 30, 40, 12])
    visor = blob(rpoly_d([(-90, -344), (90, -344), (96, -300), (-96, -300)], 14), METAL, shade=dark(METAL, 0.25),
                 off=(1, 5), sw=7,
                 hl=[line([(x, -334), (x + 30, -334)], sw=5, color=OUT) for x in (-66, -16, 34)])
    rivets = [dot(x, -236, 5, color=dark(METAL, 0.35), opacity=1) for x in (-86, 86)]
    return g([blob(shell, METAL, off=(4, 10), hl=[shine(0, -300, 80, 50, 200, 250, 10, opacity=0.8)])] + rivets + [visor])


def draw_plume():
    d = smooth_d([(-6, -356), (-4, -400), (-30, -436), (-70, -444), (-92, -424), (-64, -420), (-44, -400), (-40, -374),
                  (-20, -352)])
    curls = [path("M%s Q%s %s" % (pt((-20, -404)), pt((-36, -424)), pt((-62, -430))), **stroke_attrs(5, dark(RED, 0.3)))]
    return blob(d, RED, off=(2, 7), sw=7, extra=curls)


def draw_shield():
    cx, cy = HA_L[0] - 6, HA_L[1] - 14
    rim = blob(circle_d(cx, cy, 60), YELLOW, off=(2, 6))
    face = blob(circle_d(cx, cy, 46), BLUE, off=(2, 6), sw=6, hl=[shine(cx, cy, 32, 32, 200, 250, 7, opacity=0.6)])
    emblem = blob(star_d(cx, cy + 2, 30, 13), WHITE, shade=SKY, off=(1, 3), sw=6)
    return g([rim, face, emblem])


def draw_lance():
    x0, y0 = HA_R[0] + 2, HA_R[1] + 40
    x1, y1 = LANCE_TOP
    return g([line([(x0, y0), (x1, y1)], sw=22), line([(x0, y0), (x1, y1)], sw=8, color=BROWN),
              blob(circle_d(x1, y1, 12), YELLOW, off=(1, 3), sw=6)])


def draw_pennant():
    x, y = LANCE_TOP[0], LANCE_TOP[1] + 14
    d = smooth_d([(x, y - 4), (x + 40, y + 4), (x + 90, y + 20), (x + 44, y + 34), (x, y + 50)], tension=0.7)
    stripe = spot(smooth_d([(x - 4, y + 18), (x + 60, y + 20), (x - 4, y + 30)]), YELLOW)
    return blob(d, RED, off=(1, 5), sw=7, extra=[stripe])


def draw_arm(sh, ha, side):
    pad = blob(ellipse_d(sh[0] + 2 * side, sh[1] + 4, 34, 26, 20 * side), METAL, off=(1, 5), sw=7,
               hl=[dot(sh[0] - 8 * side, sh[1] - 6, 5, opacity=0.8)])
    return g([limb(sh, ha, 22, 20, dark(METAL, 0.1)), mitten(ha, 24, METAL, (ha[0], ha[1] + 40), toes=0), pad])


def draw_leg(hip, an, side):
    x, y = an[0] + 8 * side, an[1]
    boot = blob(rpoly_d([(x - 34, y + 30), (x - 30, y - 6), (x + 30, y - 6), (x + 34, y + 30)], [8, 18, 18, 8]),
                dark(METAL, 0.2), off=(1, 4), hl=[dot(x - 10, y + 4, 5, opacity=0.7)])
    return g([limb(hip, an, 24, 22, METAL), boot])


def build():
    fig = Fig("figure_Castle", (-300, -520, 600, 560), scale=0.88)
    fig.bone("root", None, 0, 0)
    fig.bone("body", "root", 0, -56, 90, 140)
    fig.bone("head", "body", 0, -196, 90, 150)
    fig.bone("plume", "head", -6, -356, 100, 80)
    fig.bone("eyes", "head", 0, EYE_L[1], 0, 30)
    fig.bone("mouth", "head", MOUTH[0], MOUTH[1], 0, 20)
    fig.bone_to("arm_l", "body", SH_L, HA_L)
    fig.bone_to("arm_r", "body", SH_R, HA_R)
    fig.bone("pennant", "arm_r", LANCE_TOP[0], LANCE_TOP[1] + 14, 0, 90)
    fig.bone_to("leg_l", "root", HIP_L, AN_L)
    fig.bone_to("leg_r", "root", HIP_R, AN_R)
    for slot, bone, att in [("leg_l", "leg_l", "leg_l"), ("leg_r", "leg_r", "leg_r"), ("plume", "plume", "plume"),
                            ("body", "body", "body"), ("head", "head", "head"), ("eyes", "eyes", "eyes_open"),
                            ("mouth", "mouth", "smile"), ("helmet", "head", "helmet"),
                            ("pennant", "pennant", "pennant"), ("lance", "arm_r", "lance"), ("arm_r", "arm_r", "arm_r"),
                            ("arm_l", "arm_l", "arm_l"), ("shield", "arm_l", "shield")]:
        fig.slot(slot, bone, att)
    fig.att("leg_l", "leg_l", draw_leg(HIP_L, AN_L, -1))
    fig.att("leg_r", "leg_r", draw_leg(HIP_R, AN_R, 1))
    fig.att("plume", "plume", draw_plume())
    fig.att("body", "body", draw_body())
    fig.att("head", "head", draw_head())
    for kind in ("open", "closed", "happy"):
        fig.att("eyes", "eyes_" + kind, eyes(kind, [EYE_L, EYE_R], 12, 16))
    for kind in ("smile", "laugh"):
        fig.att("mouth", kind, mouth(kind, MOUTH, 36))
    fig.att("helmet", "helmet", draw_helmet())
    fig.att("pennant", "pennant", draw_pennant())
    fig.att("lance", "lance", draw_lance())
    fig.att("arm_r", "arm_r", draw_arm(SH_R, HA_R, 1))
    fig.att("arm_l", "arm_l", draw_arm(SH_L, HA_L, -1))
    fig.att("shield", "shield", draw_shield())
    animate(fig)
    return fig


def flutter(D, n, amp):
    keys = [(0, 0, "soft")]
    for i in range(1, n):
        keys.append((D * i / n, amp if i % 2 == 1 else -amp * 0.5, "soft"))
    keys.append((D, 0))
    return keys


def animate(fig):
    D = 2.4
    h = D / 2
    fig.anim("idle", D, bones={
        "body": {"scale": [(0, 1, 1, "ease"), (h, 1.03, 1, "ease"), (D, 1, 1)]},
        "head": {"rotate": [(0, 0, "soft"), (h / 2, 2, "soft"), (h, 0, "soft"), (h * 1.5, -2, "soft"), (D, 0)]},
        "plume": {"rotate": [(0, 0, "soft"), (h / 2, -8, "soft"), (h, 0, "soft"), (h * 1.5, 8, "soft"), (D, 0)]},
        "pennant": {"rotate": flutter(D, 6, -8),
                    "scale": [(0, 1, 1, "soft"), (h / 2, 0.9, 1, "soft"), (h, 1, 1, "soft"), (h * 1.5, 0.9, 1, "soft"),
                              (D, 1, 1)]},
        "arm_r": {"rotate": [(0, 0, "ease"), (h, 2, "ease"), (D, 0)]},
        "arm_l": {"rotate": [(0, 0, "ease"), (h, -2, "ease"), (D, 0)]},
    }, slots={"eyes": {"attachment": [(0, "eyes_open"), (1.5, "eyes_closed"), (1.64, "eyes_open")]}})

    up = fig.world_delta("body", 0, -50)
    fig.anim("tap", 1.0, bones={
        "body": {"translate": [(0, 0, 0, "ease"), (0.1, 0, -6, "out"), (0.34, up[0], up[1], "in"), (0.58, 0, 0, "soft"),
                               (1.0, 0, 0)],
                 "scale": [(0, 1, 1, "ease"), (0.1, 0.92, 1.05, "out"), (0.34, 1.05, 0.97, "in"), (0.6, 0.94, 1.04, "soft"),
                           (0.8, 1, 1, "ease"), (1.0, 1, 1)]},
        "leg_l": {"rotate": [(0, 0, "ease"), (0.34, -12, "in"), (0.58, 0, "soft"), (1.0, 0)]},
        "leg_r": {"rotate": [(0, 0, "ease"), (0.34, 12, "in"), (0.58, 0, "soft"), (1.0, 0)]},
        # the lance sways outwards only, so it never crosses the face
        "arm_r": {"rotate": [(0, 0, "soft"), (0.2, -24, "soft"), (0.4, -6, "soft"), (0.6, -24, "soft"), (0.8, -8, "soft"),
                             (1.0, 0)]},
        "arm_l": {"rotate": [(0, 0, "soft"), (0.24, -30, "soft"), (0.7, -30, "soft"), (1.0, 0)]},
        "head": {"rotate": [(0, 0, "soft"), (0.2, 5, "soft"), (0.45, -5, "soft"), (0.7, 3, "soft"), (1.0, 0)]},
        "plume": {"rotate": [(0, 0, "soft"), (0.3, 18, "soft"), (0.55, -14, "soft"), (0.8, 6, "soft"), (1.0, 0)]},
        "pennant": {"rotate": flutter(1.0, 6, -14)},
    }, slots={"mouth": {"attachment": [(0, "laugh"), (0.86, "smile")]},
              "eyes": {"attachment": [(0, "eyes_happy"), (0.86, "eyes_open")]}},
        events=[(0.1, "hooray")])

    # walk: a proud little march on the spot
    W = 1.0
    q = W / 4
    fig.anim("walk", W, bones={
        "leg_l": {"rotate": [(0, 0, "soft"), (q, -10, "soft"), (2 * q, 0, "soft"), (W, 0)]},
        "leg_r": {"rotate": [(0, 0, "soft"), (2 * q, 0, "soft"), (3 * q, 10, "soft"), (W, 0)]},
        "body": {"translate": [(0, 0, 0, "soft"), (q, 0, 8, "soft"), (2 * q, 0, 0, "soft"), (3 * q, 0, 8, "soft"), (W, 0, 0)],
                 "rotate": [(0, 0, "soft"), (q, 2, "soft"), (2 * q, 0, "soft"), (3 * q, -2, "soft"), (W, 0)]},
        "arm_l": {"rotate": [(0, 0, "soft"), (q, 6, "soft"), (2 * q, 0, "soft"), (3 * q, -6, "soft"), (W, 0)]},
        "plume": {"rotate": [(0, 0, "soft"), (q, -6, "soft"), (2 * q, 0, "soft"), (3 * q, 6, "soft"), (W, 0)]},
        "pennant": {"rotate": flutter(W, 4, -10)},
    })
