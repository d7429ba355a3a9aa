#!/usr/bin/python3
"""How clear the eyes and how covered the scalp stay in the salon, whatever
the tools did: both characters, the states of looks.py, every colour bottle,
four fixed mixed orders and random orders of tools (seeded).

    measure.py GAME RESOURCES OUT [--random N] [--seed S] [--jobs N] [--sheets] [--who W,...] [--kinds K,...]

Each state is played through the headless driver twice over with marked
pictures (a copy of RESOURCES where a few pictures are replaced):
  - the eyeballs in one pure marker colour and the eyelids transparent, so
    the iris pixels still showing on the screenshot are counted directly;
  - the head's skin (and the scalp painted on it) in a second marker colour;
  - the shampoo's foam transparent (it is not hair, and rinses off);
and once per character with the hair pictures transparent as well (the
reference: every iris pixel and all the skin a head has).

Per eye it reports the share of the iris that shows; per head the skin that
shows above the brows where the starting hair covered it: the largest patch
(connected pixels, after thin slivers of one or two pixels between locks are
taken away by an opening) and the total.  A patch of PATCH_LIMIT pixels or
more fails.  The worst states are listed with their pictures (played again
with the real pictures) in OUT/worst/; --sheets also lays out contact sheets
of the looks, the four orders and the bottles (OUT/sheet_*.png).  The report
is OUT/report.txt (also printed); OUT/states.tsv has one row per state.  The
exit status is 1 when a state fails.
"""
from __future__ import annotations

import argparse
import concurrent.futures as cf
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import looks  # noqa: E402

# Every iris should show at least this share of itself.
IRIS_GOAL = 0.85
# A skin patch above the brows of this many screen pixels (1024 x 768) or
# more fails.  100 px is a 10 x 10 spot, about the size of the catch-light in
# the mother's eye: the smallest bare spot a parent notices at arm's length.
# Slivers one or two pixels wide between locks, which read as hair texture,
# are removed before patches are measured.
PATCH_LIMIT = 100
IRIS = (0, 255, 0)
SKIN = (255, 0, 255)
# Design points: eyeball rest positions (as the game places them) and the
# line of the brows (their sprite's centre): the scalp lies above it.
EYES = {"mother": ((461.09, 440.83), (590.79, 425.83)), "baby": ((514.92, 390.89), (615.76, 397.86))}
BROWS_Y = {"mother": 471.79, "baby": 431.83}
EYE_BOX = 46  # half size of the box searched around each eye's rest position
EYEBALLS = ("ph4_eyeball.png", "ph4_baby_eyeball.png")
EYELIDS = tuple(f"mummy_eyeani_{i}.png" for i in range(1, 5)) + tuple(
    f"baby_eyeani_{s}_{i}.png" for s in "LR" for i in range(1, 5))
HEADS = ("mummy_face.png", "mummy_char_body.png", "body.png")
# What the tools leave on the head for a moment and is not hair: the shampoo's
# foam (rinsed off by the shower) is left out of the marked pictures, so an
# iris is measured against the hair alone.
FOAM = ("ShampooBubble.png",)
# mother, baby, and the short hair painted on the scalp under the roots (it
# shows as a bald patch as much as skin does)
SKIN_TONES = ((246, 204, 170), (255, 224, 198), (204, 160, 122), (180, 136, 100), (225, 185, 150))
HAIR = tuple(f"{stem}_{k}.png" for stem in ("Straight_Hair", "Curl_Hair", "Soft_Curl_Hair") for k in (1, 2))


def hair_pictures(res: pathlib.Path):
    """Every picture of the hair as drawn: the strands and whatever the game
    draws with them (named after them, or the hair mass)."""
    return [p.name for p in res.iterdir() if p.name in HAIR or p.name.startswith(("Straight_Hair_", "Curl_Hair_",
                                                                                     "Soft_Curl_Hair_", "Hair_Mass"))]


def marked_resources(res: pathlib.Path, out: pathlib.Path, no_hair: bool) -> pathlib.Path:
    out.mkdir(parents=True, exist_ok=True)
    for p in res.iterdir():
        dst = out / p.name
        if not dst.exists():
            dst.symlink_to(p.resolve())

    def replace(name, fn):
        a = np.asarray(Image.open(res / name).convert("RGBA")).copy()
        (out / name).unlink()
        Image.fromarray(fn(a), "RGBA").save(out / name)

    def iris(a):
        a[..., :3] = IRIS
        a[..., 3] = np.where(a[..., 3] > 16, 255, 0)
        return a

    def clear(a):
        a[...] = 0
        return a

    def skin(a):
        rgb = a[..., :3].astype(float)
        d = np.min([np.abs(rgb - t).max(-1) for t in SKIN_TONES], axis=0)
        m = (d < 34) & (a[..., 3] > 200)
        a[m, :3] = SKIN
        return a

    for n in EYEBALLS:
        replace(n, iris)
    for n in EYELIDS + FOAM:
        replace(n, clear)
    for n in HEADS:
        replace(n, skin)
    if no_hair:
        for n in hair_pictures(res):
            replace(n, clear)
    return out


