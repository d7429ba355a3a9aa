"""The two music tracks: short cheerful tunes of our own, synthesised note by note.

Every note is written into a circular buffer of exactly the track's length, so
tails that run past the end continue at the start and the track loops without
a seam."""

from __future__ import annotations

import numpy as np

from audio_common import MUSIC_SR as SR, MUSIC_RMS_DB, level

KBPS = 80

# Note names to MIDI numbers.
_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(note: str) -> int:
    """'C5', 'F#4', 'Bb3' -> MIDI number."""
    base = _NAMES[note[0]]
    i = 1
    while i < len(note) and note[i] in "#b":
        base += 1 if note[i] == "#" else -1
        i += 1
    return base + 12 * (int(note[i:]) + 1)


def hz(m: float) -> float:
    return 440.0 * 2 ** ((m - 69) / 12)


class Track:
    def __init__(self, bpm: float, bars: int):
        self.beat = 60.0 / bpm
        self.length = int(round(SR * self.beat * 4 * bars))
        self.buf = np.zeros(self.length)

    def add(self, start_beat: float, x: np.ndarray, gain: float) -> None:
        i = int(round(start_beat * self.beat * SR)) % self.length
        idx = (np.arange(len(x)) + i) % self.length
        np.add.at(self.buf, idx, gain * x)


def _env(n: int, attack: float, decay: float, release_at: int | None = None) -> np.ndarray:
    t = np.arange(n) / SR
    e = np.minimum(1.0, t / attack) * np.exp(-t / decay)
    if release_at is not None and release_at < n:
        r = np.ones(n)
        k = n - release_at
        r[release_at:] = np.linspace(1, 0, k) ** 2
        e *= r
    return e


def bell(freq: float, seconds: float) -> np.ndarray:
    """Music-box / marimba voice for the tune."""
    n = int(SR * (seconds + 0.6))
    t = np.arange(n) / SR
    y = (np.sin(2 * np.pi * freq * t) + 0.25 * np.sin(2 * np.pi * 2 * freq * t) * np.exp(-t / 0.12)
         + 0.08 * np.sin(2 * np.pi * 4.01 * freq * t) * np.exp(-t / 0.05))
    return y * _env(n, 0.004, 0.45, int(SR * (seconds + 0.3)))


def flute(freq: float, seconds: float) -> np.ndarray:
    """A soft whistle for the tune: a round tone with a gentle vibrato."""
    n = int(SR * (seconds + 0.25))
    t = np.arange(n) / SR
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.2 * t) * np.minimum(1.0, t / 0.2)
    ph = 2 * np.pi * freq * np.cumsum(vib) / SR
    y = np.sin(ph) + 0.18 * np.sin(2 * ph) + 0.05 * np.sin(3 * ph)
    env = np.minimum(1.0, t / 0.03) * np.exp(-t / 1.5)
    r = np.ones(n)
    k = int(SR * seconds)
    r[k:] = np.linspace(1, 0, n - k) ** 2
    return y * env * r


def pluck(freq: float, seconds: float) -> np.ndarray:
    """Soft plucked chord voice (filtered triangle)."""
    n = int(SR * (seconds + 0.2))
    t = np.arange(n) / SR
    tri = 2 * np.abs(2 * ((freq * t) % 1.0) - 1) - 1
    y = 0.6 * tri + 0.4 * np.sin(2 * np.pi * freq * t)
    return y * _env(n, 0.006, 0.25, int(SR * seconds))


def bass(freq: float, seconds: float) -> np.ndarray:
    n = int(SR * (seconds + 0.05))
    t = np.arange(n) / SR
    y = np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(2 * np.pi * 2 * freq * t)
    return y * _env(n, 0.008, 0.5, int(SR * seconds))


def kick() -> np.ndarray:
    n = int(SR * 0.18)
    t = np.arange(n) / SR
    f = 55 + 90 * np.exp(-t * 40)
    return np.sin(2 * np.pi * np.cumsum(f) / SR) * np.exp(-t / 0.06)


def shaker(r: np.random.Generator, accent: float) -> np.ndarray:
    n = int(SR * 0.05)
    t = np.arange(n) / SR
    x = r.standard_normal(n)
    x = np.diff(np.concatenate([[0.0], x]))            # tilt towards the highs,
    x = np.convolve(x, [0.25, 0.5, 0.25], mode="same")  # but not the harsh top end
    return accent * x * np.exp(-t / 0.012)


def clap(r: np.random.Generator) -> np.ndarray:
    n = int(SR * 0.12)
    t = np.arange(n) / SR
    x = r.standard_normal(n)
    x = x - np.convolve(x, np.ones(8) / 8, mode="same")
    x = np.convolve(x, [0.25, 0.5, 0.25], mode="same")
    return x * np.exp(-t / 0.04) * 0.6


def chord_notes(root: str, quality: str) -> list[int]:
    m = midi(root)
    return [m, m + (4 if quality == "maj" else 3), m + 7]


