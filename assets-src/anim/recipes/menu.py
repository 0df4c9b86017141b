"""The main-menu mascot: a cheerful panda racing driver in a red racing suit and a yellow helmet,
standing and facing the player. About 900 px tall; root bone between the feet.
"""
from figkit import *  # noqa: F401,F403

HEAD = (0, -688)
HEAD_R = (222, 188)
NECK = (0, -520)
EYE_L, EYE_R = (-76, -662), (76, -662)
EYES = (0, -662)
MOUTH = (0, -566)
SHOULDER_L, ELBOW_L, PAW_L = (-160, -468), (-214, -360), (-226, -250)
SHOULDER_R, ELBOW_R, PAW_R = (160, -468), (214, -360), (226, -250)
HIP_L, ANKLE_L = (-78, -222), (-86, -62)
HIP_R, ANKLE_R = (78, -222), (86, -62)
EAR_L, EAR_R = (-188, -852), (188, -852)
SUIT = RED
HELMET = YELLOW


def draw_body():
    d = smooth_d([(0, -532), (150, -506), (196, -390), (196, -250), (150, -166), (0, -146), (-150, -166),
                  (-196, -250), (-196, -390), (-150, -506)])
    stripe = spot(rpoly_d([(-34, -560), (34, -560), (34, -120), (-34, -120)], 4), WHITE)
    badge_c = (0, -330)
    badge = g([blob(circle_d(badge_c[0], badge_c[1], 62), WHITE, off=(2, 6), sw=7),
               blob(star_d(badge_c[0], badge_c[1] + 2, 44, 20), YELLOW, off=(1, 4), sw=6)])
    belt = spot(rpoly_d([(-210, -232), (210, -232), (210, -200), (-210, -200)], 4), dark(SUIT, 0.3))
    collar = blob(smooth_d([(-110, -520), (0, -470), (110, -520), (60, -540), (0, -520), (-60, -540)]),
                  WHITE, off=(1, 5), sw=7)
    hl = [shine(0, -340, 160, 170, 200, 240, 14, opacity=0.5)]
    return g([blob(d, SUIT, off=(6, 16), hl=hl, extra=[stripe, belt]), badge, collar])


def star_d(cx, cy, ro, ri, n=5):
    pts = []
    for i in range(2 * n):
        pts.append(polar(cx, cy, ro if i % 2 == 0 else ri, -90 + i * 180.0 / n))
    return rpoly_d(pts, ro * 0.14)


def draw_head():
    cx, cy = HEAD
    rx, ry = HEAD_R
    extra = [spot(ellipse_d(EYE_L[0] - 6, EYE_L[1] + 6, 58, 72, 28), BLACKFUR),
             spot(ellipse_d(EYE_R[0] + 6, EYE_R[1] + 6, 58, 72, -28), BLACKFUR),
             blush(-150, -586, 30), blush(150, -586, 30)]
    muzzle = blob(ellipse_d(0, -588, 76, 54), WHITE, off=(3, 9))
    nose = rpoly_d([(-28, -624), (28, -624), (0, -596)], [12, 12, 9])
    return g([blob(ellipse_d(cx, cy, rx, ry), WHITE, off=(6, 16), extra=extra, hl=head_shine(cx, cy, rx, ry, 14)),
              muzzle, path(nose, fill=OUT, stroke=OUT, stroke_width=6, stroke_linejoin="round"),
              dot(-9, -617, 6, opacity=0.8)])


def draw_ear(c):
    return blob(circle_d(c[0], c[1], 64), BLACKFUR, off=(3, 9), hl=[dot(c[0] - 22, c[1] - 22, 10, opacity=0.35)])


