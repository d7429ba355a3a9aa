#!/usr/bin/env python3
"""How much of the game the driver's monkey reaches, and whether it holds up.

Runs `--monkey N` from every starting point of starts.txt (a script that walks
the game to a scene, a spa step or a shelf page; the monkey plays after it) for
each seed, several runs at once under `nice`, and reads the traces: scenes
entered, controls fired ("control" events), host calls and back keys, per scene,
against the expected list of expected.txt; and, per run, the primitive events
sent (touch down / move / up, back), the exit status, sanitizer reports on
standard error and the memory (RSS) over time.

    reach.py <dazzle-duo> <gestures> <seed> [<seed> ...]
             [--starts NAME,NAME] [--window WxH] [--jobs N] [--keep DIR]
             [--rss-every S] [--rss-limit MB] [--quiet]

Exit status: 0 when every run ended with 0, no sanitizer report and (with
--rss-limit) never held more memory than the limit, else 1.
Analytics go to a closed local port: nothing leaves this machine.
"""
import argparse
import collections
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
# Lines a sanitizer writes when it finds something (ASan, LSan, UBSan).
REPORT = re.compile(r"ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")


def read_table(path):
    with open(path, encoding="utf-8") as f:
        return [ln.rstrip("\n") for ln in f if ln.strip() and not ln.startswith("#")]


def starts_table():
    """name -> (script path or None, cut or None)."""
    out = {}
    for ln in read_table(os.path.join(HERE, "starts.txt")):
        parts = ln.split(None, 2)
        script = None if parts[1] == "-" else os.path.join(TOP, parts[1])
        out[parts[0]] = (script, parts[2].strip() if len(parts) > 2 else None)
    return out


def expected_table():
    """Set of (scene, kind, id) that random play must reach ("*" ids: any)."""
    want = set()
    for ln in read_table(os.path.join(HERE, "expected.txt")):
        scenes, kinds, ids = ln.split()
        for s in scenes.split(","):
            for k in kinds.split(","):
                for i in ids.split(","):
                    want.add((s, k, i))
    return want


def start_script(name, script, cut, out):
    """The starting script as played: cut, without screenshots and quits."""
    if script is None:
        return None
    lines = []
    with open(script, encoding="utf-8") as f:
        for ln in f:
            if cut and ln.startswith(cut):
                break
            words = ln.split("#", 1)[0].split()
            if len(words) >= 2 and words[1] in ("screenshot", "quit"):
                continue
            lines.append(ln)
    path = os.path.join(out, f"start-{name}.script")
    with open(path, "w", encoding="utf-8") as f:
        f.writelines(lines)
    return path


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as f:
            for ln in f:
                if ln.startswith("VmRSS:"):
                    return int(ln.split()[1])
    except OSError:
        pass
    return None


def run(exe, gestures, seed, start, script, out, window, rss_every):
    tag = f"{start}-{seed}"
    trace, err = os.path.join(out, f"trace-{tag}.jsonl"), os.path.join(out, f"stderr-{tag}.txt")
    cmd = ["nice", exe, "--headless", "--monkey", str(gestures), "--seed", str(seed), "--trace", trace,
           "--data-dir", os.path.join(out, f"data-{tag}"), "--window", window,
           "--analytics-endpoint", "http://127.0.0.1:9"]
    if script:
        cmd += ["--script", script]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    # Mesa's software rasteriser draws with one thread per core by default; with a
    # run per core that only adds handovers (a third more CPU for the same frames).
    # None at all: it draws on the game's thread.
    env.setdefault("LP_NUM_THREADS", "0")
    rss = []  # (seconds since start, kB)
    began = time.monotonic()
    with open(err, "w", encoding="utf-8") as errf:
        p = subprocess.Popen(cmd, env=env, cwd=out, stdout=subprocess.DEVNULL, stderr=errf)
        while p.poll() is None:
            kb = rss_kb(p.pid)
            if kb is not None:
                rss.append((time.monotonic() - began, kb))
            try:
                p.wait(timeout=rss_every)
            except subprocess.TimeoutExpired:
                pass
    wall = time.monotonic() - began
    with open(os.path.join(out, f"rss-{tag}.txt"), "w", encoding="ascii") as f:
        f.writelines(f"{t:.0f} {kb}\n" for t, kb in rss)
    with open(err, encoding="utf-8", errors="replace") as f:
        reports = [ln.strip() for ln in f if REPORT.search(ln)]
    return dict(start=start, seed=seed, trace=trace, exit=p.returncode, wall=wall, rss=rss, reports=reports)


