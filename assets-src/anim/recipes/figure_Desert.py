"""Desert level figure: a smiley camel with one big hump under a bright saddle blanket, side on and
facing right, long lashes, chewing calmly. About 380 px tall; root on the ground under the hump.
"""
from figkit import *  # noqa: F401,F403

FUR = "#E0A95A"
PAD = "#B98A5A"
NECK0, NECK1 = (112, -222), (176, -318)
HEAD = (188, -340)
EYE_L, EYE_R = (174, -358), (212, -360)
MOUTH = (246, -306)
LEGS = {
    "leg_fb": ((-118, -156), (-114, -18)),
    "leg_ff": ((66, -156), (72, -18)),
    "leg_nb": ((-90, -150), (-94, -12)),
    "leg_nf": ((96, -150), (100, -12)),
}
TAIL0 = (-164, -204)


def draw_body():
    d = smooth_d([(-168, -196), (-150, -244), (-124, -262), (-100, -326), (-36, -354), (26, -332), (58, -272),
                  (104, -262), (138, -228), (126, -164), (76, -138), (-100, -136), (-160, -152)], tension=0.95)
    # a saddle cloth draped over the hump, the top of the hump showing above it
    blanket = smooth_d([(-124, -270), (-84, -304), (-30, -310), (28, -292), (52, -252), (36, -222), (-30, -214),
                        (-112, -228)])
    cloth = blob(blanket, RED, off=(2, 8), sw=7,
                 extra=[spot(rpoly_d([(-140, -246), (70, -246), (70, -232), (-140, -232)], 2), YELLOW),
                        dot(-74, -268, 8, color=YELLOW, opacity=1), dot(-34, -276, 8, color=YELLOW, opacity=1),
                        dot(4, -266, 8, color=YELLOW, opacity=1)])
    tassels = [blob(circle_d(x, y, 8), YELLOW, sw=6) for x, y in ((-96, -218), (-62, -210), (-26, -208), (8, -212))]
    belly = [shine(-20, -200, 110, 50, 200, 245, 12, opacity=0.55)]
    return g([blob(d, FUR, off=(4, 12), hl=belly), cloth] + tassels)


def draw_leg(name):
    hip, hoof = LEGS[name]
    far = name[-2] == "f"
    fill = dark(FUR, 0.14) if far else FUR
    knee = lerp(hip, hoof, 0.55)
    leg = blob(capsule_d(hip, (hoof[0], hoof[1] - 10), 20, 15), fill, off=(2, 6))
    knob = blob(circle_d(knee[0], knee[1], 17), fill, off=(1, 4), sw=7)
    hx, hy = hoof
    pad = blob(rpoly_d([(hx - 24, hy - 14), (hx + 28, hy - 14), (hx + 30, hy + 10), (hx - 26, hy + 10)], [8, 8, 6, 6]),
               PAD if not far else dark(PAD, 0.2), off=(1, 4), sw=7)
    return g([leg, knob, pad])


def draw_neck():
    return blob(capsule_d(NECK0, NECK1, 42, 32), FUR, off=(3, 8),
                extra=[spot(capsule_d(lerp(NECK0, NECK1, 0.15), NECK1, 10, 8), light(FUR, 0.2))])


def draw_head():
    d = smooth_d([(136, -352), (148, -390), (186, -404), (228, -390), (262, -370), (286, -340), (278, -304),
                  (242, -290), (196, -298), (152, -318)], tension=0.95)
    muzzle = spot(ellipse_d(252, -322, 38, 30), light(FUR, 0.35))
    nostril = path("M%s Q%s %s" % (pt((266, -350)), pt((276, -344)), pt((272, -332))), **stroke_attrs(6))
    return blob(d, FUR, off=(3, 10), extra=[muzzle, blush(170, -320, 15)],
                hl=[shine(200, -356, 50, 36, 200, 250, 9, opacity=0.6)]) + nostril


def draw_ear(side):
    x, y = (152, -388) if side < 0 else (204, -398)
    d = smooth_d([(x - 12, y + 6), (x - 8, y - 24), (x + 6, y - 30), (x + 14, y + 4)])
    return blob(d, FUR, off=(1, 4), extra=[spot(ellipse_d(x + 2, y - 8, 5, 12), PINK)], sw=7)


