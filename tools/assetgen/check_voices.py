"""Every voice line says its own words.

Each line of the built resources is played to an offline speech recogniser
(PocketSphinx with its US English model) that may only answer with one of the
game's lines; it must pick the line the file was made from. A mixed-up file, a
clipped start or a line garbled by encoding picks another line or none.

    check_voices.py RESOURCES_DIR
"""
from __future__ import annotations

import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from audio_voice import LINES  # noqa: E402


def words(text: str) -> str:
    return " ".join(re.findall(r"[a-z']+", text.lower()))


def grammar(texts: list[str]) -> str:
    alternatives = " | ".join(f"( {t} )" for t in texts)
    return f"#JSGF V1.0;\ngrammar lines;\npublic <line> = {alternatives} ;\n"


def recognise(res: pathlib.Path, tmp: pathlib.Path, gram: pathlib.Path, name: str) -> str:
    wav = tmp / (re.sub(r"\W", "_", name) + ".wav")
    # 16 kHz mono for the model; a little silence around the line, as a
    # microphone would hear it, lets the recogniser settle.
    subprocess.run(["sox", str(res / name), "-r", "16000", "-c", "1", "-b", "16", str(wav), "pad", "0.3", "0.3"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # A long end-of-speech wait keeps "Oh wow! Wonderful!" one utterance.
    out = subprocess.run(["pocketsphinx_continuous", "-infile", str(wav), "-jsgf", str(gram),
                          "-vad_postspeech", "150"], capture_output=True, text=True).stdout
    return " / ".join(l.strip() for l in out.splitlines() if l.strip())


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    res = pathlib.Path(sys.argv[1])
    texts = sorted({words(t) for t in LINES.values()})
    with tempfile.TemporaryDirectory(prefix="dzvoices-") as d:
        tmp = pathlib.Path(d)
        gram = tmp / "lines.gram"
        gram.write_text(grammar(texts))
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            heard = dict(zip(LINES, pool.map(lambda n: recognise(res, tmp, gram, n), LINES)))
    wrong = [(n, words(LINES[n]), heard[n]) for n in LINES if heard[n] != words(LINES[n])]
    for name, said, got in wrong:
        print(f"{name!r}: should say {said!r}, heard {got!r}")
    print(f"{len(LINES) - len(wrong)} passed, {len(wrong)} failed")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
