"""Every voice line says its own words, and praise sounds delighted.

Each line of the built resources is played to an offline speech recogniser
(PocketSphinx with its US English model, its own settings) that may only
answer with one of the game's lines, or with a look-alike of a line that has a
word a listener mishears ("oh well wonderful"); it must pick the line the file
was made from. A mixed-up file, a clipped start, a line garbled by encoding or
a word said unclearly picks another line or none.

The pitch range of each line (semitones between the 10th and 90th percentile
of its voiced frames' pitch) is measured: every praise line must move more
than the median instruction, and praise as a whole more than any instruction.

The open-vocabulary pass (--wer) plays each line to the recogniser with its
general US English language model instead, free to hear any words, and
prints the word error rate over all lines (substitutions, deletions and
insertions against the line's own words): a measure of how clearly the lines
speak, to compare renderings by; it fails nothing.

    check_voices.py RESOURCES_DIR
    check_voices.py --wer RESOURCES_DIR
"""
from __future__ import annotations

import concurrent.futures
import math
import os
import pathlib
import re
import subprocess
import sys
import tempfile

import numpy as np  # noqa: E402

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from audio_voice import INSTRUCTIONS, LINES, PRAISE  # noqa: E402

# Words a listener or recogniser takes a word for when it is said unclearly.
MISHEARD = {"wow": "well"}
# The pitch tracker: 16 kHz, 40 ms frames every 10 ms, a female voice's range.
TRACK_SR, FRAME, HOP, F0_LO, F0_HI = 16000, 0.04, 0.01, 120.0, 500.0
VOICED_CORR = 0.6       # normalised autocorrelation at the period that makes a frame voiced
LOUD = 0.3              # frames quieter than this share of the line's RMS are skipped


def words(text: str) -> str:
    return " ".join(re.findall(r"[a-z']+", text.lower()))


def grammar(texts: list[str]) -> str:
    alternatives = " | ".join(f"( {t} )" for t in texts)
    return f"#JSGF V1.0;\ngrammar lines;\npublic <line> = {alternatives} ;\n"


def decoys(texts: list[str]) -> list[str]:
    """Each line with a word swapped for what it is misheard as."""
    out = []
    for t in texts:
        swapped = " ".join(MISHEARD.get(w, w) for w in t.split())
        if swapped != t and swapped not in texts:
            out.append(swapped)
    return out