# ---- the states -------------------------------------------------------------
def _strokes(w: looks.Walk, tool: str, rnd: random.Random | None = None):
    who, mid = w.who, {"mother": 534, "baby": 545}[w.who]
    pick = (lambda xs: rnd.choice(xs)) if rnd else (lambda xs: xs[0])
    if tool.startswith("colour"):
        return w.bottle(int(tool.split()[1])).cover(step=22)
    w.pick(tool)
    if tool == "shampoo":
        return w.cover(step=40)
    if tool == "shower":
        return w.cover(step=18, d=0.9)
    if tool == "towel":
        return w.drag(mid, 640, mid - 180, 360, 0.8).drag(mid, 640, mid + 180, 360, 0.8)
    if tool == "comb":
        kind = pick(["outward", "side to side", "down"])
        if kind == "outward":
            return w.drag(mid - 10, 660, mid - 230, 300, 0.8).drag(mid + 10, 660, mid + 230, 300, 0.8)
        if kind == "side to side":
            return w.drag(mid - 220, 560, mid + 220, 560, 0.8).drag(mid + 220, 500, mid - 220, 500, 0.8)
        return w.rows(660, 300, mid - 160, mid + 160, step=30, d=0.4)
    if tool == "blower":
        kind = pick(["left", "right", "lower left", "lower right", "above"])
        y = {"mother": 450, "baby": 420}[who]
        return {"left": lambda: w.drag(250, y, 270, y + 10, 0.3), "right": lambda: w.drag(820, y, 800, y + 10, 0.3),
                "lower left": lambda: w.drag(250, 220, 270, 240, 0.3),
                "lower right": lambda: w.drag(800, 220, 780, 240, 0.3),
                "above": lambda: w.drag(520, 740, 540, 740, 0.3)}[kind]()
    if tool == "scissors":
        y = rnd.choice([380, 420, 460, 500, 540]) if rnd else 460
        return w.drag(300, y, 760, y, 1.5)
    if tool in ("trimmer", "razor"):
        return w.rows(620, 480, 440, 640, step=20)
    if tool == "grow":
        return w.rows(620, 480, 440, 640, step=20).rows(620, 480, 440, 640, step=20)
    if tool in ("straightener", "curler", "roller"):
        return w.cover(step=22)
    raise ValueError(tool)


ORDERS = {
    "A": ["shampoo", "blower", "scissors", "curler", "colour 3", "grow"],
    "B": ["grow", "straightener", "colour 5", "shower", "blower", "curler"],
    "C": ["scissors", "roller", "colour 2", "shower", "comb", "blower"],
    "D": ["curler", "shower", "straightener", "trimmer", "grow", "colour 9"],
}
RANDOM_TOOLS = ["shampoo", "shower", "towel", "comb", "blower", "scissors", "trimmer", "razor", "grow",
                "straightener", "curler", "roller"]


def order_walk(who, tools, rnd=None):
    w = looks.Walk(who)
    for t in tools:
        _strokes(w, t, rnd)
    return w


def random_order(who, seed):
    rnd = random.Random(f"{who}-{seed}")
    tools = [rnd.choice(RANDOM_TOOLS + [f"colour {rnd.randint(1, 12)}"]) for _ in range(rnd.randint(3, 6))]
    return tools, order_walk(who, tools, rnd)


def all_states(who, n_random, seed0):
    out = [("looks", name, w) for name, w in looks.states(who)]
    out += [("bottles", f"bottle {n}", looks.Walk(who).bottle(n).cover(step=14)) for n in range(1, 13)]
    out += [("orders", f"order {k}: " + ", ".join(v), order_walk(who, v)) for k, v in ORDERS.items()]
    for s in range(seed0, seed0 + n_random):
        tools, w = random_order(who, s)
        out.append(("random", f"seed {s}: " + ", ".join(tools), w))
    return out


# ---- playing and measuring --------------------------------------------------
SCALE = 1.0  # screen pixels a design point (--scale): the window is 1024 x 768 times it
# The picture is taken this long after the last stroke, once what the tools
# set moving has settled (cut clippings fall and fade out in half a second):
# the hair as a parent looks at it, not a lock in mid-fall.
SETTLE = 1.0


