#!/usr/bin/env python3
"""How much of the game the driver's monkey reaches: runs `--monkey N` over a
few seeds (in parallel) and reads the traces: scenes entered, controls fired
("control" events: buttons by picture, tools, spa steps, shelf items), host
calls (the share, the language popup's call) and back keys sent.

    reach.py <dazzle-duo> <gestures> <seed> [<seed> ...] [--keep DIR]
"""
import collections
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor


def run(exe, gestures, seed, out):
    trace = os.path.join(out, f"trace{seed}.jsonl")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    # Analytics go to a closed local port: nothing leaves this machine.
    subprocess.run([exe, "--headless", "--monkey", str(gestures), "--seed", str(seed), "--trace", trace,
                    "--data-dir", os.path.join(out, f"data{seed}"),
                    "--analytics-endpoint", "http://127.0.0.1:9"],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return trace


def read(trace):
    scenes, controls, hosts, backs = collections.Counter(), collections.Counter(), collections.Counter(), 0
    last_t = 0
    with open(trace, encoding="utf-8") as f:
        for line in f:
            e = json.loads(line)
            last_t = e["t"]
            if e["ev"] == "scene":
                scenes[e["name"]] += 1
            elif e["ev"] == "control":
                controls[(e["scene"], f'{e["kind"]} {e["id"]}')] += 1
            elif e["ev"] == "host":
                hosts[e["call"]] += 1
            elif e["ev"] == "monkey" and e.get("kind") == "back":
                backs += 1
    return scenes, controls, hosts, backs, last_t


def main():
    args = sys.argv[1:]
    keep = None
    if "--keep" in args:
        i = args.index("--keep")
        keep = args[i + 1]
        del args[i:i + 2]
    exe, gestures, seeds = os.path.realpath(args[0]), int(args[1]), [int(s) for s in args[2:]]
    out = keep or tempfile.mkdtemp(prefix="reach")
    os.makedirs(out, exist_ok=True)
    with ThreadPoolExecutor(len(seeds)) as pool:
        traces = list(pool.map(lambda s: run(exe, gestures, s, out), seeds))
    total_s, total_c, total_h = collections.Counter(), collections.Counter(), collections.Counter()
    for seed, trace in zip(seeds, traces):
        scenes, controls, hosts, backs, last_t = read(trace)
        total_s.update(scenes)
        total_c.update(controls)
        total_h.update(hosts)
        print(f"seed {seed}: {last_t:.0f} s of play, {len(scenes)} scenes, {len(controls)} controls, {backs} back keys")
    print("scenes entered:", dict(total_s))
    by_scene = collections.defaultdict(list)
    for (scene, control), n in sorted(total_c.items()):
        by_scene[scene].append(f"{control}×{n}")
    for scene, items in sorted(by_scene.items()):
        print(f"  {scene}: {', '.join(items)}")
    print("host calls:", dict(total_h))


if __name__ == "__main__":
    main()