def read_trace(path):
    """What one run reached, and the primitive events its monkey sent."""
    seen = collections.Counter()  # (scene, kind, id)
    scene, last_t, events, gestures = None, 0.0, 0, 0
    with open(path, encoding="utf-8") as f:
        for line in f:
            try:
                e = json.loads(line)
            except ValueError:
                continue  # a run cut short may leave half a line
            last_t = e.get("t", last_t)
            ev = e.get("ev")
            if ev == "scene":
                scene = e["name"]
                seen[(scene, "scene", "-")] += 1
            elif ev == "control":
                seen[(e["scene"], e["kind"], str(e["id"]))] += 1
            elif ev == "host":
                seen[(scene, "host", e["call"])] += 1
            elif ev == "monkey":
                gestures += 1
                kind = e.get("kind")
                if kind == "back":
                    seen[(scene, "back", "-")] += 1
                    events += 1
                elif kind == "tap":
                    events += 2  # down, up
                else:
                    events += int(e.get("frames", 0)) + 2  # down, a move a frame, up
    return seen, last_t, events, gestures


def matches(want, got):
    return all(w in ("*", g) for w, g in zip(want, got))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("exe")
    ap.add_argument("gestures", type=int)
    ap.add_argument("seeds", type=int, nargs="+")
    ap.add_argument("--starts", help="comma-separated names from starts.txt (default: all)")
    ap.add_argument("--window", default="256x192", help="offscreen surface (the rasteriser's cost falls with it)")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--keep", help="folder for traces, standard error and RSS logs")
    ap.add_argument("--rss-every", type=float, default=5.0, help="seconds between RSS samples")
    ap.add_argument("--rss-limit", type=float, help="MB of RSS a run must stay under")
    ap.add_argument("--quiet", action="store_true", help="only the per-run table and failures")
    a = ap.parse_args()

    table = starts_table()
    names = a.starts.split(",") if a.starts else list(table)
    unknown = [n for n in names if n not in table]
    if unknown:
        sys.exit(f"unknown start(s): {', '.join(unknown)} (see starts.txt)")
    out = os.path.abspath(a.keep or tempfile.mkdtemp(prefix="monkey-reach-"))
    os.makedirs(out, exist_ok=True)
    exe = os.path.realpath(a.exe)
    scripts = {n: start_script(n, *table[n], out) for n in names}
    jobs = [(n, s) for n in names for s in a.seeds]
    lock = threading.Lock()

    def one(job):
        r = run(exe, a.gestures, job[1], job[0], scripts[job[0]], out, a.window, a.rss_every)
        with lock:
            print(f"  done {r['start']} seed {r['seed']}: exit {r['exit']} in {r['wall']:.0f} s", flush=True)
        return r

    with ThreadPoolExecutor(max(1, min(a.jobs, len(jobs)))) as pool:
        results = list(pool.map(one, jobs))

    total = collections.Counter()
    failed = 0
    print(f"\n{'start':16} {'seed':>5} {'gestures':>8} {'events':>8} {'play s':>7} {'wall s':>7} {'ev/s':>6} "
          f"{'exit':>4} {'reports':>7} {'RSS MB start/max/end':>21}")
    all_events = all_wall = 0
    for r in results:
        seen, play, events, gestures = read_trace(r["trace"]) if os.path.exists(r["trace"]) else ({}, 0, 0, 0)
        total.update(seen)
        all_events += events
        all_wall += r["wall"]
        kbs = [kb for _, kb in r["rss"]] or [0]
        over = a.rss_limit is not None and max(kbs) / 1024 > a.rss_limit
        bad = r["exit"] != 0 or r["reports"] or over
        failed += bool(bad)
        print(f"{r['start']:16} {r['seed']:>5} {gestures:>8} {events:>8} {play:>7.0f} {r['wall']:>7.0f} "
              f"{events / max(r['wall'], 1e-9):>6.0f} {r['exit']:>4} {len(r['reports']):>7} "
              f"{kbs[min(len(kbs) - 1, 1)] / 1024:>7.0f}/{max(kbs) / 1024:.0f}/{kbs[-1] / 1024:.0f}"
              + ("   <-- FAILED" if bad else "") + (f" (over {a.rss_limit:.0f} MB)" if over else ""))
        for ln in r["reports"][:5]:
            print(f"    {ln}")
    print(f"{len(results)} runs, {all_events} primitive events, {all_events / max(all_wall, 1e-9):.0f} events/s "
          f"per process; traces, standard error and RSS logs in {out}")

    if not a.quiet:
        want = expected_table()
        by_scene = collections.defaultdict(list)
        for (scene, kind, ident), n in sorted(total.items(), key=lambda kv: tuple(map(str, kv[0]))):
            by_scene[scene].append(f"{kind} {ident}×{n}")
        print("\nreached, per scene:")
        for scene, items in sorted(by_scene.items(), key=lambda kv: str(kv[0])):
            print(f"  {scene}: {', '.join(items)}")
        missing = sorted(w for w in want if not any(matches(w, g) for g in total))
        got = len(want) - len(missing)
        print(f"\nexpected reached: {got} of {len(want)}")
        if missing:
            print("NOT reached:")
            for scene, kind, ident in missing:
                print(f"  {scene}: {kind} {ident}")
    if failed:
        print(f"\n{failed} run(s) FAILED (nonzero exit, a sanitizer report or too much memory)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
