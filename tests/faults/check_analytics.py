"""Analytics servers that misbehave while the player goes through every
activity: one run of the whole chain per server, all side by side.

    check_analytics.py PROGRAM WORKDIR

Servers (small loopback servers of this script): a healthy one (200 at once),
a closed port (refused), one that accepts and never answers, one that answers
200 after SLOW seconds, one that answers random bytes, one that promises a
long body and hangs up after a few bytes. Each run must end like the healthy
one: every scene of the chain reached, exit status 0, every hit reaching its
server (a quitting program lets its last hits go out), no hit logged as a
success that was not one, every hit that came back a failure logged as
"response failed", the stored language kept, and a game that never waited
on the network. That is measured in two ways that a busy machine does not
sway: the game's own clock goes on while a slow answer is on its way (each
answer is logged frames after its hit was sent), and the game's thread spent
at most BLOCKED seconds of its run blocked (neither running nor waiting for
a processor, by the kernel's scheduler statistics), where one slow answer
would cost SLOW seconds and one silent server's hit the client's timeout.
"""
import os
import random
import shutil
import socket
import socketserver
import sys
import threading
import time

import faultrun as fr

exe, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
SLOW = 2.0
BLOCKED = 1.0
MAX_TRANSFERS = 4  # the HTTP client's transfers at once
# The screens of the chain, one hit each, in order.
SCREENS = ["DZDU_mainScreen", "DZDU_levelScreen", "DZDU_characterSelection", "DZDU_hairSaloonMummy",
           "DZDU_spaView", "DZDU_makeUpView", "DZDU_dressUpView", "DZDU_levelScreen"]
OK = b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"


def read_request(sock):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(4096)
        if not chunk:
            break
        data += chunk
    line = data.split(b"\r\n", 1)[0].decode("latin-1")
    return line


# How each server answers one request (None: it never does).
def answer_ok(sock):
    sock.sendall(OK)


def answer_slowly(sock):
    time.sleep(SLOW)
    sock.sendall(OK)


def answer_never(sock):
    time.sleep(3600)


def answer_garbage(sock):
    rng = random.Random(7)
    sock.sendall(bytes(rng.randrange(256) for _ in range(3000)))


def answer_cut_short(sock):
    sock.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nabc")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, answer):
        self.answer = answer
        self.requests_seen = []
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.serve_forever, daemon=True).start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}"


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        line = read_request(self.request)
        with self.server.lock:
            self.server.requests_seen.append(line)
        try:
            self.server.answer(self.request)
        except OSError:
            pass  # the game hung up first (at exit)


def closed_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return f"http://127.0.0.1:{port}"


# (tag, how the server answers, what a completed hit must log)
CASES = [("healthy", answer_ok, "success"), ("refused", None, "failed"), ("silent", answer_never, "failed"),
         ("slow", answer_slowly, "success"), ("garbage", answer_garbage, "failed"),
         ("cut-short", answer_cut_short, "failed")]
servers = {tag: Server(answer) for tag, answer, _ in CASES if answer}
# Through every scene at a brisk pace, working a little in the salon and the
# spa, and back to the activity selection by the back key: eight hits.
script = """4.0 tap 280 280
7.5 tap 512 384
12.0 tap 282 450
15.0 drag 420 560 640 560 1.0
16.5 tap 992 710
19.5 drag 63 606 606 540 1.0
21.0 tap 992 710
23.5 tap 72 593
24.5 tap 992 710
27.0 tap 50 602
28.0 back
32.0 quit
"""
launches = []
for tag, _, _ in CASES:
    data = os.path.join(work, tag, "data")
    fr.seed_language(data)
    url = servers[tag].url if tag in servers else closed_port()
    # The rasteriser on the game's thread: with a thread of its own, waiting
    # for it would count as blocked. Every frame is drawn, as on a screen, so
    # the clock keeps a real game's pace: the quit comes seconds after the
    # last hit, not a blink (a headless run that skips unseen frames runs
    # many times faster than real time).
    launches.append(fr.Launch(exe, tag, os.path.join(work, tag), script, data,
                              args=["--analytics-endpoint", url, "--draw-every-frame"], env={"LP_NUM_THREADS": "0"},
                              measure_blocked=True))
runs = {l.tag: l.finish() for l in launches}

problems = []
for tag, _, outcome in CASES:
    run = runs[tag]
    problems += fr.common_problems(run) + fr.language_problems(run, os.path.join(work, tag, "data"))
    names = [n for _, n in run.scenes()]
    if names[-5:] != ["hair_saloon_mummy_new", "ph1_SpaView", "Ph2_MakeUpView", "ph3_dressup", "level_screen"]:
        problems.append(f"{tag}: the chain stopped: {names}")
    sent = [e["url"] for e in run.events if e["ev"] == "http"]
    screens = [u.rsplit("&cd=", 1)[-1].split("&", 1)[0] for u in sent]
    if screens != SCREENS:
        problems.append(f"{tag}: hits for {screens}, expected {SCREENS}")
    if tag in servers:
        # The client runs four transfers at once: behind four silent ones the
        # others wait for a slot (the client's timeout frees them), and the
        # quitting program does not wait that long.
        seen = len(servers[tag].requests_seen)
        if seen != len(SCREENS) and not (tag == "silent" and seen >= MAX_TRANSFERS):
            problems.append(f"{tag}: the server saw {seen} requests of {len(SCREENS)}")
    completed = len(run.logs("POST test1 completed"))
    succeeded = len(run.logs("Success. Thank You"))
    failed = len(run.logs("response failed"))
    if outcome == "success":
        if succeeded != completed or failed:
            problems.append(f"{tag}: {completed} answers, {succeeded} logged as successes, {failed} as failures")
    # A 200 whose body never came whole is logged as both (its status line
    # is logged as it came).
    elif succeeded != len(run.logs("response code: 200")) or failed != completed:
        problems.append(f"{tag}: {completed} answers, {failed} logged as failures, {succeeded} as successes")
    # Answers that come at once come within the run.
    if tag in ("healthy", "refused", "garbage", "cut-short") and completed != len(SCREENS):
        problems.append(f"{tag}: {completed} of {len(SCREENS)} hits answered")
    # An answer that takes SLOW seconds comes while the game's clock runs on:
    # the k-th answer is logged after the k-th hit was sent (a game that
    # waited for it would log it in the frame that sent it).
    if tag == "slow":
        sent_at = [e["t"] for e in run.events if e["ev"] == "http"]
        answered_at = [e["t"] for e in run.logs("POST test1 completed")]
        held = [k for k, t in enumerate(answered_at) if k < len(sent_at) and t <= sent_at[k]]
        if held:
            problems.append(f"{tag}: answers {held} logged in the frame their hits were sent: "
                            "the game waited on the network")
    if run.blocked is None:
        print(f"{tag}: the kernel keeps no scheduler statistics here; the blocked time is not checked")
    elif run.blocked > BLOCKED:
        problems.append(f"{tag}: the game's thread was blocked {run.blocked:.1f} s of its run "
                        f"(at most {BLOCKED} s): the game waited on the network")

if problems:
    sys.exit("\n".join(problems))
print("analytics: " + ", ".join(f"{t} {runs[t].wall:.1f} s, blocked {runs[t].blocked or 0:.2f} s "
                                f"({len(runs[t].logs('POST test1 completed'))} answered)" for t, _, _ in CASES))