def draw_helmet():
    cx, cy = HEAD
    # the shell: a dome over the top of the head, with cheek guards that come down by the ears
    shell = smooth_d([(-236, -640), (-246, -760), (-180, -878), (0, -926), (180, -878), (246, -760), (236, -640),
                      (200, -630), (170, -728), (0, -770), (-170, -728), (-200, -630)], tension=0.85)
    stripe = spot(rpoly_d([(-40, -940), (40, -940), (40, -760), (-40, -760)], 6), RED)
    hl = [shine(0, -760, 180, 140, 200, 250, 16, opacity=0.75), dot(-120, -880, 10, opacity=0.8)]
    visor = smooth_d([(-168, -806), (0, -842), (168, -806), (150, -772), (0, -800), (-150, -772)])
    visor_blob = blob(visor, SKY, shade=mix(SKY, BLUE, 0.5), off=(0, 8), sw=7,
                      hl=[line([(-110, -804), (-40, -820)], sw=8, color=WHITE)])
    # soft padding along the face opening
    rim = smooth_d([(206, -640), (178, -722), (0, -766), (-178, -722), (-206, -640)], closed=False)
    pad = [path(rim, fill="none", stroke=OUT, stroke_width=34, stroke_linecap="round"),
           path(rim, fill="none", stroke=CREAM, stroke_width=18, stroke_linecap="round")]
    return g([blob(shell, HELMET, off=(6, 14), hl=hl, extra=[stripe])] + pad + [visor_blob])


def draw_upper_arm(a, b):
    return limb(a, b, 46, 42, SUIT)


def draw_forearm(a, b):
    cuff = lerp(a, b, 0.86)
    return g([limb(a, b, 42, 40, SUIT),
              limb(lerp(a, b, 0.78), b, 40, 40, WHITE, sw=7),
              mitten(b, 46, BLACKFUR, (b[0] + (b[0] - a[0]) * 2, b[1] + (b[1] - a[1]) * 2), toes=0)])


def draw_leg(a, b):
    return limb(a, b, 56, 50, SUIT, off=(3, 9))


def draw_foot(c, side):
    x, y = c
    d = smooth_d([(x - 70 * side, y + 60), (x - 84 * side, y + 20), (x - 40 * side, y - 22), (x + 40 * side, y - 24),
                  (x + 96 * side, y + 6), (x + 92 * side, y + 58)])
    sole = spot(rpoly_d([(x - 110, y + 44), (x + 110, y + 44), (x + 110, y + 80), (x - 110, y + 80)], 4), WHITE)
    stripe = spot(smooth_d([(x - 10 * side, y - 26), (x + 26 * side, y - 20), (x + 4 * side, y + 40),
                            (x - 30 * side, y + 34)]), YELLOW)
    return blob(d, BLACKFUR, off=(3, 8), extra=[stripe, sole], hl=[dot(x - 30 * side, y - 4, 8, opacity=0.35)])


