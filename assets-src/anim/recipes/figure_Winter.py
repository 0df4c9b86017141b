"""Winter level figure: a round little penguin in a knitted hat and a red scarf, waddling happily.
About 390 px tall; root on the ground between the feet.
"""
from figkit import *  # noqa: F401,F403

INK = "#343A66"          # the penguin's deep blue-black
HAT = BLUE
HEAD = (0, -246)
HEAD_R = (104, 86)
BODY = (0, -122)
BODY_R = (112, 112)
EYE_L, EYE_R = (-38, -252), (38, -252)
BEAK = (0, -222)
SH_L, SH_R = (-96, -176), (96, -176)


def draw_body():
    belly = spot(ellipse_d(BODY[0], BODY[1] + 14, 78, 92), WHITE)
    belly_shade = spot(ellipse_d(BODY[0] + 8, BODY[1] + 30, 70, 80), mix(WHITE, SKY, 0.6))
    belly_top = spot(ellipse_d(BODY[0], BODY[1] + 4, 74, 90), WHITE)
    hl = [shine(BODY[0], BODY[1], 94, 94, 200, 240, 12, opacity=0.35)]
    return blob(ellipse_d(BODY[0], BODY[1], BODY_R[0], BODY_R[1]), INK, off=(4, 12),
                extra=[belly, belly_shade, belly_top], hl=hl)


def draw_head():
    cx, cy = HEAD
    rx, ry = HEAD_R
    # the white face: two round cheeks meeting under a pointed widow's peak
    face = spot(smooth_d([(0, cy - 34), (-30, cy - 58), (-72, cy - 44), (-86, cy + 4), (-60, cy + 52),
                          (0, cy + 66), (60, cy + 52), (86, cy + 4), (72, cy - 44), (30, cy - 58)]), WHITE)
    return blob(ellipse_d(cx, cy, rx, ry), INK, off=(4, 12), extra=[face, blush(-62, cy + 22, 16), blush(62, cy + 22, 16)],
                hl=[shine(cx, cy, rx * 0.8, ry * 0.8, 200, 236, 10, opacity=0.4)])


def draw_hat():
    cx, cy = HEAD[0], HEAD[1] - 56
    dome = smooth_d([(-100, cy + 22), (-92, cy - 40), (-40, cy - 82), (40, cy - 82), (92, cy - 40), (100, cy + 22)])
    dome = dome[:-1] + "Z"
    stripes = [spot(rpoly_d([(-110, cy - 34), (110, cy - 34), (110, cy - 14), (-110, cy - 14)], 2), WHITE)]
    band = blob(rpoly_d([(-108, cy - 2), (108, cy - 2), (108, cy + 34), (-108, cy + 34)], 17), WHITE,
                shade=mix(WHITE, SKY, 0.7), off=(1, 5), sw=7)
    ribs = [line([(x, cy + 4), (x, cy + 28)], sw=4, color=mix(WHITE, SKY, 0.9)) for x in range(-84, 100, 24)]
    return g([blob(dome, HAT, off=(3, 10), extra=stripes, hl=[shine(0, cy - 10, 70, 60, 205, 245, 9, opacity=0.6)]),
              band] + ribs)


def draw_pompom():
    x, y = HEAD[0], HEAD[1] - 150
    return blob(circle_d(x, y, 28), WHITE, shade=mix(WHITE, SKY, 0.8), off=(2, 6),
                extra=[dot(x - 8, y - 8, 6, opacity=1)])


def draw_beak(kind):
    x, y = BEAK
    if kind == "closed":
        d = rpoly_d([(x - 24, y - 12), (x + 24, y - 12), (x, y + 16)], [9, 9, 7])
        return blob(d, ORANGE, off=(1, 4), sw=7)
    top = rpoly_d([(x - 24, y - 16), (x + 24, y - 16), (x, y + 2)], [9, 9, 5])
    bottom = rpoly_d([(x - 18, y + 6), (x + 18, y + 6), (x, y + 24)], [7, 7, 6])
    inside = blob(ellipse_d(x, y + 4, 18, 12), dark(RED, 0.4), sw=6)
    return g([inside, blob(bottom, ORANGE, off=(1, 3), sw=7), blob(top, ORANGE, off=(1, 4), sw=7)])


def draw_scarf():
    y = HEAD[1] + 74
    d = smooth_d([(-96, y - 10), (0, y + 4), (96, y - 10), (100, y + 14), (0, y + 32), (-100, y + 14)])
    stripes = [spot(rpoly_d([(x, y - 20), (x + 16, y - 20), (x + 16, y + 40), (x, y + 40)], 2), WHITE)
               for x in (-60, -8, 44)]
    return blob(d, RED, off=(2, 6), extra=stripes, sw=7)


