#!/usr/bin/env python3
"""Doodle Drive's three background tunes. Each function returns a stereo loop (left, right).

All three are cheerful, gentle and loop sample-exactly: every note that rings past the end of
the last bar is heard again at the start of the first (see sequencer.Song).
"""

import instruments as ins
from sequencer import Song, bass_root


def menu_music():
    """'Sunny Map': a bouncy marimba tune with ukulele and shaker, C major, 108 BPM, 16 bars."""
    song = Song(bpm=108, beats_per_bar=4, bars=16, seed=1108)
    chart = ("C | G | Am | G | C | F | G7 | C | "
             "F | C | Dm | G | C | Am | F G | C G7")
    chords = song.chords(chart)

    verse = ("G4:.5 C5:.5 E5 G5 E5 | F5:.5 E5:.5 D5 B4 G4 | A4:.5 C5:.5 E5 A5 G5:.5 E5:.5 | "
             "F5 E5:.5 D5:.5 D5:2 | G4:.5 C5:.5 E5 G5 C6 | A5 G5:.5 F5:.5 E5 C5 | "
             "D5:.5 E5:.5 F5 E5:.5 D5:.5 B4 | C5:2 r G4")
    bridge = "A4 C5 F5:1.5 E5:.5 | E5 D5:.5 C5:.5 G5:2 | F5 E5:.5 D5:.5 A5 F5 | G5 F5:.5 E5:.5 D5:2"
    ending = ("G4:.5 C5:.5 E5 G5 E5 | A5 G5:.5 E5:.5 C5 E5 | F5:.5 G5:.5 A5 G5 D5 | "
              "C5:2 B4 D5")

    song.melody(ins.marimba, 1, verse, vel=0.9, pan=-0.05, reverb=0.25)
    song.melody(ins.ocarina, 9, bridge, vel=0.55, pan=0.05, reverb=0.3, gate=0.97)
    song.melody(ins.marimba, 9, bridge, vel=0.35, pan=-0.1, reverb=0.2)
    song.melody(ins.marimba, 13, ending, vel=0.9, pan=-0.05, reverb=0.25)
    song.melody(ins.glock, 13, ending, transpose=12, vel=0.16, pan=0.25, reverb=0.3)

    for sym, beat, length in chords:
        root = bass_root(sym, 40)            # E2..D#3
        song.note(ins.bass, beat, root, min(length, 2) * 0.75, vel=0.8, reverb=0.03)
        if length >= 4:
            song.note(ins.bass, beat + 2, root + 7, 0.9, vel=0.65, reverb=0.03)
            song.note(ins.bass, beat + 3.5, root + 12, 0.4, vel=0.5, reverb=0.03)
        else:
            song.note(ins.bass, beat + 1, root + 7, 0.7, vel=0.6, reverb=0.03)
        # ukulele on the after-beats
        for off in (1.0, 3.0):
            if off < length:
                song.strum(ins.ukulele, beat + off, sym, 0.8, 55, 69, vel=0.42, pan=0.3,
                           reverb=0.2, variant=int(off))
        if length >= 4:
            song.strum(ins.ukulele, beat + 2.5, sym, 0.4, 60, 69, vel=0.25, pan=0.3, reverb=0.2,
                       up=True)

    for bar in range(1, 17):
        b = song.bar_beat(bar)
        song.drum(ins.kick, b, 0.7)
        song.drum(ins.kick, b + 2, 0.55)
        for e in range(8):
            song.drum(ins.shaker, b + e * 0.5, 0.32 if e % 2 else 0.18, pan=-0.35)
        if bar % 2 == 0:
            song.drum(ins.woodblock, b + 3.5, 0.22, pan=0.4)
        if bar in (1, 9):
            song.drum(ins.triangle_bell, b, 0.12, pan=0.3, reverb=0.3)
    return song.mix(peak_db=-6.0, reverb_gain=0.32)


def workshop_music():
    """'Paint Waltz': a music-box waltz for the painting workshop, F major, 3/4, 98 BPM, 24 bars."""
    song = Song(bpm=98, beats_per_bar=3, bars=24, seed=2098)
    chart = ("F | C | Dm | Bb | F | C | Bb:2 C:1 | F | "
             "Bb | F | Gm | C | Bb | F | Gm:2 C7:1 | C7 | "
             "F | C | Dm | Bb | F | C | Bb:2 C:1 | F")
    chords = song.chords(chart)

    theme = ("C5 F5 A5 | G5:2 E5 | F5 A5 D6 | D6:2 Bb5 | A5 G5 F5 | E5 G5 C6 | "
             "Bb5 A5 G5 | F5:3")
    middle = ("D5 F5 Bb5 | A5:2 F5 | G5 Bb5 D6 | C6:1.5 Bb5:.5 G5 | F5:.5 G5:.5 A5 Bb5 | "
              "C6 A5 F5 | G5 A5 Bb5 | C6:2 r")
    theme_end = ("C5 F5 A5 | G5:2 E5 | F5 A5 D6 | D6:2 Bb5 | A5 G5 F5 | E5 G5 C6 | "
                 "Bb5 A5 G5 | F5:2 E5:.5 D5:.5")

    song.melody(ins.music_box, 1, theme, vel=0.85, pan=0.0, reverb=0.3)
    song.melody(ins.ocarina, 9, middle, vel=0.55, pan=-0.05, reverb=0.3, gate=0.96)
    song.melody(ins.music_box, 9, middle, transpose=-12, vel=0.3, pan=0.2, reverb=0.25)
    song.melody(ins.music_box, 17, theme_end, vel=0.85, pan=0.0, reverb=0.3)
    song.melody(ins.ocarina, 17, theme_end, transpose=-12, vel=0.3, pan=-0.15, reverb=0.3,
                gate=0.96)

    for sym, beat, length in chords:
        root = bass_root(sym, 41)            # F2..E3
        song.note(ins.pluck_bass, beat, root, 0.9, vel=0.85, reverb=0.05)
        for off in (1.0, 2.0):
            if off < length:
                song.strum(ins.ukulele, beat + off, sym, 0.55, 57, 72, vel=0.3, spread=0.006,
                           pan=0.25 if off == 1.0 else -0.25, reverb=0.25, variant=int(off))

    for bar in range(1, 25):
        b = song.bar_beat(bar)
        song.drum(ins.kick, b, 0.35)
        song.drum(ins.shaker, b + 1, 0.22, pan=0.3)
        song.drum(ins.shaker, b + 2, 0.2, pan=0.3)
        if bar % 4 == 1:
            song.drum(ins.triangle_bell, b, 0.1, pan=-0.3, reverb=0.35)
        if bar % 8 == 0:
            song.drum(ins.woodblock, b + 2.5, 0.18, pan=0.4)
    return song.mix(peak_db=-6.0, reverb_gain=0.38, brightness=8000.0)