def compose(name: str, key_root: str, bpm: float, progression: list[tuple[str, str]],
            melody_rhythm: list[float], seed: int, swing: float = 0.0, lead=bell,
            lead_gain: float = 0.34) -> np.ndarray:
    """A tune over a repeating chord progression: tune + chords + bass + light drums."""
    bars = len(progression)
    tr = Track(bpm, bars)
    r = np.random.default_rng(seed)
    key = midi(key_root)
    major = [0, 2, 4, 5, 7, 9, 11]
    scale = [key + 12 * o + s for o in range(-1, 3) for s in major]

    # Motifs: one four-bar phrase is made, varied and repeated (A A' B A), so the tune is catchy.
    def phrase(chords: list[tuple[str, str]], start_note: int) -> list[tuple[float, float, int]]:
        notes = []
        cur = start_note
        for b, (root, q) in enumerate(chords):
            tones = [n + 12 * k for n in chord_notes(root, q) for k in (1, 2)]
            pos = 0.0
            for i, dur in enumerate(melody_rhythm):
                if i == 0 or r.random() < 0.45:
                    # Strong beats land on a chord tone near the last note.
                    cands = [n for n in tones if abs(n - cur) <= 7] or tones
                    cur = min(cands, key=lambda n: (abs(n - cur) + r.random() * 4))
                else:
                    step = int(r.choice([-2, -1, 1, 1, 2]))
                    j = min(range(len(scale)), key=lambda k: abs(scale[k] - cur))
                    cur = scale[max(0, min(len(scale) - 1, j + step))]
                cur = max(key + 7, min(key + 26, cur))
                notes.append((b * 4 + pos, dur, cur))
                pos += dur
        return notes

    quarter = bars // 4
    a = phrase(progression[:quarter], key + 16)
    b = phrase(progression[2 * quarter:3 * quarter], key + 19)
    a2 = [(s, d, n + (2 if i % 7 == 3 else 0)) for i, (s, d, n) in enumerate(a)]
    tune = []
    for part, offset in ((a, 0), (a2, quarter), (b, 2 * quarter), (a, 3 * quarter)):
        tune += [(s + offset * 4, d, n) for s, d, n in part]
    # The last note of the loop resolves to the key note so the loop lands home.
    s, d, _ = tune[-1]
    tune[-1] = (s, d, key + 12)

    for s, d, n in tune:
        start = s + (swing if (s * 2) % 2 == 1 else 0)
        tr.add(start, lead(hz(n), d * tr.beat * 0.9), lead_gain)

    for bar, (root, q) in enumerate(progression):
        notes = chord_notes(root, q)
        for beat in (0.5, 1.5, 2.5, 3.5):            # off-beat chords: bouncy
            for n in notes:
                tr.add(bar * 4 + beat, pluck(hz(n), tr.beat * 0.4), 0.09)
        bn = midi(root) - 12 if midi(root) - 12 >= midi("E2") else midi(root)
        for beat, off in ((0, 0), (1.5, 7), (2, 0), (3, 12)):
            tr.add(bar * 4 + beat, bass(hz(bn + off), tr.beat * 0.45), 0.32)

    for bar in range(bars):
        for beat in range(4):
            tr.add(bar * 4 + beat, kick(), 0.32 if beat % 2 == 0 else 0.12)
            if beat % 2 == 1:
                tr.add(bar * 4 + beat, clap(r), 0.16)
        for e in range(8):
            tr.add(bar * 4 + e * 0.5, shaker(r, 1.0 if e % 2 else 0.6), 0.06)

    # A little room: a circular echo (it wraps around, so the loop stays seamless).
    y = tr.buf
    d = int(SR * tr.beat * 0.75)
    y = y + 0.22 * np.roll(y, d) + 0.08 * np.roll(y, 2 * d)
    return level(y, SR, MUSIC_RMS_DB)


def main_screen() -> np.ndarray:
    # Bright C major at a skipping pace: C G Am F, with a turnaround, 20 bars = 40 s.
    prog = [("C4", "maj"), ("G3", "maj"), ("A3", "min"), ("F3", "maj")] * 4 + \
           [("C4", "maj"), ("F3", "maj"), ("G3", "maj"), ("C4", "maj")]
    return compose("MAIN SCREEN", "C4", 120, prog, [1, 0.5, 0.5, 1, 1], 11)


def level_screen() -> np.ndarray:
    # F major, a little calmer, bouncy off-beats: F Dm Bb C, 16 bars at 112 bpm = 34 s.
    prog = [("F3", "maj"), ("D3", "min"), ("Bb3", "maj"), ("C4", "maj")] * 4
    return compose("LEVEL SCREEN", "F4", 112, prog, [0.5, 0.5, 1, 0.5, 0.5, 1], 23, lead=flute, lead_gain=0.26)


TRACKS = {"MAIN SCREEN.mp3": main_screen, "LEVEL SCREEN.mp3": level_screen}
