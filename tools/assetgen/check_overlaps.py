"""Pictures that meet on screen leave each other room.

Each row places a lower and an upper picture where the scenes place them and
measures the share of the lower picture's solid pixels that the upper one
covers; the row gives the largest share it may cover. A "%d" in a name runs
over the row's values, and every lower value is paired with every upper value
(every brow under every shadow).

    check_overlaps.py RESOURCES_DIR
"""
from __future__ import annotations

import itertools
import pathlib
import sys

import numpy as np
from PIL import Image

import data_tables as tables

H = 768                 # design height: scene y runs up, picture rows run down
SOLID = 128             # a lower pixel counts from this alpha on
COVERING = 64           # an upper pixel hides or tints what is under it from this alpha on

FIVE = range(1, 6)

# (lower picture, its point, its values), (upper picture, its point, its values), largest share, what it keeps
ROWS = [
    # Brows stay above the lid crescent of every shadow.
    (("ph2_use_item_4_%d.png", tables.chair_at("mother", "eyebrows"), FIVE), ("ph2_use_item_2_%d.png", tables.chair_at("mother", "eye_shadow"), FIVE), 0.03,
     "make-up: brows under the eye shadow"),
    (("ph3_eyebrow_mummy_%d.png", (565, 597), FIVE), ("ph3_mummy_eyeshadoo_%d.png", (563, 580), FIVE), 0.03,
     "dress-up: brows under the eye shadow"),
    # The mother's front hair is drawn over both characters in the spa and the make-up.
    (("ph2_b_face.png", tables.chair_at("baby", "face"), ()), ("ph2_mummy_hair%d_1.png", tables.chair_at("mother", "front_hair"), FIVE), 0.0,
     "spa, make-up: the baby's face under the mother's front hair"),
    # The baby's eyes show under her own fringe.
    (("ph2_b_white_bg.png", tables.chair_at("baby", "eye_white"), ()), ("ph2_babby_hair%d_1.png", tables.chair_at("baby", "front_hair"), FIVE), 0.0,
     "spa, make-up: the baby's eyes under her front hair"),
    (("ph3_white_bg.png", (377, 377), ()), ("ph3_hair_use_%d.png", (362, 344), FIVE), 0.0,
     "dress-up: the baby's eyes under her front hair"),
    # Brows show under the fringes (a side-swept fringe may touch one end).
    (("ph2_use_item_4_%d.png", tables.chair_at("mother", "eyebrows"), FIVE), ("ph2_mummy_hair%d_1.png", tables.chair_at("mother", "front_hair"), FIVE), 0.1,
     "spa, make-up: the mother's brows under her front hair"),
    (("ph3_eyebrow_mummy_%d.png", (565, 597), FIVE), ("ph3_hair_mummy_use_%d.png", (562, 534), FIVE), 0.1,
     "dress-up: the mother's brows under her front hair"),
    (("ph2_use_item_babby_4_%d.png", tables.chair_at("baby", "eyebrows"), FIVE), ("ph2_babby_hair%d_1.png", tables.chair_at("baby", "front_hair"), FIVE), 0.1,
     "spa, make-up: the baby's brows under her front hair"),
    (("ph3_eyebrow_baby_%d.png", (375, 402), FIVE), ("ph3_hair_use_%d.png", (362, 344), FIVE), 0.1,
     "dress-up: the baby's brows under her front hair"),
    # The salon's lids (with their lashes) sit under the brows, not on them.
    (("mummy_eyebrow_normal.png", (531.94, 471.79), ()), ("mummy_eyeani_1.png", (526.92, 439.83), ()), 0.03,
     "salon: the mother's brows over her lids"),
    (("baby_eyebrow_normal.png", (567.93, 431.83), ()), ("baby_eyeani_L_1.png", (520.92, 389.92), ()), 0.03,
     "salon: the baby's left brow over her lid"),
    (("baby_eyebrow_normal.png", (567.93, 431.83), ()), ("baby_eyeani_R_1.png", (626.79, 402.89), ()), 0.03,
     "salon: the baby's right brow over her lid"),
    # Lashes and liner reach up, the brows stay clear of them.
    (("ph2_use_item_4_%d.png", tables.chair_at("mother", "eyebrows"), FIVE), ("ph2_use_item_5_%d.png", tables.chair_at("mother", "lashes"), FIVE), 0.03,
     "make-up: brows under the lashes"),
    (("ph3_eyebrow_mummy_%d.png", (565, 597), FIVE), ("ph3_mummy_eyelansh_%d.png", (565, 578), FIVE), 0.03,
     "dress-up: brows under the lashes"),
    # The over-garment never covers the face.
    (("ph3_mummy_face.png", (564, 577), ()), ("ph3_cloth_up_use_%d.png", (605, 204), FIVE), 0.0,
     "dress-up: the mother's face under the over-garment"),
]


