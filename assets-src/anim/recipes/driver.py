"""The driver: a cute animal sitting in the car, seen from the side and facing right, both paws on the
steering wheel. The car is drawn in front of the figure, so everything below the chest is mostly hidden.

Root bone at the hips (0, 0); the head is about 220 px tall. Four skins share one rig: panda, fox, dog
and cat. Faces look three-quarter to the right: the near eye on the left, the far eye beside the snout.
"""
from figkit import *  # noqa: F401,F403

SKINS = ["panda", "fox", "dog", "cat"]

# Key points of the setup pose (drawing coordinates: y down, origin at the hips).
HEAD = (8, -292)          # head centre
HEAD_R = (122, 104)
NECK = (6, -176)
EYE_N = (14, -298)        # near eye
EYE_F = (80, -300)        # far eye
EYES = (47, -299)
SNOUT = (104, -242)
MOUTH = (116, -228)
SHOULDER_F = (22, -140)
ELBOW_F = (70, -90)
PAW_F = (160, -132)
SHOULDER_B = (46, -152)
ELBOW_B = (100, -118)
PAW_B = (176, -206)
WHEEL = (192, -160)
EAR_L = (-62, -368)
EAR_R = (60, -390)

GREY = "#AFA9C9"      # the cat's soft lavender grey
TAN = "#E9B47A"       # the dog's warm tan

SK = {
    "panda": dict(fur=WHITE, limb=BLACKFUR, ear=BLACKFUR, chest=WHITE, muzzle=WHITE, paw=BLACKFUR),
    "fox": dict(fur=ORANGE, limb=ORANGE, ear=ORANGE, chest=CREAM, muzzle=CREAM, paw=BLACKFUR),
    "dog": dict(fur=TAN, limb=TAN, ear=BROWN, chest=CREAM, muzzle=CREAM, paw=CREAM),
    "cat": dict(fur=GREY, limb=GREY, ear=GREY, chest=WHITE, muzzle=WHITE, paw=WHITE),
}


def head_d(skin):
    cx, cy = HEAD
    rx, ry = HEAD_R
    if skin == "cat":
        return smooth_d([(cx - rx, cy), (cx - rx * 0.76, cy - ry * 0.76), (cx, cy - ry * 0.98),
                         (cx + rx * 0.76, cy - ry * 0.76), (cx + rx, cy + 4), (cx + rx * 0.74, cy + ry * 0.72),
                         (cx, cy + ry * 0.96), (cx - rx * 0.74, cy + ry * 0.72)])
    return ellipse_d(cx, cy, rx, ry)


def draw_head(skin):
    s = SK[skin]
    cx, cy = HEAD
    rx, ry = HEAD_R
    d = head_d(skin)
    extra = []
    behind = []
    if skin == "panda":
        extra += [spot(ellipse_d(EYE_N[0] - 6, EYE_N[1] + 4, 36, 44, 24), BLACKFUR),
                  spot(ellipse_d(EYE_F[0] + 4, EYE_F[1] + 4, 30, 40, -20), BLACKFUR)]
    elif skin == "fox":
        # white cheeks from under the eyes down to the chin
        extra += [spot(smooth_d([(cx - rx - 30, cy + 34), (cx - rx * 0.6, cy + 18), (EYE_N[0] - 8, cy + 34),
                                 (EYE_N[0] + 30, cy + 30), (EYE_F[0] + 20, cy + 16), (cx + rx + 20, cy),
                                 (cx + rx + 20, cy + ry), (cx - rx, cy + ry + 20)]), CREAM),
                  spot(smooth_d([(cx - 34, cy - ry - 10), (cx - 16, cy - ry * 0.56), (cx + 2, cy - ry - 10)]),
                       dark(ORANGE, 0.12))]
    elif skin == "dog":
        extra += [spot(ellipse_d(EYE_N[0] - 4, EYE_N[1] - 4, 38, 44, 10), BROWN)]
    elif skin == "cat":
        # tabby stripes on the forehead and at the back of the head, a white chin
        for x in (-26, 0, 26):
            extra.append(path(smooth_d([(cx + x - 9, cy - ry - 6), (cx + x * 0.9, cy - ry + 34 - abs(x) * 0.4),
                                        (cx + x + 9, cy - ry - 6)]), fill=dark(GREY, 0.22)))
        for dy in (-34, 0):
            extra.append(path(smooth_d([(cx - rx - 10, cy + dy - 10), (cx - rx + 30, cy + dy),
                                        (cx - rx - 10, cy + dy + 10)]), fill=dark(GREY, 0.22)))
        extra.append(spot(ellipse_d(cx + 30, cy + ry - 6, 92, 44), WHITE))
    # rosy cheek on the near side
    extra.append(spot(ellipse_d(EYE_N[0] - 32, EYE_N[1] + 48, 22, 13), PINK, opacity=0.75))
    hl = [shine(cx, cy, rx * 0.8, ry * 0.8, 196, 236, 12, opacity=0.7),
          dot(cx - rx * 0.64, cy - ry * 0.74, 6, opacity=0.7)]
    return g(behind + [blob(d, s["fur"], off=(4, 12), hl=hl, extra=extra)])


