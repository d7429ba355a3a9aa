"""The game's spoken lines: Festival's HTS voice, trimmed, faded, levelled, MP3."""

from __future__ import annotations

import pathlib
import subprocess
import tempfile

import numpy as np

from audio_common import SR, VOICE_RMS_DB, encode_mp3, fade, level, pad_end, read_float, write_wav

VOICE = "(voice_cmu_us_slt_arctic_hts)"
KBPS = 96

# File name -> the words it says.
LINES: dict[str, str] = {
    "ADORABLE .mp3": "Adorable!",
    "AMAZING .mp3": "Amazing!",
    "AW IT HURTS .mp3": "Aw! It hurts!",
    "BEAUTIFUL .mp3": "Beautiful!",
    "CLEAN THE MASK .mp3": "Clean the mask!",
    "CUTE .mp3": "Cute!",
    "DAZZLE DUO.mp3": "Dazzle Duo!",
    "FANTASTIC .mp3": "Fantastic!",
    "GORGEOUS .mp3": "Gorgeous!",
    "GREAT .mp3": "Great!",
    "GREAT CHOICE .mp3": "Great choice!",
    "GREAT FREGRENCE .mp3": "Great fragrance!",
    "GREAT LIPS STICK .mp3": "Great lipstick!",
    "I LOOK SO DIFFERENT .mp3": "I look so different!",
    "I LOOK SO DIFFERENT AFTER THE MAKE UP .mp3": "I look so different after the make up!",
    "I LOVE THE EYE SHADOW .mp3": "I love the eye shadow!",
    "I LOVE THIS MASK .mp3": "I love this mask!",
    "IT'S PERFECT .mp3": "It's perfect!",
    "IT'S VERY REFRESHING .mp3": "It's very refreshing!",
    "LOVE THE FREGRENCE OF THE MASK .mp3": "Love the fragrance of the mask!",
    "LOVELY .mp3": "Lovely!",
    "LOVELY COLOR .mp3": "Lovely color!",
    "LOVELY SHADE .mp3": "Lovely shade!",
    "MAKES ME LOOKS STUNNING .mp3": "Makes me look stunning!",
    "MY EYES LOOKS LOVELY NOW .mp3": "My eyes look lovely now!",
    "NO MORE PIMPLES .mp3": "No more pimples!",
    "OH WOW WONDERFUL .mp3": "Oh wow! Wonderful!",
    "PERECT .mp3": "Perfect!",
    "PERFECT .mp3": "Perfect!",
    "REMOVE THE UNWANTED HAIR CAREFULLY .mp3": "Remove the unwanted hair carefully.",
    "SHOWER TIME .mp3": "Shower time!",
    "SMART .mp3": "Smart!",
    "SO REFRESHING .mp3": "So refreshing!",
    "SO STYLISH .mp3": "So stylish!",
    "SO UNIQUE .mp3": "So unique!",
    "SPARKLING .mp3": "Sparkling!",
    "SUPERB .mp3": "Superb!",
    "THAT MATCHES MY DRESSS.mp3": "That matches my dress!",
    "THAT'S MAKE ME LOOK STUNNING NOW .mp3": "That makes me look stunning now!",
    "THE DRESS LOOKS LOVELY ON YOU .mp3": "The dress looks lovely on you!",
    "THE MASK IS VERY NICE .mp3": "The mask is very nice!",
    "THIS HAIR STYLE SUITS YOU .mp3": "This hair style suits you!",
    "THIS SPA SESSION WAS VERY REFRESHING .mp3": "This spa session was very refreshing!",
    "TIME TO DO SOME MAKE UP NOW .mp3": "Time to do some make up now!",
    "TIME TO FOR THE SPA TREATMENT.mp3": "Time for the spa treatment!",
    "TIME TO GET READY.mp3": "Time to get ready!",
    "TIME TO REMOVE THE PIMPLE .mp3": "Time to remove the pimples!",
    "TIME TO VISIT THE SALON.mp3": "Time to visit the salon!",
    "TOO GOOD .mp3": "Too good!",
    "VERY GOOD .mp3": "Very good!",
    "VERY STYLISH .mp3": "Very stylish!",
    "WAIT FOR SOMETIME .mp3": "Wait for some time.",
    "WE ARE READY FOR THE PARTY .mp3": "We are ready for the party!",
    "WELL DONE .mp3": "Well done!",
    "WONDERFUL .mp3": "Wonderful!",
    "WOW I LOVE THE SHADE .mp3": "Wow! I love the shade!",
    "YOU LOOK WONDERFUL .mp3": "You look wonderful!",
    # The salon's own comments after a tool has been used.
    "Vocal_Hair_Salon1.mp3": "Oh, that looks lovely!",
    "Vocal_Hair_Salon2.mp3": "What a fun new look!",
    "Vocal_Hair_Salon3.mp3": "You are a real hair stylist!",
    "Vocal_Hair_Salon4.mp3": "My hair feels so soft!",
    "Vocal_Hair_Salon5.mp3": "I love my new hair!",
    "Vocal_Hair_Salon6.mp3": "This is so much fun!",
    "Vocal_Hair_Salon7.mp3": "Look how shiny it is!",
    "Vocal_Hair_Salon8.mp3": "Wow, what a great hair cut!",
    "Vocal_Hair_Salon9.mp3": "Hee hee, that tickles!",
    "Vocal_Hair_Salon10.mp3": "Keep going, it looks amazing!",
    "Vocal_Hair_Salon11.mp3": "I feel like a princess!",
}

