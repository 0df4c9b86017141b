"""City level figure: a friendly bear traffic officer in a cap and a bright safety vest, waving the
cars through. About 390 px tall; root on the ground between the feet.
"""
from figkit import *  # noqa: F401,F403

BEAR = "#C4864F"
NAVY = "#3B4A8C"
HEAD = (0, -268)
HEAD_R = (98, 84)
EYE_L, EYE_R = (-38, -276), (38, -276)
MOUTH = (0, -228)
SH_L, EL_L, HA_L = (-84, -192), (-106, -130), (-110, -76)
SH_R, EL_R, HA_R = (84, -192), (106, -130), (110, -76)
HIP_L, AN_L = (-36, -84), (-38, -28)
HIP_R, AN_R = (36, -84), (38, -28)


def draw_body():
    d = rpoly_d([(-70, -48), (-92, -150), (-60, -206), (60, -206), (92, -150), (70, -48)], [24, 40, 36, 36, 40, 24])
    vest_l = spot(rpoly_d([(-110, -40), (-110, -220), (-30, -220), (-22, -40)], 6), YELLOW)
    vest_r = spot(rpoly_d([(110, -40), (110, -220), (30, -220), (22, -40)], 6), YELLOW)
    band = spot(rpoly_d([(-120, -118), (-24, -118), (-24, -100), (-120, -100)], 2), WHITE)
    band2 = spot(rpoly_d([(24, -118), (120, -118), (120, -100), (24, -100)], 2), WHITE)
    belt = spot(rpoly_d([(-120, -66), (120, -66), (120, -48), (-120, -48)], 2), NAVY)
    buttons = [dot(0, y, 6, color=YELLOW, opacity=1) for y in (-180, -150, -120)]
    badge = blob(star_d(-42, -174, 16, 7), YELLOW, shade=dark(YELLOW, 0.15), off=(1, 3), sw=5)
    return g([blob(d, BLUE, off=(3, 10), extra=[vest_l, vest_r, band, band2, belt] + buttons,
                   hl=[shine(0, -130, 70, 60, 205, 240, 9, opacity=0.4)]), badge])


def star_d(cx, cy, ro, ri, n=5):
    pts = [polar(cx, cy, ro if i % 2 == 0 else ri, -90 + i * 180.0 / n) for i in range(2 * n)]
    return rpoly_d(pts, ro * 0.14)


def draw_head():
    cx, cy = HEAD
    rx, ry = HEAD_R
    muzzle = blob(ellipse_d(0, -240, 46, 32), CREAM, off=(2, 6), sw=7)
    nose = g([path(rpoly_d([(-16, -262), (16, -262), (0, -246)], [7, 7, 5]), fill=OUT, stroke=OUT, stroke_width=5,
                   stroke_linejoin="round"), dot(-5, -258, 3.5, opacity=0.8)])
    return g([blob(ellipse_d(cx, cy, rx, ry), BEAR, off=(3, 10), extra=[blush(-66, -238, 16), blush(66, -238, 16)],
                   hl=head_shine(cx, cy, rx, ry, 10)), muzzle, nose])


def draw_ear(side):
    x, y = 84 * side, -318
    return blob(circle_d(x, y, 28), BEAR, off=(2, 6), extra=[spot(circle_d(x, y + 3, 14), CREAM)])


def draw_cap():
    crown = smooth_d([(-86, -322), (-100, -372), (-50, -402), (50, -402), (100, -372), (86, -322)], tension=0.9)
    crown = crown[:-1] + "Z"
    band = spot(rpoly_d([(-110, -346), (110, -346), (110, -318), (-110, -318)], 2), OUT)
    checks = [spot(rpoly_d([(x, -344), (x + 14, -344), (x + 14, -330), (x, -330)], 1), WHITE)
              for x in range(-98, 100, 28)] + \
             [spot(rpoly_d([(x, -330), (x + 14, -330), (x + 14, -318), (x, -318)], 1), WHITE)
              for x in range(-84, 100, 28)]
    visor = blob(smooth_d([(-90, -324), (0, -334), (90, -324), (78, -304), (0, -296), (-78, -304)]), OUT,
                 shade=OUT, off=(0, 4), sw=7, hl=[line([(-50, -316), (20, -320)], sw=5, color="#6A6290")])
    badge = blob(star_d(0, -372, 20, 9), YELLOW, shade=dark(YELLOW, 0.15), off=(1, 3), sw=5)
    return g([blob(crown, NAVY, off=(3, 8), extra=[band] + checks, hl=[shine(0, -360, 70, 30, 200, 250, 8, opacity=0.5)]),
              visor, badge])


