"""The hair salon's and the spa's pictures (everything there except the characters).

    generate(out, jobs) -> list of the file names written into `out`

Backgrounds, the salon's shelf, tools, colour bottles and hair strands, the
followers and probes, bubbles and drops, the spa's scenery, shelf items,
tools and clock, and the next / previous buttons and page arrows.  Canvas
sizes come from pics_salon_spa_geom.SIZES (see docs/sizes-salon-spa.md).
"""
from __future__ import annotations

import multiprocessing
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
if str(HERE) not in sys.path:
    sys.path.insert(0, str(HERE))

import pics_salon_spa_hair as hair  # noqa: E402
import pics_salon_spa_salon as salon  # noqa: E402
import pics_salon_spa_spa as spa  # noqa: E402
from pics_salon_spa_geom import SIZES  # noqa: E402


def _drawers() -> dict:
    table = {}
    table.update(hair.DRAWERS)
    table.update(salon.DRAWERS)
    table.update(spa.DRAWERS)
    return table


DRAWERS = _drawers()
NAMES = sorted(DRAWERS)


def _draw_one(task: tuple[str, str]) -> str:
    out, name = task
    fn = DRAWERS[name]
    written = fn(pathlib.Path(out), name)
    if written != name:
        raise RuntimeError(f"{name}: drawer wrote {written!r}")
    return name


def generate(out: pathlib.Path, jobs: int) -> list[str]:
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    missing = [n for n in NAMES if n not in SIZES]
    if missing:
        raise RuntimeError(f"no canvas size for {missing}")
    # the two backgrounds are the slowest pictures: start them first
    order = sorted(NAMES, key=lambda n: (SIZES[n][0] * SIZES[n][1] < 500_000, n))
    tasks = [(str(out), n) for n in order]
    if jobs <= 1:
        done = [_draw_one(t) for t in tasks]
    else:
        with multiprocessing.get_context("fork").Pool(min(jobs, len(tasks))) as pool:
            done = pool.map(_draw_one, tasks, chunksize=1)
    return sorted(done)


if __name__ == "__main__":
    import argparse
    import time

    ap = argparse.ArgumentParser(description="draw the salon's and the spa's pictures")
    ap.add_argument("--out", type=pathlib.Path, required=True)
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--only", default="", help="comma-separated file names")
    args = ap.parse_args()
    t0 = time.monotonic()
    if args.only:
        args.out.mkdir(parents=True, exist_ok=True)
        for n in args.only.split(","):
            _draw_one((str(args.out), n))
        print(f"{len(args.only.split(','))} files")
    else:
        print(f"{len(generate(args.out, args.jobs))} files in {time.monotonic() - t0:.1f} s")
