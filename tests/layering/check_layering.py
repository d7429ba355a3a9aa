"""The build holds the layering: each library's sources see the headers of
what it links and nothing else. A header is tried from one source file of
each library, with that file's own compile flags (compile_commands.json).

    check_layering.py BUILD_DIR SOURCE_DIR
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

build, source = sys.argv[1:3]

# (a source file of the library, a header, whether it may include it)
TABLE = [
    ("engine/core/Log.cpp", "engine/scene/Node.h", True),
    ("engine/core/Log.cpp", "app/Globals.h", False),
    ("engine/scene/Node.cpp", "bridge/Host.h", False),
    ("bridge/Host.cpp", "bridge/ViewSqueeze.h", True),
    ("bridge/Host.cpp", "app/Globals.h", False),
    ("bridge/Host.cpp", "common/SettingPanal.h", False),
    ("app/Globals.cpp", "bridge/demoClass.h", True),
    ("app/Globals.cpp", "app/SceneRouter.h", True),
    ("app/Globals.cpp", "common/SettingPanal.h", False),
    ("app/Globals.cpp", "common/SceneFrame.h", False),
    ("app/Globals.cpp", "menus/MainScreen.h", False),
    ("common/SettingPanal.cpp", "app/Globals.h", True),
    ("common/SettingPanal.cpp", "common/SceneFrame.h", False),
    ("common/SettingPanal.cpp", "menus/level_screen.h", False),
    ("common/ActivityLayer.cpp", "common/SettingPanal.h", True),
    ("common/ActivityLayer.cpp", "menus/level_screen.h", False),
    ("menus/MainScreen.cpp", "common/SceneFrame.h", True),
    ("menus/MainScreen.cpp", "salon/Register.h", False),
    ("menus/MainScreen.cpp", "spa/Register.h", False),
    ("salon/Register.cpp", "menus/Register.h", False),
    ("spa/Register.cpp", "makeup/Register.h", False),
    ("makeup/Register.cpp", "dressup/Register.h", False),
    ("dressup/Register.cpp", "spa/Register.h", False),
    ("game/GameScenes.cpp", "dressup/Register.h", True),
    ("game/GameScenes.cpp", "menus/Register.h", True),
]

# The libraries' own compilations (test programs build a few sources again with rules of their own).
with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
    commands = {os.path.realpath(e["file"]): e for e in json.load(f)
                if " -o tests/" not in e.get("command", " ".join(e.get("arguments", [])))}


def flags_of(src):
    e = commands.get(os.path.realpath(os.path.join(source, src)))
    if e is None:
        return None
    words = e["arguments"] if "arguments" in e else shlex.split(e["command"])
    keep, i = [words[0]], 1
    while i < len(words):
        w = words[i]
        if w in ("-I", "-isystem", "-D"):
            keep += [w, words[i + 1]]
            i += 2
            continue
        if w.startswith(("-I", "-isystem", "-D", "-std=")):
            keep.append(w)
        i += 1
    return keep


failures = []
with tempfile.TemporaryDirectory() as tmp:
    for src, header, allowed in TABLE:
        flags = flags_of(src)
        if flags is None:
            failures.append(f"{src}: not in the build")
            continue
        # The stub sits outside the source tree, so only the include roots can find the header.
        stub = os.path.join(tmp, "stub.cpp")
        with open(stub, "w", encoding="utf-8") as f:
            f.write(f'#include "{header}"\n')
        p = subprocess.run(flags + ["-fsyntax-only", stub], capture_output=True, text=True)
        if (p.returncode == 0) != allowed:
            failures.append(f"{src} {'should' if allowed else 'must not'} see {header}: {p.stderr[-400:]}")
if failures:
    sys.exit("\n".join(failures))
print(f"layering: {len(TABLE)} includes checked")