def play(exe, res, d: pathlib.Path, walk: looks.Walk, scale: float | None = None) -> np.ndarray:
    scale = scale or SCALE
    d.mkdir(parents=True, exist_ok=True)
    shot = d / "shot.png"
    # (the walk's time is already a quarter second past its last stroke)
    script = "".join(walk.lines) + f"{walk.t + SETTLE - 0.25:.2f} screenshot {shot}\n"
    (d / "walk.script").write_text(script, encoding="utf-8")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    p = subprocess.run([exe, "--headless", "--seed", "7", "--script", str(d / "walk.script"), "--resources", str(res),
                        "--data-dir", str(d / "data"), "--analytics-endpoint", "none",
                        "--window", f"{round(1024 * scale)}x{round(768 * scale)}"],
                       env=env, capture_output=True, text=True, timeout=1800)
    if p.returncode != 0 or not shot.exists():
        raise SystemExit(f"{d}: exit {p.returncode} {p.stderr[-800:]}")
    a = np.asarray(Image.open(shot).convert("RGB"), dtype=np.int16)
    shutil.rmtree(d / "data", ignore_errors=True)
    return a


def near(img, colour, tol=70):
    return np.abs(img - np.array(colour, dtype=np.int16)).max(-1) <= tol


def eye_mask(img, who, k):
    x, y = EYES[who][k]
    h = img.shape[0] / SCALE
    m = np.zeros(img.shape[:2], bool)
    r0, r1 = int((h - y - EYE_BOX) * SCALE), int((h - y + EYE_BOX) * SCALE)
    c0, c1 = int((x - EYE_BOX) * SCALE), int((x + EYE_BOX) * SCALE)
    m[r0:r1, c0:c1] = near(img[r0:r1, c0:c1], IRIS)
    return m


def opening(m):
    """Erosion then dilation by a 3 x 3 square: takes away parts narrower than 3 px."""
    def erode(a):
        p = np.pad(a, 1, constant_values=False)
        out = np.ones_like(a)
        for dy in range(3):
            for dx in range(3):
                out &= p[dy:dy + a.shape[0], dx:dx + a.shape[1]]
        return out

    def dilate(a):
        p = np.pad(a, 1, constant_values=False)
        out = np.zeros_like(a)
        for dy in range(3):
            for dx in range(3):
                out |= p[dy:dy + a.shape[0], dx:dx + a.shape[1]]
        return out
    return dilate(erode(m))


def largest_patch(m):
    """Pixels of the largest 8-connected patch."""
    seen = np.zeros_like(m)
    best = 0
    h, w = m.shape
    ys, xs = np.nonzero(m)
    for y0, x0 in zip(ys, xs):
        if seen[y0, x0]:
            continue
        stack, n = [(y0, x0)], 0
        seen[y0, x0] = True
        while stack:
            y, x = stack.pop()
            n += 1
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    yy, xx = y + dy, x + dx
                    if 0 <= yy < h and 0 <= xx < w and m[yy, xx] and not seen[yy, xx]:
                        seen[yy, xx] = True
                        stack.append((yy, xx))
        best = max(best, n)
    return best


def crop(img, who):
    """The head, as looks.py crops it, at full size."""
    im = Image.fromarray(img.astype(np.uint8))
    if im.size != (1024, 768):
        im = im.resize((1024, 768), Image.LANCZOS)
    return looks.crop(im, who)


class Reference:
    def __init__(self, who, bare, start):
        self.who = who
        self.iris = [eye_mask(bare, who, k).sum() for k in range(2)]
        h = bare.shape[0]
        above = np.zeros(bare.shape[:2], bool)
        above[: int(h - BROWS_Y[who] * SCALE), :] = True
        # where the starting hair covers the head's skin, above the brows
        self.scalp = above & near(bare, SKIN, 40) & ~near(start, SKIN, 40)

    def measure(self, img):
        iris = [eye_mask(img, self.who, k).sum() / max(1, self.iris[k]) for k in range(2)]
        skin = self.scalp & near(img, SKIN, 40)
        # at a smaller scale a sliver between locks is already less than a pixel
        patch = largest_patch(opening(skin) if SCALE >= 1 else skin)
        return iris, int(round(skin.sum() / SCALE ** 2)), int(round(patch / SCALE ** 2))


