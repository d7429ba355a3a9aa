"""The game program runs headless for two seconds, exits 0 and prints JSON lines."""
import json
import os
import shutil
import subprocess
import sys

exe, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
p = subprocess.run([exe, "--headless", "--until", "2", "--trace", "-", "--data-dir", os.path.join(work, "data"),
                    # a closed local port: tests never send traffic off this machine
                    "--analytics-endpoint", "http://127.0.0.1:9"],
                   cwd=work, capture_output=True, text=True, timeout=120)
if p.returncode != 0:
    sys.exit(f"exit code {p.returncode}: {p.stderr[-2000:]}")
lines = [l for l in p.stdout.splitlines() if l]
if not lines:
    sys.exit("no trace lines on standard output")
for l in lines:
    o = json.loads(l)
    if "t" not in o or "ev" not in o:
        sys.exit(f"line without t/ev: {l}")
if not any(json.loads(l)["ev"] == "scene" for l in lines):
    sys.exit("no scene was started")
print(f"smoke: {len(lines)} JSON trace lines")
