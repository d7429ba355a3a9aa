"""The game's sound effects, synthesised from noise and tones (fixed seeds).

Each maker returns (samples, loops). Looping sounds are built from periodic
parts and cross-faded end into start, so they repeat without a seam; one-shot
sounds get short fades at both ends."""

from __future__ import annotations

import zlib

import numpy as np

from audio_common import SR, EFFECT_RMS_DB, fade, level, pad_end, seamless

KBPS = 56


def rng(name: str) -> np.random.Generator:
    return np.random.default_rng(zlib.crc32(name.encode("utf-8")))


def t_axis(seconds: float) -> np.ndarray:
    return np.arange(int(SR * seconds)) / SR




def band(x: np.ndarray, lo: float, hi: float) -> np.ndarray:
    """Band-pass by masking the spectrum (circular, so periodic noise stays periodic)."""
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / SR)
    # Soft edges avoid ringing.
    w = 1 / (1 + (lo / np.maximum(f, 1)) ** 4) / (1 + (f / hi) ** 4)
    return np.fft.irfft(spec * w, len(x))


def periodic_noise(name: str, seconds: float) -> np.ndarray:
    return rng(name).standard_normal(int(SR * seconds))


def env_ad(n: int, attack: float, decay: float) -> np.ndarray:
    t = np.arange(n) / SR
    a = np.minimum(1.0, t / max(attack, 1e-4))
    return a * np.exp(-np.maximum(0.0, t - attack) / decay)