def build():
    fig = Fig("menu", (-520, -1060, 1040, 1120))
    fig.bone("root", None, 0, 0)
    fig.bone("hips", "root", 0, -222, 90, 60)
    fig.bone("body", "hips", 0, -222, 90, 300)
    fig.bone("head", "body", NECK[0], NECK[1], 90, 200)
    fig.bone("helmet", "head", 0, -780, 90, 120)
    fig.bone_to("ear_l", "head", (EAR_L[0] + 20, EAR_L[1] + 30), (EAR_L[0] - 20, EAR_L[1] - 40))
    fig.bone_to("ear_r", "head", (EAR_R[0] - 20, EAR_R[1] + 30), (EAR_R[0] + 20, EAR_R[1] - 40))
    fig.bone("eyes", "head", EYES[0], EYES[1], 0, 40)
    fig.bone("mouth", "head", MOUTH[0], MOUTH[1], 0, 30)
    fig.bone_to("arm_l_up", "body", SHOULDER_L, ELBOW_L)
    fig.bone_to("arm_l_lo", "arm_l_up", ELBOW_L, PAW_L)
    fig.bone_to("arm_r_up", "body", SHOULDER_R, ELBOW_R)
    fig.bone_to("arm_r_lo", "arm_r_up", ELBOW_R, PAW_R)
    fig.bone_to("leg_l", "hips", HIP_L, ANKLE_L)
    fig.bone_to("leg_r", "hips", HIP_R, ANKLE_R)
    fig.bone("foot_l", "leg_l", ANKLE_L[0], ANKLE_L[1], 0, 60)
    fig.bone("foot_r", "leg_r", ANKLE_R[0], ANKLE_R[1], 0, 60)

    order = [("leg_l", "leg_l", "leg_l"), ("leg_r", "leg_r", "leg_r"), ("foot_l", "foot_l", "foot_l"),
             ("foot_r", "foot_r", "foot_r"), ("body", "body", "body"), ("ear_l", "ear_l", "ear_l"),
             ("ear_r", "ear_r", "ear_r"), ("head", "head", "head"), ("helmet", "helmet", "helmet"),
             ("eyes", "eyes", "eyes_open"), ("mouth", "mouth", "smile"),
             ("arm_l_up", "arm_l_up", "arm_l_up"), ("arm_l_lo", "arm_l_lo", "arm_l_lo"),
             ("arm_r_up", "arm_r_up", "arm_r_up"), ("arm_r_lo", "arm_r_lo", "arm_r_lo")]
    for slot, bone, att in order:
        fig.slot(slot, bone, att)
    fig.att("leg_l", "leg_l", draw_leg(HIP_L, ANKLE_L))
    fig.att("leg_r", "leg_r", draw_leg(HIP_R, ANKLE_R))
    fig.att("foot_l", "foot_l", draw_foot((ANKLE_L[0] - 10, ANKLE_L[1] + 4), -1))
    fig.att("foot_r", "foot_r", draw_foot((ANKLE_R[0] + 10, ANKLE_R[1] + 4), 1))
    fig.att("body", "body", draw_body())
    fig.att("ear_l", "ear_l", draw_ear(EAR_L))
    fig.att("ear_r", "ear_r", draw_ear(EAR_R))
    fig.att("head", "head", draw_head())
    fig.att("helmet", "helmet", draw_helmet())
    for kind in ("open", "closed", "happy"):
        fig.att("eyes", "eyes_" + kind, eyes(kind, [EYE_L, EYE_R], 28, 37, on_dark=True))
    for kind in ("smile", "laugh", "o"):
        fig.att("mouth", kind, mouth(kind, MOUTH, 62))
    fig.att("arm_l_up", "arm_l_up", draw_upper_arm(SHOULDER_L, ELBOW_L))
    fig.att("arm_l_lo", "arm_l_lo", draw_forearm(ELBOW_L, PAW_L))
    fig.att("arm_r_up", "arm_r_up", draw_upper_arm(SHOULDER_R, ELBOW_R))
    fig.att("arm_r_lo", "arm_r_lo", draw_forearm(ELBOW_R, PAW_R))
    animate(fig)
    return fig


def breathe(duration, amount=1.025):
    return {"body": {"scale": [(0, 1, 1, "ease"), (duration / 2, amount, 1.0, "ease"), (duration, 1, 1)]}}


