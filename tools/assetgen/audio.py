"""Every sound of the game: voice lines, effects and the two music tracks.

Voices come from Festival's HTS voice (a separate process per line, run in
parallel), effects and music are synthesised with numpy; everything is encoded
to mono MP3 with lame. Deterministic: fixed seeds, no tags, no time stamps."""

from __future__ import annotations

import pathlib
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor

import audio_fx
import audio_music
import audio_voice
from audio_common import MUSIC_SR, SR, encode_mp3


def _effect(args: tuple[str, str]) -> str:
    name, out = args
    x, _loops = audio_fx.render(name)
    encode_mp3(x, SR, pathlib.Path(out) / name, audio_fx.KBPS)
    return name


def _music(args: tuple[str, str]) -> str:
    name, out = args
    x = audio_music.TRACKS[name]()
    encode_mp3(x, MUSIC_SR, pathlib.Path(out) / name, audio_music.KBPS)
    return name


def generate(out: pathlib.Path, jobs: int) -> list[str]:
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    written: list[str] = []
    jobs = max(1, jobs)
    # The music and the effects are numpy work (processes); the voices wait on
    # Festival and sox (threads are enough to keep those processes busy).
    with ProcessPoolExecutor(max_workers=jobs) as procs, ThreadPoolExecutor(max_workers=jobs) as threads:
        music = [procs.submit(_music, (n, str(out))) for n in audio_music.TRACKS]
        fx = [procs.submit(_effect, (n, str(out))) for n in audio_fx.EFFECTS]
        voices = [threads.submit(audio_voice.make_line, n, out) for n in audio_voice.LINES]
        for f in music + fx:
            written.append(f.result())
        lengths = [f.result() for f in voices]
    written += [n for n, _ in lengths]
    written.append(write_voice_list(out, lengths))
    return written


# The game's list of its voice lines: what the sound service treats as speech
# (a line never starts over another, the stops of tools' sounds spare it).
VOICE_LIST = "voices.txt"


def write_voice_list(out: pathlib.Path, lengths: list[tuple[str, float]]) -> str:
    """One line per voice file: its name, a tab, its length in seconds as decoded."""
    text = "".join(f"{name}\t{secs:.4f}\n" for name, secs in sorted(lengths))
    (pathlib.Path(out) / VOICE_LIST).write_text(text, encoding="utf-8")
    return VOICE_LIST


def report(out: pathlib.Path) -> str:
    """Length and level of every sound, for a listen-check (sox reads the MP3s;
    its lengths include the encoder's padding, about 50 ms, which the game's
    decoder drops)."""
    import subprocess
    rows = []
    for name in sorted(list(audio_voice.LINES) + list(audio_fx.EFFECTS) + list(audio_music.TRACKS)):
        stats = subprocess.run(["sox", str(out / name), "-n", "stats"], stderr=subprocess.PIPE,
                               text=True).stderr
        vals = {ln[:13].strip(): ln.split()[-1] for ln in stats.splitlines() if ln.strip()}
        step = audio_voice.TIMED.get(name) or audio_fx.TIMED.get(name)
        rows.append(f"{name:45s} {vals.get('Length s', '?'):>8s} s  peak {vals.get('Pk lev dB', '?'):>6s} dB"
                    f"  rms {vals.get('RMS lev dB', '?'):>6s} dB" + (f"  (step {step} s)" if step else ""))
    return "\n".join(rows)


if __name__ == "__main__":
    import argparse
    import os

    ap = argparse.ArgumentParser(description="Writes every sound of the game into --out.")
    ap.add_argument("--out", type=pathlib.Path, required=True)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--report", action="store_true", help="only print lengths and levels of the sounds in --out")
    a = ap.parse_args()
    if a.report:
        print(report(a.out))
    else:
        print("\n".join(generate(a.out, a.jobs)))
