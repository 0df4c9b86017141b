#!/usr/bin/env python3
"""Doodle Drive's sound effects, one function per sound. Each returns a mono sample list.

Loops (the painting tools and the engine hum) are built as exactly one period of a periodic
signal: every modulation has a whole number of cycles in the loop and every filter runs
circularly, so the last sample flows straight into the first.
"""

import math

import instruments as ins
import synth as s


def _env_click(n, tau):
    return s.decay_env(n, tau, 0.0008)


def _bell(freq, dur, vel, bright=0.2):
    n = s.secs(dur)
    tone = s.partials(freq, n, [
        (1.0, 1.0, dur * 0.32),
        (2.0, bright, dur * 0.12),
        (3.0, bright * 0.3, dur * 0.06),
        (4.16, bright * 0.25, dur * 0.04),
    ])
    att = s.secs(0.0015)
    for i in range(att):
        tone[i] *= i / att
    return s.scale(s.fade_out(tone, 0.03), vel)


def _twinkles(dur, count, lo, hi, seed, level):
    """Scattered tiny high sine pings: sparkle dust."""
    r = s.rng(seed)
    out = s.zeros(s.secs(dur))
    for k in range(count):
        t0 = r.uniform(0.0, dur * 0.7)
        f = r.uniform(lo, hi)
        ping = s.partials(f, s.secs(0.12), [(1.0, 1.0, 0.03)])
        att = s.secs(0.002)
        for i in range(att):
            ping[i] *= i / att
        s.add_into(out, ping, s.secs(t0), level * r.uniform(0.5, 1.0))
    return out[:s.secs(dur)]


# ---------------------------------------------------------------------------------------------
# buttons


def button_click():
    """Soft pop: a bubble of a sine dropping in pitch, with a faint tick on top."""
    n = s.secs(0.12)
    pop = s.mul(s.sine(s.exp_sweep(1100.0, 360.0, 0.035), n), s.decay_env(n, 0.02, 0.001))
    tick = s.biquad(s.white(s.secs(0.004), s.rng(11)), "bandpass", 3200, 1.5)
    tick = s.mul(tick, _env_click(len(tick), 0.0012))
    s.add_into(pop, tick, 0, 0.35)
    return s.fade_out(s.lowpass1(pop, 7000), 0.02)


def start_button_click():
    """Bright rising jingle: four bells climbing a C major chord, a soft whoop under them and a
    little sparkle at the top."""
    dur = 0.68
    out = s.zeros(s.secs(dur))
    whoop = s.mul(s.sine(s.exp_sweep(320.0, 900.0, 0.26), s.secs(0.3)),
                  s.segments([(0, 0), (0.03, 1), (0.2, 0.6), (0.3, 0)], s.secs(0.3)))
    s.add_into(out, whoop, 0, 0.18)
    for k, note in enumerate(("C5", "E5", "G5", "C6")):
        ring = 0.5 if k == 3 else 0.3
        s.add_into(out, _bell(s.hz(note), ring + 0.05 * k, 0.55 + 0.1 * k, 0.25), s.secs(0.075 * k))
    s.add_into(out, _twinkles(0.45, 7, 2600.0, 4200.0, 21, 0.07), s.secs(0.22))
    out = out[:s.secs(dur)]
    return s.fade_out(out, 0.08)


def next_button_sound():
    """Light whoosh into a ding."""
    dur = 0.55
    n = s.secs(dur)
    noise = s.white(s.secs(0.26), s.rng(31))
    whoosh = s.svf(noise, s.exp_sweep(500.0, 3200.0, 0.22), 1.4, "band")
    whoosh = s.mul(whoosh, s.segments([(0, 0), (0.16, 1.0), (0.26, 0)], len(whoosh)))
    out = s.zeros(n)
    s.add_into(out, whoosh, 0, 0.55)
    s.add_into(out, _bell(s.hz("A5"), 0.4, 0.8, 0.22), s.secs(0.14))
    s.add_into(out, _bell(s.hz("E6"), 0.3, 0.25, 0.1), s.secs(0.16))
    return s.fade_out(out[:n], 0.06)


# ---------------------------------------------------------------------------------------------
# putting things on the car