def pointed_ear(base, h, w, tilt, fill, inner, tip=None):
    """A pointy ear standing on 'base' (the middle of its bottom edge), tilted 'tilt' degrees clockwise."""
    bx, by = base
    t = rot_pt((bx, by - h), base, tilt)
    l = rot_pt((bx - w, by), base, tilt)
    r = rot_pt((bx + w, by), base, tilt)
    outer = rpoly_d([t, r, l], [w * 0.42, w * 0.5, w * 0.5])
    it = lerp(base, t, 0.8)
    il, ir = lerp(l, r, 0.24), lerp(l, r, 0.76)
    extra = [spot(rpoly_d([lerp(it, base, 0.06), ir, il], [w * 0.28, w * 0.3, w * 0.3]), inner)]
    if tip:
        extra.append(spot(rpoly_d([t, lerp(t, r, 0.4), lerp(t, l, 0.4)], [w * 0.26, 6, 6]), tip))
    return blob(outer, fill, off=(3, 8), extra=extra)


def draw_ear(skin, side):
    s = SK[skin]
    bx, by = EAR_L if side == "l" else EAR_R
    if skin == "panda":
        return blob(circle_d(bx, by, 44), BLACKFUR, off=(3, 8), hl=[dot(bx - 15, by - 15, 7, opacity=0.35)])
    if skin == "fox":
        return pointed_ear((bx, by + 34), 112, 50, -20 if side == "l" else 14, ORANGE, CREAM, BLACKFUR)
    if skin == "cat":
        return pointed_ear((bx, by + 34), 90, 48, -22 if side == "l" else 14, GREY, PINK)
    # dog: soft floppy ears hanging at the sides of the head
    if side == "l":
        d = smooth_d([(-40, -384), (-92, -368), (-130, -316), (-142, -262), (-122, -236), (-94, -252),
                      (-72, -300), (-48, -330)])
    else:
        d = smooth_d([(78, -356), (118, -350), (142, -318), (150, -282), (134, -272), (116, -294), (94, -326)])
    return blob(d, BROWN, off=(3, 8), hl=[shine(-100, -300, 26, 50, 200, 250, 8, opacity=0.35)] if side == "l" else [])


def draw_body(skin):
    s = SK[skin]
    d = rpoly_d([(-70, 20), (-84, -70), (-44, -176), (52, -180), (92, -70), (80, 20)], [20, 70, 70, 70, 70, 20])
    extra = [spot(smooth_d([(-18, 24), (-30, -56), (-6, -136), (40, -146), (68, -88), (60, 24)]), s["chest"])]
    if skin == "panda":
        extra = [spot(smooth_d([(-96, -120), (-40, -204), (60, -204), (116, -118), (62, -102),
                                (0, -110), (-52, -98)]), BLACKFUR)]
    hl = [shine(0, -80, 60, 76, 205, 245, 10, opacity=0.55)]
    return blob(d, s["fur"], off=(4, 12), hl=hl, extra=extra)