def draw_lashed_eyes(kind):
    base = eyes(kind, [EYE_L, EYE_R], 13, 17)
    if kind != "open":
        return base
    lashes = []
    for x, y in (EYE_L, EYE_R):
        for dx, ang in ((-7, -120), (0, -95), (7, -70)):
            a = math.radians(ang)
            lashes.append(line([(x + dx, y - 15), (x + dx + 11 * math.cos(a), y - 15 + 11 * math.sin(a))], sw=4))
    return g([base] + lashes)


def draw_tail():
    x, y = TAIL0
    tail = path(smooth_d([(x, y), (x - 14, y + 34), (x - 12, y + 70)], closed=False), **stroke_attrs(14))
    inner = path(smooth_d([(x, y), (x - 14, y + 34), (x - 12, y + 70)], closed=False), fill="none", stroke=FUR,
                 stroke_width=5, stroke_linecap="round")
    tuft = blob(smooth_d([(x - 12, y + 62), (x + 2, y + 80), (x - 8, y + 100), (x - 26, y + 84)]), BROWN, off=(1, 4), sw=7)
    return g([tail, inner, tuft])


def build():
    fig = Fig("figure_Desert", (-300, -480, 620, 520), scale=0.9)
    fig.bone("root", None, 0, 0)
    fig.bone("body", "root", -20, -140, 0, 140)
    for name, (hip, hoof) in LEGS.items():
        fig.bone_to(name, "body", hip, hoof)
    fig.bone_to("tail", "body", TAIL0, (TAIL0[0] - 12, TAIL0[1] + 80))
    fig.bone_to("neck", "body", NECK0, NECK1)
    fig.bone("head", "neck", NECK1[0], NECK1[1], 0, 80)
    fig.bone("ear_l", "head", 152, -384, 95, 30)
    fig.bone("ear_r", "head", 204, -394, 85, 30)
    fig.bone("eyes", "head", 190, EYE_L[1], 0, 30)
    fig.bone("mouth", "head", MOUTH[0], MOUTH[1], 0, 30)
    for slot, bone, att in [("leg_fb", "leg_fb", "leg_fb"), ("leg_ff", "leg_ff", "leg_ff"), ("tail", "tail", "tail"),
                            ("leg_nb", "leg_nb", "leg_nb"), ("leg_nf", "leg_nf", "leg_nf"), ("neck", "neck", "neck"),
                            ("body", "body", "body"), ("ear_l", "ear_l", "ear_l"), ("head", "head", "head"),
                            ("ear_r", "ear_r", "ear_r"), ("eyes", "eyes", "eyes_open"), ("mouth", "mouth", "smile")]:
        fig.slot(slot, bone, att)
    for name in LEGS:
        fig.att(name, name, draw_leg(name))
    fig.att("tail", "tail", draw_tail())
    fig.att("neck", "neck", draw_neck())
    fig.att("body", "body", draw_body())
    fig.att("ear_l", "ear_l", draw_ear(-1))
    fig.att("head", "head", draw_head())
    fig.att("ear_r", "ear_r", draw_ear(1))
    for kind in ("open", "closed", "happy"):
        fig.att("eyes", "eyes_" + kind, draw_lashed_eyes(kind))
    for kind in ("smile", "o", "laugh"):
        fig.att("mouth", kind, mouth(kind, MOUTH, 38))
    animate(fig)
    return fig


