#!/usr/bin/env python3
"""Frames of the Doodle Drive splash clip, one SVG per frame (1280x720, 30 fps, 2.5 s).

The story: white screen; the little red car drives in from the left, leaving its rainbow
trail, and lands with a small squash; the letters of the title pop in one after another with a
bounce; the sparkles twinkle; everything fades back to white (so the game's own white fades
before and after the clip are seamless).

Usage: splash_frames.py OUTDIR    (writes OUTDIR/frame_000.svg ... frame_074.svg)
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "logo"))

import logo_art as art  # noqa: E402

W, H = 1280, 720
FPS = 30
FRAMES = 75
SCALE = 0.74                                     # logo (1600 x 700) inside the frame
OX = (W - art.WIDTH * SCALE) / 2.0
OY = (H - art.HEIGHT * SCALE) / 2.0

CAR_IN = (0.0, 0.9)                              # seconds: drive in, from the very first frame
CAR_START_DX = -(art.CAR_POS[0] + OX / SCALE + 236.0)  # just out of sight at frame 0
LETTER_START, LETTER_STAGGER, LETTER_TIME = 0.4, 0.055, 0.55
SPARKLE_START, SPARKLE_STAGGER, SPARKLE_TIME = 1.25, 0.11, 0.5
FADE = (1.95, (FRAMES - 1) / float(FPS))         # seconds: fade to white, white on the last frame


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def progress(t, start, length):
    return clamp((t - start) / length)


def ease_out_cubic(p):
    return 1.0 - (1.0 - p) ** 3


def ease_out_back(p, s=1.9):
    q = p - 1.0
    return 1.0 + q * q * ((s + 1.0) * q + s)


def smoothstep(p):
    return p * p * (3.0 - 2.0 * p)


def car_state(t):
    p = progress(t, CAR_IN[0], CAR_IN[1] - CAR_IN[0])
    e = ease_out_cubic(p)
    dx = CAR_START_DX * (1.0 - e)
    travelled = -CAR_START_DX * e
    wheel = math.degrees(travelled / (art.WHEEL_R * art.CAR_SCALE))
    moving = 1.0 - e
    bob = -4.0 * abs(math.sin(t * 2.0 * math.pi * 5.0)) * moving
    tilt = -3.0 * moving                          # leans back a little while speeding
    # landing squash after it stops
    q = progress(t, CAR_IN[1], 0.35)
    squash = 1.0 - 0.07 * math.sin(q * math.pi * 2.0) * (1.0 - q) if 0.0 < q < 1.0 else 1.0
    return dict(dx=dx, wheel_angle=wheel, bob=bob, tilt=tilt, squash=squash)


def letter_states(t, count):
    states = []
    for i in range(count):
        p = progress(t, LETTER_START + LETTER_STAGGER * i, LETTER_TIME)
        if p <= 0.0:
            states.append(dict(opacity=0.0))
            continue
        e = ease_out_back(p)
        states.append(dict(dy=-240.0 * (1.0 - e), scale=max(0.05, 0.2 + 0.8 * e),
                           rot=(-1) ** i * 22.0 * (1.0 - e)))
    return states


def sparkle_states(t):
    out = []
    for k, (x, y, size, rot) in enumerate(art.SPARKLES):
        p = progress(t, SPARKLE_START + SPARKLE_STAGGER * k, SPARKLE_TIME)
        if p <= 0.0:
            continue
        grow = math.sin(p * math.pi) * 0.6 + smoothstep(p)      # pops to 1.6x, settles at 1x
        out.append((x, y, size * grow, rot + 90.0 * (1.0 - smoothstep(p)), clamp(p * 4.0)))
    return out


def frame_svg(logo, f):
    t = f / float(FPS)
    car = car_state(t)
    drive = progress(t, CAR_IN[0], CAR_IN[1] - CAR_IN[0])
    trail_left = -OX / SCALE - 150.0 + (art.TRAIL_LEFT + OX / SCALE + 150.0) * ease_out_cubic(drive)
    body = logo.body(letter_states(t, len(logo.letters)), car, trail_left=trail_left,
                     sparkles=sparkle_states(t), trail_phase=-t * 9.0)
    fade = smoothstep(progress(t, FADE[0], FADE[1] - FADE[0]))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<rect width="%d" height="%d" fill="#FFFFFF"/>\n%s\n'
            '<g transform="translate(%.2f %.2f) scale(%.4f)">%s</g>\n'
            '<rect width="%d" height="%d" fill="#FFFFFF" opacity="%.4f"/>\n</svg>\n'
            % (W, H, W, H, W, H, logo.defs(), OX, OY, SCALE, body, W, H, fade))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    logo = art.Logo()
    for f in range(FRAMES):
        with open(os.path.join(out, "frame_%03d.svg" % f), "w", encoding="utf-8") as fh:
            fh.write(frame_svg(logo, f))


if __name__ == "__main__":
    main()
