#!/usr/bin/env python3
"""The game's data files, as the generator and the previews read them.

Each table is one CSV file in its scene's folder (salon/StrandTables.csv,
spa/SpaShelf.csv, dressup/DressupLayout.csv, ...): the build compiles it into the game, and the pictures,
sheets and previews drawn here place things from the same rows. Lines are
comma-separated cells; blank lines and lines starting with '#' are skipped.
Numbers without a decimal point read as ints, so a position drawn from a table
is the same value the code once wrote out.

    data_tables.py --dump spa|salon|dressup|chair|main  every row as the tables' agreement test reads it
"""
from __future__ import annotations

import functools
import pathlib
import struct
import sys

TOP = pathlib.Path(__file__).resolve().parents[2]


def rows(relative: str) -> list[list[str]]:
    out = []
    for line in (TOP / relative).read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            out.append([c.strip() for c in line.split(",")])
    return out


def num(cell: str):
    return float(cell) if any(ch in cell for ch in ".eE") else int(cell)


def point(cells, i):
    return (num(cells[i]), num(cells[i + 1]))


def point_list(cell: str):
    """'10 30;15 40' -> [(10, 30), (15, 40)]."""
    out = []
    for pair in cell.split(";"):
        pair = pair.strip()
        if pair:
            x, y = pair.split()
            out.append((num(x), num(y)))
    return out


# ---------------------------------------------------------------- salon

def strand_table(who: str) -> dict:
    """{'front': [...], 'back': [...]} of (root, rotation, length, state) in
    index order for 'mother' or 'baby' (salon/StrandTables.csv)."""
    out = {"front": [], "back": []}
    for character, kind, index, x, y, rot, k, state in rows("salon/StrandTables.csv"):
        if character == who:
            assert int(index) == len(out[kind]), (character, kind, index)
            out[kind].append(((float(x), float(y)), float(rot), float(k), int(state)))
    return out


# ---------------------------------------------------------------- spa

def spa_shelf() -> list[dict]:
    """The eight shelf items in item order: position, shelf side, hint point."""
    items = []
    for c in rows("spa/SpaShelf.csv"):
        assert int(c[0]) == len(items) + 1, c
        items.append({"position": point(c, 1), "right": c[3] == "right", "hint": point(c, 4), "what": c[6]})
    return items


def spa_markers() -> list[tuple]:
    """The 41 face markers' homes, in index order."""
    homes = []
    for c in rows("spa/SpaMarkers.csv"):
        assert int(c[0]) == len(homes), c
        homes.append(point(c, 1))
    return homes


def spa_mask_pieces(who: str) -> dict[int, list[tuple]]:
    """{mask: [(position, sparkles), ...]} for 'mother' or 'baby', pieces in order."""
    out: dict[int, list] = {}
    for c in rows("spa/SpaMasks.csv"):
        if c[1] != who:
            continue
        pieces = out.setdefault(int(c[0]), [])
        assert int(c[2]) == len(pieces) + 1, c
        pieces.append((point(c, 3), point_list(c[5])))
    return out


def spa_pimples() -> list[dict]:
    return [h for h in _close_up() if h["kind"] == "pimple"]


def spa_hairs() -> list[dict]:
    return [h for h in _close_up() if h["kind"] == "hair"]


def _close_up() -> list[dict]:
    out = []
    for c in rows("spa/SpaCloseUp.csv"):
        out.append({"kind": c[0], "index": int(c[1]), "picture": c[2], "mirrored": c[3] == "1",
                    "position": point(c, 4), "target": point(c, 6)})
    for kind in ("pimple", "hair"):
        assert [h["index"] for h in out if h["kind"] == kind] == list(range(sum(h["kind"] == kind for h in out)))
    return out


# ---------------------------------------------------------------- dress-up

def _dressup_rows(kind: str) -> list[list[str]]:
    return [c[1:] for c in rows("dressup/DressupLayout.csv") if c[0] == kind]


def dressup_parts(who: str) -> list[dict]:
    """The mother's ('mother') or the baby's ('baby') pictures in drawing order:
    picture pattern ('%d' takes the look value), look variable (None: a fixed
    picture), position and when it shows (see dressup_part_shows)."""
    parts = []
    for character, index, picture, look, x, y, shows in _dressup_rows("part"):
        if character == who:
            assert int(index) == len(parts), (character, index)
            parts.append({"picture": picture, "look": None if look == "-" else look,
                          "position": (num(x), num(y)), "shows": shows})
    return parts


def dressup_part_shows(shows: str, value: int) -> bool:
    """Whether a part with condition `shows` shows at look value `value`."""
    return {"always": True, "worn": value != 6, "mummy_back": value in (1, 4, 5),
            "baby_back": value in (1, 3, 4), "dress2": value == 2, "dress5": value == 5}[shows]


def dressup_items() -> list[dict]:
    """The six wardrobe items in order: shelf picture pattern, preview point,
    wardrobe side, first picture, look variable, plate, flights and the
    landing's sparkles ({celebration layer 1 or 2: point})."""
    items = []
    for index, picture, x, y, side, first, look, px, py in _dressup_rows("item"):
        assert int(index) == len(items) + 1, index
        items.append({"shelf": picture, "preview": (num(x), num(y)), "right": side == "right", "first": int(first),
                      "look": look, "plate": (num(px), num(py)), "flights": [], "sparkles": {}})
    for item, k, picture, x, y in _dressup_rows("flight"):
        flights = items[int(item) - 1]["flights"]
        assert int(k) == len(flights) + 1, (item, k)
        flights.append((picture, (num(x), num(y))))
    for item, layer, x, y in _dressup_rows("sparkle"):
        sparkles = items[int(item) - 1]["sparkles"]
        assert int(layer) in (1, 2) and int(layer) not in sparkles, (item, layer)
        sparkles[int(layer)] = (num(x), num(y))
    return items


