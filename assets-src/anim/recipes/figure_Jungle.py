"""Jungle level figure: a cheeky little monkey with a banana and a curly tail. About 350 px tall;
root on the ground between the feet.
"""
from figkit import *  # noqa: F401,F403

FUR = BROWN
FACE = "#F6D7A7"
HEAD = (0, -262)
HEAD_R = (92, 80)
EYE_L, EYE_R = (-30, -276), (30, -276)
MOUTH = (0, -224)
SH_L, EL_L, HA_L = (-62, -170), (-96, -118), (-102, -66)
SH_R, EL_R, HA_R = (62, -170), (118, -160), (130, -214)
HIP_L, AN_L = (-32, -70), (-38, -26)
HIP_R, AN_R = (32, -70), (38, -26)
TAIL0, TAIL1, TAIL2 = (30, -62), (118, -80), (150, -150)
TAIL_CURL = [(150, -150)] + [
    (140 + r * math.cos(math.radians(a)), -186 + r * math.sin(math.radians(a)))
    for a, r in ((60, 38), (0, 34), (-60, 31), (-120, 28), (-180, 24), (-240, 19), (-290, 14))]
TAIL_W = 20


def draw_body():
    d = smooth_d([(0, -194), (58, -178), (80, -110), (66, -46), (0, -32), (-66, -46), (-80, -110), (-58, -178)])
    belly = spot(ellipse_d(0, -106, 48, 58), FACE)
    return blob(d, FUR, off=(3, 10), extra=[belly], hl=[shine(0, -110, 56, 60, 200, 240, 9, opacity=0.4)])


def draw_head():
    cx, cy = HEAD
    rx, ry = HEAD_R
    mask = [spot(circle_d(EYE_L[0] - 2, EYE_L[1] + 2, 40), FACE), spot(circle_d(EYE_R[0] + 2, EYE_R[1] + 2, 40), FACE),
            spot(ellipse_d(0, -232, 62, 44), FACE), blush(-58, -236, 14), blush(58, -236, 14)]
    tuft = blob(smooth_d([(-30, -328), (-22, -372), (-6, -344), (6, -380), (16, -342), (34, -364), (30, -326)]),
                FUR, off=(1, 5), sw=7)
    nostrils = [dot(-9, -246, 4.5, color=OUT, opacity=1), dot(9, -246, 4.5, color=OUT, opacity=1)]
    return g([tuft, blob(ellipse_d(cx, cy, rx, ry), FUR, off=(3, 10), extra=mask, hl=head_shine(cx, cy, rx, ry, 10))]
             + nostrils)


def draw_ear(side):
    x, y = 94 * side, -262
    return blob(circle_d(x, y, 32), FUR, off=(2, 6), extra=[spot(circle_d(x + 2 * side, y + 2, 18), FACE)])


def draw_banana():
    # held up in the right paw: the stem in the fist, the fruit curving up and outwards
    x, y = HA_R[0] + 2, HA_R[1] - 6
    d = smooth_d([(x - 16, y - 4), (x - 14, y - 50), (x + 8, y - 92), (x + 30, y - 88), (x + 22, y - 48), (x + 16, y - 4)])
    peel = spot(smooth_d([(x + 6, y - 10), (x + 8, y - 50), (x + 24, y - 86), (x + 30, y - 82), (x + 22, y - 46),
                          (x + 16, y - 8)]), dark(YELLOW, 0.12))
    return g([blob(d, YELLOW, off=(2, 6), sw=7, extra=[peel],
                   hl=[line([(x - 2, y - 30), (x + 6, y - 62)], sw=5, color=WHITE)]),
              dot(x + 20, y - 90, 5, color=OUT, opacity=1)])


def tail_parts():
    curl = smooth_d(TAIL_CURL, closed=False)
    out1 = seg_outline(TAIL0, TAIL1, TAIL_W, TAIL_W * 0.9)
    out2 = g([seg_outline(TAIL1, TAIL2, TAIL_W * 0.9, TAIL_W * 0.8),
              path(curl, fill="none", stroke=OUT, stroke_width=TAIL_W * 1.6 + SW, stroke_linecap="round")])
    fill1 = seg_fill(TAIL0, TAIL1, TAIL_W, TAIL_W * 0.9, FUR)
    fill2 = g([seg_fill(TAIL1, TAIL2, TAIL_W * 0.9, TAIL_W * 0.8, FUR),
               path(curl, fill="none", stroke=FUR, stroke_width=TAIL_W * 1.6 - SW, stroke_linecap="round")])
    return out1, out2, fill1, fill2