def tone(freq: float, seconds: float, decay: float, harmonics=(1.0,), attack: float = 0.003) -> np.ndarray:
    t = t_axis(seconds)
    y = sum(a * np.sin(2 * np.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
    return y * env_ad(len(t), attack, decay)


def place(buf: np.ndarray, x: np.ndarray, at: float, circular: bool = False) -> None:
    i = int(at * SR)
    if circular:
        idx = (np.arange(len(x)) + i) % len(buf)
        np.add.at(buf, idx, x)
    else:
        end = min(len(buf), i + len(x))
        buf[i:end] += x[: end - i]


# ---- one-shot sounds -------------------------------------------------------

def button_pop(name: str):
    # A soft, round "bop": a short sine whose pitch drops, with a tiny click of air.
    t = t_axis(0.12)
    f = 700 * np.exp(-t * 18) + 320
    ph = 2 * np.pi * np.cumsum(f) / SR
    y = np.sin(ph) * env_ad(len(t), 0.002, 0.035)
    y += 0.15 * band(periodic_noise(name, 0.12), 2000, 6000) * env_ad(len(t), 0.001, 0.006)
    return y, False


def tap_blip(name: str):
    # A light wooden tap: two quick high partials.
    y = tone(1320, 0.09, 0.018, (1.0, 0.0, 0.25)) + 0.5 * tone(1980, 0.09, 0.01)
    return y, False


def sparkle(name: str):
    # A chime: a rising run of bell tones with a shimmer on top, every tone
    # left to ring out to silence (a celebration is not cut short).
    seconds = SPARKLE_SECONDS
    buf = np.zeros(int(SR * seconds))
    notes = [1568, 1976, 2349, 3136, 3951]
    for i, f in enumerate(notes):
        at = 0.06 * i
        place(buf, 0.6 * tone(f, seconds - at, 0.24, (1.0, 0.0, 0.18, 0.0, 0.06)), at)
    r = rng(name)
    for k in range(14):
        f = r.uniform(3000, 6500)
        at = r.uniform(0.0, 0.7)
        place(buf, 0.18 * tone(f, seconds - at, 0.05), at)
    return buf, False


# Long enough for the last bell tone (0.24 s in, 0.24 s decay) to fall by 60 dB
# (within the 2 s a one-shot effect may last).
SPARKLE_SECONDS = 1.9


def cheer(name: str):
    # The celebration: a bright major arpeggio with a little fanfare chord and
    # glitter, every tone left to ring out to silence before the sound ends.
    seconds = CHEER_SECONDS
    buf = np.zeros(int(SR * seconds))
    arp = [523, 659, 784, 1047, 1319, 1568]
    for i, f in enumerate(arp):
        at = 0.07 * i
        place(buf, 0.5 * tone(f, seconds - at, 0.22, (1.0, 0.35, 0.12)), at)
    for f in (1047, 1319, 1568, 2093):
        at = CHEER_CHORD_AT
        place(buf, 0.32 * tone(f, seconds - at, CHEER_CHORD_DECAY, (1.0, 0.3, 0.1), attack=0.01), at)
    r = rng(name)
    for k in range(24):
        at = r.uniform(0.3, 1.4)
        place(buf, 0.12 * tone(r.uniform(2500, 7000), seconds - at, 0.04), at)
    return buf, False


# The chord comes in just after the last arpeggio note (0.35 s) and decays fast
# enough to fall by 60 dB (6.9 decay times) inside the 2 s a one-shot may last.
CHEER_SECONDS = 1.9
CHEER_CHORD_AT = 0.42
CHEER_CHORD_DECAY = 0.2


def clock_tick(name: str):
    # Tick ... tock, inside 0.75 s (the clock step repeats it twice).
    buf = np.zeros(int(SR * 0.7))
    for at, f in ((0.0, 2400), (0.36, 1800)):
        click = tone(f, 0.06, 0.008, (1.0, 0.5, 0.3)) + 0.3 * band(periodic_noise(name + str(at), 0.06), 1500, 5000) * env_ad(int(SR * 0.06), 0.0005, 0.004)
        place(buf, click, at + 0.005)
    return buf, False


def soft_pat(name: str, seconds: float, rising: bool):
    # A soft cloth sound: a puff of filtered noise; rising = lifting off, otherwise pressing on.
    n = int(SR * seconds)
    x = band(periodic_noise(name, seconds), 300, 2500)
    t = np.arange(n) / n
    env = np.sin(np.pi * t) ** (1.5 if rising else 0.6) * (t if rising else (1 - t) ** 2 + 0.05)
    y = x * env
    if not rising:
        y += 0.6 * tone(160, seconds, 0.04)
    return y, False


def pluck(name: str):
    # A tiny "tik" of a hair coming out.
    y = tone(2600, 0.08, 0.012, (1.0, 0.4)) + 0.3 * band(periodic_noise(name, 0.08), 3000, 8000) * env_ad(int(SR * 0.08), 0.0005, 0.005)
    return y, False


def pop(name: str):
    # A bubbly pop: a sine that falls fast in pitch.
    t = t_axis(0.16)
    f = 1400 * np.exp(-t * 30) + 250
    y = np.sin(2 * np.pi * np.cumsum(f) / SR) * env_ad(len(t), 0.001, 0.04)
    return y, False


def brush_stroke(name: str, colour: float):
    # A mask brush: one soft stroke of about a second; `colour` shifts its pitch.
    seconds = 1.0
    n = int(SR * seconds)
    x = band(periodic_noise(name, seconds), 500 * colour, 3000 * colour)
    t = np.arange(n) / n
    env = np.sin(np.pi * t) ** 1.2 * (0.7 + 0.3 * np.sin(2 * np.pi * 3 * t) ** 2)
    # A wet little squelch in the middle.
    y = x * env + 0.25 * tone(300 * colour, seconds, 0.3) * env
    return y, False


def razor_swipe(name: str):
    # One quick electric shave pass (not looped).
    seconds = 0.6
    t = t_axis(seconds)
    buzz = np.sign(np.sin(2 * np.pi * 150 * t)) * 0.4 + np.sin(2 * np.pi * 300 * t) * 0.3
    buzz = band(buzz, 150, 4000)
    env = np.sin(np.pi * t / seconds) ** 0.7
    y = (buzz + 0.3 * band(periodic_noise(name, seconds), 2000, 7000)) * env
    return y, False


# ---- looping sounds --------------------------------------------------------
# Built over a whole number of periods of every modulation, then cross-faded.

def droplet(f0: float, seconds: float, decay: float) -> np.ndarray:
    """One drop: the ping of a small bubble, its pitch rising as it rings."""
    t = t_axis(seconds)
    f = f0 * (1.0 + 0.9 * t / seconds)
    return np.sin(2 * np.pi * np.cumsum(f) / SR) * env_ad(len(t), 0.0008, decay)


def water(name: str):
    # The shower: drops pinging and splashing on skin and tiles over a soft,
    # low patter; the bed stays below the drops and has no hiss on top.
    seconds = 2.0
    n = int(SR * seconds)
    x = 0.22 * band(periodic_noise(name, seconds), 250, 2200)
    r = rng(name + "drops")
    for k in range(160):
        f0 = r.uniform(700, 2600)
        place(x, r.uniform(0.12, 0.4) * droplet(f0, 0.05, r.uniform(0.006, 0.016)), r.uniform(0, seconds),
              circular=True)
    # Splashes: a few heavier drops bursting on the floor, a short spray of low noise.
    noise = periodic_noise(name + "splash", 0.12)
    for k in range(12):
        burst = band(noise * r.uniform(0.5, 1.0), 300, r.uniform(1800, 3200)) * env_ad(len(noise), 0.002, 0.03)
        place(x, 0.5 * burst, r.uniform(0, seconds), circular=True)
    t = np.arange(n) / SR
    x *= 1 + 0.08 * np.sin(2 * np.pi * 2 * t)
    return seamless(x, SR), True


def blower(name: str):
    # The hair drier: a steady airy whoosh over a motor hum.
    seconds = 2.0
    t = t_axis(seconds)
    air = band(periodic_noise(name, seconds), 200, 3500)
    hum = 0.25 * np.sin(2 * np.pi * 110 * t) + 0.15 * np.sin(2 * np.pi * 220 * t) + 0.05 * np.sin(2 * np.pi * 330 * t)
    y = air * (1 + 0.05 * np.sin(2 * np.pi * 1.5 * t)) + hum
    return seamless(y, SR), True


def trimmer(name: str):
    # The trimmer: a bright electric buzz at 120 Hz.
    seconds = 1.0
    t = t_axis(seconds)
    saw = 2 * ((120 * t) % 1.0) - 1
    y = band(saw, 100, 5000) * (1 + 0.15 * np.sin(2 * np.pi * 6 * t))
    y += 0.1 * band(periodic_noise(name, seconds), 3000, 8000)
    return seamless(y, SR), True


def machine(name: str):
    # The curlers: a low whirring motor.
    seconds = 2.0
    t = t_axis(seconds)
    y = 0.5 * np.sin(2 * np.pi * 85 * t) + 0.3 * np.sin(2 * np.pi * 170 * t + 0.5) + 0.15 * np.sin(2 * np.pi * 255 * t)
    y *= 1 + 0.2 * np.sin(2 * np.pi * 4 * t)
    y += 0.2 * band(periodic_noise(name, seconds), 300, 1500)
    return seamless(y, SR), True


def straightener(name: str):
    # The straightener: a soft steamy hiss with a faint crackle.
    seconds = 2.0
    n = int(SR * seconds)
    y = 0.6 * band(periodic_noise(name, seconds), 2500, 9000) * (1 + 0.2 * np.sin(2 * np.pi * 1.0 * t_axis(seconds)))
    r = rng(name + "crackle")
    for k in range(30):
        place(y, 0.3 * tone(r.uniform(3000, 6000), 0.01, 0.002), r.uniform(0, seconds), circular=True)
    return seamless(y[:n], SR), True


def restoration(name: str):
    # Hair grow: a magic shimmer of soft bell tones over an airy pad.
    seconds = 2.0
    buf = 0.15 * band(periodic_noise(name, seconds), 3000, 8000)
    r = rng(name + "bells")
    scale = [1047, 1175, 1319, 1568, 1760, 2093, 2349, 2637]
    for k in range(16):
        place(buf, 0.3 * tone(scale[int(r.integers(len(scale)))], 0.5, 0.15), k * seconds / 16, circular=True)
    t = t_axis(seconds)
    buf += 0.12 * np.sin(2 * np.pi * 523 * t) * (0.5 + 0.5 * np.sin(2 * np.pi * 0.5 * t))
    return seamless(buf, SR), True


def comb_strokes(name: str):
    # The comb: light scratchy strokes through hair, two a second.
    seconds = 1.0
    n = int(SR * seconds)
    x = band(periodic_noise(name, seconds), 2000, 8000)
    t = np.arange(n) / SR
    phase = (t * 2) % 1.0
    env = np.sin(np.pi * np.minimum(phase / 0.7, 1.0)) ** 2 * (phase < 0.7)
    teeth = 0.6 + 0.4 * np.sign(np.sin(2 * np.pi * 60 * t))
    return seamless(x * env * teeth, SR), True


def snips(name: str):
    # The scissors: snip ... snip, twice a second.
    seconds = 1.0
    buf = np.zeros(int(SR * seconds))
    for at in (0.0, 0.5):
        blade = band(periodic_noise(name + str(at), 0.09), 2500, 9000) * env_ad(int(SR * 0.09), 0.001, 0.015)
        ring = 0.5 * tone(3400, 0.09, 0.02, (1.0, 0.3))
        place(buf, blade + ring, at + 0.02)
        place(buf, 0.4 * tone(1800, 0.05, 0.008), at + 0.07)
    return seamless(buf, SR, 0.01), True


def spray(name: str):
    # The colour spray: a fine continuous hiss.
    seconds = 1.5
    t = t_axis(seconds)
    y = band(periodic_noise(name, seconds), 3500, 10000) * (1 + 0.1 * np.sin(2 * np.pi * (2 / seconds) * t))
    return seamless(y, SR), True


def shampoo(name: str):
    # Shampoo: squishy rubbing with lots of little bubbles.
    seconds = 2.0
    n = int(SR * seconds)
    t = np.arange(n) / SR
    x = band(periodic_noise(name, seconds), 250, 2500) * (0.6 + 0.4 * np.sin(2 * np.pi * 2.5 * t) ** 2)
    r = rng(name + "bubbles")
    for k in range(40):
        at = r.uniform(0, seconds)
        tt = t_axis(0.05)
        f = r.uniform(600, 1600) * (1 + 2 * tt / 0.05)
        b = 0.3 * np.sin(2 * np.pi * np.cumsum(f) / SR) * env_ad(len(tt), 0.002, 0.012)
        place(x, b, at, circular=True)
    return seamless(x, SR), True


def towel(name: str):
    # The towel: soft cloth rubbing, three strokes a second; also fine played once.
    seconds = 1.0
    n = int(SR * seconds)
    t = np.arange(n) / SR
    x = band(periodic_noise(name, seconds), 250, 3000)
    env = np.sin(np.pi * ((t * 3) % 1.0)) ** 2
    return seamless(x * env, SR, 0.02), True


EFFECTS = {
    "Other button.mp3": button_pop,
    "tap button.mp3": tap_blip,
    "sparkle.mp3": sparkle,
    "particle 2.mp3": cheer,
    "Time clock.mp3": clock_tick,
    "eye mask put.mp3": lambda n: soft_pat(n, 0.2, False),
    "eye mask pick out.mp3": lambda n: soft_pat(n, 0.16, True),
    "eyebrow hair pick.mp3": pluck,
    "pimple remove.mp3": pop,
    "purple mask.mp3": lambda n: brush_stroke(n, 1.0),
    "pink mask.mp3": lambda n: brush_stroke(n, 1.15),
    "blue mask.mp3": lambda n: brush_stroke(n, 0.87),
    "razer.mp3": razor_swipe,
    "shower.mp3": water,
    "blower.mp3": blower,
    "hair trimmer.mp3": trimmer,
    "hair design machine sound.mp3": machine,
    "hair straightener.mp3": straightener,
    "hair restoration.mp3": restoration,
    "comb.mp3": comb_strokes,
    "scissor cut.mp3": snips,
    "spray.mp3": spray,
    "shampoo rub.mp3": shampoo,
    "towel.mp3": towel,
}

# Effects the spa plays inside a timed sound step (seconds).
TIMED = {"Time clock.mp3": 0.75, "eye mask put.mp3": 0.25, "eye mask pick out.mp3": 0.2}

# Some effects sit a little lower or higher than the common level.
TRIM_DB = {"Other button.mp3": -2, "tap button.mp3": -3, "eyebrow hair pick.mp3": -3,
           "spray.mp3": -4, "hair straightener.mp3": -3, "shower.mp3": -2, "particle 2.mp3": 1}


def render(name: str) -> tuple[np.ndarray, bool]:
    x, loops = EFFECTS[name](name)
    x = np.asarray(x, dtype=np.float64)
    x = x - np.mean(x) if loops else x
    x = level(x, SR, EFFECT_RMS_DB + TRIM_DB.get(name, 0))
    if not loops:
        x = pad_end(fade(x, SR, 0.003, 0.01), SR, 0.01)
    return x, loops


def _selfcheck() -> None:
    # A misspelt name in a side table would silently change nothing.
    assert set(TRIM_DB) <= set(EFFECTS), set(TRIM_DB) - set(EFFECTS)
    assert set(TIMED) <= set(EFFECTS), set(TIMED) - set(EFFECTS)
    # The celebration's chord rings to -60 dB before the sound ends.
    assert CHEER_CHORD_AT + 6.91 * CHEER_CHORD_DECAY <= CHEER_SECONDS


_selfcheck()