def draw_whistle():
    x, y = MOUTH[0] + 6, MOUTH[1] + 8
    body = rpoly_d([(x - 8, y - 10), (x + 34, y - 10), (x + 34, y + 14), (x - 8, y + 14)], 10)
    return g([line([(x + 30, y), (x + 60, y + 40), (x + 50, y + 80)], sw=4, color=OUT),
              blob(body, METAL, off=(1, 3), sw=6), dot(x + 20, y + 2, 5, color=OUT, opacity=1)])


def build():
    fig = Fig("figure_City", (-300, -480, 600, 520), scale=0.94)
    fig.bone("root", None, 0, 0)
    fig.bone("body", "root", 0, -60, 90, 140)
    fig.bone("head", "body", 0, -196, 90, 150)
    fig.bone("cap", "head", 0, -330, 90, 70)
    fig.bone("eyes", "head", 0, EYE_L[1], 0, 30)
    fig.bone("mouth", "head", MOUTH[0], MOUTH[1], 0, 20)
    fig.bone_to("arm_l_up", "body", SH_L, EL_L)
    fig.bone_to("arm_l_lo", "arm_l_up", EL_L, HA_L)
    fig.bone_to("arm_r_up", "body", SH_R, EL_R)
    fig.bone_to("arm_r_lo", "arm_r_up", EL_R, HA_R)
    fig.bone_to("leg_l", "root", HIP_L, AN_L)
    fig.bone_to("leg_r", "root", HIP_R, AN_R)
    for slot, bone, att in [("leg_l", "leg_l", "leg_l"), ("leg_r", "leg_r", "leg_r"), ("ear_l", "head", "ear_l"),
                            ("ear_r", "head", "ear_r"), ("body", "body", "body"), ("head", "head", "head"),
                            ("eyes", "eyes", "eyes_open"), ("mouth", "mouth", "smile"), ("whistle", "mouth", None),
                            ("cap", "cap", "cap"),
                            ("arm_l_up", "arm_l_up", "arm_l_up"), ("arm_l_lo", "arm_l_lo", "arm_l_lo"),
                            ("arm_r_up", "arm_r_up", "arm_r_up"), ("arm_r_lo", "arm_r_lo", "arm_r_lo")]:
        fig.slot(slot, bone, att)
    for side, hip, an in (("l", HIP_L, AN_L), ("r", HIP_R, AN_R)):
        sx = -1 if side == "l" else 1
        x, y = an[0] + 8 * sx, an[1]
        shoe = blob(rpoly_d([(x - 34, y + 30), (x - 30, y - 6), (x + 30, y - 6), (x + 34, y + 30)], [8, 18, 18, 8]),
                    OUT, shade=OUT, off=(0, 4), hl=[dot(x - 10, y + 4, 5, color="#6A6290", opacity=1)])
        fig.att("leg_" + side, "leg_" + side, g([limb(hip, an, 26, 24, NAVY), shoe]))
    fig.att("ear_l", "ear_l", draw_ear(-1))
    fig.att("ear_r", "ear_r", draw_ear(1))
    fig.att("body", "body", draw_body())
    fig.att("head", "head", draw_head())
    for kind in ("open", "closed", "happy"):
        fig.att("eyes", "eyes_" + kind, eyes(kind, [EYE_L, EYE_R], 13, 17))
    for kind in ("smile", "o", "laugh"):
        fig.att("mouth", kind, mouth(kind, MOUTH, 36))
    fig.att("whistle", "whistle", draw_whistle())
    fig.att("cap", "cap", draw_cap())
    for side, sh, el, ha in (("l", SH_L, EL_L, HA_L), ("r", SH_R, EL_R, HA_R)):
        fig.att("arm_%s_up" % side, "arm_%s_up" % side, limb(sh, el, 24, 21, BLUE))
        fig.att("arm_%s_lo" % side, "arm_%s_lo" % side,
                g([limb(el, ha, 21, 20, BLUE), mitten(ha, 24, WHITE, (ha[0], ha[1] + 40))]))
    animate(fig)
    return fig