def drive_music():
    """'Zoom Zoom': an upbeat driving tune with a soft square lead, G major, 126 BPM, 24 bars."""
    song = Song(bpm=126, beats_per_bar=4, bars=24, seed=3126)
    chart = ("G | G | C | D | G | Em | C D | G | "
             "C | G | Am | D | C | G | C D | D | "
             "G | G | C | D | G | Em | C D | G")
    chords = song.chords(chart)

    verse = ("D5:.5 D5:.5 B4:.5 D5:.5 G5 D5 | E5:.5 D5:.5 B4:.5 G4:.5 A4 B4 | "
             "C5:.5 C5:.5 E5:.5 G5:.5 E5 C5 | D5:.5 E5:.5 F#5:.5 E5:.5 D5:2 | "
             "D5:.5 D5:.5 B4:.5 D5:.5 G5 A5 | B5:.5 A5:.5 G5:.5 E5:.5 G5 E5")
    verse_end_1 = "C5:.5 E5:.5 G5 F#5:.5 E5:.5 D5 | G5:2 r:2"
    verse_end_2 = "C5:.5 E5:.5 G5 A5:.5 G5:.5 F#5 | G5:2 r:2"
    chorus = ("E5:.5 E5:.5 r:.5 G5:.5 E5 C5 | D5:.5 D5:.5 r:.5 G5:.5 D5 B4 | "
              "C5:.5 C5:.5 r:.5 E5:.5 A5 G5:.5 E5:.5 | F#5 A5 D5:2 | "
              "E5:.5 E5:.5 r:.5 G5:.5 C6 B5:.5 A5:.5 | B5 G5:.5 D5:.5 B4 D5 | "
              "E5:.5 G5:.5 E5:.5 C5:.5 D5:.5 E5:.5 F#5:.5 A5:.5 | A5 F#5 D5:2")

    lead = dict(vel=0.62, pan=0.0, reverb=0.2, gate=0.85)
    song.melody(ins.lead, 1, verse + " | " + verse_end_1, **lead)
    song.melody(ins.marimba, 9, chorus, vel=0.95, pan=-0.1, reverb=0.25)
    song.melody(ins.glock, 9, chorus, transpose=12, vel=0.13, pan=0.3, reverb=0.3)
    song.melody(ins.lead, 17, verse + " | " + verse_end_2, **lead)
    song.melody(ins.marimba, 17, verse + " | " + verse_end_2, transpose=-12, vel=0.45, pan=-0.2,
                reverb=0.2)

    for sym, beat, length in chords:
        root = bass_root(sym, 40)
        steps = int(length * 2)
        for k in range(steps):
            m = root + (12 if k % 2 else 0)
            song.note(ins.bass, beat + 0.5 * k, m, 0.42, vel=0.55 if k % 2 == 0 else 0.4,
                      reverb=0.03)
        for k in range(int(length)):
            song.strum(ins.ukulele, beat + k + 0.5, sym, 0.3, 55, 71, vel=0.32, spread=0.008,
                       pan=0.3, reverb=0.18, variant=k % 2)

    for bar in range(1, 25):
        b = song.bar_beat(bar)
        song.drum(ins.kick, b, 0.8)
        song.drum(ins.kick, b + 2, 0.7)
        if bar % 4 == 2:
            song.drum(ins.kick, b + 2.5, 0.45)
        for e in range(8):
            song.drum(ins.hat, b + e * 0.5, 0.3 if e % 2 else 0.16, pan=0.35)
        if bar == 24:
            song.drum(ins.snare, b + 1, 0.45, pan=-0.1)
            for k, v in enumerate((0.3, 0.35, 0.42, 0.5)):
                song.drum(ins.snare, b + 2 + 0.5 * k, v, pan=-0.1)
        else:
            song.drum(ins.snare, b + 1, 0.45, pan=-0.1)
            song.drum(ins.snare, b + 3, 0.45, pan=-0.1)
        if bar in (1, 9, 17):
            song.drum(ins.triangle_bell, b, 0.1, pan=-0.3, reverb=0.3)
    return song.mix(peak_db=-6.0, reverb_gain=0.28)


MUSIC = {
    "MenuBackgroundMusic": menu_music,
    "ModificationBackgroundMusic": workshop_music,
    "GameBackgroundMusic": drive_music,
}