def draw_scarf_end():
    x, y = 46, HEAD[1] + 92
    d = rpoly_d([(x - 20, y - 14), (x + 22, y - 12), (x + 30, y + 64), (x - 8, y + 68)], 10)
    stripe = spot(rpoly_d([(x - 30, y + 30), (x + 40, y + 26), (x + 40, y + 40), (x - 30, y + 44)], 2), WHITE)
    fringe = [line([(x + fx, y + 66), (x + fx + 2, y + 80)], sw=6, color=RED) for fx in (-2, 10, 22)]
    return g(fringe + [blob(d, RED, off=(2, 6), extra=[stripe], sw=7)])


def draw_flipper(side):
    x, y = SH_L if side < 0 else SH_R
    d = smooth_d([(x, y - 10), (x + 20 * side, y + 10), (x + 40 * side, y + 70), (x + 32 * side, y + 108),
                  (x + 10 * side, y + 96), (x - 6 * side, y + 40)])
    return blob(d, INK, off=(2, 8), hl=[dot(x + 14 * side, y + 20, 5, opacity=0.3)])


def draw_foot(side):
    x = 44 * side
    d = smooth_d([(x - 40, -4), (x - 30, -26), (x, -30), (x + 30, -26), (x + 44, -4), (x + 30, 8), (x, 10), (x - 30, 8)])
    toes = [line([(x + dx, 0), (x + dx, 8)], sw=5) for dx in (-14, 14)]
    return g([blob(d, ORANGE, off=(1, 5), sw=7)] + toes)


def build():
    fig = Fig("figure_Winter", (-260, -480, 520, 520), scale=0.88)
    fig.bone("root", None, 0, 0)
    fig.bone("foot_l", "root", -44, -12, 0, 40)
    fig.bone("foot_r", "root", 44, -12, 0, 40)
    fig.bone("body", "root", 0, -20, 90, 150)
    fig.bone("head", "body", 0, -172, 90, 160)
    fig.bone("hat", "head", 0, -300, 90, 90)
    fig.bone("pompom", "hat", 0, -372, 90, 30)
    fig.bone("eyes", "head", 0, EYE_L[1], 0, 30)
    fig.bone("beak", "head", BEAK[0], BEAK[1], 0, 20)
    fig.bone("scarf", "body", 0, -170, 0, 40)
    fig.bone("scarf_end", "scarf", 46, -158, -90, 70)
    fig.bone("flipper_l", "body", SH_L[0], SH_L[1], -110, 100)
    fig.bone("flipper_r", "body", SH_R[0], SH_R[1], -70, 100)
    for slot, bone, att in [("foot_l", "foot_l", "foot_l"), ("foot_r", "foot_r", "foot_r"),
                            ("flipper_l", "flipper_l", "flipper_l"), ("flipper_r", "flipper_r", "flipper_r"),
                            ("body", "body", "body"), ("scarf_end", "scarf_end", "scarf_end"),
                            ("head", "head", "head"), ("scarf", "scarf", "scarf"), ("eyes", "eyes", "eyes_open"),
                            ("beak", "beak", "beak"), ("pompom", "pompom", "pompom"), ("hat", "hat", "hat")]:
        fig.slot(slot, bone, att)
    fig.att("foot_l", "foot_l", draw_foot(-1))
    fig.att("foot_r", "foot_r", draw_foot(1))
    fig.att("flipper_l", "flipper_l", draw_flipper(-1))
    fig.att("flipper_r", "flipper_r", draw_flipper(1))
    fig.att("body", "body", draw_body())
    fig.att("scarf_end", "scarf_end", draw_scarf_end())
    fig.att("head", "head", draw_head())
    fig.att("scarf", "scarf", draw_scarf())
    for kind in ("open", "closed", "happy"):
        fig.att("eyes", "eyes_" + kind, eyes(kind, [EYE_L, EYE_R], 14, 19))
    fig.att("beak", "beak", draw_beak("closed"))
    fig.att("beak", "beak_open", draw_beak("open"))
    fig.att("pompom", "pompom", draw_pompom())
    fig.att("hat", "hat", draw_hat())
    animate(fig)
    return fig