# What the voice is given where the written line says a word unclearly. After
# "wow!" the voice stops as at a sentence's end, and the clipped word that is
# left sounds like "well"; run on into the rest of the line it is said whole.
SPOKEN: dict[str, str] = {
    "OH WOW WONDERFUL .mp3": "Oh wow, wonderful!",
    "WOW I LOVE THE SHADE .mp3": "Wow, I love the shade!",
    "Vocal_Hair_Salon8.mp3": "Wow, what a great haircut!",
    # A short "so" under the lift is taken for "very".
    "SO STYLISH .mp3": "Sooo stylish!",
}

# Lines that tell the child what to do next, and lines that are neither praise
# nor instruction. Every other line is praise and gets the lift below.
INSTRUCTIONS = {
    "CLEAN THE MASK .mp3", "REMOVE THE UNWANTED HAIR CAREFULLY .mp3", "SHOWER TIME .mp3",
    "TIME TO DO SOME MAKE UP NOW .mp3", "TIME TO FOR THE SPA TREATMENT.mp3", "TIME TO GET READY.mp3",
    "TIME TO REMOVE THE PIMPLE .mp3", "TIME TO VISIT THE SALON.mp3", "WAIT FOR SOMETIME .mp3",
}
NEITHER = {"AW IT HURTS .mp3", "DAZZLE DUO.mp3"}
PRAISE = set(LINES) - INSTRUCTIONS - NEITHER

# Lines the spa plays inside a timed sound step: the step's length in seconds.
# The line must be over before its step ends, or the step cuts it off.
TIMED: dict[str, float] = {
    "SHOWER TIME .mp3": 1.3,
    "THE MASK IS VERY NICE .mp3": 1.9,
    "YOU LOOK WONDERFUL .mp3": 1.6,
    "LOVE THE FREGRENCE OF THE MASK .mp3": 2.1,
    "GREAT FREGRENCE .mp3": 1.4,
    "REMOVE THE UNWANTED HAIR CAREFULLY .mp3": 2.4,
    "SO REFRESHING .mp3": 1.62,
    "IT'S VERY REFRESHING .mp3": 1.66,
    "TIME TO REMOVE THE PIMPLE .mp3": 1.85,
    "THIS SPA SESSION WAS VERY REFRESHING .mp3": 2.6,
}
# Room left at the end of a timed step (decoder padding, the engine's first-frame delay).
TIMED_MARGIN = 0.12

# The voice speaks a little slower than its usual pace: clearer for a young
# child. (The voice's own speaking rate: lengths scale by 1 / rate.)
BASE_RATE = 0.86

# Trimming the silence at both ends. The thresholds are low: the soft start of an
# "s" or "sh" and the fading end of a word are part of the line.
TRIM = ["silence", "1", "0.01", "-58d", "reverse", "silence", "1", "0.01", "-55d", "reverse"]
# The lift of praise: the voice's own pitch options do nothing in Festival's
# HTS module (it reads only the voice file and the speaking rate), so the
# melody of someone delighted talking to a small child is bent in afterwards,
# on the praise word of the line (the whole line when it is one word): up
# LIFT_UP cents from LIFT_AT to LIFT_TOP of the word, then down LIFT_DOWN cents
# until LIFT_END (fractions of the word; its length is kept). The voice's own
# contour falls, so an early rise and a long fall widen it; more than this and
# short words blur for a listener.
LIFT_AT, LIFT_TOP, LIFT_END = 0.02, 0.25, 0.9
LIFT_UP, LIFT_DOWN = 150, 650
# The praise word is also said a little louder than the rest of its line
# (EMPHASIS_DB, eased in and out over EMPHASIS_RAMP seconds): the word a
# listener should hear is the one that praises.
EMPHASIS_DB, EMPHASIS_RAMP = 3.0, 0.04
# Words that praise, by which a line's emphasis is placed (its last one).
PRAISE_WORDS = {
    "adorable", "amazing", "beautiful", "cute", "fantastic", "gorgeous", "great", "lovely", "perfect",
    "smart", "sparkling", "superb", "wonderful", "stylish", "unique", "good", "stunning", "love", "refreshing",
    "nice", "fun", "shiny", "princess", "soft", "different", "well", "wow", "stylist", "suits", "matches",
}


def lift(start: float, seconds: float) -> list[str]:
    """The sox effect that bends a word of this length starting at `start`."""
    t = [round(start + seconds * LIFT_AT, 4)] + [round(seconds * f, 4) for f in (LIFT_TOP - LIFT_AT,
                                                                                  LIFT_END - LIFT_TOP)]
    return ["bend", "-f", "50", "-o", "16", f"{t[0]},{LIFT_UP},{t[1]}", f"0,-{LIFT_DOWN},{t[2]}"]