def animate(fig):
    # angles counter-clockwise in degrees, translations in px with y up, times in seconds
    wave = [(0, 0, "ease"), (0.3, 0, "soft")]
    t = 0.3
    for i in range(4):
        wave.append((t + 0.15, 34 if i % 2 == 0 else 64, "soft"))
        t += 0.15
    wave += [(1.2, 0, "ease"), (1.5, 0)]
    fig.anim("1.hello", 1.5, bones={
        "arm_r_up": {"rotate": [(0, 0, "ease"), (0.3, 110, "soft"), (1.2, 110, "ease"), (1.5, 0)]},
        "arm_r_lo": {"rotate": [(0, 0, "ease"), (0.3, 50, "soft")] + wave[2:]},
        "arm_l_up": {"rotate": [(0, 0, "ease"), (0.35, -10, "ease"), (1.2, -10, "ease"), (1.5, 0)]},
        "arm_l_lo": {"rotate": [(0, 0, "ease"), (0.35, -30, "ease"), (1.2, -30, "ease"), (1.5, 0)]},
        "head": {"rotate": [(0, 0, "ease"), (0.35, 7, "ease"), (0.8, 4, "ease"), (1.2, 7, "ease"), (1.5, 0)]},
        "body": {"rotate": [(0, 0, "ease"), (0.35, 3, "ease"), (1.2, 3, "ease"), (1.5, 0)],
                 "scale": [(0, 1, 1, "ease"), (0.15, 0.96, 1.02, "soft"), (0.4, 1.03, 1, "ease"), (1.5, 1, 1)]},
        "ear_l": {"rotate": [(0, 0, "ease"), (0.45, 10, "soft"), (0.8, -6, "soft"), (1.5, 0)]},
        "ear_r": {"rotate": [(0, 0, "ease"), (0.45, -10, "soft"), (0.8, 6, "soft"), (1.5, 0)]},
    }, slots={"eyes": {"attachment": [(0, "eyes_open"), (0.3, "eyes_happy"), (1.25, "eyes_open")]},
              "mouth": {"attachment": [(0, "smile"), (0.3, "laugh"), (1.25, "smile")]}},
        events=[(0.3, "hello")])

    idle = breathe(2.0)
    idle.update({
        "head": {"rotate": [(0, 0, "ease"), (1.0, 2.5, "ease"), (2.0, 0)]},
        "helmet": {"rotate": [(0, 0, "ease"), (1.1, -1, "ease"), (2.0, 0)]},
        "arm_l_up": {"rotate": [(0, 0, "ease"), (1.0, -2, "ease"), (2.0, 0)]},
        "arm_r_up": {"rotate": [(0, 0, "ease"), (1.0, 2, "ease"), (2.0, 0)]},
        "arm_l_lo": {"rotate": [(0, 0, "ease"), (1.1, 3, "ease"), (2.0, 0)]},
        "arm_r_lo": {"rotate": [(0, 0, "ease"), (1.1, -3, "ease"), (2.0, 0)]},
        "ear_l": {"rotate": [(0, 0, "ease"), (1.4, 0, "ease"), (1.52, 10, "ease"), (1.66, 0, "ease"), (2.0, 0)]},
    })
    fig.anim("3.blink", 2.0, bones=idle,
             slots={"eyes": {"attachment": [(0, "eyes_open"), (1.1, "eyes_closed"), (1.24, "eyes_open")]}})

    up = fig.world_delta("hips", 0, -70)
    fig.anim("4.tap", 0.8, bones={
        "hips": {"translate": [(0, 0, 0, "ease"), (0.1, 0, 0, "out"), (0.3, up[0], up[1], "in"), (0.48, 0, 0, "soft"),
                               (0.8, 0, 0)]},
        "root": {"scale": [(0, 1, 1, "ease"), (0.1, 1.06, 0.92, "out"), (0.3, 0.96, 1.05, "in"),
                           (0.48, 1.08, 0.9, "soft"), (0.62, 0.98, 1.02, "soft"), (0.8, 1, 1)]},
        "head": {"rotate": [(0, 0, "soft"), (0.16, 6, "soft"), (0.3, -6, "soft"), (0.44, 5, "soft"),
                            (0.58, -3, "soft"), (0.8, 0)]},
        "arm_l_up": {"rotate": [(0, 0, "soft"), (0.3, -50, "soft"), (0.5, -10, "soft"), (0.8, 0)]},
        "arm_r_up": {"rotate": [(0, 0, "soft"), (0.3, 50, "soft"), (0.5, 10, "soft"), (0.8, 0)]},
        "arm_l_lo": {"rotate": [(0, 0, "soft"), (0.3, -30, "soft"), (0.8, 0)]},
        "arm_r_lo": {"rotate": [(0, 0, "soft"), (0.3, 30, "soft"), (0.8, 0)]},
        "ear_l": {"rotate": [(0, 0, "soft"), (0.3, -14, "soft"), (0.5, 10, "soft"), (0.8, 0)]},
        "ear_r": {"rotate": [(0, 0, "soft"), (0.3, 14, "soft"), (0.5, -10, "soft"), (0.8, 0)]},
        "leg_l": {"rotate": [(0, 0, "soft"), (0.3, -8, "soft"), (0.48, 0, "soft"), (0.8, 0)]},
        "leg_r": {"rotate": [(0, 0, "soft"), (0.3, 8, "soft"), (0.48, 0, "soft"), (0.8, 0)]},
    }, slots={"eyes": {"attachment": [(0, "eyes_happy"), (0.7, "eyes_open")]},
              "mouth": {"attachment": [(0, "laugh"), (0.7, "smile")]}},
        events=[(0, "giggle")])

    # 5.start: crouch, leap with both arms up, then hop-run off to the right of the screen
    jump = fig.world_delta("hips", 0, -110)
    keys_root = [(0, 0, 0, "ease"), (0.62, 0, 0, "in"), (1.5, 1700, 0)]
    hops = [(0, 0, 0, "ease"), (0.22, 0, 0, "out"), (0.42, jump[0], jump[1], "in"), (0.62, 0, 0, "out")]
    t = 0.62
    while t < 1.45:
        hops.append((round(t + 0.11, 3), 0, 40, "in"))
        hops.append((round(t + 0.22, 3), 0, 0, "out"))
        t += 0.22
    hops[-1] = hops[-1][:3] + ("linear",)
    if hops[-1][0] != 1.5:
        hops.append((1.5, 0, 0))
    legs_l, legs_r = [(0, 0, "ease"), (0.22, -6, "out"), (0.42, 12, "soft"), (0.62, 0, "soft")], \
        [(0, 0, "ease"), (0.22, 6, "out"), (0.42, -12, "soft"), (0.62, 0, "soft")]
    t, k = 0.62, 0
    while t + 0.11 < 1.49:
        t = round(t + 0.11, 3)
        s = 1 if k % 2 == 0 else -1
        legs_l.append((t, 24 * s, "soft"))
        legs_r.append((t, 24 * s, "soft"))
        k += 1
    legs_l.append((1.5, 0))
    legs_r.append((1.5, 0))
    fig.anim("5.start", 1.5, bones={
        "root": {"translate": keys_root},
        "hips": {"translate": hops},
        "body": {"rotate": [(0, 0, "ease"), (0.22, 4, "soft"), (0.42, 0, "soft"), (0.62, -12, "ease"), (1.5, -12)],
                 "scale": [(0, 1, 1, "ease"), (0.22, 0.9, 1.05, "out"), (0.42, 1.06, 0.97, "soft"),
                           (0.62, 1, 1, "ease"), (1.5, 1, 1)]},
        "head": {"rotate": [(0, 0, "ease"), (0.22, -4, "soft"), (0.42, 6, "soft"), (0.62, 4, "ease"), (1.5, 4)]},
        "arm_l_up": {"rotate": [(0, 0, "ease"), (0.22, 20, "soft"), (0.42, -150, "soft"), (0.62, -40, "soft"),
                                (0.84, -70, "soft"), (1.06, -30, "soft"), (1.28, -70, "soft"), (1.5, -40)]},
        "arm_r_up": {"rotate": [(0, 0, "ease"), (0.22, -20, "soft"), (0.42, 150, "soft"), (0.62, 70, "soft"),
                                (0.84, 40, "soft"), (1.06, 70, "soft"), (1.28, 40, "soft"), (1.5, 70)]},
        "arm_l_lo": {"rotate": [(0, 0, "ease"), (0.42, -10, "soft"), (0.62, -60, "ease"), (1.5, -60)]},
        "arm_r_lo": {"rotate": [(0, 0, "ease"), (0.42, 10, "soft"), (0.62, 60, "ease"), (1.5, 60)]},
        "leg_l": {"rotate": legs_l},
        "leg_r": {"rotate": legs_r},
        "ear_l": {"rotate": [(0, 0, "soft"), (0.42, -16, "soft"), (0.62, 10, "soft"), (0.9, -8, "soft"), (1.5, 0)]},
        "ear_r": {"rotate": [(0, 0, "soft"), (0.42, 16, "soft"), (0.62, -10, "soft"), (0.9, 8, "soft"), (1.5, 0)]},
    }, slots={"eyes": {"attachment": [(0, "eyes_open"), (0.22, "eyes_happy")]},
              "mouth": {"attachment": [(0, "smile"), (0.22, "laugh")]}},
        events=[(0.42, "jump"), (0.62, "go")])
