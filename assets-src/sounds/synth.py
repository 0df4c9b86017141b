#!/usr/bin/env python3
"""A tiny synthesiser for Doodle Drive's sounds.

Everything here works on plain Python lists of floats (one list per channel) at 44.1 kHz:
oscillators, envelopes, noise, filters, a plucked string, a small reverb, mixing helpers and a
16-bit WAV writer. Standard library only, and deterministic: every random source is a
random.Random with a fixed seed handed in by the caller.

Loops: sounds that loop in the game are rendered as one period of a periodic signal. Filters and
reverbs are run "circularly" (see `circular`): the end of the buffer is fed in first so that the
filter state at sample 0 is exactly the state it has after the last sample, which makes the seam
sample-exact and click-free.
"""

import array
import math
import random
import sys
import wave

SR = 44100
TAU = 2.0 * math.pi


def secs(t):
    """Seconds to a sample count."""
    return int(round(t * SR))


def zeros(n):
    return [0.0] * n


def curve(value, n):
    """A per-sample list from a constant, a list or a function of time in seconds."""
    if callable(value):
        return [value(i / SR) for i in range(n)]
    if isinstance(value, (list, tuple)):
        if len(value) < n:
            return list(value) + [value[-1]] * (n - len(value))
        return list(value[:n])
    return [float(value)] * n


# ---------------------------------------------------------------------------------------------
# oscillators


def _phases(freq, n, phase=0.0):
    """Running phase in cycles (0..1) for a constant or time-varying frequency."""
    out = [0.0] * n
    if not callable(freq) and not isinstance(freq, (list, tuple)):
        step = freq / SR
        for i in range(n):
            out[i] = (phase + step * i) % 1.0
        return out
    f = curve(freq, n)
    p = phase
    for i in range(n):
        out[i] = p
        p += f[i] / SR
        p -= math.floor(p)
    return out


def sine(freq, n, phase=0.0):
    """Sine wave; freq in Hz (constant, list or function of time); phase in cycles."""
    if not callable(freq) and not isinstance(freq, (list, tuple)):
        w = TAU * freq / SR
        p0 = TAU * phase
        s = math.sin
        return [s(p0 + w * i) for i in range(n)]
    s = math.sin
    return [s(TAU * p) for p in _phases(freq, n, phase)]


def _blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def saw(freq, n, phase=0.0):
    """Band-limited sawtooth (polyBLEP)."""
    f = curve(freq, n)
    ph = _phases(freq, n, phase)
    out = [0.0] * n
    for i in range(n):
        t = ph[i]
        dt = max(f[i] / SR, 1e-9)
        out[i] = 2.0 * t - 1.0 - _blep(t, dt)
    return out


def pulse(freq, n, width=0.5, phase=0.0):
    """Band-limited pulse wave (polyBLEP); width is the duty cycle."""
    f = curve(freq, n)
    ph = _phases(freq, n, phase)
    out = [0.0] * n
    for i in range(n):
        t = ph[i]
        dt = max(f[i] / SR, 1e-9)
        v = 1.0 if t < width else -1.0
        v += _blep(t, dt)
        v -= _blep((t - width) % 1.0, dt)
        out[i] = v
    return out


def triangle(freq, n, phase=0.0):
    """Triangle wave (its harmonics fall fast enough that no band-limiting is needed here)."""
    return [1.0 - 4.0 * abs(p - 0.5) for p in _phases(freq, n, (phase + 0.25) % 1.0)]


def partials(freq, n, spec, phase_rng=None):
    """Additive tone: spec is a list of (ratio, amplitude, decay seconds or None for no decay).

    Each partial decays exponentially with its own time constant, which is how bells, mallets and
    music-box tines sound. Partials above 18 kHz are skipped.
    """
    out = [0.0] * n
    s = math.sin
    for ratio, amp, tau in spec:
        f = freq * ratio
        if f >= 18000.0 or amp == 0.0:
            continue
        w = TAU * f / SR
        p0 = TAU * phase_rng.random() if phase_rng else 0.0
        if tau is None:
            for i in range(n):
                out[i] += amp * s(p0 + w * i)
        else:
            k = math.exp(-1.0 / (tau * SR))
            e = amp
            for i in range(n):
                out[i] += e * s(p0 + w * i)
                e *= k
                if e < 1e-7:
                    break
    return out


def white(n, rng):
    u = rng.uniform
    return [u(-1.0, 1.0) for _ in range(n)]


