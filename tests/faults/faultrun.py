"""What the fault checks share: one headless run of the program (trace read
from its standard output, so a file-size limit on the process never cuts the
trace), the walk through every activity as a child plays it, the settings
panel's buttons, and the stored language seeded before a run and read back
after it.

The runs draw into a 256 x 192 surface: the design space is the same, the
software rasteriser has a sixteenth of the pixels to fill, and the checks
look at the trace, not at the pixels.
"""
import json
import os
import plistlib
import subprocess
import threading
import time

WINDOW = "256x192"
# A port nothing listens on (discard): analytics hits fail at once.
NO_SERVER = "http://127.0.0.1:9"


# The settings panel: shifted 64 points left and squeezed to 0.85 about x = 512.
def panel_x(x):
    return round(448 + 0.85 * (x - 512), 1)


PANEL_Y = 710
SETTINGS, MENU, MUSIC, VOICE, SHARE = (panel_x(x) for x in (70, 165, 260, 355, 450))
# The dress-up's finishing layout: the menu and share buttons only.
DONE_MENU, DONE_SHARE = panel_x(80), panel_x(180)
NEXT = (992, 710)
DONE = (979, 710)

SALONS = {"mother": ("hair_saloon_mummy_new", (282, 450)), "baby": ("HairSalon", (761, 250))}


def open_panel_and(at, button, close=True):
    """Script lines: open the panel at `at`, press `button` once the row takes touches, close it."""
    lines = [f"{at:.2f} tap {SETTINGS} {PANEL_Y}", f"{at + 1.5:.2f} tap {button} {PANEL_Y}"]
    if close:
        lines.append(f"{at + 2.5:.2f} tap {SETTINGS} {PANEL_Y}")
    return lines


# The activities of the chain: (scene class, entered at, what the player does
# there, when the settings panel opens for a share). The salon's class is the
# chosen chair's; each activity but the last is left by its next button when
# the following one is entered.
ACTIVITIES = [
    (None, 13.0, ["16.0 drag 420 560 640 560 1.5"], 18.0),  # the shampoo over the hair
    ("ph1_SpaView", 22.0, ["25.0 drag 63 606 606 540 1.0"], 26.5),  # the purple brush
    ("Ph2_MakeUpView", 30.5, ["33.5 tap 72 593", "34.3 tap 75 376"], 35.5),  # lips, eye shadow
    ("ph3_dressup", 39.5, ["42.0 tap 50 602"], 43.0),  # the mother's hair
]
DRESSUP_DONE_AT = 47.0


def chain(salon="mother", share=True):
    """The whole chain from the title screen through every activity (done in
    the dress-up), then the panel's menu button back to the activity
    selection. With `share`, the panel shares a picture in each activity, and
    twice in the dress-up (before and after done). Returns (script text,
    [(scene class, entered at, share pressed at or None)])."""
    cls, who = SALONS[salon]
    s = ["4.0 tap 280 280", "7.5 tap 512 384", f"12.0 tap {who[0]} {who[1]}"]
    stops = []
    for i, (scene, entered, play, panel_at) in enumerate(ACTIVITIES):
        if i > 0:
            s.append(f"{entered:.1f} tap {NEXT[0]} {NEXT[1]}")
        s += play
        if share:
            s += open_panel_and(panel_at, SHARE)
        stops.append((scene or cls, entered, panel_at + 1.5 if share else None))
    s.append(f"{DRESSUP_DONE_AT:.1f} tap {DONE[0]} {DONE[1]}")
    if share:
        s.append(f"{DRESSUP_DONE_AT + 2:.1f} tap {DONE_SHARE} {PANEL_Y}")
        stops.append(("ph3_dressup", DRESSUP_DONE_AT, DRESSUP_DONE_AT + 2))
    s += [f"{DRESSUP_DONE_AT + 4:.1f} tap {DONE_MENU} {PANEL_Y}", f"{DRESSUP_DONE_AT + 8:.1f} quit"]
    return "\n".join(s) + "\n", stops