def build():
    fig = Fig("figure_Jungle", (-300, -480, 600, 520))
    fig.bone("root", None, 0, 0)
    fig.bone("body", "root", 0, -46, 90, 140)
    fig.bone("head", "body", 0, -190, 90, 150)
    fig.bone("eyes", "head", 0, EYE_L[1], 0, 30)
    fig.bone("mouth", "head", MOUTH[0], MOUTH[1], 0, 20)
    fig.bone_to("tail1", "body", TAIL0, TAIL1)
    fig.bone_to("tail2", "tail1", TAIL1, TAIL2)
    fig.bone_to("arm_l_up", "body", SH_L, EL_L)
    fig.bone_to("arm_l_lo", "arm_l_up", EL_L, HA_L)
    fig.bone_to("arm_r_up", "body", SH_R, EL_R)
    fig.bone_to("arm_r_lo", "arm_r_up", EL_R, HA_R)
    fig.bone_to("leg_l", "root", HIP_L, AN_L)
    fig.bone_to("leg_r", "root", HIP_R, AN_R)
    for slot, bone, att in [("tail_line1", "tail1", "tail_line1"), ("tail_line2", "tail2", "tail_line2"),
                            ("tail_fur1", "tail1", "tail_fur1"), ("tail_fur2", "tail2", "tail_fur2"),
                            ("leg_l", "leg_l", "leg_l"), ("leg_r", "leg_r", "leg_r"),
                            ("ear_l", "head", "ear_l"), ("ear_r", "head", "ear_r"), ("body", "body", "body"),
                            ("head", "head", "head"), ("eyes", "eyes", "eyes_open"), ("mouth", "mouth", "grin"),
                            ("arm_l_up", "arm_l_up", "arm_l_up"), ("arm_l_lo", "arm_l_lo", "arm_l_lo"),
                            ("arm_r_up", "arm_r_up", "arm_r_up"), ("banana", "arm_r_lo", "banana"),
                            ("arm_r_lo", "arm_r_lo", "arm_r_lo")]:
        fig.slot(slot, bone, att)
    o1, o2, f1, f2 = tail_parts()
    fig.att("tail_line1", "tail_line1", o1)
    fig.att("tail_line2", "tail_line2", o2)
    fig.att("tail_fur1", "tail_fur1", f1)
    fig.att("tail_fur2", "tail_fur2", f2)
    for side, hip, an in (("l", HIP_L, AN_L), ("r", HIP_R, AN_R)):
        sx = -1 if side == "l" else 1
        x, y = an[0] + 10 * sx, an[1] + 8
        foot = blob(ellipse_d(x, y, 34, 20), FACE, off=(1, 5), sw=7)
        toes = [line([(x + 20 * sx + dx, y + 4), (x + 20 * sx + dx, y + 16)], sw=5) for dx in (-8, 4)]
        fig.att("leg_" + side, "leg_" + side, g([limb(hip, an, 22, 20, FUR), foot] + toes))
    fig.att("ear_l", "ear_l", draw_ear(-1))
    fig.att("ear_r", "ear_r", draw_ear(1))
    fig.att("body", "body", draw_body())
    fig.att("head", "head", draw_head())
    for kind in ("open", "closed", "happy"):
        fig.att("eyes", "eyes_" + kind, eyes(kind, [EYE_L, EYE_R], 14, 18))
    for kind in ("grin", "o", "laugh"):
        fig.att("mouth", kind, mouth(kind, MOUTH, 50))
    fig.att("banana", "banana", draw_banana())
    for side, sh, el, ha in (("l", SH_L, EL_L, HA_L), ("r", SH_R, EL_R, HA_R)):
        fig.att("arm_%s_up" % side, "arm_%s_up" % side, limb(sh, el, 20, 18, FUR))
        fig.att("arm_%s_lo" % side, "arm_%s_lo" % side,
                g([limb(el, ha, 18, 17, FUR), mitten(ha, 21, FACE, (ha[0], ha[1] + 40))]))
    animate(fig)
    return fig