def sticker_install():
    """Sticky 'plop': a wet squish, a soft body thump and a rising bubble pop."""
    dur = 0.3
    n = s.secs(dur)
    out = s.zeros(n)
    m = s.secs(0.05)
    squish = s.biquad(s.white(m, s.rng(41)), "bandpass", 1300, 1.2)
    flutter = [0.5 + 0.5 * math.sin(s.TAU * 70.0 * i / s.SR) for i in range(m)]
    squish = s.mul(s.mul(squish, flutter), s.segments([(0, 0), (0.01, 1), (0.05, 0)], m))
    s.add_into(out, squish, 0, 0.35)
    body = s.mul(s.sine(s.exp_sweep(170.0, 110.0, 0.05), s.secs(0.12)), s.decay_env(s.secs(0.12), 0.03, 0.003))
    s.add_into(out, body, s.secs(0.01), 0.6)
    k = s.secs(0.13)
    bubble = s.mul(s.sine(s.exp_sweep(280.0, 950.0, 0.055), k), s.decay_env(k, 0.035, 0.002))
    s.add_into(out, bubble, s.secs(0.02), 0.9)
    return s.fade_out(s.lowpass1(out, 6000), 0.04)


def wheel_install():
    """Mechanical click-clunk: a bright ratchet click, then the wheel seating with a thud and a
    short metallic ring."""
    dur = 0.42
    n = s.secs(dur)
    out = s.zeros(n)
    m = s.secs(0.03)
    burst = s.mul(s.white(m, s.rng(51)), _env_click(m, 0.002))
    click = [a + b for a, b in zip(s.biquad(burst, "bandpass", 3100, 6.0),
                                   s.biquad(burst, "bandpass", 4700, 5.0))]
    s.add_into(out, click, 0, 2.2)
    s.add_into(out, s.scale(s.biquad(burst, "bandpass", 3600, 6.0), 1.4), s.secs(0.045), 0.8)
    t = s.secs(0.11)
    k = s.secs(0.25)
    thud = s.mul(s.sine(s.exp_sweep(150.0, 70.0, 0.06), k), s.decay_env(k, 0.06, 0.002))
    s.add_into(out, thud, t, 0.9)
    ring = s.partials(620.0, k, [(1.0, 1.0, 0.05), (2.31, 0.6, 0.035), (3.57, 0.35, 0.02)])
    s.add_into(out, s.mul(ring, _env_click(k, 1.0)), t, 0.22)
    clunk = s.lowpass1(s.mul(s.white(s.secs(0.03), s.rng(52)), _env_click(s.secs(0.03), 0.008)), 1100)
    s.add_into(out, clunk, t, 0.6)
    return s.fade_out(out[:n], 0.05)


def stamp_sound():
    """Cheerful thump: a round rubber-stamp thud with a woody body, then a happy little boop."""
    dur = 0.45
    n = s.secs(dur)
    out = s.zeros(n)
    k = s.secs(0.3)
    thud = s.mul(s.sine(s.exp_sweep(190.0, 70.0, 0.08), k), s.decay_env(k, 0.08, 0.002))
    s.add_into(out, thud, 0, 0.9)
    # the body carries the thump on small speakers that cannot play the low thud
    body = s.mul(s.sine(s.exp_sweep(420.0, 300.0, 0.05), k), s.decay_env(k, 0.035, 0.002))
    s.add_into(out, body, 0, 0.45)
    slap = s.biquad(s.white(s.secs(0.04), s.rng(141)), "bandpass", 700, 1.0)
    s.add_into(out, s.mul(slap, _env_click(len(slap), 0.008)), 0, 0.5)
    b = s.secs(0.2)
    boop = s.mul(s.sine(s.exp_sweep(520.0, 780.0, 0.06), b),
                 s.segments([(0, 0), (0.008, 1), (0.06, 0.6), (0.2, 0)], b))
    s.add_into(out, boop, s.secs(0.05), 0.3)
    return s.fade_out(out[:n], 0.05)


# ---------------------------------------------------------------------------------------------
# painting tools (loops)


def _loop_noise(n, seed):
    return s.white(n, s.rng(seed))