def draw_upper_arm(skin, a, b):
    s = SK[skin]
    return blob(capsule_d(a, b, 28, 25), s["limb"], off=(2, 7))


def draw_forearm(skin, a, b):
    s = SK[skin]
    arm = blob(capsule_d(a, b, 25, 23), s["limb"], off=(2, 7))
    # the paw: a round mitten with two little toe creases
    px, py = b
    paw = blob(circle_d(px, py, 28), s["paw"], off=(2, 7), hl=[dot(px - 9, py - 11, 6, opacity=0.5)])
    ang = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
    toes = [line([rot_pt((px + 12, py + dy - 4), b, ang), rot_pt((px + 25, py + dy), b, ang)], sw=5)
            for dy in (-9, 6)]
    return g([arm, paw] + toes)


def draw_snout(skin):
    x, y = SNOUT
    if skin == "fox":
        # a pointed muzzle that tapers to the nose
        d = smooth_d([(x - 40, y - 20), (x + 4, y - 30), (x + 44, y - 22), (x + 60, y - 12), (x + 50, y + 2),
                      (x + 8, y + 20), (x - 36, y + 16)], tension=0.9)
        return blob(d, CREAM, off=(3, 8), hl=[dot(x - 20, y - 16, 6, opacity=0.8)])
    if skin == "dog":
        return blob(ellipse_d(x + 2, y + 2, 50, 36), CREAM, off=(3, 9), hl=[dot(x - 24, y - 18, 6, opacity=0.8)])
    if skin == "cat":
        whiskers = [line([(x + 30, y - 4), (x + 78, y - 16)], sw=5), line([(x + 30, y + 6), (x + 80, y + 10)], sw=5)]
        return g(whiskers + [blob(ellipse_d(x, y, 38, 28), WHITE, off=(3, 8))])
    return blob(ellipse_d(x, y, 44, 32), WHITE, off=(3, 9), hl=[dot(x - 22, y - 16, 6, opacity=0.8)])


def draw_nose(skin):
    x, y = SNOUT
    if skin == "fox":
        cx, cy, w, h, col = x + 56, y - 12, 28, 20, OUT
    elif skin == "dog":
        cx, cy, w, h, col = x + 22, y - 20, 44, 30, OUT
    elif skin == "cat":
        cx, cy, w, h, col = x + 16, y - 16, 26, 18, PINK
    else:
        cx, cy, w, h, col = x + 20, y - 18, 36, 25, OUT
    d = rpoly_d([(cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2), (cx, cy + h / 2)], [w * 0.28, w * 0.28, w * 0.22])
    hl = [dot(cx - w * 0.16, cy - h * 0.16, max(3.0, w * 0.12), opacity=0.8)]
    if col == PINK:
        return blob(d, PINK, off=(1, 4), hl=hl, sw=6)
    return g([path(d, fill=col, stroke=OUT, stroke_width=5, stroke_linejoin="round")] + hl)


def draw_mouth(kind):
    mx, my = MOUTH
    if kind == "smile":
        return path("M%s Q%s %s Q%s %s" % (pt((mx - 24, my - 6)), pt((mx - 12, my + 11)), pt((mx, my - 2)),
                                            pt((mx + 12, my + 11)), pt((mx + 24, my - 6))), **stroke_attrs(7))
    # open, laughing mouth with a tongue
    d = "M%s Q%s %s Q%s %s Z" % (pt((mx - 28, my - 8)), pt((mx, my - 2)), pt((mx + 26, my - 8)),
                                 pt((mx + 2, my + 46)), pt((mx - 28, my - 8)))
    cid = uid("c")
    tongue = ellipse_d(mx, my + 34, 18, 14)
    return g([el("clipPath", path(d), id=cid), path(d, fill=dark(RED, 0.45)),
              g(path(tongue, fill=PINK), clip_path="url(#%s)" % cid), path(d, **stroke_attrs(7))])