def animate(fig):
    D = 2.4
    h = D / 2
    # idle: a happy sway, the banana held up proudly, the tail curling and uncurling, a blink
    fig.anim("idle", D, bones={
        "body": {"rotate": [(0, 0, "soft"), (h / 2, 3, "soft"), (h, 0, "soft"), (h * 1.5, -3, "soft"), (D, 0)],
                 "scale": [(0, 1, 1, "ease"), (h, 1.03, 1, "ease"), (D, 1, 1)]},
        "head": {"rotate": [(0, 0, "soft"), (h / 2, -4, "soft"), (h, 0, "soft"), (h * 1.5, 4, "soft"), (D, 0)]},
        "tail1": {"rotate": [(0, 0, "soft"), (h, 14, "soft"), (D, 0)]},
        "tail2": {"rotate": [(0, 0, "soft"), (h * 0.6, -10, "soft"), (h * 1.4, 18, "soft"), (D, 0)]},
        "arm_r_up": {"rotate": [(0, 0, "soft"), (h, 6, "soft"), (D, 0)]},
        "arm_r_lo": {"rotate": [(0, 0, "soft"), (h * 0.5, 10, "soft"), (h, -4, "soft"), (h * 1.5, 10, "soft"), (D, 0)]},
        "arm_l_up": {"rotate": [(0, 0, "soft"), (h, -6, "soft"), (D, 0)]},
        "arm_l_lo": {"rotate": [(0, 0, "soft"), (h, -10, "soft"), (D, 0)]},
    }, slots={"eyes": {"attachment": [(0, "eyes_open"), (1.6, "eyes_closed"), (1.74, "eyes_open")]}})

    # tap: "ooh ooh!" - a springy jump with both arms thrown up
    up = fig.world_delta("body", 0, -64)
    fig.anim("tap", 1.0, bones={
        "body": {"translate": [(0, 0, 0, "ease"), (0.1, 0, -6, "out"), (0.34, up[0], up[1], "in"), (0.58, 0, 0, "soft"),
                               (0.74, 0, 14, "soft"), (0.9, 0, 0, "ease"), (1.0, 0, 0)],
                 "scale": [(0, 1, 1, "ease"), (0.1, 0.9, 1.06, "out"), (0.34, 1.06, 0.96, "in"), (0.6, 0.92, 1.05, "soft"),
                           (0.8, 1, 1, "ease"), (1.0, 1, 1)]},
        "leg_l": {"rotate": [(0, 0, "ease"), (0.34, -16, "in"), (0.58, 0, "soft"), (1.0, 0)]},
        "leg_r": {"rotate": [(0, 0, "ease"), (0.34, 16, "in"), (0.58, 0, "soft"), (1.0, 0)]},
        "arm_l_up": {"rotate": [(0, 0, "soft"), (0.2, -130, "soft"), (0.76, -130, "soft"), (1.0, 0)]},
        "arm_l_lo": {"rotate": [(0, 0, "soft"), (0.2, -20, "soft"), (0.4, 10, "soft"), (0.6, -20, "soft"), (1.0, 0)]},
        "arm_r_up": {"rotate": [(0, 0, "soft"), (0.2, 24, "soft"), (0.76, 24, "soft"), (1.0, 0)]},
        "arm_r_lo": {"rotate": [(0, 0, "soft"), (0.2, -44, "soft"), (0.4, -24, "soft"), (0.6, -44, "soft"), (1.0, 0)]},
        "head": {"rotate": [(0, 0, "soft"), (0.2, 6, "soft"), (0.45, -6, "soft"), (0.7, 4, "soft"), (1.0, 0)]},
        "tail1": {"rotate": [(0, 0, "soft"), (0.34, 24, "soft"), (0.6, -12, "soft"), (1.0, 0)]},
        "tail2": {"rotate": [(0, 0, "soft"), (0.4, 30, "soft"), (0.66, -16, "soft"), (1.0, 0)]},
    }, slots={"mouth": {"attachment": [(0, "o"), (0.4, "laugh"), (0.86, "grin")]},
              "eyes": {"attachment": [(0, "eyes_open"), (0.3, "eyes_happy"), (0.86, "eyes_open")]}},
        events=[(0, "ooh")])
