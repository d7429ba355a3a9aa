#!/usr/bin/env python3
"""Checks of the generator itself, run by CTest:

- the orchestrator runs modules, writes the manifest, reports a name written
  by two modules and a module that fails, and removes files an earlier run
  wrote that nobody writes any more;
- the whole generator writes the same bytes on two runs (it is repeatable).

    check_generate.py [--quick]   (--quick skips the repeatability run)
"""

from __future__ import annotations

import hashlib
import pathlib
import subprocess
import sys
import tempfile
import textwrap

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import generate  # noqa: E402

failures: list[str] = []


def check(cond: bool, what: str) -> None:
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)


def fake_module(folder: pathlib.Path, name: str, body: str) -> None:
    (folder / f"{name}.py").write_text(textwrap.dedent(body), encoding="utf-8")


def run_with_fakes(tmp: pathlib.Path, modules: dict[str, str], out: pathlib.Path) -> subprocess.CompletedProcess:
    """Runs a copy of generate.py beside fake modules (same code, other module list)."""
    src = (HERE / "generate.py").read_text(encoding="utf-8")
    names = ", ".join(f'"{m}"' for m in modules)
    src = src.replace(src[src.index("MODULES = ["):src.index("]", src.index("MODULES = [")) + 1], f"MODULES = [{names}]")
    (tmp / "generate.py").write_text(src, encoding="utf-8")
    for name, body in modules.items():
        fake_module(tmp, name, body)
    return subprocess.run([sys.executable, str(tmp / "generate.py"), "--out", str(out), "--jobs", "2"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


WRITER = """
import pathlib
def generate(out, jobs):
    names = {names!r}
    for n in names:
        (pathlib.Path(out) / n).write_text(n)
    return names
"""


def orchestrator_checks() -> None:
    with tempfile.TemporaryDirectory() as t:
        tmp = pathlib.Path(t)
        out = tmp / "res"
        r = run_with_fakes(tmp, {"m_a": WRITER.format(names=["a 1.png", "old.mp3"]),
                                 "m_b": WRITER.format(names=["b.plist"])}, out)
        check(r.returncode == 0, "two modules run: success")
        manifest = (out / "manifest.txt").read_text(encoding="utf-8").splitlines()
        check(manifest == ["a 1.png", "b.plist", "old.mp3"], "manifest lists every file, sorted, spaces kept")

        # A later run in which nobody writes "old.mp3" any more removes it.
        r = run_with_fakes(tmp, {"m_a": WRITER.format(names=["a 1.png"]),
                                 "m_b": WRITER.format(names=["b.plist"])}, out)
        check(r.returncode == 0 and not (out / "old.mp3").exists(), "stale file of an earlier run removed")
        check((out / "a 1.png").exists(), "current files kept")

    with tempfile.TemporaryDirectory() as t:
        tmp = pathlib.Path(t)
        r = run_with_fakes(tmp, {"m_a": WRITER.format(names=["same.png"]),
                                 "m_b": WRITER.format(names=["same.png", "b.png"])}, tmp / "res")
        check(r.returncode != 0 and '"same.png" written by m_a, m_b' in r.stdout, "a name written twice fails the run")

    with tempfile.TemporaryDirectory() as t:
        tmp = pathlib.Path(t)
        r = run_with_fakes(tmp, {"m_a": WRITER.format(names=["a.png"]),
                                 "m_b": "def generate(out, jobs):\n    raise RuntimeError('drawing broke')\n"},
                           tmp / "res")
        check(r.returncode != 0 and "drawing broke" in r.stdout and "m_b: failed" in r.stdout,
              "a failing module fails the run and shows its error")

    with tempfile.TemporaryDirectory() as t:
        tmp = pathlib.Path(t)
        r = run_with_fakes(tmp, {"m_a": "def generate(out, jobs):\n    return ['never written.png']\n"}, tmp / "res")
        check(r.returncode != 0 and "did not write" in r.stdout, "a module claiming a file it did not write fails")

    check(len(generate.read_needed()) > 600, "the list of needed files is read")


def digest(folder: pathlib.Path) -> dict[str, str]:
    return {p.name: hashlib.sha256(p.read_bytes()).hexdigest() for p in sorted(folder.iterdir()) if p.is_file()}


def repeatability_check() -> None:
    with tempfile.TemporaryDirectory() as t:
        runs = []
        for k in (1, 2):
            out = pathlib.Path(t) / f"run{k}"
            r = subprocess.run([sys.executable, str(HERE / "generate.py"), "--out", str(out)],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            check(r.returncode == 0, f"run {k} of the generator succeeds")
            if r.returncode != 0:
                print(r.stdout[-3000:])
            runs.append(digest(out))
        differ = sorted(n for n in set(runs[0]) | set(runs[1]) if runs[0].get(n) != runs[1].get(n))
        check(len(runs[0]) > 100 and not differ, f"two runs write the same bytes (differ: {differ[:5]})")


if __name__ == "__main__":
    orchestrator_checks()
    if "--quick" not in sys.argv:
        repeatability_check()
    sys.exit(1 if failures else 0)
