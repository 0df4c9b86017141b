#!/usr/bin/env python3
"""The instruments of Doodle Drive's tunes: soft mallets, a music box, a little ukulele, a round
bass, an ocarina, a gentle square-wave lead and light toy percussion.

Every voice is a function (freq Hz, duration seconds, velocity 0..1, rng) -> mono sample list.
The list may be longer than the duration: that is the note's natural ring-out.
"""

import math

import synth as s


def marimba(freq, dur, vel, rng):
    """Wooden bar struck with a soft mallet: a round fundamental, a quick woody overtone."""
    tau = 0.42 * math.sqrt(440.0 / freq)
    n = s.secs(min(max(dur * 1.5, 0.35), 4.0 * tau))
    tone = s.partials(freq, n, [
        (1.0, 1.0, tau),
        (3.93, 0.22, tau * 0.16),
        (9.2, 0.05, tau * 0.05),
    ])
    click = s.lowpass1(s.mul(s.white(s.secs(0.006), rng), s.decay_env(s.secs(0.006), 0.0015)), 2500)
    s.add_into(tone, click, 0, 0.15)
    att = s.secs(0.003)
    for i in range(att):
        tone[i] *= i / att
    return s.scale(s.fade_out(tone, 0.03), vel)


def music_box(freq, dur, vel, rng):
    """Music-box tine: pure, bell-like, long ring with a faint metallic ping on top."""
    tau = 0.9 * (523.0 / freq) ** 0.4
    n = s.secs(min(max(dur * 1.6, 0.6), 2.2))
    tone = s.partials(freq, n, [
        (1.0, 1.0, tau),
        (2.0, 0.16, tau * 0.35),
        (3.0, 0.05, tau * 0.2),
        (5.8, 0.025, 0.04),
    ])
    att = s.secs(0.002)
    for i in range(att):
        tone[i] *= i / att
    return s.scale(s.fade_out(tone, 0.05), vel)


def glock(freq, dur, vel, rng):
    """Small glockenspiel for sparkles."""
    n = s.secs(min(max(dur * 2.0, 0.5), 1.6))
    tone = s.partials(freq, n, [
        (1.0, 1.0, 0.5),
        (2.76, 0.18, 0.12),
        (5.40, 0.05, 0.05),
    ])
    att = s.secs(0.0015)
    for i in range(att):
        tone[i] *= i / att
    return s.scale(s.fade_out(tone, 0.05), vel)


def ukulele(freq, dur, vel, rng):
    """Nylon-string pluck."""
    tone = s.pluck(freq, dur, rng, bright=0.35, sustain=0.995, release=0.05)
    # a plucked string starts from a soft noise burst: lift it to the level of the other voices
    return s.scale(s.lowpass1(tone, 3800), vel * 3.2)


def bass(freq, dur, vel, rng):
    """Round, plucky bass: a soft triangle-like tone with a touch of second harmonic."""
    n = s.secs(dur + 0.06)
    ph = s.TAU * freq / s.SR
    sin = math.sin
    tone = [sin(ph * i) + 0.32 * sin(2 * ph * i) + 0.12 * sin(3 * ph * i) for i in range(n)]
    env = s.adsr(n, 0.006, 0.18, 0.55, 0.06, dur)
    return s.scale(s.mul(tone, env), vel)


def pluck_bass(freq, dur, vel, rng):
    """Plucked double-bass flavour (for the waltz)."""
    tone = s.pluck(freq, dur, rng, bright=0.15, sustain=0.998, release=0.07)
    body = s.lowpass1(tone, 1400)
    n = len(body)
    ph = s.TAU * freq / s.SR
    env = s.adsr(n, 0.004, 0.25, 0.35, 0.07, dur)
    sin = math.sin
    for i in range(n):
        body[i] += 0.5 * env[i] * sin(ph * i)
    return s.scale(body, vel)


