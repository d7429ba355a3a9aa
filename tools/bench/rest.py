#!/usr/bin/env python3
"""The program at rest, scene by scene, beside an empty 60 Hz window.

    tools/bench/rest.py BUILD_DIR [--seconds S] [--settle S] [--scenes a,b] [--exe OTHER_PROGRAM]

Under Xvfb (a display of its own), with every window's swap held to 60 Hz
(BUILD_DIR/tools/bench/pace60.so), the real program is walked into each
scene on the real clock and left alone; over S seconds its CPU time (all its
threads) is measured, and from DAZZLE_DRAW_STATS the frames run, the frames
drawn and the screens filled. The empty GL ES window (empty_window) is
measured the same way in the same run. Prints one row per scene and the
ratio of its CPU to the empty window's. Run it pinned to cores of its own
(taskset); it is a benchmark, no verdict.
"""
import argparse
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
WALKS = ROOT / "tools" / "web" / "scripts"
# The scenes and the walks that lead there (screenshots and quits left out).
SCENES = {
    "main screen": None,
    "salon": "salon.script",
    "spa": "spa.script",
    "make-up": "makeup.script",
    "dress-up": "dressup.script",
}
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def walk(name, folder):
    """A script of the walk into the scene; its last time."""
    if SCENES[name] is None:
        return None, 0.0
    lines, last = [], 0.0
    for line in (WALKS / SCENES[name]).read_text().splitlines():
        words = line.split("#")[0].split()
        if not words or words[1] in ("screenshot", "quit", "dump"):
            continue
        lines.append(" ".join(words))
        last = max(last, float(words[0]) + (float(words[-1]) if words[1] == "drag" else 0))
    path = folder / (name.replace(" ", "_") + ".script")
    path.write_text("\n".join(lines) + "\n")
    return path, last


def last_stats(path):
    try:
        rows = [r.split() for r in path.read_text().splitlines() if r.strip()]
        return [float(x) for x in rows[-1]] if rows else None
    except OSError:
        return None


def measure(cmd, env, wait, seconds, stats):
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(wait)
        c0, s0, t0 = cpu_seconds(p.pid), last_stats(stats) if stats else None, time.monotonic()
        time.sleep(seconds)
        c1, s1, t1 = cpu_seconds(p.pid), last_stats(stats) if stats else None, time.monotonic()
    finally:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    row = {"cpu": 100.0 * (c1 - c0) / (t1 - t0)}
    if s0 and s1 and s1[0] > s0[0]:
        span = s1[0] - s0[0]
        row["fps"] = (s1[1] - s0[1]) / span
        row["drawn"] = (s1[2] - s0[2]) / span
        drawn = s1[2] - s0[2]
        row["fill"] = (s1[3] - s0[3]) / drawn if drawn else 0.0
    return row


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--settle", type=float, default=8)
    ap.add_argument("--scenes", default=",".join(SCENES))
    ap.add_argument("--exe", help="another build's program, beside this build's empty window")
    a = ap.parse_args()
    build = pathlib.Path(a.build).resolve()
    exe, empty, pace = build / "dazzle-duo", build / "tools/bench/empty_window", build / "tools/bench/pace60.so"
    if a.exe:
        exe = pathlib.Path(a.exe).resolve()
    for f in (exe, empty, pace):
        if not f.exists():
            sys.exit(f"rest.py: {f} is missing (build the benchmarks)")
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    display = ":" + os.read(r, 64).decode().strip()
    os.close(r)
    try:
        with tempfile.TemporaryDirectory(prefix="rest-") as tmp:
            tmp = pathlib.Path(tmp)
            env = dict(os.environ, DISPLAY=display, LD_PRELOAD=str(pace), SDL_AUDIODRIVER="dummy")
            env.pop("SDL_VIDEODRIVER", None)
            base = measure([str(empty)], env, 2, a.seconds, None)
            print(f"{'scene at rest':<16}{'CPU %':>8}{'x empty':>9}{'frames/s':>10}{'drawn/s':>9}{'screens/drawn':>15}")
            print(f"{'empty window':<16}{base['cpu']:8.1f}{1:9.1f}{60:10.0f}{60:9.0f}{'-':>15}")
            for name in a.scenes.split(","):
                script, last = walk(name, tmp)
                stats = tmp / (name.replace(" ", "_") + ".stats")
                cmd = [str(exe), "--window", "1024x768", "--data-dir", str(tmp / ("data-" + name.replace(" ", "_"))),
                       "--lang", "en", "--seed", "1", "--analytics-endpoint", "none"]
                if script:
                    cmd += ["--script", str(script)]
                row = measure(cmd, dict(env, DAZZLE_DRAW_STATS=str(stats)), last + a.settle, a.seconds, stats)
                fps = f"{row['fps']:10.1f}{row['drawn']:9.1f}{row['fill']:15.2f}" if "fps" in row else f"{'?':>10}{'?':>9}{'?':>15}"
                print(f"{name:<16}{row['cpu']:8.1f}{row['cpu'] / max(base['cpu'], 0.01):9.1f}{fps}", flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
