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
# melody of someone delighted talking to a small child is bent in afterwards:
# up LIFT_UP cents from LIFT_AT to LIFT_TOP of the line, then down LIFT_DOWN
# cents until LIFT_END (fractions of the trimmed line; its length is kept).
# The voice's own contour falls, so an early rise and a long fall widen it;
# more than this and short words blur for a listener.
LIFT_AT, LIFT_TOP, LIFT_END = 0.02, 0.25, 0.9
LIFT_UP, LIFT_DOWN = 150, 650


def lift(seconds: float) -> list[str]:
    """The sox effect that bends a praise line of this length."""
    t = [round(seconds * f, 4) for f in (LIFT_AT, LIFT_TOP - LIFT_AT, LIFT_END - LIFT_TOP)]
    return ["bend", "-f", "50", "-o", "16", f"{t[0]},{LIFT_UP},{t[1]}", f"0,-{LIFT_DOWN},{t[2]}"]


# A touch of brightness and no rumble: the voice should sound clear on a phone speaker.
COLOUR = ["highpass", "90", "treble", "+2", "3500"]


def synthesize(text: str, work: pathlib.Path, rate: float) -> pathlib.Path:
    txt = work / "line.txt"
    txt.write_text(text + "\n", encoding="utf-8")
    raw = work / f"raw-{rate:.4f}.wav"
    speed = f"(set! hts_engine_params (append hts_engine_params (list '(\"-r\" {rate:.4f}))))"
    subprocess.run(["text2wave", "-eval", VOICE, "-eval", speed, str(txt), "-o", str(raw)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return raw


def speak(name: str, work: pathlib.Path, rate: float) -> np.ndarray:
    """The line spoken at `rate`, trimmed, praise lifted, coloured."""
    text = SPOKEN.get(name, LINES[name])
    trimmed = work / "trimmed.wav"
    write_wav(read_float(synthesize(text, work, rate), SR, TRIM), SR, trimmed)
    melody = lift(len(read_float(trimmed, SR)) / SR) if name in PRAISE else []
    return read_float(trimmed, SR, melody + COLOUR)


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
