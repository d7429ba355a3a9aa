"""Small and broken machines, played through the real program.

    check_small_machines.py PROGRAM WORKDIR RESOURCES [--sanitized]

- memory: the walk through every activity under address-space limits of
  400, 600 and 700 MB (prlimit --as), as a phone or a small VM has them:
  no run ends by a signal; a run that ends early says why, with exit status
  1; the stored language is the same file after the run. (Skipped under the
  sanitizers, whose shadow memory needs terabytes of address space.)
- bomb: a 1 MB PNG that declares 16384 x 16384 pixels (1 GiB decoded) in
  place of the shampoo: refused unread, named once with its size, the salon
  plays on, and the run's peak memory stays under 600 MB (856 MB under the
  sanitizers, whose quarantine holds back 256 MB of freed memory).
- folders: no --data-dir, started in an empty folder, with HOME or
  XDG_DATA_HOME naming a file, XDG_DATA_HOME relative, HOME unset, and (a
  window on the offscreen driver, which saves shares in the user's pictures
  folder) XDG_PICTURES_DIR relative: nothing is left in the current folder;
  the stored settings and the picture go where the XDG rules say, and each
  folder given up is logged. Runs whose folder is the account's own home
  store nothing there (only the folder is made).
- audio: a window on the offscreen driver whose sound device blocks in its
  open (SDL's disk driver writing into a FIFO that nobody reads, as a hung
  sound server does): the main screen still comes, silent, and SIGTERM ends
  the run with status 143, whether it comes on the main screen or while the
  game waits for the device. The bounds are generous (a hang exceeds them
  by far): 60 s to the main screen, 20 s from SIGTERM to the end.
"""
import os
import pwd
import resource
import shutil
import signal
import struct
import subprocess
import sys
import threading
import time
import zlib

import faultrun as fr

exe, work, resources = sys.argv[1:4]
sanitized = "--sanitized" in sys.argv[4:]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
problems = []
APP_FOLDER = "DazzleDuo"
MB = 1 << 20
HUNG = 300


class Started:
    """A run with an environment and a current folder of its own; the trace
    goes to a file (polled by the audio cases while the run goes on)."""

    def __init__(self, tag, args, env_changes=(), unset=(), cwd=None, preexec=None, timeout=HUNG):
        self.tag = tag
        self.dir = os.path.join(work, tag)
        os.makedirs(self.dir, exist_ok=True)
        self.trace = os.path.join(self.dir, "trace.jsonl")
        env = dict(os.environ)
        env.setdefault("LP_NUM_THREADS", "1")
        for name in unset:
            env.pop(name, None)
        env.update(dict(env_changes))
        cmd = [os.path.abspath(exe), "--window", fr.WINDOW, "--seed", "5", "--trace", self.trace,
               "--analytics-endpoint", fr.NO_SERVER] + list(args)
        self.started = time.monotonic()
        self.err_file = open(os.path.join(self.dir, "stderr.txt"), "wb")
        self.proc = subprocess.Popen(cmd, cwd=cwd or self.dir, stdout=subprocess.DEVNULL, stderr=self.err_file,
                                     env=env, preexec_fn=preexec)
        self.timeout = timeout
        self.result = None
        self.waiter = threading.Thread(target=self._wait, daemon=True)
        self.waiter.start()

    def _wait(self):
        killed = threading.Timer(self.timeout, self.proc.kill)
        killed.start()
        _, status, usage = os.wait4(self.proc.pid, 0)
        killed.cancel()
        self.ended = time.monotonic()
        self.proc.returncode = os.waitstatus_to_exitcode(status)
        self.err_file.close()
        with open(os.path.join(self.dir, "stderr.txt"), encoding="utf-8", errors="replace") as f:
            err = f.read()
        text = ""
        if os.path.exists(self.trace):
            with open(self.trace, encoding="utf-8", errors="replace") as f:
                text = f.read()
        self.result = fr.Run(self.tag, self.proc.returncode, self.started, text, err, self.dir, usage.ru_maxrss)

    def running(self):
        return self.result is None

    def trace_has(self, text):
        try:
            with open(self.trace, encoding="utf-8", errors="replace") as f:
                return text in f.read()
        except OSError:
            return False

    def finish(self):
        self.waiter.join()
        return self.result