def animate(fig):
    # idle: calm chewing, a slow sway of the long neck, a flick of the tail, a sleepy blink
    D = 3.0
    chew = [(0, 0, "soft")]
    t = 0.0
    while t + 0.25 < D - 1e-6:
        t = round(t + 0.25, 3)
        chew.append((t, 8 if len(chew) % 2 == 1 else 0, "soft"))
    chew.append((D, 0))
    fig.anim("idle", D, bones={
        "mouth": {"rotate": chew},
        "neck": {"rotate": [(0, 0, "ease"), (1.5, 4, "ease"), (D, 0)]},
        "head": {"rotate": [(0, 0, "ease"), (1.5, -6, "ease"), (D, 0)]},
        "tail": {"rotate": [(0, 0, "soft"), (0.8, 0, "soft"), (1.0, -24, "soft"), (1.3, 10, "soft"), (1.6, 0, "soft"), (D, 0)]},
        "ear_l": {"rotate": [(0, 0, "soft"), (2.0, 0, "soft"), (2.1, 16, "soft"), (2.24, 0, "soft"), (D, 0)]},
        "body": {"scale": [(0, 1, 1, "ease"), (1.5, 1.0, 1.02, "ease"), (D, 1, 1)]},
    }, slots={"eyes": {"attachment": [(0, "eyes_open"), (2.3, "eyes_closed"), (2.5, "eyes_open")]}})

    # tap: a bouncy hop and a happy head shake
    up = fig.world_delta("body", 0, -36)
    fig.anim("tap", 1.0, bones={
        "body": {"translate": [(0, 0, 0, "ease"), (0.1, 0, -6, "out"), (0.32, up[0], up[1], "in"), (0.54, 0, 0, "soft"),
                               (1.0, 0, 0)],
                 "scale": [(0, 1, 1, "ease"), (0.1, 1.04, 0.95, "out"), (0.32, 0.97, 1.04, "in"), (0.56, 1.04, 0.96, "soft"),
                           (0.76, 1, 1, "ease"), (1.0, 1, 1)]},
        "leg_nf": {"rotate": [(0, 0, "ease"), (0.32, 18, "in"), (0.54, 0, "soft"), (1.0, 0)]},
        "leg_ff": {"rotate": [(0, 0, "ease"), (0.32, 22, "in"), (0.54, 0, "soft"), (1.0, 0)]},
        "leg_nb": {"rotate": [(0, 0, "ease"), (0.32, -18, "in"), (0.54, 0, "soft"), (1.0, 0)]},
        "leg_fb": {"rotate": [(0, 0, "ease"), (0.32, -22, "in"), (0.54, 0, "soft"), (1.0, 0)]},
        "neck": {"rotate": [(0, 0, "soft"), (0.2, 8, "soft"), (0.6, -4, "soft"), (1.0, 0)]},
        "head": {"rotate": [(0, 0, "soft"), (0.3, 10, "soft"), (0.45, -8, "soft"), (0.6, 8, "soft"), (0.75, -5, "soft"),
                            (1.0, 0)]},
        "ear_l": {"rotate": [(0, 0, "soft"), (0.3, 20, "soft"), (0.6, -10, "soft"), (1.0, 0)]},
        "ear_r": {"rotate": [(0, 0, "soft"), (0.3, -20, "soft"), (0.6, 10, "soft"), (1.0, 0)]},
        "tail": {"rotate": [(0, 0, "soft"), (0.3, -30, "soft"), (0.6, 16, "soft"), (1.0, 0)]},
    }, slots={"mouth": {"attachment": [(0, "o"), (0.4, "laugh"), (0.86, "smile")]},
              "eyes": {"attachment": [(0, "eyes_happy"), (0.86, "eyes_open")]}},
        events=[(0.1, "hum")])

    # walk: camels pace - both legs of one side swing together
    W = 1.4
    h = W / 2
    near = [(0, 12, "soft"), (h, -12, "soft"), (W, 12)]
    far = [(0, -12, "soft"), (h, 12, "soft"), (W, -12)]
    fig.anim("walk", W, bones={
        "leg_nf": {"rotate": near}, "leg_nb": {"rotate": near},
        "leg_ff": {"rotate": far}, "leg_fb": {"rotate": far},
        "body": {"translate": [(0, 0, 0, "soft"), (h / 2, 0, 6, "soft"), (h, 0, 0, "soft"), (h * 1.5, 0, 6, "soft"), (W, 0, 0)],
                 "rotate": [(0, 1, "soft"), (h, -1, "soft"), (W, 1)]},
        "neck": {"rotate": [(0, -3, "soft"), (h, 3, "soft"), (W, -3)]},
        "head": {"rotate": [(0, 3, "soft"), (h, -3, "soft"), (W, 3)]},
        "tail": {"rotate": [(0, 6, "soft"), (h, -6, "soft"), (W, 6)]},
    })
