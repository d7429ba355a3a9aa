"""Graphics that cannot run the game: a driver that offers only OpenGL ES 1.1
(Mesa's version override) and shaders the driver rejects (the engine's
DAZZLE_BREAK_SHADERS switch adds a line no compiler accepts). Each run must
show one message box in the game's language, name the driver's reason on
standard error and end with status 1 instead of playing over a black window.

On SDL's offscreen video driver the box is only traced; under Xvfb (when it
is installed) it is a real window, and the program waits on it."""
import json
import os
import shutil
import signal
import subprocess
import sys
import time

exe, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

FAULTS = [
    ("ES 1.1 only", {"MESA_GLES_VERSION_OVERRIDE": "1.1"}, "offers only OpenGL ES-CM 1.1"),
    ("shaders rejected", {"DAZZLE_BREAK_SHADERS": "1"}, "shader does not compile"),
]
# The game's language: a stored choice would win, the device's is used here.
LANGS = [("fr", "Les graphismes de cet appareil ne peuvent pas faire tourner le jeu."),
         ("en", "The graphics of this device cannot run the game."),
         ("sv", "The graphics of this device cannot run the game.")]  # not written in Swedish: English


def run(env_extra, lang):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.update(env_extra)
    env["SDL_AUDIODRIVER"] = "dummy"
    env["SDL_VIDEODRIVER"] = "offscreen"
    # Under the sanitizers: the GL driver keeps what it allocated for a
    # context it then refused, and is unloaded before the leak report runs,
    # so its leaks cannot even be told apart by a suppression. The other
    # checks of the sanitizers stay on.
    env["ASAN_OPTIONS"] = ":".join(o for o in (os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0") if o)
    data = os.path.join(work, f"data-{len(os.listdir(work))}")
    p = subprocess.Popen([exe, "--until", "5", "--lang", lang, "--data-dir", data, "--trace", "-",
                          "--analytics-endpoint", "http://127.0.0.1:9"],
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    out, err = p.communicate(timeout=300)
    events = [json.loads(l) for l in out.splitlines() if l.startswith("{")]
    return p.returncode, err, [e for e in events if e.get("ev") == "message"]


failures = []


def check(label, rc, err, messages, reason, text):
    if rc != 1:
        failures.append(f"{label}: status {rc}, want 1")
    if f"the graphics cannot run the game: " not in err or reason not in err:
        failures.append(f"{label}: stderr does not give the reason {reason!r}: {err.strip()[:300]!r}")
    if "is there a display" in err:
        failures.append(f"{label}: blamed the display")
    if len(messages) != 1 or not messages[0].get("text", "").startswith(text):
        failures.append(f"{label}: message boxes {messages}, want one saying {text!r}")


for name, env, reason in FAULTS:
    for lang, text in LANGS:
        rc, err, messages = run(env, lang)
        check(f"{name}, offscreen, {lang}", rc, err, messages, reason, text)


# ---- under Xvfb: the box is a real window, which the program waits on
def box_windows(display):
    """The program's top-level windows other than the game's own 1024 x 768 one."""
    p = subprocess.run(["xwininfo", "-root", "-children"], env=dict(os.environ, DISPLAY=display),
                       capture_output=True, text=True)
    return [l for l in p.stdout.splitlines() if '"Dazzle Duo"' in l and "1024x768" not in l]


xvfb = shutil.which("Xvfb")
if xvfb and shutil.which("xwininfo"):
    # A server of our own: Xvfb picks a free display, but servers started at
    # the same moment (other checks on the machine) may pick the same one,
    # and all but one then end: start again until ours is the one that runs.
    for attempt in range(10):
        r, wfd = os.pipe()
        server = subprocess.Popen([xvfb, "-displayfd", str(wfd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                  pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        number = os.read(r, 16).decode().strip()
        os.close(r)
        time.sleep(0.5)
        if number and server.poll() is None and subprocess.run(
                ["xwininfo", "-root"], env=dict(os.environ, DISPLAY=f":{number}"), capture_output=True).returncode == 0:
            break
        server.kill()
        server.wait()
    display = f":{number}"
    try:
        for name, env, reason in FAULTS:
            env = dict(os.environ, **env, DISPLAY=display, SDL_AUDIODRIVER="dummy")
            env.pop("SDL_VIDEODRIVER", None)
            errfile = os.path.join(work, f"xvfb-{len(os.listdir(work))}.err")
            with open(errfile, "w") as err:
                p = subprocess.Popen([exe, "--until", "5", "--lang", "fr", "--data-dir",
                                      os.path.join(work, f"xvfb-data-{len(os.listdir(work))}"),
                                      "--analytics-endpoint", "http://127.0.0.1:9"],
                                     env=env, stdout=subprocess.DEVNULL, stderr=err, start_new_session=True)
                # The box shows and the program waits on it: still running, not
                # playing. The reason is written before the box is shown: until
                # then a window of the program's is the game's own, coming up.
                boxes, deadline = [], time.time() + 300
                while not boxes and p.poll() is None and time.time() < deadline:
                    time.sleep(0.2)
                    with open(errfile) as told:
                        if "the graphics cannot run the game: " in told.read():
                            boxes = box_windows(display)
                time.sleep(1)
                still = p.poll() is None
                # SDL shows the box from a process of its own: end them both.
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
            text = open(errfile).read()
            if len(boxes) != 1:
                failures.append(f"{name}, Xvfb: {len(boxes)} message box windows: {boxes}")
            if not still:
                failures.append(f"{name}, Xvfb: the program did not wait on its message box (status {p.returncode}): "
                                f"{text.strip()[-400:]!r}")
            if "the graphics cannot run the game: " not in text or reason not in text:
                failures.append(f"{name}, Xvfb: stderr does not give the reason: {text.strip()[:300]!r}")
    finally:
        server.terminate()
        server.wait()
else:
    print("Xvfb is not installed: the offscreen runs only")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("graphics failures: one box in the game's language, the reason on stderr, status 1")