def main_thread_times(pid):
    """(seconds on a processor, seconds runnable but waiting for one) of the
    main thread of process `pid`, from the scheduler's statistics; None where
    the kernel keeps none or the process is gone."""
    try:
        with open(f"/proc/{pid}/task/{pid}/schedstat", encoding="ascii") as f:
            on_cpu, waiting = (int(v) for v in f.read().split()[:2])
    except (OSError, ValueError):
        return None
    return on_cpu / 1e9, waiting / 1e9


class Run:
    """One finished run: exit status, trace events, standard error, wall time,
    peak resident memory (kB)."""

    def __init__(self, tag, code, started, trace_text, err, keep_in, max_rss_kb=0):
        self.tag = tag
        self.code = code
        self.wall = time.monotonic() - started
        self.err = err
        self.max_rss_kb = max_rss_kb
        self.blocked = None  # seconds the main thread was blocked, where the kernel tells
        # Kept for a look after a failure (written here, not by the program,
        # whose files may be limited).
        with open(os.path.join(keep_in, tag + ".trace.jsonl"), "w", encoding="utf-8") as f:
            f.write(trace_text)
        self.events = []
        for line in trace_text.splitlines():
            if line.strip():
                try:
                    self.events.append(json.loads(line))
                except ValueError:
                    pass  # a line cut by a crash; the exit status tells

    def logs(self, text):
        return [e for e in self.events if e["ev"] == "log" and text in e["text"]]

    def host_calls(self, name):
        return [e for e in self.events if e["ev"] == "host" and e["call"] == name]

    def scenes(self):
        return [(e["t"], e["name"]) for e in self.events if e["ev"] == "scene"]

    def scene_at(self, t):
        """The scene class running at game time t (the last one handed over at or before t)."""
        name = None
        for at, n in self.scenes():
            if at <= t:
                name = n
        return name


