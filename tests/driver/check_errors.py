"""Options and scripts that ask the absurd end at once with status 2 and a
line on standard error that names the problem (no frame is run); a missing
resources folder is named up front too (status 1, as any failed start)."""
import os
import shutil
import subprocess
import sys

exe, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(os.path.join(work, "a folder"))


def script(name, text):
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write(text)
    return path


cases = [
    (["--until", "inf"], "--until"),
    (["--until", "1e300"], "--until"),
    (["--until", "nan"], "--until"),
    (["--window", "16384x16384"], "--window"),
    (["--script", os.path.join(work, "a folder")], "a folder"),
    (["--script", script("late.script", "0 tap 1 1\n1e18 tap 2 2\n")], "line 2"),
    (["--script", script("drag.script", "0 drag 0 0 1 1 1e7\n")], "line 1"),
    (["--resources", os.path.join(work, "no resources here")], "no resources here", 1),
]
failures = []
for args, named, *code in cases:
    want = code[0] if code else 2
    p = subprocess.run([exe, "--headless", "--data-dir", os.path.join(work, "data"),
                        "--analytics-endpoint", "http://127.0.0.1:9", "--trace", "-"] + args,
                       cwd=work, capture_output=True, text=True, timeout=120)
    if p.returncode != want or named not in p.stderr or p.stdout:
        failures.append(f"{args}: status {p.returncode}, stderr {p.stderr.strip()[:200]!r}, "
                        f"{len(p.stdout.splitlines())} trace lines")
if failures:
    sys.exit("\n".join(failures))
print(f"errors: {len(cases)} bad invocations refused up front")