def waddle(D, lean, lift, flap):
    """A side-to-side waddle: the body rocks over one foot, then the other, lifting the free foot."""
    q = D / 4
    return {
        "body": {"rotate": [(0, 0, "soft"), (q, lean, "soft"), (2 * q, 0, "soft"), (3 * q, -lean, "soft"), (D, 0)],
                 "translate": [(0, 0, 0, "soft"), (q, 0, 4, "soft"), (2 * q, 0, 0, "soft"), (3 * q, 0, 4, "soft"),
                               (D, 0, 0)]},
        "head": {"rotate": [(0, 0, "soft"), (q, -lean * 0.6, "soft"), (2 * q, 0, "soft"), (3 * q, lean * 0.6, "soft"),
                            (D, 0)]},
        "foot_r": {"translate": [(0, 0, 0, "soft"), (q, 0, lift, "soft"), (2 * q, 0, 0, "soft"), (D, 0, 0)]},
        "foot_l": {"translate": [(0, 0, 0, "soft"), (2 * q, 0, 0, "soft"), (3 * q, 0, lift, "soft"), (D, 0, 0)]},
        "flipper_l": {"rotate": [(0, 0, "soft"), (q, -flap, "soft"), (2 * q, 0, "soft"), (3 * q, flap, "soft"), (D, 0)]},
        "flipper_r": {"rotate": [(0, 0, "soft"), (q, -flap, "soft"), (2 * q, 0, "soft"), (3 * q, flap, "soft"), (D, 0)]},
        "pompom": {"rotate": [(0, 0, "soft"), (q * 1.3, -12, "soft"), (2 * q, 0, "soft"), (3 * q * 1.1, 12, "soft"),
                              (D, 0)]},
        "scarf_end": {"rotate": [(0, 0, "soft"), (q * 1.2, 8, "soft"), (2 * q, 0, "soft"), (3 * q * 1.05, -8, "soft"),
                                 (D, 0)]},
    }


def animate(fig):
    # idle: a gentle waddle on the spot and a blink
    fig.anim("idle", 2.4, bones=waddle(2.4, 4, 6, 8),
             slots={"eyes": {"attachment": [(0, "eyes_open"), (1.7, "eyes_closed"), (1.84, "eyes_open")]}})
    # walk: bigger, quicker steps (the game moves the figure along)
    fig.anim("walk", 1.0, bones=waddle(1.0, 8, 16, 16))
    # tap: a squeak, a hop with flapping flippers
    up = fig.world_delta("body", 0, -70)
    flap = []
    for i, t in enumerate([0.1, 0.2, 0.3, 0.4, 0.5, 0.6]):
        flap.append((t, 60 if i % 2 == 0 else 25, "soft"))
    fig.anim("tap", 1.0, bones={
        "body": {"translate": [(0, 0, 0, "ease"), (0.12, 0, -10, "out"), (0.38, up[0], up[1], "in"), (0.62, 0, 0, "soft"),
                               (0.72, 0, -6, "soft"), (0.84, 0, 0, "ease"), (1.0, 0, 0)],
                 "scale": [(0, 1, 1, "ease"), (0.12, 0.9, 1.06, "out"), (0.38, 1.06, 0.96, "in"),
                           (0.64, 0.92, 1.05, "soft"), (0.84, 1, 1, "ease"), (1.0, 1, 1)]},
        "foot_l": {"translate": [(0, 0, 0, "ease"), (0.16, 0, 0, "out"), (0.38, up[0], up[1] - 6, "in"),
                                 (0.62, 0, 0, "soft"), (1.0, 0, 0)]},
        "foot_r": {"translate": [(0, 0, 0, "ease"), (0.16, 0, 0, "out"), (0.38, up[0], up[1] - 6, "in"),
                                 (0.62, 0, 0, "soft"), (1.0, 0, 0)]},
        "flipper_l": {"rotate": [(0, 0, "soft")] + [(t, -a, c) for t, a, c in flap] + [(0.8, 0, "soft"), (1.0, 0)]},
        "flipper_r": {"rotate": [(0, 0, "soft")] + flap + [(0.8, 0, "soft"), (1.0, 0)]},
        "head": {"rotate": [(0, 0, "soft"), (0.2, 6, "soft"), (0.45, -6, "soft"), (0.7, 3, "soft"), (1.0, 0)]},
        "pompom": {"rotate": [(0, 0, "soft"), (0.3, 20, "soft"), (0.55, -16, "soft"), (0.8, 8, "soft"), (1.0, 0)]},
        "scarf_end": {"rotate": [(0, 0, "soft"), (0.38, 22, "soft"), (0.64, -10, "soft"), (1.0, 0)]},
    }, slots={"eyes": {"attachment": [(0, "eyes_happy"), (0.86, "eyes_open")]},
              "beak": {"attachment": [(0, "beak_open"), (0.6, "beak")]}},
        events=[(0, "squeak")])