def _names(pattern: str, values) -> list[str]:
    return [pattern % v for v in values] if "%d" in pattern else [pattern]


def _alpha(res: pathlib.Path, name: str, cache: dict) -> np.ndarray:
    if name not in cache:
        cache[name] = np.asarray(Image.open(res / name).convert("RGBA"))[..., 3]
    return cache[name]


def _box(alpha: np.ndarray, point) -> tuple[int, int]:
    """Top-left canvas pixel of a picture centred on a design point."""
    h, w = alpha.shape
    return int(round(point[0] - w / 2.0)), int(round(H - point[1] - h / 2.0))


def covered_share(lower: np.ndarray, lower_at, upper: np.ndarray, upper_at) -> float:
    """Share of the lower picture's solid pixels under covering pixels of the upper one."""
    solid = lower >= SOLID
    total = int(solid.sum())
    if total == 0:
        return 0.0
    lx, ly = _box(lower, lower_at)
    ux, uy = _box(upper, upper_at)
    covering = np.zeros_like(solid)
    # The upper picture's pixels in the lower picture's frame.
    x0, y0 = max(lx, ux), max(ly, uy)
    x1 = min(lx + lower.shape[1], ux + upper.shape[1])
    y1 = min(ly + lower.shape[0], uy + upper.shape[0])
    if x0 < x1 and y0 < y1:
        covering[y0 - ly:y1 - ly, x0 - lx:x1 - lx] = upper[y0 - uy:y1 - uy, x0 - ux:x1 - ux] >= COVERING
    return float((solid & covering).sum()) / total


def check(res: pathlib.Path) -> list[str]:
    cache: dict = {}
    faults = []
    for (lo, lo_at, lo_vals), (up, up_at, up_vals), limit, what in ROWS:
        worst = (0.0, "", "")
        for a, b in itertools.product(_names(lo, lo_vals), _names(up, up_vals)):
            share = covered_share(_alpha(res, a, cache), lo_at, _alpha(res, b, cache), up_at)
            worst = max(worst, (share, a, b))
        share, a, b = worst
        verdict = "ok" if share <= limit else "TOO MUCH"
        print(f"{verdict:8} {share * 100:5.1f} % (at most {limit * 100:.0f} %)  {what}: {b} over {a}")
        if share > limit:
            faults.append(what)
    return faults


def _selfcheck() -> None:
    # A 10 x 10 square with its right half under a 5-wide strip.
    lower = np.full((10, 10), 255, np.uint8)
    upper = np.full((10, 5), 255, np.uint8)
    assert abs(covered_share(lower, (100, 100), upper, (102.5, 100)) - 0.5) < 1e-9
    assert covered_share(lower, (100, 100), upper, (200, 100)) == 0.0
    # A design point higher up is a row nearer the top.
    assert covered_share(lower, (100, 100), np.full((5, 10), 255, np.uint8), (100, 102.5)) == 0.5
    assert _box(lower, (100, 100))[1] == H - 105


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    _selfcheck()
    faults = check(pathlib.Path(sys.argv[1]))
    print(f"{len(ROWS) - len(faults)} passed, {len(faults)} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
