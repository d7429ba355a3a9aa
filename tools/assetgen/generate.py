#!/usr/bin/env python3
"""Builds the game's whole resources folder from source.

    generate.py --out DIR [--jobs N] [--only m1,m2] [--strict]

Every content module (a file <module>.py beside this one) exposes
`generate(out, jobs) -> list[str]`, writes its files straight into DIR and
returns the names it wrote. The modules run at the same time, each in its
own interpreter (they start their own worker pools). Afterwards DIR holds
"manifest.txt" (every file written, sorted) and the run reports the names the
game needs that no module wrote.

A name written by two modules is an error. A module that fails is an error.
A module whose source file does not exist yet is reported and skipped, unless
--strict is given (then it is an error, and so are names nobody wrote).
"""

from __future__ import annotations

import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import threading
import time

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
# The lists of every file the game loads (the resource tests check the same lists).
NEEDED_LISTS = [REPO / "tests" / "assets" / "data" / "assets.txt",
                REPO / "tests" / "assets" / "data" / "extras.txt"]

MODULES = ["pics_characters", "pics_salon_spa", "pics_menus_ui", "audio", "fonts_lang", "particles"]
MANIFEST = "manifest.txt"


def read_needed(paths: list[pathlib.Path] = NEEDED_LISTS) -> list[str]:
    """Names of the files the game loads, one a line; '#' starts a comment line."""
    names = []
    for path in paths:
        if not path.exists():
            continue
        for line in path.read_text(encoding="utf-8").splitlines():
            if not line.strip() or line.startswith("#"):
                continue
            names.append(line)  # names may hold spaces, even right before the dot
    return names


def run_one_module(name: str, out: pathlib.Path, jobs: int, result_file: pathlib.Path) -> None:
    """Child side: import the module, run it, write the names it returns as JSON."""
    sys.path.insert(0, str(HERE))
    module = __import__(name)
    written = module.generate(out, jobs)
    if not isinstance(written, (list, tuple)) or not all(isinstance(n, str) for n in written):
        raise TypeError(f"{name}.generate must return a list of file names")
    result_file.write_text(json.dumps(list(written)), encoding="utf-8")


class ModuleRun:
    def __init__(self, name: str):
        self.name = name
        self.names: list[str] = []
        self.error: str | None = None
        self.seconds = 0.0
        self.log = ""


def run_modules(names: list[str], out: pathlib.Path, jobs: int) -> list[ModuleRun]:
    """Runs the modules as child processes, at most `jobs` at once."""
    runs = [ModuleRun(n) for n in names]
    slots = threading.Semaphore(max(1, jobs))
    tmpdir = tempfile.TemporaryDirectory(prefix="assetgen-")

    def work(run: ModuleRun) -> None:
        with slots:
            result = pathlib.Path(tmpdir.name) / f"{run.name}.json"
            cmd = [sys.executable, str(pathlib.Path(__file__).resolve()), "--run-module", run.name,
                   "--out", str(out), "--jobs", str(jobs), "--result", str(result)]
            start = time.monotonic()
            proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  text=True, errors="replace")
            run.seconds = time.monotonic() - start
            run.log = proc.stdout
            if proc.returncode != 0:
                run.error = f"exit status {proc.returncode}"
                return
            try:
                run.names = json.loads(result.read_text(encoding="utf-8"))
            except (OSError, ValueError) as exc:
                run.error = f"no result ({exc})"

    threads = [threading.Thread(target=work, args=(r,)) for r in runs]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    tmpdir.cleanup()
    return runs


def find_duplicates(runs: list[ModuleRun]) -> dict[str, list[str]]:
    """Names claimed by more than one module (or twice by one), with their writers."""
    owners: dict[str, list[str]] = {}
    for run in runs:
        for n in run.names:
            owners.setdefault(n, []).append(run.name)
    return {n: o for n, o in owners.items() if len(o) > 1}


def remove_stale(out: pathlib.Path, previous: list[str], current: set[str]) -> list[str]:
    """Deletes files an earlier full run wrote that no module writes any more."""
    removed = []
    for n in previous:
        if n and n not in current and "/" not in n and n != MANIFEST:
            p = out / n
            if p.is_file():
                p.unlink()
                removed.append(n)
    return removed


def main(argv: list[str] | None = None) -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, type=pathlib.Path)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--only", default="", help="comma-separated module names")
    ap.add_argument("--strict", action="store_true",
                    help="missing modules and names nobody wrote are errors")
    ap.add_argument("--run-module", help=argparse.SUPPRESS)
    ap.add_argument("--result", type=pathlib.Path, help=argparse.SUPPRESS)
    args = ap.parse_args(argv)
    out: pathlib.Path = args.out.resolve()
    jobs = max(1, args.jobs)

    if args.run_module:
        run_one_module(args.run_module, out, jobs, args.result)
        return 0

    if args.only:
        wanted = [m.strip() for m in args.only.split(",") if m.strip()]
        unknown = [m for m in wanted if m not in MODULES]
        if unknown:
            print(f"assetgen: unknown module(s): {', '.join(unknown)}", file=sys.stderr)
            return 2
    else:
        wanted = list(MODULES)

    out.mkdir(parents=True, exist_ok=True)
    failed = False
    present = [m for m in wanted if (HERE / f"{m}.py").exists()]
    for m in wanted:
        if m not in present:
            print(f"assetgen: module {m} does not exist yet", file=sys.stderr)
            failed = failed or args.strict

    start = time.monotonic()
    runs = run_modules(present, out, jobs)
    for run in runs:
        status = "failed: " + run.error if run.error else f"{len(run.names)} files"
        print(f"assetgen: {run.name}: {status} in {run.seconds:.1f} s")
        if run.error:
            failed = True
            sys.stderr.write(run.log)
        missing_files = [n for n in run.names if not (out / n).is_file()]
        if missing_files:
            failed = True
            print(f"assetgen: {run.name} returned names it did not write: {missing_files[:10]}",
                  file=sys.stderr)

    dups = find_duplicates(runs)
    for n, owners in sorted(dups.items()):
        print(f"assetgen: \"{n}\" written by {', '.join(owners)}", file=sys.stderr)
    if dups:
        failed = True

    manifest_path = out / MANIFEST
    previous = manifest_path.read_text(encoding="utf-8").splitlines() if manifest_path.exists() else []
    written = {n for run in runs for n in run.names}
    if args.only:
        # A partial run keeps what the other modules wrote before.
        written |= {n for n in previous if n and (out / n).is_file()}
    else:
        for n in remove_stale(out, previous, written):
            print(f"assetgen: removed stale \"{n}\"")
    manifest_path.write_text("".join(n + "\n" for n in sorted(written)), encoding="utf-8")
    if not args.only:
        # Files in the folder that no module owned up to (written but not returned).
        unclaimed = sorted(p.name for p in out.iterdir() if p.is_file() and p.name not in written and p.name != MANIFEST)
        for n in unclaimed:
            print(f"assetgen: warning: \"{n}\" is in {out} but no module returned it")

    needed = read_needed()
    nobody = [n for n in needed if n not in written]
    if nobody:
        print(f"assetgen: {len(nobody)} needed file(s) nobody wrote:")
        for n in nobody:
            print(f"  \"{n}\"")
        failed = failed or (args.strict and not args.only)
    print(f"assetgen: {len(written)} files in {out} ({time.monotonic() - start:.1f} s)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