def pluck(freq, dur, rng, bright=0.5, sustain=0.996, release=0.06):
    """Karplus-Strong plucked string: a noise burst circulating in a tuned, damped delay line.

    bright (0..1) sets how much of the excitation's treble survives, sustain the loop gain per
    pass. The note is damped with a short fade after `dur` seconds.
    """
    n_on = secs(dur)
    n_rel = secs(release)
    n = n_on + n_rel
    period = SR / freq - 0.5              # the averaging filter adds half a sample of delay
    length = int(period)
    frac = period - length
    if frac < 0.2:
        length -= 1
        frac += 1.0
    c = (1.0 - frac) / (1.0 + frac)       # first-order all-pass for the fractional part
    line = white(length, rng)
    a = 0.15 + 0.8 * bright               # soften the excitation: one-pole low-pass
    lp = 0.0
    for i in range(length):
        lp += a * (line[i] - lp)
        line[i] = lp
    mean = sum(line) / length
    line = [v - mean for v in line]
    out = [0.0] * n
    idx = 0
    prev = 0.0
    ax = 0.0
    ay = 0.0
    for i in range(n):
        v = line[idx]
        avg = 0.5 * (v + prev) * sustain
        prev = v
        ay = c * avg + ax - c * ay
        ax = avg
        line[idx] = ay
        out[i] = v
        idx += 1
        if idx == length:
            idx = 0
    for i in range(n_rel):
        x = i / n_rel
        out[n_on + i] *= 0.5 * (1.0 + math.cos(math.pi * x))
    return out


# ---------------------------------------------------------------------------------------------
# envelopes


def adsr(n, attack, decay, sustain, release, gate):
    """Attack/decay/sustain/release; gate is the note length in seconds (release starts there)."""
    out = [0.0] * n
    a = max(secs(attack), 1)
    d = max(secs(decay), 1)
    g = secs(gate)
    r = max(secs(release), 1)
    level = 0.0
    held = 0.0
    for i in range(n):
        if i < g:
            if i < a:
                level = i / a
            elif i < a + d:
                x = (i - a) / d
                level = 1.0 + (sustain - 1.0) * x
            else:
                level = sustain
            out[i] = level
            held = level
        else:
            x = (i - g) / r
            out[i] = held * (1.0 - x) if x < 1.0 else 0.0
    return out


def segments(points, n):
    """Piecewise-linear envelope through (seconds, level) points; flat after the last one."""
    out = [0.0] * n
    pts = [(secs(t), v) for t, v in points]
    j = 0
    for i in range(n):
        while j + 1 < len(pts) and i >= pts[j + 1][0]:
            j += 1
        if j + 1 < len(pts):
            (t0, v0), (t1, v1) = pts[j], pts[j + 1]
            x = (i - t0) / (t1 - t0) if t1 > t0 else 1.0
            out[i] = v0 + (v1 - v0) * min(max(x, 0.0), 1.0)
        else:
            out[i] = pts[-1][1]
    return out


def decay_env(n, tau, attack=0.002):
    """Fast linear attack then exponential decay with time constant tau (seconds)."""
    a = max(secs(attack), 1)
    k = math.exp(-1.0 / (tau * SR))
    out = [0.0] * n
    e = 1.0
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = e
            e *= k
    return out


def exp_sweep(f0, f1, time):
    """A frequency function gliding exponentially from f0 to f1 over `time` seconds."""
    ratio = f1 / f0

    def f(t):
        x = min(t / time, 1.0) if time > 0 else 1.0
        return f0 * ratio ** x
    return f


# ---------------------------------------------------------------------------------------------
# arithmetic on buffers


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, g):
    return [x * g for x in a]


def add_into(dst, src, offset=0, gain=1.0):
    """Mix src into dst starting at sample `offset`, growing dst when needed."""
    end = offset + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[offset + i] += v * gain
    return dst


def add_wrapped(dst, src, offset, gain=1.0):
    """Mix src into the circular buffer dst: whatever runs past the end continues at the start."""
    n = len(dst)
    pos = offset % n
    i = 0
    m = len(src)
    while i < m:
        chunk = min(m - i, n - pos)
        for k in range(chunk):
            dst[pos + k] += src[i + k] * gain
        i += chunk
        pos = 0
    return dst


def pad(a, n):
    return a + [0.0] * (n - len(a)) if len(a) < n else a[:n]


def peak(*chans):
    return max(max((abs(v) for v in c), default=0.0) for c in chans)


def normalise(chans, peak_db):
    """Scale all channels together so the loudest sample sits at peak_db dBFS."""
    p = peak(*chans)
    if p <= 0.0:
        return chans
    g = 10.0 ** (peak_db / 20.0) / p
    return [[v * g for v in c] for c in chans]


def fade_out(a, time):
    n = min(secs(time), len(a))
    m = len(a)
    for i in range(n):
        x = i / n
        a[m - n + i] *= 0.5 * (1.0 + math.cos(math.pi * x))
    return a


def fade_in(a, time):
    n = min(secs(time), len(a))
    for i in range(n):
        a[i] *= 0.5 * (1.0 - math.cos(math.pi * i / n))
    return a


def soft_clip(a, drive=1.0):
    t = math.tanh
    if drive == 1.0:
        return [t(v) for v in a]
    return [t(v * drive) / drive for v in a]