def brush_sound():
    """Soft swishy loop, 1 s: a band of noise that sweeps back and forth twice a second."""
    n = s.SR
    noise = _loop_noise(n, 61)
    sweep = [1250.0 + 550.0 * math.sin(s.TAU * 2.0 * i / n) for i in range(n)]
    # filter two periods and keep the second: the filter then starts where the loop ends
    band = s.svf(noise + noise, sweep + sweep, 1.1, "band")[n:]
    bristle = s.circular(lambda x: s.biquad(x, "bandpass", 3400, 1.0), _loop_noise(n, 62))
    env = [0.4 + 0.6 * math.sin(math.pi * 2.0 * i / n) ** 2 for i in range(n)]
    out = [(0.8 * a + 0.18 * b) * e for a, b, e in zip(band, bristle, env)]
    return s.circular(lambda x: s.lowpass1(x, 4200), out)


def pencil_sound():
    """Scribbly marker loop, 1 s: quick felt-tip strokes of uneven length, each with its own
    pitch, on a quiet paper rub."""
    n = s.SR
    r = s.rng(71)
    strokes = []
    t = 0
    while t < n:
        length = int(n * r.uniform(0.09, 0.16))
        if t + length > n:
            length = n - t
        strokes.append((t, length, r.uniform(2200.0, 3600.0), r.uniform(0.65, 1.0)))
        t += length
    centre = [0.0] * n
    level = [0.0] * n
    for start, length, fc, amp in strokes:
        for i in range(length):
            x = i / length
            centre[start + i] = fc * (0.9 + 0.2 * x)
            # each stroke swells and fades: never quite silent between strokes
            level[start + i] = 0.25 + 0.75 * amp * math.sin(math.pi * x) ** 0.7
    # smooth the level and the centre circularly so stroke joins do not tick
    level = s.circular(lambda x: s.lowpass1(x, 60.0), level)
    centre = s.circular(lambda x: s.lowpass1(x, 40.0), centre)
    noise = _loop_noise(n, 72)
    band = s.svf(noise + noise, centre + centre, 1.6, "band")[n:]
    rub = s.circular(lambda x: s.biquad(x, "bandpass", 900, 0.8), _loop_noise(n, 73))
    out = [(0.9 * a * l + 0.12 * b) for a, b, l in zip(band, rub, level)]
    return s.circular(lambda x: s.lowpass1(x, 6500), out)


def paint_can_sound():
    """Spray-can hiss loop, 1 s: steady airy noise with a slight flutter of the nozzle."""
    n = s.SR
    noise = _loop_noise(n, 81)
    hiss = s.circular(lambda x: s.biquad(s.biquad(x, "highpass", 2200, 0.7), "lowpass", 9000, 0.7),
                      noise)
    air = s.circular(lambda x: s.biquad(x, "bandpass", 5200, 0.9), _loop_noise(n, 82))
    flutter = [1.0 + 0.08 * math.sin(s.TAU * 9.0 * i / n) + 0.05 * math.sin(s.TAU * 23.0 * i / n)
               for i in range(n)]
    return [(0.75 * a + 0.35 * b) * f for a, b, f in zip(hiss, air, flutter)]