class Launch:
    """A run started in the background; finish() waits for it. A run still
    going after `timeout` seconds is killed (and says so in its standard error).

    With `measure_blocked`, the run's Run.blocked tells how long the game's
    main thread was blocked (neither running nor waiting for a processor: on
    a file, a lock, the network...) from its start until its trace was
    closed. A busy machine lengthens the other two states, not this one. The
    trace then goes to a file, whose last write tells when it was closed
    (the end of the run's last frame), whatever a loaded machine does to
    this script's own threads."""

    SAMPLE_EVERY = 0.05  # seconds between looks at the main thread

    def __init__(self, exe, tag, work, script, data_dir, args=(), preexec=None, cwd=None, timeout=600, env=None,
                 measure_blocked=False):
        os.makedirs(work, exist_ok=True)
        path = os.path.join(work, tag + ".script")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        self.trace_file = os.path.join(work, tag + ".program.trace.jsonl") if measure_blocked else None
        cmd = [os.path.abspath(exe), "--headless", "--window", WINDOW, "--seed", "5", "--script", path,
               "--trace", self.trace_file or "-", "--data-dir", data_dir]
        cmd += list(args)
        if "--analytics-endpoint" not in args:
            cmd += ["--analytics-endpoint", NO_SERVER]
        self.tag = tag
        self.work = work
        self.timeout = timeout
        self.started = time.monotonic()
        # Runs go side by side: the software rasteriser keeps to one thread each.
        env = dict(os.environ, **(env or {}))
        env.setdefault("LP_NUM_THREADS", "1")
        self.proc = subprocess.Popen(cmd, cwd=cwd or work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     preexec_fn=preexec, env=env)
        self.samples = []  # (wall clock, seconds on a processor, seconds waiting for one)
        self.ended = threading.Event()
        if measure_blocked:
            threading.Thread(target=self._sample, daemon=True).start()

        self.result = None
        # Waited for on a thread of its own, so that its wall time ends when
        # it ends, whichever run is looked at first.
        self.waiter = threading.Thread(target=self._wait, daemon=True)
        self.waiter.start()

    def _sample(self):
        while not self.ended.is_set():
            before = time.time()
            times = main_thread_times(self.proc.pid)
            after = time.time()
            # A look that this script was held up in the middle of is no measure.
            if times and after - before < 0.01:
                self.samples.append((before, *times))
            self.ended.wait(self.SAMPLE_EVERY)

    def _blocked(self):
        """Seconds the main thread was blocked between the first look and the
        last one before the trace was closed (None where the kernel keeps no
        scheduler statistics)."""
        try:
            closed = os.stat(self.trace_file).st_mtime
        except OSError:
            return None
        looks = [s for s in self.samples if s[0] <= closed]
        if len(looks) < 2:
            return None
        (t0, cpu0, wait0), (t1, cpu1, wait1) = looks[0], looks[-1]
        return max((t1 - t0) - (cpu1 - cpu0) - (wait1 - wait0), 0.0)

    def _wait(self):
        out, err = [], []
        readers = [threading.Thread(target=lambda s=s, into=into: into.append(s.read()), daemon=True)
                   for s, into in ((self.proc.stdout, out), (self.proc.stderr, err))]
        for r in readers:
            r.start()
        killed = threading.Timer(self.timeout, self.proc.kill)
        killed.start()
        # wait4, not Popen.wait: it also gives the run's peak memory.
        _, status, usage = os.wait4(self.proc.pid, 0)
        self.ended.set()
        timed_out = not killed.is_alive() and status != 0
        killed.cancel()
        self.proc.returncode = os.waitstatus_to_exitcode(status)
        for r in readers:
            r.join()
        text = b"".join(out).decode("utf-8", "replace")
        if self.trace_file:
            try:
                with open(self.trace_file, encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except OSError:
                text = ""
        errors = b"".join(err).decode("utf-8", "replace")
        if timed_out:
            errors += f"\n(killed after {self.timeout} s)"
        self.result = Run(self.tag, self.proc.returncode, self.started, text, errors, self.work, usage.ru_maxrss)
        if self.trace_file:
            self.result.blocked = self._blocked()

    def finish(self):
        self.waiter.join()
        return self.result


# ---------------------------------------------------------------- the stored language
STORED_LANGUAGE = 5  # any index but the default's


def seed_language(data_dir, index=STORED_LANGUAGE):
    """Stores a chosen language the way the popup does."""
    os.makedirs(data_dir, exist_ok=True)
    with open(os.path.join(data_dir, "Settings.plist"), "wb") as f:
        plistlib.dump({"IsLocalAppLanguage": True, "MyMultiLanguageID": index}, f, fmt=plistlib.FMT_XML)


def language_problems(run, data_dir, index=STORED_LANGUAGE):
    """What is wrong with the stored language after `run` (empty when it is kept and was used)."""
    problems = []
    try:
        with open(os.path.join(data_dir, "Settings.plist"), "rb") as f:
            stored = plistlib.load(f)
    except (OSError, plistlib.InvalidFileException, ValueError) as e:
        return [f"{run.tag}: stored settings unreadable after the run: {e}"]
    if stored.get("IsLocalAppLanguage") is not True or stored.get("MyMultiLanguageID") != index:
        problems.append(f"{run.tag}: stored language lost: {stored}")
    told = [e.get("arg") for e in run.host_calls("call_multilang")]
    if told[:1] != [str(index)]:
        problems.append(f"{run.tag}: the host was told language {told[:1]}, stored {index}")
    return problems


def common_problems(run):
    """A crash, a sanitizer report or a run that never ended."""
    problems = []
    if run.code != 0:
        problems.append(f"{run.tag}: exit status {run.code}: {run.err[-1500:]}")
    for marker in ("AddressSanitizer", "runtime error:", "LeakSanitizer"):
        if marker in run.err:
            problems.append(f"{run.tag}: {marker} in standard error")
    return problems
