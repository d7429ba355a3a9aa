"""SIGTERM and SIGINT end a headless run after the current frame: the trace has
reached its file while the run goes on (flushed at least once a second), and the
program exits 128 + the signal with a whole trace and whole settings."""
import json
import os
import plistlib
import shutil
import signal
import subprocess
import sys
import time

exe, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []
for sig in (signal.SIGTERM, signal.SIGINT):
    trace = os.path.join(work, f"trace-{sig.name}.jsonl")
    data = os.path.join(work, f"data-{sig.name}")
    # Far longer than the test waits: only the signal can end it.
    p = subprocess.Popen([exe, "--headless", "--until", "100000", "--trace", trace, "--data-dir", data,
                          # a closed local port: tests never send traffic off this machine
                          "--analytics-endpoint", "http://127.0.0.1:9"],
                         cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 60
        seen = False
        while time.monotonic() < deadline and p.poll() is None:
            if os.path.exists(trace) and '"name":"MainScreen"' in open(trace, encoding="utf-8").read():
                seen = True
                break
            time.sleep(0.1)
        if not seen:
            failures.append(f"{sig.name}: the main screen never reached the trace file while running")
        p.send_signal(sig)
        rc = p.wait(timeout=30)
    except subprocess.TimeoutExpired:
        failures.append(f"{sig.name}: still running 30 s after the signal")
        p.kill()
        p.wait()
        continue
    if rc != 128 + sig.value:
        failures.append(f"{sig.name}: exit status {rc}, expected {128 + sig.value}")
    text = open(trace, encoding="utf-8").read() if os.path.exists(trace) else ""
    if not text.endswith("\n"):
        failures.append(f"{sig.name}: trace does not end with a whole line")
    for line in text.splitlines():
        json.loads(line)
    settings = os.path.join(data, "Settings.plist")
    if os.path.exists(settings):
        with open(settings, "rb") as f:
            plistlib.load(f)
if failures:
    sys.exit("\n".join(failures))
print("signals: SIGTERM and SIGINT end the run with a whole trace")