def script(tag, text):
    path = os.path.join(work, tag + ".script")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def headless(tag, script_text, data_dir=None, extra=(), **kw):
    args = ["--headless", "--script", script(tag, script_text)] + list(extra)
    if data_dir:
        args += ["--data-dir", data_dir]
    return Started(tag, args, **kw)


def signalled(run):
    return run.code < 0 or run.code > 128


def sanitizer_problems(run):
    return [f"{run.tag}: {m} in standard error" for m in ("AddressSanitizer", "runtime error:", "LeakSanitizer")
            if m in run.err]


runs = {}

# ---------------------------------------------------------------- memory
LIMITS_MB = (400, 600, 700)
fr.seed_language(os.path.join(work, "seeded"))
with open(os.path.join(work, "seeded", "Settings.plist"), "rb") as f:
    seeded = f.read()
walk, _ = fr.chain(share=True)
if not sanitized:
    for limit in LIMITS_MB:
        data = os.path.join(work, f"as-{limit}", "data")
        fr.seed_language(data)

        def limited(limit=limit):
            resource.setrlimit(resource.RLIMIT_AS, (limit * MB, limit * MB))

        runs[f"as-{limit}"] = headless(f"as-{limit}", walk, data, preexec=limited)

# ---------------------------------------------------------------- bomb
BOMB_SIDE = 16384