def draw_eyes(kind):
    if kind == "open":
        return g([glossy_eye(EYE_N[0], EYE_N[1], 18, 25), glossy_eye(EYE_F[0], EYE_F[1], 16, 24)])
    out = []
    for (x, y), w in ((EYE_N, 19), (EYE_F, 17)):
        if kind == "closed":   # gently shut: a downward arc
            out.append(path("M%s Q%s %s" % (pt((x - w, y)), pt((x, y + 15)), pt((x + w, y))), **stroke_attrs(7)))
        else:                  # happy: an upward arc
            out.append(path("M%s Q%s %s" % (pt((x - w, y + 6)), pt((x, y - 18)), pt((x + w, y + 6))),
                            **stroke_attrs(8)))
    return g(out)


def draw_wheel():
    cx, cy = WHEEL
    column = capsule_d((cx, cy), (cx + 60, cy + 110), 13, 13)
    ring = ellipse_d(cx, cy, 26, 76, -14)
    hub = ellipse_d(cx + 2, cy, 12, 22, -14)
    return g([blob(column, METAL, off=(2, 6)),
              path(ring, fill="none", stroke=OUT, stroke_width=30),
              path(ring, fill="none", stroke=RED, stroke_width=15),
              path(ellipse_d(cx - 3, cy, 26, 76, -14), fill="none", stroke=light(RED, 0.4), stroke_width=4,
                   opacity=0.8),
              line([(cx + 2, cy - 20), (cx - 14, cy - 70)], sw=8), line([(cx + 2, cy + 20), (cx + 14, cy + 70)], sw=8),
              blob(hub, YELLOW, off=(1, 4), sw=6)])


def build():
    fig = Fig("driver", (-260, -520, 620, 620), ["default"] + SKINS)
    fig.bone("root", None, 0, 0)
    fig.bone("body", "root", 0, 0, 90, 176)
    fig.bone("head", "body", NECK[0], NECK[1], 90, 120)
    fig.bone_to("ear_l", "head", (EAR_L[0] + 8, EAR_L[1] + 26), (EAR_L[0] - 16, EAR_L[1] - 40))
    fig.bone_to("ear_r", "head", (EAR_R[0], EAR_R[1] + 26), (EAR_R[0] + 14, EAR_R[1] - 40))
    fig.bone("eyes", "head", EYES[0], EYES[1], 0, 20)
    fig.bone("mouth", "head", MOUTH[0], MOUTH[1], 0, 20)
    fig.bone_to("arm_b_up", "body", SHOULDER_B, ELBOW_B)
    fig.bone_to("arm_b_lo", "arm_b_up", ELBOW_B, PAW_B)
    fig.bone_to("arm_f_up", "body", SHOULDER_F, ELBOW_F)
    fig.bone_to("arm_f_lo", "arm_f_up", ELBOW_F, PAW_F)
    fig.bone("wheel", "root", WHEEL[0], WHEEL[1], 0, 40)

    for name, bone in [("arm_b_up", "arm_b_up"), ("arm_b_lo", "arm_b_lo"), ("body", "body"),
                       ("ear_l", "ear_l"), ("ear_r", "ear_r"), ("head", "head"), ("snout", "head"),
                       ("nose", "head"), ("mouth", "mouth"), ("eyes", "eyes"), ("wheel", "wheel"),
                       ("arm_f_up", "arm_f_up"), ("arm_f_lo", "arm_f_lo")]:
        att = {"mouth": "smile", "eyes": "eyes_open"}.get(name, name)
        fig.slot(name, bone, att)

    for skin in SKINS:
        fig.att("arm_b_up", "arm_b_up", draw_upper_arm(skin, SHOULDER_B, ELBOW_B), skin)
        fig.att("arm_b_lo", "arm_b_lo", draw_forearm(skin, ELBOW_B, PAW_B), skin)
        fig.att("body", "body", draw_body(skin), skin)
        fig.att("ear_l", "ear_l", draw_ear(skin, "l"), skin)
        fig.att("ear_r", "ear_r", draw_ear(skin, "r"), skin)
        fig.att("head", "head", draw_head(skin), skin)
        fig.att("snout", "snout", draw_snout(skin), skin)
        fig.att("nose", "nose", draw_nose(skin), skin)
        fig.att("arm_f_up", "arm_f_up", draw_upper_arm(skin, SHOULDER_F, ELBOW_F), skin)
        fig.att("arm_f_lo", "arm_f_lo", draw_forearm(skin, ELBOW_F, PAW_F), skin)
    fig.att("mouth", "smile", draw_mouth("smile"))
    fig.att("mouth", "laugh", draw_mouth("laugh"))
    for kind in ("open", "closed", "happy"):
        # the panda's eyes sit on its dark patches and get white rims and lids
        fig.att("eyes", "eyes_" + kind, eyes(kind, [EYE_N, EYE_F], 16, 22, on_dark=True), "panda")
    fig.att("eyes", "eyes_open", draw_eyes("open"))
    fig.att("eyes", "eyes_closed", draw_eyes("closed"))
    fig.att("eyes", "eyes_happy", draw_eyes("happy"))
    fig.att("wheel", "wheel", draw_wheel())

    animate(fig)
    return fig