def ocarina(freq, dur, vel, rng):
    """Breathy round flute with a late, gentle vibrato."""
    n = s.secs(dur + 0.08)

    def f(t):
        depth = 0.0045 * min(max((t - 0.15) / 0.25, 0.0), 1.0)
        return freq * (1.0 + depth * math.sin(s.TAU * 5.2 * t))
    ph = s._phases(f, n)
    sin = math.sin
    tone = [sin(s.TAU * p) + 0.14 * sin(2 * s.TAU * p) + 0.05 * sin(3 * s.TAU * p) for p in ph]
    breath = s.biquad(s.white(n, rng), "bandpass", min(freq * 2.0, 6000), 1.2)
    env = s.adsr(n, 0.045, 0.1, 0.85, 0.08, dur)
    return s.scale([(t + 0.05 * b) * e for t, b, e in zip(tone, breath, env)], vel)


def lead(freq, dur, vel, rng):
    """Gentle square-wave lead: a hollow pulse softened by a low-pass, with a little vibrato."""
    n = s.secs(dur + 0.05)

    def f(t):
        depth = 0.004 * min(max((t - 0.12) / 0.2, 0.0), 1.0)
        return freq * (1.0 + depth * math.sin(s.TAU * 5.5 * t))
    tone = s.pulse(f, n, 0.32)
    tone = s.svf(tone, min(freq * 3.2, 2600.0), 0.6, "low")
    tone = s.lowpass1(tone, 3500)
    env = s.adsr(n, 0.006, 0.12, 0.72, 0.05, dur)
    return s.scale(s.mul(tone, env), vel * 0.8)


# ---------------------------------------------------------------------------------------------
# percussion (freq is ignored by these; the drum has its own pitch)


def kick(freq, dur, vel, rng):
    """Soft, round kick drum."""
    n = s.secs(0.3)
    body = s.sine(s.exp_sweep(140.0, 52.0, 0.07), n)
    env = s.decay_env(n, 0.085, 0.002)
    tone = s.mul(body, env)
    click = s.lowpass1(s.mul(s.white(s.secs(0.004), rng), s.decay_env(s.secs(0.004), 0.001)), 1800)
    s.add_into(tone, click, 0, 0.2)
    return s.scale(s.fade_out(tone, 0.05), vel)


def shaker(freq, dur, vel, rng):
    """Egg shaker: a short shh of high noise."""
    n = s.secs(0.07)
    noise = s.biquad(s.white(n, rng), "bandpass", 6500, 0.9)
    env = s.segments([(0, 0), (0.008, 1.0), (0.02, 0.45), (0.07, 0.0)], n)
    return s.scale(s.mul(noise, env), vel * 1.6)


def snare(freq, dur, vel, rng):
    """A soft brushed snare: a tap of tone and a spray of mid noise."""
    n = s.secs(0.22)
    noise = s.biquad(s.white(n, rng), "bandpass", 2200, 0.7)
    noise = s.mul(noise, s.decay_env(n, 0.06, 0.002))
    tone = s.mul(s.sine(s.exp_sweep(230.0, 170.0, 0.05), n), s.decay_env(n, 0.04, 0.001))
    out = [0.9 * a + 0.55 * b for a, b in zip(noise, tone)]
    return s.scale(s.fade_out(out, 0.05), vel)


def woodblock(freq, dur, vel, rng):
    """Toy wood block 'tok'."""
    n = s.secs(0.12)
    f0 = freq if freq else 900.0
    tone = s.partials(f0, n, [(1.0, 1.0, 0.03), (2.6, 0.25, 0.012)])
    att = s.secs(0.001)
    for i in range(att):
        tone[i] *= i / att
    return s.scale(tone, vel)


def hat(freq, dur, vel, rng):
    """Tiny closed hi-hat tick."""
    n = s.secs(0.05)
    noise = s.highpass1(s.biquad(s.white(n, rng), "bandpass", 8000, 0.8), 5000)
    return s.scale(s.mul(noise, s.decay_env(n, 0.012, 0.001)), vel * 1.3)


def triangle_bell(freq, dur, vel, rng):
    """Orchestral triangle 'ting' (soft)."""
    n = s.secs(1.2)
    tone = s.partials(2900.0, n, [(1.0, 0.6, 0.35), (1.41, 0.3, 0.25), (2.05, 0.15, 0.2)])
    att = s.secs(0.001)
    for i in range(att):
        tone[i] *= i / att
    return s.scale(s.fade_out(tone, 0.1), vel)

