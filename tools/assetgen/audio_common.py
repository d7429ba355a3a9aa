"""Shared sound helpers: float buffers, levels, fades, MP3 encoding."""

from __future__ import annotations

import pathlib
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100            # voices and effects (the rate the mixer opens at: no resampling)
MUSIC_SR = 44100      # the two music tracks

# Loudness targets (RMS of the sounding part, dBFS). Voices lead, effects sit
# below them, music well below both.
VOICE_RMS_DB = -16.0
EFFECT_RMS_DB = -21.0
MUSIC_RMS_DB = -25.0
PEAK_LIMIT = 0.89     # about -1 dBFS


def db_to_gain(db: float) -> float:
    return float(10.0 ** (db / 20.0))


def rms_db(x: np.ndarray) -> float:
    r = float(np.sqrt(np.mean(np.square(x, dtype=np.float64)))) if len(x) else 0.0
    return 20.0 * np.log10(max(r, 1e-9))


def active_rms_db(x: np.ndarray, sr: int, floor_db: float = -45.0) -> float:
    """RMS over the 20 ms frames that are not near-silent (the loudness a listener hears)."""
    n = max(1, int(sr * 0.02))
    frames = len(x) // n
    if frames == 0:
        return rms_db(x)
    f = x[: frames * n].reshape(frames, n).astype(np.float64)
    levels = np.sqrt(np.mean(f * f, axis=1))
    loud = levels[20 * np.log10(np.maximum(levels, 1e-9)) > floor_db]
    if len(loud) == 0:
        return rms_db(x)
    return 20.0 * np.log10(float(np.sqrt(np.mean(loud * loud))))


def soft_limit(x: np.ndarray, ceiling: float = PEAK_LIMIT) -> np.ndarray:
    """Leaves samples below 70 % of the ceiling alone and bends the rest smoothly under it."""
    knee = 0.7 * ceiling
    a = np.abs(x)
    over = a > knee
    if not np.any(over):
        return x
    y = x.copy()
    room = ceiling - knee
    y[over] = np.sign(x[over]) * (knee + room * np.tanh((a[over] - knee) / room))
    return y


def level(x: np.ndarray, sr: int, target_db: float) -> np.ndarray:
    g = db_to_gain(target_db - active_rms_db(x, sr))
    return soft_limit(x * g)


def fade(x: np.ndarray, sr: int, fade_in: float = 0.006, fade_out: float = 0.012) -> np.ndarray:
    """Raised-cosine fades at both ends, so a sound never starts or stops with a click."""
    y = x.astype(np.float64).copy()
    ni = min(len(y), int(sr * fade_in))
    no = min(len(y), int(sr * fade_out))
    if ni > 0:
        y[:ni] *= 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, ni))
    if no > 0:
        y[-no:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, no))
    return y


def pad_end(x: np.ndarray, sr: int, seconds: float = 0.025) -> np.ndarray:
    """A little silence after a one-shot sound: a decoder that drops the last
    few milliseconds then drops silence, not the end of the fade."""
    return np.concatenate([x, np.zeros(int(sr * seconds))])


def write_wav(x: np.ndarray, sr: int, path: pathlib.Path) -> None:
    pcm = np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(pcm.tobytes())


def read_float(path: pathlib.Path, sr: int, effects: list[str] | None = None) -> np.ndarray:
    """Decodes any file sox reads into mono float samples at `sr`, after the given sox effects."""
    cmd = ["sox", "-R", "-V1", str(path), "-t", "f32", "-c", "1", "-"] + (effects or []) + ["rate", "-v", str(sr)]
    raw = subprocess.run(cmd, check=True, stdout=subprocess.PIPE).stdout
    return np.frombuffer(raw, dtype="<f4").astype(np.float64)


def encode_mp3(x: np.ndarray, sr: int, path: pathlib.Path, kbps: int) -> None:
    """Mono constant-bitrate MP3 with the encoder's gapless header (no tags, no time stamps)."""
    with tempfile.TemporaryDirectory(prefix="dzsnd-") as tmp:
        wav = pathlib.Path(tmp) / "in.wav"
        write_wav(x, sr, wav)
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(kbps), "--cbr",
                        "-q", "2",
                        # Keep the rate: lame would pick a lower one for a low bitrate.
                        "--resample", f"{sr / 1000:g}", str(wav), str(path)], check=True)


def seamless(x: np.ndarray, sr: int, overlap: float = 0.05) -> np.ndarray:
    """Makes a buffer loop without a seam: its last `overlap` seconds are cross-faded into its start."""
    n = int(sr * overlap)
    if n <= 0 or len(x) <= 2 * n:
        return x
    head, body, tail = x[:n], x[n:-n], x[-n:]
    t = np.linspace(0.0, 1.0, n)
    # Equal-power cross-fade: the tail fades out while the head fades in.
    joined = tail * np.cos(t * np.pi / 2) + head * np.sin(t * np.pi / 2)
    return np.concatenate([joined, body])