def body_track(fig, keys, arms=("f", "b")):
    """Body keys (time, lift px, stretch along the spine, lean degrees, curve) plus the arm rotations that
    keep the listed paws on the steering wheel all the while."""
    tr, sc, ro = [], [], []
    arm_keys = {("arm_%s_up" % a): [] for a in arms}
    arm_keys.update({("arm_%s_lo" % a): [] for a in arms})
    for t, lift, stretch, lean, curve in keys:
        dx, dy = fig.world_delta("body", 0, -lift)
        tr.append((t, dx, dy, curve))
        sc.append((t, stretch, 1.0 / stretch ** 0.5, curve))
        ro.append((t, lean, curve))
        deltas = {"body": dict(translate=(dx, dy), scale=(stretch, 1.0 / stretch ** 0.5), rotate=lean)}
        for a in arms:
            target = PAW_F if a == "f" else PAW_B
            up, lo = reach(fig, "arm_%s_up" % a, "arm_%s_lo" % a, target, deltas)
            arm_keys["arm_%s_up" % a].append((t, up, curve))
            arm_keys["arm_%s_lo" % a].append((t, lo, curve))
    out = {"body": {"translate": tr, "scale": sc, "rotate": ro}}
    for k, v in arm_keys.items():
        out[k] = {"rotate": v}
    return out