def main(argv=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("resources", type=pathlib.Path)
    ap.add_argument("out", type=pathlib.Path)
    ap.add_argument("--random", type=int, default=50)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--worst", type=int, default=8)
    ap.add_argument("--sheets", action="store_true")
    ap.add_argument("--who", default="mother,baby")
    ap.add_argument("--kinds", default="looks,bottles,orders,random", help="which kinds of states to play")
    ap.add_argument("--sheet-scale", type=float, default=1.0, help="the scale of the pictures on the sheets")
    ap.add_argument("--scale", type=float, default=1.0,
                    help="play at this share of 1024 x 768 (faster; sizes are reported in full-size pixels)")
    a = ap.parse_args(argv)
    global SCALE
    SCALE = a.scale
    a.out.mkdir(parents=True, exist_ok=True)
    work = pathlib.Path(tempfile.mkdtemp(prefix="salon-measure-"))
    marked = marked_resources(a.resources, work / "res_marked", no_hair=False)
    bare = marked_resources(a.resources, work / "res_bare", no_hair=True)
    whos = a.who.split(",")
    kinds = set(a.kinds.split(","))
    states = {who: [st for st in all_states(who, a.random, a.seed) if st[0] in kinds] for who in whos}
    with cf.ThreadPoolExecutor(a.jobs) as ex:
        refs = {who: (ex.submit(play, a.game, bare, work / who / "bare", looks.Walk(who)),
                      ex.submit(play, a.game, marked, work / who / "start", looks.Walk(who))) for who in whos}
        futs = {(who, i): ex.submit(play, a.game, marked, work / who / f"s{i}", w)
                for who in whos for i, (_, _, w) in enumerate(states[who])}
        sheet_futs = {}
        if a.sheets:
            sheet_futs = {(who, i): ex.submit(play, a.game, a.resources, work / who / f"real{i}", w, a.sheet_scale)
                          for who in whos for i, (kind, _, w) in enumerate(states[who]) if kind != "random"}
        refs = {who: Reference(who, f0.result(), f1.result()) for who, (f0, f1) in refs.items()}
        rows = []
        with open(a.out / "states.tsv", "w", encoding="utf-8") as tsv:
            tsv.write("who\tkind\tstate\tleft iris\tright iris\tskin px\tlargest patch px\n")
            for (who, i), f in futs.items():
                kind, name, w = states[who][i]
                iris, skin_total, patch = refs[who].measure(f.result())
                r = dict(who=who, i=i, kind=kind, name=name, left=iris[0], right=iris[1], skin=skin_total,
                         patch=patch)
                rows.append(r)
                tsv.write(f"{r['who']}\t{r['kind']}\t{r['name']}\t{r['left']:.3f}\t{r['right']:.3f}\t{r['skin']}\t"
                          f"{r['patch']}\n")
                tsv.flush()
        real = {k: f.result() for k, f in sheet_futs.items()}
    lines = [f"salon: iris goal {IRIS_GOAL:.0%} visible, skin patch limit {PATCH_LIMIT} px above the brows", ""]
    fails = []
    for who in whos:
        rs = [r for r in rows if r["who"] == who]
        for kind in ("looks", "bottles", "orders", "random"):
            ks = [r for r in rs if r["kind"] == kind]
            if not ks:
                continue
            low = min(min(r["left"], r["right"]) for r in ks)
            patch = max(r["patch"] for r in ks)
            bad = sum(1 for r in ks if min(r["left"], r["right"]) < IRIS_GOAL or r["patch"] >= PATCH_LIMIT)
            lines.append(f"{who:6} {kind:8} {len(ks):3d} states: lowest iris {low:6.1%}, largest patch {patch:5d} px, "
                         f"{bad} failing")
        for r in rs:
            if min(r["left"], r["right"]) < IRIS_GOAL or r["patch"] >= PATCH_LIMIT:
                fails.append(r)
    lines.append("")
    lines.append(f"{len(fails)} of {len(rows)} states fail" if fails else f"all {len(rows)} states pass")
    worst_dir = a.out / "worst"
    shutil.rmtree(worst_dir, ignore_errors=True)
    worst_dir.mkdir()
    for who in whos:
        rs = sorted((r for r in rows if r["who"] == who),
                    key=lambda r: (min(r["left"], r["right"]) - r["patch"] / PATCH_LIMIT * 0.15))
        lines.append(f"\nworst {who} states:")
        for n, r in enumerate(rs[: a.worst]):
            kind, name, w = states[who][r["i"]]
            img = play(a.game, a.resources, work / who / f"worst{n}", w, a.sheet_scale)
            pic = worst_dir / f"{who}_{n}.png"
            crop(img, who).save(pic)
            lines.append(f"  {name}: iris {r['left']:.1%} / {r['right']:.1%}, skin {r['skin']} px, "
                         f"largest patch {r['patch']} px -> {pic}")
    if a.sheets:
        for who in whos:
            for kind in ("looks", "orders", "bottles"):
                tiles = [(states[who][i][1][:40], crop(real[(who, i)], who))
                         for i in range(len(states[who])) if states[who][i][0] == kind]
                if tiles:
                    looks.sheet(tiles, 5 if kind != "bottles" else 6, a.out / f"sheet_{who}_{kind}.png")
    text = "\n".join(lines) + "\n"
    (a.out / "report.txt").write_text(text, encoding="utf-8")
    print(text)
    shutil.rmtree(work, ignore_errors=True)
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