def png_bomb(path, side=BOMB_SIDE):
    """A PNG of side x side transparent pixels: about 1 MB, 1 GiB decoded."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    packer = zlib.compressobj(9)
    row = bytes(1 + side * 4)
    idat = b"".join(packer.compress(row) for _ in range(side)) + packer.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", idat) + chunk(b"IEND", b""))


BOMBED = "Hairsaloon_shampoo.png"
bomb_res = os.path.join(work, "bomb", "res")
os.makedirs(bomb_res)
for name in os.listdir(resources):
    if name != BOMBED:
        os.symlink(os.path.join(os.path.abspath(resources), name), os.path.join(bomb_res, name))
png_bomb(os.path.join(bomb_res, BOMBED))
bomb_size = os.path.getsize(os.path.join(bomb_res, BOMBED))
_, mother = fr.SALONS["mother"]
salon = f"4.0 tap 280 280\n7.5 tap 512 384\n12.0 tap {mother[0]} {mother[1]}\n16.0 drag 420 560 640 560 1.5\n19.0 quit\n"
runs["bomb"] = headless("bomb", salon, os.path.join(work, "bomb", "data"), extra=["--resources", bomb_res])

# ---------------------------------------------------------------- folders
account_home = pwd.getpwuid(os.getuid()).pw_dir
account_data = os.path.join(account_home, ".local", "share", APP_FOLDER)
account_data_was_there = os.path.isdir(account_data)
a_file = os.path.join(work, "a file")
with open(a_file, "w") as f:
    f.write("not a folder\n")
SAVES = "1.0 host isAdColonyAdAvailable\n2.0 quit\n"  # a host callback that stores a key
NO_SAVE = "2.0 quit\n"
FOLDER_CASES = {
    # tag: (environment, unset, script, where the settings go or None, a folder given up is logged)
    "home-is-a-file": ({"HOME": a_file}, ["XDG_DATA_HOME"], NO_SAVE, None, True),
    "data-home-is-a-file": ({"XDG_DATA_HOME": a_file}, [], SAVES, "home", True),
    "data-home-relative": ({"XDG_DATA_HOME": "relative/share"}, [], SAVES, "home", False),
    "no-home": ({}, ["HOME", "XDG_DATA_HOME"], NO_SAVE, None, False),
}
folder_cwds = {}
for tag, (env, unset, text, _, _) in FOLDER_CASES.items():
    home = os.path.join(work, tag, "home")
    os.makedirs(home)
    cwd = os.path.join(work, tag, "current")
    os.makedirs(cwd)
    folder_cwds[tag] = cwd
    changes = {"HOME": home}
    changes.update(env)
    runs[tag] = Started(tag, ["--headless", "--script", script(tag, text)],
                        env_changes={k: v for k, v in changes.items() if k not in unset}, unset=unset, cwd=cwd)

# A window (offscreen), whose shares go to the user's pictures folder.
pictures_home = os.path.join(work, "pictures-relative", "home")
os.makedirs(pictures_home)
pictures_cwd = os.path.join(work, "pictures-relative", "current")
os.makedirs(pictures_cwd)
share_script = (f"4.0 tap 280 280\n7.5 tap 512 384\n12.0 tap {mother[0]} {mother[1]}\n"
                f"18.0 tap {fr.SETTINGS} {fr.PANEL_Y}\n19.5 tap {fr.SHARE} {fr.PANEL_Y}\n22.0 quit\n")
runs["pictures-relative"] = Started(
    "pictures-relative", ["--script", script("pictures-relative", share_script), "--data-dir",
                          os.path.join(work, "pictures-relative", "data")],
    env_changes={"HOME": pictures_home, "XDG_PICTURES_DIR": "Pictures", "XDG_CONFIG_HOME": "relative/config",
                 "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"},
    cwd=pictures_cwd)

# ---------------------------------------------------------------- audio
HANG_SCRIPT = "600 quit\n"  # ended by the signal long before
audio_runs = {}
# The second run's signal is meant to come while the game waits for the
# device (the trace, written between frames, cannot show that wait): 1.5 s
# after the run starts. Wherever it lands, the verdict is the same.
for tag, stop_on in (("audio-while-waiting", None), ("audio-main-screen", '"name":"MainScreen"')):
    fifo = os.path.join(work, tag + ".fifo")
    os.mkfifo(fifo)
    audio_runs[tag] = (Started(tag, ["--script", script(tag, HANG_SCRIPT), "--data-dir",
                                     os.path.join(work, tag, "data")],
                               env_changes={"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "disk",
                                            "SDL_DISKAUDIOFILE": fifo}), stop_on)
signal_sent = {}
for tag, (run, stop_on) in audio_runs.items():
    limit = run.started + (60 if stop_on else 1.5)
    while run.running() and not (stop_on and run.trace_has(stop_on)) and time.monotonic() < limit:
        time.sleep(0.05)
    if run.running():
        signal_sent[tag] = time.monotonic()
        run.proc.send_signal(signal.SIGTERM)
    runs[tag] = run

results = {tag: r.finish() for tag, r in runs.items()}
for run in results.values():
    problems += sanitizer_problems(run)

# ---------------------------------------------------------------- memory
memory_report = []
for limit in LIMITS_MB if not sanitized else ():
    run = results[f"as-{limit}"]
    reasons = run.logs("Out of memory") + run.logs("the driver cannot get memory")
    refused = [e for e in run.events if e["ev"] == "log" and "not enough memory" in e["text"]]
    if signalled(run):
        problems.append(f"{run.tag}: ended by a signal (status {run.code}): {run.err[-1500:]}")
    elif run.code == 1 and not reasons:
        problems.append(f"{run.tag}: ended early (status 1) without saying why")
    elif run.code not in (0, 1):
        problems.append(f"{run.tag}: exit status {run.code}: {run.err[-800:]}")
    with open(os.path.join(work, f"as-{limit}", "data", "Settings.plist"), "rb") as f:
        if f.read() != seeded:
            problems.append(f"{run.tag}: the stored settings changed")
    memory_report.append(f"{limit} MB: status {run.code}, {len(refused)} files refused, "
                         f"{'ended: ' + reasons[0]['text'] if reasons else 'played to its end'}")

# ---------------------------------------------------------------- bomb
run = results["bomb"]
if run.code != 0:
    problems.append(f"bomb: exit status {run.code}: {run.err[-1500:]}")
named = [e for e in run.logs(BOMBED) if f"{BOMB_SIDE} x {BOMB_SIDE} pixels" in e["text"]]
if len(named) != 1:
    problems.append(f"bomb: {BOMBED} named with its size {len(named)} times, expected once: "
                    f"{[e['text'] for e in run.logs(BOMBED)][:3]}")
if run.scene_at(18.5) != "hair_saloon_mummy_new":
    problems.append(f"bomb: the salon did not play on ({run.scene_at(18.5)} at 18.5 s)")
# Under the sanitizers freed memory is held back in ASan's quarantine (256 MB
# by default) before it is reused: that much more, still far from the 1 GiB
# that the decoded picture alone would take.
PEAK_MB = 600 + (256 if sanitized else 0)
if run.max_rss_kb > PEAK_MB * 1024:
    problems.append(f"bomb: peak memory {run.max_rss_kb // 1024} MB, more than {PEAK_MB} MB")

# ---------------------------------------------------------------- folders
for tag, (env, unset, text, settings_in, gave_up) in FOLDER_CASES.items():
    run = results[tag]
    if run.code != 0:
        problems.append(f"{tag}: exit status {run.code}: {run.err[-800:]}")
    left = os.listdir(folder_cwds[tag])
    if left:
        problems.append(f"{tag}: left {left} in the current folder")
    given_up = run.logs("Folders: cannot make the data folder")
    if gave_up and len(given_up) != 1:
        problems.append(f"{tag}: {len(given_up)} lines about a data folder given up, expected one")
    if not gave_up and given_up:
        problems.append(f"{tag}: a data folder given up: {given_up[0]['text']}")
    if tag == "home-is-a-file" and given_up and account_data not in given_up[0]["text"]:
        problems.append(f"{tag}: the fallback is not the account's home: {given_up[0]['text']}")
    if settings_in == "home":
        want = os.path.join(work, tag, "home", ".local", "share", APP_FOLDER, "Settings.plist")
        if not os.path.isfile(want):
            problems.append(f"{tag}: the settings are not in {want}")
    if tag == "data-home-relative" and not run.logs("XDG_DATA_HOME \"relative/share\" is not an absolute path"):
        problems.append(f"{tag}: the relative XDG_DATA_HOME was not named as ignored")
run = results["pictures-relative"]
saved = [e["text"].split('"')[1] for e in run.logs("Share: picture saved to ")]
if run.code != 0:
    problems.append(f"pictures-relative: exit status {run.code}: {run.err[-800:]}")
if os.listdir(pictures_cwd):
    problems.append(f"pictures-relative: left {os.listdir(pictures_cwd)} in the current folder")
if len(saved) != 1 or os.path.dirname(saved[0]) != os.path.join(pictures_home, "Pictures"):
    problems.append(f"pictures-relative: pictures saved at {saved}, expected one in {pictures_home}/Pictures")
if not run.logs("XDG_PICTURES_DIR \"Pictures\" is not an absolute path"):
    problems.append("pictures-relative: the relative XDG_PICTURES_DIR was not named as ignored")
# Only the folder was made in the account's home; nothing stored there.
if not account_data_was_there and os.path.isdir(account_data):
    stored = os.listdir(account_data)
    if stored:
        problems.append(f"folders: files stored in the account's data folder: {stored}")
    else:
        os.rmdir(account_data)

# ---------------------------------------------------------------- audio
audio_report = []
for tag, (_, stop_on) in audio_runs.items():
    run = results[tag]
    if tag not in signal_sent:
        problems.append(f"{tag}: ended by itself before the signal (status {run.code} after {run.wall:.1f} s): "
                        f"{run.err[-800:]}")
        continue
    after = runs[tag].ended - signal_sent[tag]
    if run.code != 128 + signal.SIGTERM:
        problems.append(f"{tag}: status {run.code} after SIGTERM, expected {128 + signal.SIGTERM}")
    if after > 20:
        problems.append(f"{tag}: ended {after:.1f} s after SIGTERM")
    if tag == "audio-main-screen":
        if not run.logs("Audio: the audio device did not open within"):
            problems.append(f"{tag}: no line about the sound device that did not open")
        if "MainScreen" not in [n for _, n in run.scenes()]:
            problems.append(f"{tag}: the main screen did not come within 60 s")
    audio_report.append(f"{tag} ended {after:.2f} s after SIGTERM")

if problems:
    sys.exit("\n".join(problems))
print("small machines: " + ("; ".join(memory_report) if memory_report else "memory limits skipped (sanitizers)") +
      f"; a {bomb_size // 1024} kB PNG of {BOMB_SIDE} x {BOMB_SIDE} refused, peak {results['bomb'].max_rss_kb // 1024} MB"
      f"; folders: nothing in the current folder; " + ", ".join(audio_report))