def trim_silence(a, threshold=1e-4):
    """Drop the silent tail (keeps a few milliseconds)."""
    end = len(a)
    while end > 0 and abs(a[end - 1]) < threshold:
        end -= 1
    return a[:min(len(a), end + secs(0.005))]


def pan_gains(pan):
    """Constant-power pan: -1 left, 0 centre, +1 right."""
    ang = (pan + 1.0) * math.pi / 4.0
    return math.cos(ang) * math.sqrt(2.0), math.sin(ang) * math.sqrt(2.0)


# ---------------------------------------------------------------------------------------------
# filters


def lowpass1(x, fc):
    """One-pole low-pass (6 dB per octave)."""
    a = 1.0 - math.exp(-TAU * fc / SR)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass1(x, fc):
    """One-pole high-pass (6 dB per octave)."""
    a = math.exp(-TAU * fc / SR)
    out = [0.0] * len(x)
    px = 0.0
    y = 0.0
    for i, v in enumerate(x):
        y = a * (y + v - px)
        px = v
        out[i] = y
    return out


def biquad(x, kind, fc, q=0.707):
    """Constant two-pole filter (the usual audio-cookbook formulas): lowpass, highpass, bandpass."""
    w = TAU * fc / SR
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == "lowpass":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "highpass":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == "bandpass":          # 0 dB peak gain
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out[i] = y
    return out


def svf(x, fc, q=0.707, mode="low"):
    """State-variable filter (trapezoidal, stable at any cutoff) with a time-varying cutoff.

    fc is a constant, list or function of time; mode is low, band (0 dB peak) or high.
    """
    n = len(x)
    f = curve(fc, n)
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = [0.0] * n
    tan = math.tan
    pi_sr = math.pi / SR
    last_f = None
    a1 = a2 = a3 = 0.0
    for i in range(n):
        fi = f[i]
        if fi != last_f:
            g = tan(pi_sr * min(fi, 0.49 * SR))
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
            last_f = fi
        v0 = x[i]
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "low":
            out[i] = v2
        elif mode == "band":
            out[i] = k * v1
        else:
            out[i] = v0 - k * v1 - v2
    return out


def circular(fn, x, warm=None):
    """Run a stateful process `fn` over x as if x repeated forever, and return one period.

    The last `warm` samples (default: all of x) are processed first to settle the state, so the
    result starts exactly where its own end leaves off.
    """
    warm = len(x) if warm is None else min(warm, len(x))
    y = fn(x[len(x) - warm:] + x)
    return y[warm:]


# ---------------------------------------------------------------------------------------------
# reverb


class Reverb:
    """A small Schroeder-style room: four damped combs and two all-passes per channel."""

    COMBS = (1116, 1188, 1277, 1356)
    ALLPASSES = (556, 441)
    SPREAD = 23

    def __init__(self, room=0.78, damp=0.35):
        self.room = room
        self.damp = damp

    def _channel(self, x, spread):
        n = len(x)
        out = [0.0] * n
        fb = self.room
        d = self.damp
        for length in self.COMBS:
            length += spread
            buf = [0.0] * length
            idx = 0
            store = 0.0
            for i in range(n):
                y = buf[idx]
                store = y * (1.0 - d) + store * d
                buf[idx] = x[i] + store * fb
                out[i] += y
                idx += 1
                if idx == length:
                    idx = 0
        for length in self.ALLPASSES:
            length += spread
            buf = [0.0] * length
            idx = 0
            for i in range(n):
                b = buf[idx]
                v = out[i]
                buf[idx] = v + b * 0.5
                out[i] = b - v
                idx += 1
                if idx == length:
                    idx = 0
        return [v * 0.25 for v in out]

    def stereo(self, x):
        """Mono in, (left, right) wet signal out."""
        return self._channel(x, 0), self._channel(x, self.SPREAD)


# ---------------------------------------------------------------------------------------------
# notes


_NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    letter = name[0].upper()
    rest = name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + _NOTE_STEPS[letter] + shift


def hz(note):
    """Frequency of a MIDI number or a note name."""
    m = midi(note) if isinstance(note, str) else note
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# ---------------------------------------------------------------------------------------------
# output


def write_wav(path, chans):
    """Write one (mono) or two (stereo) channels as 16-bit PCM; samples must stay within -1..1."""
    n = len(chans[0])
    with wave.open(path, "wb") as w:
        w.setnchannels(len(chans))
        w.setsampwidth(2)
        w.setframerate(SR)
        frames = array.array("h", [0]) * (n * len(chans))
        for ch, c in enumerate(chans):
            for i in range(n):
                v = c[i]
                if v > 1.0 or v < -1.0:
                    raise ValueError("sample %d out of range: %f" % (i, v))
                frames[i * len(chans) + ch] = int(round(v * 32767.0))
        if sys.byteorder == "big":
            frames.byteswap()
        w.writeframes(frames.tobytes())


def rng(seed):
    return random.Random(seed)