def dressup_points() -> dict[str, tuple]:
    """The scene's own points by name: done_button, hint, previous_menu (the
    previous button's menu; menu_item places the button from it) and
    previous_menu_done."""
    points = {}
    for name, x, y in _dressup_rows("point"):
        assert name not in points, name
        points[name] = (num(x), num(y))
    return points


# ---------------------------------------------------------------- poses

def pose(relative: str) -> dict:
    """{(who, part): (picture, (x, y))} of a pose file, in file order: who is
    'mother', 'baby' or 'prop'; a picture with '%d' takes the look value, '-'
    marks a place with no picture."""
    out = {}
    for who, name, picture, x, y in rows(relative):
        assert who in ("mother", "baby", "prop") and (who, name) not in out, (relative, who, name)
        out[(who, name)] = (picture, (num(x), num(y)))
    return out


@functools.lru_cache(maxsize=None)
def chair_pose() -> dict:
    """The mother and the baby in the spa's and the make-up's chair."""
    return pose("common/ChairPose.csv")


def chair_at(who: str, name: str) -> tuple:
    """Where the chair's part `name` of `who` stands."""
    return chair_pose()[(who, name)][1]


def chair_picture(who: str, name: str, value: int = 1) -> str:
    """The chair's part's picture at look value `value` (a fixed picture as is)."""
    picture = chair_pose()[(who, name)][0]
    return picture % value if "%d" in picture else picture


@functools.lru_cache(maxsize=None)
def main_screen_pose() -> dict:
    """The mother and the baby on the main screen."""
    return pose("menus/MainScreenPose.csv")


def main_at(who: str, name: str) -> tuple:
    """Where the main screen's part `name` of `who` stands."""
    return main_screen_pose()[(who, name)][1]


# ---------------------------------------------------------------- the agreement test's reading

def _f(v) -> str:
    """A number as the game holds it (a 32-bit float), written out exactly."""
    return "%.9g" % struct.unpack("f", struct.pack("f", float(v)))[0]


def _p(p) -> str:
    return _f(p[0]) + " " + _f(p[1])


def dump_spa() -> list[str]:
    lines = []
    for i, it in enumerate(spa_shelf(), 1):
        lines.append(f"shelf {i} {_p(it['position'])} {'right' if it['right'] else 'left'} {_p(it['hint'])}")
    for i, h in enumerate(spa_markers()):
        lines.append(f"marker {i} {_p(h)}")
    for who in ("mother", "baby"):
        for m, pieces in sorted(spa_mask_pieces(who).items()):
            for k, (pos, sparkles) in enumerate(pieces, 1):
                lines.append(f"mask {m} {who} {k} {_p(pos)} sparkles" + "".join(" " + _p(s) for s in sparkles))
    for i, h in enumerate(spa_pimples()):
        lines.append(f"pimple {i} {h['picture']} {_p(h['position'])} {_p(h['target'])}")
    for i, h in enumerate(spa_hairs()):
        lines.append(f"hair {i} {h['picture']} {int(h['mirrored'])} {_p(h['position'])} {_p(h['target'])}")
    return lines


def dump_dressup() -> list[str]:
    lines = []
    for who in ("mother", "baby"):
        for i, p in enumerate(dressup_parts(who)):
            lines.append(f"part {who} {i} {p['picture']} {p['look'] or '-'} {_p(p['position'])} {p['shows']}")
    for i, it in enumerate(dressup_items(), 1):
        lines.append(f"item {i} {it['shelf']} {_p(it['preview'])} {'right' if it['right'] else 'left'} {it['first']} "
                     f"{it['look']} {_p(it['plate'])}" + "".join(f" {f} {_p(t)}" for f, t in it["flights"]))
    for i, it in enumerate(dressup_items(), 1):
        for layer, at in sorted(it["sparkles"].items()):
            lines.append(f"sparkle {i} {layer} {_p(at)}")
    for name, at in sorted(dressup_points().items()):
        lines.append(f"point {name} {_p(at)}")
    return lines


def dump_salon() -> list[str]:
    lines = []
    for who in ("mother", "baby"):
        table = strand_table(who)
        for kind in ("front", "back"):
            for i, (root, rot, length, state) in enumerate(table[kind]):
                lines.append(f"strand {who} {kind} {i} {_p(root)} {_f(rot)} {_f(length)} {state}")
    return lines


def _dump_pose(parts: dict) -> list[str]:
    return [f"part {who} {name} {picture} {_p(at)}" for (who, name), (picture, at) in parts.items()]


def dump_chair() -> list[str]:
    return _dump_pose(chair_pose())


def dump_main() -> list[str]:
    return _dump_pose(main_screen_pose())


if __name__ == "__main__":
    dumps = {"spa": dump_spa, "salon": dump_salon, "dressup": dump_dressup, "chair": dump_chair, "main": dump_main}
    if len(sys.argv) != 3 or sys.argv[1] != "--dump" or sys.argv[2] not in dumps:
        sys.exit(__doc__)
    print("\n".join(dumps[sys.argv[2]]()))