# Warm and clear on a phone speaker: no rumble, a little body in the low
# middle, presence where the consonants are, and the hiss above them softened.
COLOUR = ["highpass", "90", "equalizer", "240", "1.0q", "+1.5", "equalizer", "2800", "1.2q", "+2.5",
          "treble", "-1.5", "8000"]

# Festival speaks the line and tells where each word starts and ends.
_SYNTH = """{voice}
(set! hts_engine_params (append hts_engine_params (list '("-r" {rate:.4f}))))
(set! utt (SynthText "{text}"))
(utt.save.wave utt "{wav}" 'riff)
(mapcar (lambda (w) (format t "word %s %f %f\\n" (item.name w) (item.feat w "word_start")
                            (item.feat w "word_end")))
        (utt.relation.items utt 'Word))
"""


def synthesize(text: str, work: pathlib.Path, rate: float) -> tuple[pathlib.Path, list[tuple[str, float, float]]]:
    """The line at `rate` as a WAV file, and its words with their start and end in seconds."""
    raw = work / f"raw-{rate:.4f}.wav"
    script = work / "line.scm"
    quoted = text.replace("\\", " ").replace('"', " ")
    script.write_text(_SYNTH.format(voice=VOICE, rate=rate, text=quoted, wav=raw), encoding="utf-8")
    out = subprocess.run(["festival", "--batch", str(script)], check=True, capture_output=True, text=True).stdout
    spans = []
    for row in out.splitlines():
        parts = row.split()
        if len(parts) == 4 and parts[0] == "word":
            spans.append((parts[1].lower(), float(parts[2]), float(parts[3])))
    return raw, spans


def praise_span(spans: list[tuple[str, float, float]]) -> tuple[float, float] | None:
    """Start and end of the line's last praise word; the whole line if it has none."""
    marked = [(a, b) for w, a, b in spans if w.strip("'") in PRAISE_WORDS]
    if marked:
        return marked[-1]
    return (spans[0][1], spans[-1][2]) if spans else None


def emphasise(x: np.ndarray, sr: int, span: tuple[float, float]) -> np.ndarray:
    """The word in `span` louder by EMPHASIS_DB, eased in and out."""
    t = np.arange(len(x)) / sr
    a, b = span
    rise = np.clip((t - (a - EMPHASIS_RAMP)) / EMPHASIS_RAMP, 0.0, 1.0)
    fall = np.clip(((b + EMPHASIS_RAMP) - t) / EMPHASIS_RAMP, 0.0, 1.0)
    shape = 0.5 - 0.5 * np.cos(np.pi * np.minimum(rise, fall))
    return x * (1.0 + (10 ** (EMPHASIS_DB / 20.0) - 1.0) * shape)


def speak(name: str, work: pathlib.Path, rate: float) -> np.ndarray:
    """The line spoken at `rate`, its praise word lifted and stressed, trimmed, coloured."""
    text = SPOKEN.get(name, LINES[name])
    raw, spans = synthesize(text, work, rate)
    span = praise_span(spans) if name in PRAISE else None
    if span is None:
        return read_float(raw, SR, TRIM + COLOUR)
    stressed = work / "stressed.wav"
    x = emphasise(read_float(raw, SR), SR, span)
    # Headroom for the stress: the line is levelled afterwards anyway.
    write_wav(x / max(1.0, float(np.max(np.abs(x))) / 0.9), SR, stressed)
    return read_float(stressed, SR, lift(span[0], span[1] - span[0]) + TRIM + COLOUR)


def make_line(name: str, out: pathlib.Path) -> tuple[str, float]:
    """Speaks, trims, fits, levels and encodes one line; returns its name and length in seconds."""
    with tempfile.TemporaryDirectory(prefix="dzvoice-") as tmp:
        work = pathlib.Path(tmp)
        x = speak(name, work, BASE_RATE)
        limit = TIMED.get(name)
        if limit is not None:
            budget = limit - TIMED_MARGIN
            length = len(x) / SR
            if length > budget:
                # Speak just fast enough to end inside the step (the voice's own rate keeps it natural).
                x = speak(name, work, BASE_RATE * length / budget * 1.02)
    x = pad_end(fade(level(x, SR, VOICE_RMS_DB), SR, 0.005, 0.02), SR)
    encode_mp3(x, SR, out / name, KBPS)
    return name, len(x) / SR


def lengths_report(results: list[tuple[str, float]]) -> str:
    rows = []
    for name, secs in sorted(results):
        limit = TIMED.get(name)
        rows.append(f"{name}\t{secs:.3f}" + (f"\t(step {limit:.2f})" if limit else ""))
    return "\n".join(rows)


def _selfcheck() -> None:
    assert set(TIMED) <= set(LINES)
    assert set(SPOKEN) <= set(LINES) and INSTRUCTIONS <= set(LINES) and NEITHER <= set(LINES)
    assert len(LINES) == len(set(LINES))


_selfcheck()