def _samples(path: pathlib.Path) -> np.ndarray:
    raw = subprocess.run(["sox", str(path), "-t", "raw", "-r", str(TRACK_SR), "-c", "1", "-b", "16", "-e", "signed",
                          "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, np.int16).astype(np.float64) / 32768.0


def pitch_track(x: np.ndarray, sr: int = TRACK_SR) -> np.ndarray:
    """Pitch in Hz of each loud, voiced frame (autocorrelation peak)."""
    n, hop = int(FRAME * sr), int(HOP * sr)
    loud = LOUD * (math.sqrt(float(np.mean(x ** 2))) + 1e-12)
    lo, hi = int(sr / F0_HI), int(sr / F0_LO)
    out = []
    for start in range(0, len(x) - n, hop):
        f = x[start:start + n] - x[start:start + n].mean()
        if math.sqrt(float(np.mean(f ** 2))) < loud:
            continue
        ac = np.correlate(f, f, "full")[n - 1:]
        if ac[0] <= 0:
            continue
        k = lo + int(np.argmax(ac[lo:hi]))
        if ac[k] / ac[0] >= VOICED_CORR:
            out.append(sr / k)
    return np.array(out)


def pitch_range(path: pathlib.Path) -> float:
    """Semitones between the 10th and 90th percentile of the line's pitch."""
    f0 = pitch_track(_samples(path))
    if len(f0) < 5:
        return 0.0
    st = 12.0 * np.log2(f0 / np.median(f0))
    return float(np.percentile(st, 90) - np.percentile(st, 10))


def range_faults(ranges: dict[str, float]) -> list[str]:
    told = sorted(ranges[n] for n in INSTRUCTIONS)
    praise = sorted(ranges[n] for n in PRAISE)
    told_median, told_max = float(np.median(told)), told[-1]
    faults = [f"{n!r}: praise moves {ranges[n]:.1f} semitones, the median instruction {told_median:.1f}"
              for n in sorted(PRAISE) if ranges[n] <= told_median]
    if np.median(praise) <= told_max:
        faults.append(f"praise moves {np.median(praise):.1f} semitones (median), an instruction {told_max:.1f}")
    print(f"pitch range: praise {praise[0]:.1f} to {praise[-1]:.1f} (median {np.median(praise):.1f}), "
          f"instructions {told[0]:.1f} to {told_max:.1f} (median {told_median:.1f}) semitones")
    return faults


def recognise(res: pathlib.Path, tmp: pathlib.Path, gram: pathlib.Path | None, name: str) -> str:
    wav = tmp / (re.sub(r"\W", "_", name) + ".wav")
    # 16 kHz mono for the model; a little silence around the line, as a
    # microphone would hear it, lets the recogniser settle. No dither: the same
    # file is heard the same way every time.
    subprocess.run(["sox", "-R", "-D", str(res / name), "-r", "16000", "-c", "1", "-b", "16", str(wav),
                    "pad", "0.3", "0.3"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    model = ["-jsgf", str(gram)] if gram else []  # none: the model's own language model
    out = subprocess.run(["pocketsphinx_continuous", "-infile", str(wav)] + model,
                         capture_output=True, text=True).stdout
    return " / ".join(l.strip() for l in out.splitlines() if l.strip())


# Spellings the recogniser's dictionary writes as one word, or otherwise, for
# what the line says: the same words, so no error.
SAME_WORDS = {"make up": "makeup", "hair cut": "haircut", "hair style": "hairstyle", "eye shadow": "eyeshadow",
              "hee": "he"}


def normal_words(text: str) -> list[str]:
    text = words(text)
    for a, b in SAME_WORDS.items():
        text = re.sub(rf"(?<!\S){a}(?!\S)", b, text)
    return text.split()


def word_errors(said: list[str], heard: list[str]) -> int:
    """Edit distance in words (substitutions, deletions, insertions)."""
    row = list(range(len(heard) + 1))
    for i, w in enumerate(said, 1):
        prev, row[0] = row[0], i
        for j, h in enumerate(heard, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (w != h))
    return row[-1]


def wer_pass(res: pathlib.Path) -> int:
    with tempfile.TemporaryDirectory(prefix="dzvoices-") as d:
        tmp = pathlib.Path(d)
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            heard = dict(zip(LINES, pool.map(lambda n: recognise(res, tmp, None, n), LINES)))
    errors = total = 0
    for name in sorted(LINES):
        said, got = normal_words(LINES[name]), normal_words(heard[name].replace("/", " "))
        e = word_errors(said, got)
        errors += e
        total += len(said)
        print(f"{e}/{len(said)}  {' '.join(said)!r} heard {' '.join(got)!r}")
    print(f"word error rate {100.0 * errors / total:.1f}% ({errors} of {total} words, {len(LINES)} lines)")
    return 0


def _selfcheck() -> None:
    # A 200 Hz buzz is tracked at 200 Hz; a glide of an octave spans most of 12 semitones.
    t = np.arange(int(0.5 * TRACK_SR)) / TRACK_SR
    f0 = pitch_track(np.sign(np.sin(2 * np.pi * 200.0 * t)))
    assert len(f0) > 30 and abs(float(np.median(f0)) - 200.0) < 5.0
    glide = np.sin(2 * np.pi * np.cumsum(np.geomspace(150.0, 300.0, len(t))) / TRACK_SR)
    st = 12.0 * np.log2(pitch_track(glide) / 150.0)
    assert 8.0 < float(np.percentile(st, 90) - np.percentile(st, 10)) < 12.0
    assert decoys(["oh wow wonderful", "wonderful"]) == ["oh well wonderful"]
    assert word_errors("a b c".split(), "a x c d".split()) == 2 and word_errors([], ["a"]) == 1
    assert normal_words("Hee hee, the make up!") == ["he", "he", "the", "makeup"]


def main() -> int:
    args = sys.argv[1:]
    wer = args[:1] == ["--wer"]
    if wer:
        args = args[1:]
    if len(args) != 1:
        print(__doc__)
        return 2
    _selfcheck()
    res = pathlib.Path(args[0])
    if wer:
        return wer_pass(res)
    texts = sorted({words(t) for t in LINES.values()})
    with tempfile.TemporaryDirectory(prefix="dzvoices-") as d:
        tmp = pathlib.Path(d)
        gram = tmp / "lines.gram"
        gram.write_text(grammar(texts + decoys(texts)))
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            heard = dict(zip(LINES, pool.map(lambda n: recognise(res, tmp, gram, n), LINES)))
            ranges = dict(zip(LINES, pool.map(lambda n: pitch_range(res / n), LINES)))
    wrong = [(n, words(LINES[n]), heard[n]) for n in LINES if heard[n] != words(LINES[n])]
    for name, said, got in wrong:
        print(f"{name!r}: should say {said!r}, heard {got!r}")
    flat = range_faults(ranges)
    for fault in flat:
        print(fault)
    print(f"{len(LINES) - len(wrong)} lines heard right, {len(wrong)} wrong; {len(flat)} pitch faults")
    return 1 if wrong or flat else 0


if __name__ == "__main__":
    sys.exit(main())
