#!/usr/bin/env python3
"""A tiny sequencer: places notes of the instruments on a looping stereo timeline.

A Song is exactly `bars * beats_per_bar` beats long, and the tempo must give a whole number of
samples per beat, so the loop length is sample-exact. Notes that ring past the end of the song
are wrapped round to its start: played in a loop, the last bar flows into the first with the
very same sound it would have if the song went on.

Melodies are written as text, one token per note: `C5:1.5` (note name and length in beats; the
length defaults to one beat), `r:2` for a rest and `|` for bar lines (checked against the metre).
"""

import zlib

import synth as s


CHORD_SHAPES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11),
    "sus4": (0, 5, 7),
    "6": (0, 4, 7, 9),
}


def chord_root(symbol):
    """Pitch class of a chord symbol's root: 'F#m' -> 6."""
    root = symbol[0]
    if len(symbol) > 1 and symbol[1] in "#b":
        root += symbol[1]
    return s.midi(root + "0") % 12


def chord_quality(symbol):
    rest = symbol[1:]
    if rest and rest[0] in "#b":
        rest = rest[1:]
    if rest not in CHORD_SHAPES:
        raise ValueError("unknown chord " + symbol)
    return CHORD_SHAPES[rest]


def chord_notes(symbol, low, high):
    """All chord tones of `symbol` between MIDI notes low and high (inclusive), lowest first."""
    pcs = {(chord_root(symbol) + i) % 12 for i in chord_quality(symbol)}
    return [m for m in range(low, high + 1) if m % 12 in pcs]


def bass_root(symbol, low=40):
    """The chord's root in the bass octave starting at MIDI `low` (E2 by default)."""
    pc = chord_root(symbol)
    m = low + ((pc - low) % 12)
    return m


def parse_bars(text):
    """'C | G | Am F' -> [['C'], ['G'], ['Am', 'F']]: the chord tokens of each bar."""
    return [bar.split() for bar in text.split("|")]


def _key(*parts):
    return zlib.crc32(repr(parts).encode("utf-8"))


class Song:
    def __init__(self, bpm, beats_per_bar, bars, seed, reverb=None):
        spb = s.SR * 60.0 / bpm
        if abs(spb - round(spb)) > 1e-9:
            raise ValueError("tempo %s does not give whole samples per beat" % bpm)
        self.spb = int(round(spb))
        self.beats_per_bar = beats_per_bar
        self.bars = bars
        self.n = self.spb * beats_per_bar * bars
        self.left = s.zeros(self.n)
        self.right = s.zeros(self.n)
        self.send = s.zeros(self.n)
        self.seed = seed
        self.reverb = reverb or s.Reverb()
        self._cache = {}

    # -- placing sound

    def seconds(self, beats):
        return beats * self.spb / s.SR

    def bar_beat(self, bar):
        """Beat index of the start of a bar (bars count from 1)."""
        return (bar - 1) * self.beats_per_bar

    def sound(self, mono, beat, gain=1.0, pan=0.0, reverb=0.0):
        offset = int(round(beat * self.spb))
        gl, gr = s.pan_gains(pan)
        s.add_wrapped(self.left, mono, offset, gain * gl)
        s.add_wrapped(self.right, mono, offset, gain * gr)
        if reverb:
            s.add_wrapped(self.send, mono, offset, gain * reverb)

    def note(self, voice, beat, pitch, beats=1.0, vel=0.8, pan=0.0, reverb=0.15, gate=0.92,
             variant=0):
        """Play one note; identical notes are rendered once and reused."""
        m = s.midi(pitch) if isinstance(pitch, str) else pitch
        key = (voice.__name__, m, round(beats * gate, 6), round(vel, 4), variant)
        mono = self._cache.get(key)
        if mono is None:
            rng = s.rng(_key(self.seed, *key))
            mono = voice(s.hz(m), self.seconds(beats * gate), vel, rng)
            self._cache[key] = mono
        self.sound(mono, beat, 1.0, pan, reverb)

    def melody(self, voice, bar, text, transpose=0, **kw):
        """Play a melody written as text (see the module notes), starting at a bar."""
        beat = self.bar_beat(bar)
        bar_start = beat
        for token in text.split():
            if token == "|":
                if abs((beat - bar_start) - self.beats_per_bar) > 1e-9:
                    raise ValueError("bar of %s beats in %r" % (beat - bar_start, text))
                bar_start = beat
                continue
            name, _, length = token.partition(":")
            length = float(length) if length else 1.0
            if name != "r":
                self.note(voice, beat, s.midi(name) + transpose, length, **kw)
            beat += length
        if abs((beat - bar_start) - self.beats_per_bar) > 1e-9:
            raise ValueError("last bar of %s beats in %r" % (beat - bar_start, text))
        return beat

    def chords(self, text, first_bar=1):
        """Chord chart -> list of (symbol, start beat, length in beats).

        A bar holding several chords splits evenly unless a chord says its length: 'Bb:2 C:1'.
        """
        out = []
        for i, bar in enumerate(parse_bars(text)):
            start = self.bar_beat(first_bar + i)
            given = [tok.partition(":") for tok in bar]
            free = [g for g in given if not g[2]]
            fixed = sum(float(g[2]) for g in given if g[2])
            each = (self.beats_per_bar - fixed) / len(free) if free else 0.0
            beat = start
            for sym, _, length in given:
                length = float(length) if length else each
                out.append((sym, beat, length))
                beat += length
            if abs(beat - start - self.beats_per_bar) > 1e-9:
                raise ValueError("bar %d of the chord chart is %s beats" % (first_bar + i, beat - start))
        return out

    def strum(self, voice, beat, symbol, beats, low, high, vel=0.5, spread=0.012, pan=0.0,
              reverb=0.15, variant=0, up=False):
        """Strum a chord: its tones between low and high, a few milliseconds apart."""
        notes = chord_notes(symbol, low, high)
        if up:
            notes = notes[::-1]
        step = spread * s.SR / self.spb
        for i, m in enumerate(notes):
            self.note(voice, beat + i * step, m, beats, vel * (0.85 + 0.15 * (i % 2)), pan, reverb,
                      gate=1.0, variant=variant)

    def drum(self, voice, beat, vel=0.6, pan=0.0, reverb=0.05, variants=4):
        variant = int(round(beat * 4)) % variants
        self.note(voice, beat, 60, 1.0, vel, pan, reverb, variant=variant)

    # -- final mix

    def mix(self, peak_db=-6.0, reverb_gain=0.3, brightness=9000.0):
        """Add the room, soften the very top, and normalise. Everything runs circularly."""
        warm = min(self.n, s.secs(3.0))
        wet_l, wet_r = self.reverb.stereo(self.send[self.n - warm:] + self.send)
        wet_l, wet_r = wet_l[warm:], wet_r[warm:]
        left = [d + reverb_gain * w for d, w in zip(self.left, wet_l)]
        right = [d + reverb_gain * w for d, w in zip(self.right, wet_r)]
        left = s.circular(lambda x: s.lowpass1(x, brightness), left, s.secs(0.1))
        right = s.circular(lambda x: s.lowpass1(x, brightness), right, s.secs(0.1))
        # a gentle high-pass keeps the mix free of DC and sub rumble, also circular
        left = s.circular(lambda x: s.highpass1(x, 30.0), left, s.secs(1.0))
        right = s.circular(lambda x: s.highpass1(x, 30.0), right, s.secs(1.0))
        return s.normalise([left, right], peak_db)