def finish_sound():
    """Happy fanfare, ~2 s: three quick brass notes up to a held C major chord with a timpani
    hit, a bell arpeggio and a soft shimmer."""
    dur = 2.2
    n = s.secs(dur)
    out = s.zeros(n)

    def brass(note, t0, length, vel, release=0.25):
        f = s.hz(note)
        m = s.secs(length + release)

        def fv(t):
            depth = 0.005 * min(max((t - 0.2) / 0.3, 0.0), 1.0)
            return f * (1.0 + depth * math.sin(s.TAU * 5.5 * t))
        env = s.adsr(m, 0.012, 0.08, 0.8, release, length)
        tone = s.saw(fv, m)
        cutoff = [min(f * (1.5 + 3.0 * e), 5000.0) for e in env]
        tone = s.svf(tone, cutoff, 0.8, "low")
        s.add_into(out, s.mul(tone, env), s.secs(t0), vel)

    for k, note in enumerate(("G4", "G4", "G4")):
        brass(note, 0.14 * k, 0.085, 0.6, release=0.04)
    hold = 0.42
    for note, vel in (("C5", 0.5), ("E5", 0.4), ("G5", 0.4), ("C4", 0.35)):
        brass(note, hold, 1.25, vel)
    k = s.secs(0.9)
    timp = s.mul(s.sine(s.exp_sweep(110.0, 96.0, 0.1), k), s.decay_env(k, 0.3, 0.003))
    s.add_into(out, timp, s.secs(hold), 0.5)
    for j, note in enumerate(("C6", "E6", "G6", "C7")):
        s.add_into(out, ins.glock(s.hz(note), 0.4, 0.22, None), s.secs(hold + 0.12 + 0.09 * j))
    m = s.secs(1.6)
    shimmer = s.biquad(s.white(m, s.rng(91)), "bandpass", 7000, 0.8)
    shimmer = s.mul(shimmer, s.segments([(0, 0), (0.25, 1.0), (0.8, 0.5), (1.6, 0)], m))
    s.add_into(out, shimmer, s.secs(hold), 0.07)
    s.add_into(out, _twinkles(1.2, 10, 2500.0, 4500.0, 92, 0.05), s.secs(hold + 0.3))
    out = out[:n]
    return s.fade_out(out, 0.3)


# ---------------------------------------------------------------------------------------------
# driving


ENGINE_FIRING_HZ = 30           # 30 putts a second at pitch 1; the game raises the pitch with speed
ENGINE_HUM_HZ = 90


def _putt(length, rng, amp):
    """One engine firing: a soft pressure pulse ringing through the toy's little body."""
    out = s.zeros(length)
    for f, a, tau in ((330.0, 1.0, 0.008), (760.0, 0.45, 0.005), (1500.0, 0.15, 0.003)):
        ph = rng.random()
        k = math.exp(-1.0 / (tau * s.SR))
        e = a
        w = s.TAU * f / s.SR
        for i in range(length):
            out[i] += e * math.sin(s.TAU * ph + w * i)
            e *= k
    att = s.secs(0.0015)
    for i in range(min(att, length)):
        out[i] *= i / att
    return s.scale(out, amp)


def engine_loop():
    """Toy car engine hum, 1 s loop: 30 soft putts a second over a 90 Hz hum.

    Every frequency is a whole number of hertz, so one second holds whole cycles of everything
    and the loop is seamless; played faster (pitch above 1) it revs up naturally.
    """
    n = s.SR
    r = s.rng(101)
    out = s.zeros(n)
    period = n // ENGINE_FIRING_HZ                  # 1470 samples
    for k in range(ENGINE_FIRING_HZ):
        amp = 0.75 + 0.25 * r.random()
        putt = _putt(period, r, amp)
        s.add_wrapped(out, putt, k * period)
    hum = [0.55 * math.sin(s.TAU * ENGINE_HUM_HZ * i / n)
           + 0.3 * math.sin(s.TAU * 2 * ENGINE_HUM_HZ * i / n + 0.6)
           + 0.12 * math.sin(s.TAU * 3 * ENGINE_HUM_HZ * i / n + 1.3)
           for i in range(n)]
    wobble = [1.0 + 0.08 * math.sin(s.TAU * 3.0 * i / n) for i in range(n)]
    rattle = s.circular(lambda x: s.biquad(x, "bandpass", 1800, 1.2), _loop_noise(n, 102))
    mix = [(0.5 * p + 0.6 * h) * w + 0.04 * q for p, h, w, q in zip(out, hum, wobble, rattle)]
    return s.circular(lambda x: s.lowpass1(x, 3500), mix)