def animate(fig):
    # angles counter-clockwise in degrees, translations in px with y up, times in seconds
    fig.anim("1.appear", 0.6, bones={
        "root": {"scale": [(0, 0, 0, "out"), (0.28, 1.14, 1.14, "soft"), (0.42, 0.94, 0.94, "soft"),
                           (0.52, 1.03, 1.03, "soft"), (0.6, 1, 1)]},
        "head": {"rotate": [(0, -12, "out"), (0.3, 6, "soft"), (0.46, -3, "soft"), (0.6, 0)]},
        "ear_l": {"rotate": [(0, 20, "out"), (0.34, -10, "soft"), (0.6, 0)]},
        "ear_r": {"rotate": [(0, -20, "out"), (0.34, 10, "soft"), (0.6, 0)]},
    }, slots={"eyes": {"attachment": [(0, "eyes_happy"), (0.44, "eyes_open")]}}, events=[(0, "pop")])

    # gentle breathing: the chest rises a little, the head nods, one blink, an ear twitch
    idle = body_track(fig, [(0, 0, 1, 0, "ease"), (1.0, 0, 1.03, 0, "ease"), (2.0, 0, 1, 0, "ease")])
    idle.update({
        "head": {"rotate": [(0, 0, "ease"), (1.0, 3, "ease"), (2.0, 0)]},
        "ear_l": {"rotate": [(0, 0, "ease"), (1.5, 0, "ease"), (1.62, 12, "ease"), (1.76, 0, "ease"), (2.0, 0)]},
        "ear_r": {"rotate": [(0, 0, "ease"), (1.0, -3, "ease"), (2.0, 0)]},
    })
    fig.anim("3.idle", 2.0, bones=idle,
             slots={"eyes": {"attachment": [(0, "eyes_open"), (1.2, "eyes_closed"), (1.34, "eyes_open")]}})

    # a happy hop in the seat: the near paw keeps the wheel, the far paw waves high beside the face
    joy = body_track(fig, [(0, 0, 1, 0, "ease"), (0.12, 0, 0.93, 0, "out"), (0.36, 34, 1.05, 0, "soft"),
                           (0.6, 0, 0.95, 0, "soft"), (0.74, 0, 1.0, 0, "ease"), (1.0, 0, 1, 0, "ease")],
                     arms=("f",))
    joy.update({
        "head": {"rotate": [(0, 0, "ease"), (0.2, 8, "soft"), (0.45, -4, "soft"), (0.7, 5, "soft"), (1.0, 0)]},
        "ear_l": {"rotate": [(0, 0, "ease"), (0.3, -16, "soft"), (0.55, 14, "soft"), (0.8, -6, "soft"), (1.0, 0)]},
        "ear_r": {"rotate": [(0, 0, "ease"), (0.3, 16, "soft"), (0.55, -12, "soft"), (0.8, 5, "soft"), (1.0, 0)]},
        "arm_b_up": {"rotate": [(0, 0, "ease"), (0.22, 57, "soft"), (0.8, 57, "ease"), (1.0, 0)]},
        "arm_b_lo": {"rotate": [(0, 0, "ease"), (0.22, -48, "soft"), (0.36, -68, "soft"), (0.5, -40, "soft"),
                                (0.64, -68, "soft"), (0.8, -48, "ease"), (1.0, 0)]},
    })
    fig.anim("_joy-2", 1.0, bones=joy,
             slots={"eyes": {"attachment": [(0, "eyes_open"), (0.14, "eyes_happy"), (0.86, "eyes_open")]},
                    "mouth": {"attachment": [(0, "smile"), (0.14, "laugh"), (0.86, "smile")]}},
             events=[(0.14, "cheer")])

    # looking around: a glance back over the shoulder, then ahead down the road
    back = fig.world_delta("eyes", -12, -5)
    fwd = fig.world_delta("eyes", 8, 3)
    look = body_track(fig, [(0, 0, 1, 0, "ease"), (0.5, 0, 1.01, 1.5, "ease"), (1.1, 0, 1.02, 1.5, "ease"),
                            (1.6, 0, 1.01, -1, "ease"), (2.1, 0, 1.0, -1, "ease"), (2.5, 0, 1, 0, "ease")])
    look.update({
        "head": {"rotate": [(0, 0, "ease"), (0.5, 7, "ease"), (1.1, 7, "ease"), (1.6, -5, "ease"),
                            (2.1, -5, "ease"), (2.5, 0)]},
        "eyes": {"translate": [(0, 0, 0, "ease"), (0.5,) + back + ("ease",), (1.1,) + back + ("ease",),
                               (1.6,) + fwd + ("ease",), (2.1,) + fwd + ("ease",), (2.5, 0, 0)]},
        "ear_l": {"rotate": [(0, 0, "ease"), (0.6, 8, "ease"), (1.7, -6, "ease"), (2.5, 0)]},
        "ear_r": {"rotate": [(0, 0, "ease"), (0.6, 6, "ease"), (1.7, -8, "ease"), (2.5, 0)]},
    })
    fig.anim("9.Idle2", 2.5, bones=look,
             slots={"eyes": {"attachment": [(0, "eyes_open"), (1.3, "eyes_closed"), (1.42, "eyes_open")]}})
