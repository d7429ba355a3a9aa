#!/usr/bin/env python3
"""Plays every driver walk of the tree through two builds of the program and
says whether their traces and screenshots are the same, byte for byte.

    tools/bench/same_walks.py OLD_EXE NEW_EXE [--resources DIR] [--monkey N]

Each walk runs headless in a folder of its own per build (fresh data folder,
seed 1, English, no analytics), then the trace files and every picture the
walk wrote are compared (the wall-clock time in the names of saved pictures
left out, and node addresses in log lines). With --monkey N each walk is also played again
followed by N random gestures. Exit status 1 when anything differs.
"""
import argparse
import concurrent.futures
import hashlib
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
# A saved picture is named after the wall-clock time it was saved at: the
# one thing of a trace that a run on another day (or a faster one) changes.
# A second picture saved within the same second gets " (2)" after the time.
WALL_CLOCK = re.compile(rb"\d{4}-\d\d-\d\d \d\d-\d\d-\d\d( \(\d+\))?")
# Log lines that name a node by its address ("click node 7 0x55d0..."): where
# the system loads the program changes from run to run.
ADDRESS = re.compile(rb"0x[0-9a-f]+")


def walks():
    for base in ("tests", "tools"):
        for p in sorted((ROOT / base).rglob("*.script")):
            if "build" not in p.parts:
                yield p


def play(exe, script, folder, resources, monkey):
    folder.mkdir(parents=True)
    cmd = [str(exe), "--headless", "--script", str(script), "--trace", "trace.jsonl", "--data-dir", "data",
           "--seed", "1", "--lang", "en", "--analytics-endpoint", "none"]
    if resources:
        cmd += ["--resources", str(resources)]
    if monkey:
        cmd += ["--monkey", str(monkey)]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    r = subprocess.run(cmd, cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1800)
    files = {}
    for f in sorted(folder.rglob("*")):
        rel = f.relative_to(folder)
        if f.is_file() and (rel.name == "trace.jsonl" or f.suffix == ".png") and rel.parts[0] != "data":
            data = f.read_bytes()
            if f.suffix != ".png":
                data = ADDRESS.sub(b"0x...", WALL_CLOCK.sub(b"YYYY-MM-DD hh-mm-ss", data))
            files[str(rel)] = hashlib.sha256(data).hexdigest()
    return r.returncode, files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--resources")
    ap.add_argument("--monkey", type=int, default=0)
    ap.add_argument("--jobs", type=int, default=3, help="runs at a time")
    a = ap.parse_args()
    differing = 0
    with tempfile.TemporaryDirectory(prefix="same-walks-") as tmp:
        runs = [(s, 0) for s in walks()] + ([(s, a.monkey) for s in walks()] if a.monkey else [])
        def both(n, script, monkey):
            old = play(pathlib.Path(a.old).resolve(), script, pathlib.Path(tmp) / f"{n}-old", a.resources, monkey)
            new = play(pathlib.Path(a.new).resolve(), script, pathlib.Path(tmp) / f"{n}-new", a.resources, monkey)
            return old, new

        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
            results = [pool.submit(both, n, s, m) for n, (s, m) in enumerate(runs)]
            for (script, monkey), result in zip(runs, results):
                old, new = result.result()
                name = str(script.relative_to(ROOT)) + (f" + monkey {monkey}" if monkey else "")
                same = old == new
                pictures = sum(1 for k in new[1] if k.endswith(".png"))
                print(f"{'same' if same else 'DIFFERENT'}  {name}: status {new[0]}, trace + {pictures} pictures", flush=True)
                if not same:
                    differing += 1
                    for k in sorted(set(old[1]) | set(new[1])):
                        if old[1].get(k) != new[1].get(k):
                            print(f"    {k}: {old[1].get(k, 'missing')[:12]} -> {new[1].get(k, 'missing')[:12]}")
                    if old[0] != new[0]:
                        print(f"    status {old[0]} -> {new[0]}")
    print(f"{len(runs) - differing} of {len(runs)} walks the same")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