def animate(fig):
    # idle: the right paw up, waving the traffic on; the left paw rests; a breath and a blink
    D = 2.0
    wave = [(0, 65, "soft")]
    for i in range(1, 8):
        wave.append((D * i / 8, 100 if i % 2 == 1 else 65, "soft"))
    wave.append((D, 65))
    fig.anim("idle", D, bones={
        "arm_r_up": {"rotate": [(0, 92, "soft"), (D / 2, 86, "soft"), (D, 92)]},
        "arm_r_lo": {"rotate": wave},
        "arm_l_up": {"rotate": [(0, -8, "soft"), (D / 2, -4, "soft"), (D, -8)]},
        "arm_l_lo": {"rotate": [(0, -20, "soft"), (D / 2, -14, "soft"), (D, -20)]},
        "body": {"scale": [(0, 1, 1, "ease"), (D / 2, 1.03, 1, "ease"), (D, 1, 1)],
                 "rotate": [(0, -2, "soft"), (D / 2, 2, "soft"), (D, -2)]},
        "head": {"rotate": [(0, 3, "soft"), (D / 2, -3, "soft"), (D, 3)]},
        "cap": {"rotate": [(0, 0, "soft"), (D / 2, 1.5, "soft"), (D, 0)]},
    }, slots={"eyes": {"attachment": [(0, "eyes_open"), (1.3, "eyes_closed"), (1.44, "eyes_open")]}})

    # tap: a toot on the whistle and a hop with both paws up
    up = fig.world_delta("body", 0, -46)
    fig.anim("tap", 1.0, bones={
        "body": {"translate": [(0, 0, 0, "ease"), (0.1, 0, -6, "out"), (0.34, up[0], up[1], "in"), (0.58, 0, 0, "soft"),
                               (1.0, 0, 0)],
                 "scale": [(0, 1, 1, "ease"), (0.1, 0.92, 1.05, "out"), (0.34, 1.05, 0.97, "in"), (0.6, 0.94, 1.04, "soft"),
                           (0.8, 1, 1, "ease"), (1.0, 1, 1)]},
        "leg_l": {"rotate": [(0, 0, "ease"), (0.34, -12, "in"), (0.58, 0, "soft"), (1.0, 0)]},
        "leg_r": {"rotate": [(0, 0, "ease"), (0.34, 12, "in"), (0.58, 0, "soft"), (1.0, 0)]},
        "arm_l_up": {"rotate": [(0, 0, "soft"), (0.2, -120, "soft"), (0.8, -120, "soft"), (1.0, 0)]},
        "arm_r_up": {"rotate": [(0, 0, "soft"), (0.2, 120, "soft"), (0.8, 120, "soft"), (1.0, 0)]},
        "arm_l_lo": {"rotate": [(0, 0, "soft"), (0.2, -30, "soft"), (0.4, -10, "soft"), (0.6, -30, "soft"), (1.0, 0)]},
        "arm_r_lo": {"rotate": [(0, 0, "soft"), (0.2, 30, "soft"), (0.4, 10, "soft"), (0.6, 30, "soft"), (1.0, 0)]},
        "head": {"rotate": [(0, 0, "soft"), (0.2, 5, "soft"), (0.45, -5, "soft"), (0.7, 3, "soft"), (1.0, 0)]},
        "cap": {"translate": [(0, 0, 0, "soft"), (0.34, 0, 0, "out"), (0.46, 10, 0, "soft"), (0.7, 0, 0, "soft"),
                              (1.0, 0, 0)],
                "rotate": [(0, 0, "soft"), (0.46, -6, "soft"), (0.7, 3, "soft"), (1.0, 0)]},
    }, slots={"mouth": {"attachment": [(0, "o"), (0.5, "laugh"), (0.86, "smile")]},
              "whistle": {"attachment": [(0, "whistle"), (0.5, None)]},
              "eyes": {"attachment": [(0, "eyes_closed"), (0.5, "eyes_happy"), (0.86, "eyes_open")]}},
        events=[(0, "whistle")])
