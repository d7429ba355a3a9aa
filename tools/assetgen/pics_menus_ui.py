"""Pictures of the menus and the shared interface.

Splash, main screen, activity and character selection (not the characters),
settings panel, hint pointer, language popup and flags, title pictures in
eleven languages, the round-fade iris, the make-up and dress-up backgrounds,
shelves, buttons and item previews.  (The particle systems carry their own
textures inside their property lists.)

generate(out, jobs) writes every picture into the flat folder 'out' and
returns the file names it wrote.
"""
from __future__ import annotations

import os
import pathlib
import sys

_HERE = pathlib.Path(__file__).resolve().parent
if str(_HERE) not in sys.path:
    sys.path.insert(0, str(_HERE))

# Picture name of the round-fade transition.
IRIS_PICTURE = "RoundFade_Iris.png"


def _groups():
    import pics_menus_ui_buttons as buttons
    import pics_menus_ui_flags as flags
    import pics_menus_ui_scenes as scenes
    import pics_menus_ui_titles as titles
    import pics_menus_ui_makeup as makeup
    import pics_menus_ui_dressup as dressup

    return {
        "buttons": buttons.PICTURES,
        "flags": flags.PICTURES,
        "scenes": scenes.PICTURES,
        "titles": titles.PICTURES,
        "makeup": makeup.PICTURES,
        "dressup": dressup.PICTURES,
    }


def all_pictures() -> dict:
    """Every picture this module draws: file name -> (group, draw function)."""
    out = {}
    for group, table in _groups().items():
        for name, fn in table.items():
            if name in out:
                raise RuntimeError(f"picture {name} drawn by two groups")
            out[name] = (group, fn)
    return out


def _draw_one(args):
    group, name, out_dir = args
    table = _groups()[group]
    table[name](pathlib.Path(out_dir) / name)
    return name


def generate(out: pathlib.Path, jobs: int) -> list[str]:
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    pics = all_pictures()
    work = [(group, name, str(out)) for name, (group, _fn) in sorted(pics.items())]
    done = None
    if jobs and jobs > 1:
        try:
            from concurrent.futures import ProcessPoolExecutor

            with ProcessPoolExecutor(max_workers=jobs) as pool:
                done = list(pool.map(_draw_one, work, chunksize=8))
        except (AssertionError, OSError, RuntimeError):
            # Inside a daemon worker no child processes may be started.
            done = None
    if done is None:
        done = [_draw_one(w) for w in work]
    return sorted(done)


if __name__ == "__main__":
    import argparse

    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    a = ap.parse_args()
    names = generate(pathlib.Path(a.out), a.jobs)
    print(f"{len(names)} pictures written to {a.out}")