def engine_start():
    """The toy engine starts: three cranks of the starter, then it catches and revs up before
    settling at the hum of the engine loop."""
    dur = 1.5
    n = s.secs(dur)
    out = s.zeros(n)
    r = s.rng(111)
    # starter: buzzy cranks
    for k in range(3):
        m = s.secs(0.13)
        crank = s.pulse(s.exp_sweep(38.0, 52.0, 0.13), m, 0.2)
        crank = s.biquad(crank, "bandpass", 700, 1.5)
        env = s.segments([(0, 0), (0.02, 1), (0.1, 0.8), (0.13, 0)], m)
        s.add_into(out, s.mul(crank, env), s.secs(0.16 * k), 0.8)
    # the engine catches at 0.5 s: firing rate climbs to a rev and settles at the idle rate
    start = s.secs(0.5)

    def rate(t):
        if t < 0.25:
            return 10.0 + (52.0 - 10.0) * (t / 0.25) ** 1.5
        if t < 0.7:
            x = (t - 0.25) / 0.45
            return 52.0 + (ENGINE_FIRING_HZ - 52.0) * (0.5 - 0.5 * math.cos(math.pi * x))
        return float(ENGINE_FIRING_HZ)
    m = n - start
    phase = 0.0
    hum_phase = 0.0
    level = s.segments([(0, 0.6), (0.2, 1.0), (1.0, 1.0)], m)
    for i in range(m):
        t = i / s.SR
        f = rate(t)
        phase += f / s.SR
        if phase >= 1.0:
            phase -= 1.0
            putt = _putt(s.secs(1.0 / f), r, 0.75 + 0.25 * r.random())
            s.add_into(out, putt, start + i, 0.5 * level[i])
        hum_phase += 3.0 * f / s.SR
        p = s.TAU * hum_phase
        ramp = min(t / 0.15, 1.0)
        out[start + i] += 0.6 * ramp * level[i] * (0.55 * math.sin(p) + 0.3 * math.sin(2 * p + 0.6)
                                                   + 0.12 * math.sin(3 * p + 1.3))
    out = s.lowpass1(out[:n], 3500)
    return s.fade_out(out, 0.3)


def bump():
    """Soft cartoon bonk when the car hits an obstacle: a round thud with a rubbery wobble."""
    dur = 0.4
    n = s.secs(dur)
    out = s.zeros(n)
    k = s.secs(0.3)
    thud = s.mul(s.sine(s.exp_sweep(135.0, 58.0, 0.07), k), s.decay_env(k, 0.08, 0.002))
    s.add_into(out, thud, 0, 0.9)
    bonk = s.mul(s.sine(s.exp_sweep(330.0, 220.0, 0.06), k), s.decay_env(k, 0.045, 0.002))
    s.add_into(out, bonk, 0, 0.5)

    def wobble(t):
        return 240.0 * (1.0 + 0.12 * math.sin(s.TAU * 11.0 * t) * math.exp(-t / 0.12))
    b = s.secs(0.3)
    rubber = s.mul(s.sine(wobble, b), s.decay_env(b, 0.09, 0.004))
    s.add_into(out, rubber, s.secs(0.005), 0.5)
    knock = s.lowpass1(s.mul(s.white(s.secs(0.02), s.rng(121)), _env_click(s.secs(0.02), 0.005)), 1500)
    s.add_into(out, knock, 0, 0.45)
    return s.fade_out(out[:n], 0.05)


def pickup():
    """Pick-up twinkle: three quick rising bell notes and a dusting of sparkles."""
    dur = 0.65
    n = s.secs(dur)
    out = s.zeros(n)
    for k, note in enumerate(("E5", "G5", "C6", "E6")):
        s.add_into(out, _bell(s.hz(note), 0.35 + 0.1 * k, 0.5 + 0.12 * k, 0.15), s.secs(0.055 * k))
    s.add_into(out, _twinkles(0.45, 8, 3000.0, 5000.0, 131, 0.06), s.secs(0.12))
    return s.fade_out(out[:n], 0.1)


# name -> (function, loops)
EFFECTS = {
    "ButtonClick": (button_click, False),
    "StartButtonClick": (start_button_click, False),
    "NextButtonSound": (next_button_sound, False),
    "StickerInstall": (sticker_install, False),
    "WheelInstall": (wheel_install, False),
    "BrushSound": (brush_sound, True),
    "PencilSound": (pencil_sound, True),
    "PainCanSound": (paint_can_sound, True),
    "StampSound": (stamp_sound, False),
    "FinishSound": (finish_sound, False),
    "engine_loop": (engine_loop, True),
    "engine_start": (engine_start, False),
    "bump": (bump, False),
    "pickup": (pickup, False),
}
