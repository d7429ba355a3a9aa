"""The build holds the layering: each library's sources see the headers of
what it links and nothing else. A header is tried from one source file of
each library, with that file's own compile flags (compile_commands.json).

    check_layering.py BUILD_DIR SOURCE_DIR
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

build, source = sys.argv[1:3]

# (the library, one of its source files, a header, whether it may include it)
TABLE = [
    ("dzengine", "engine/core/Log.cpp", "engine/scene/Node.h", True),
    ("dzengine", "engine/core/Log.cpp", "app/Globals.h", False),
    ("dzengine", "engine/scene/Node.cpp", "bridge/Host.h", False),
    ("dz_bridge", "bridge/Host.cpp", "bridge/ViewSqueeze.h", True),
    ("dz_bridge", "bridge/Host.cpp", "app/Globals.h", False),
    ("dz_bridge", "bridge/Host.cpp", "common/SettingPanal.h", False),
    ("dz_app", "app/Globals.cpp", "bridge/demoClass.h", True),
    ("dz_app", "app/Globals.cpp", "app/SceneRouter.h", True),
    ("dz_app", "app/Globals.cpp", "common/SettingPanal.h", False),
    ("dz_app", "app/Globals.cpp", "common/SceneFrame.h", False),
    ("dz_app", "app/Globals.cpp", "menus/MainScreen.h", False),
    ("dz_common", "common/SettingPanal.cpp", "app/Globals.h", True),
    ("dz_common", "common/SettingPanal.cpp", "common/SceneFrame.h", False),
    ("dz_common", "common/SettingPanal.cpp", "menus/level_screen.h", False),
    ("dz_frame", "common/ActivityLayer.cpp", "common/SettingPanal.h", True),
    ("dz_frame", "common/ActivityLayer.cpp", "menus/level_screen.h", False),
    ("dz_menus", "menus/MainScreen.cpp", "common/SceneFrame.h", True),
    ("dz_menus", "menus/MainScreen.cpp", "salon/Register.h", False),
    ("dz_menus", "menus/MainScreen.cpp", "spa/Register.h", False),
    ("dz_salon", "salon/Register.cpp", "menus/Register.h", False),
    ("dz_spa", "spa/Register.cpp", "makeup/Register.h", False),
    ("dz_makeup", "makeup/Register.cpp", "dressup/Register.h", False),
    ("dz_dressup", "dressup/Register.cpp", "spa/Register.h", False),
    ("dazzle", "game/GameScenes.cpp", "dressup/Register.h", True),
    ("dazzle", "game/GameScenes.cpp", "menus/Register.h", True),
    # The Android bridge's library compiles engine and bridge sources again for
    # itself; it sees those two layers and nothing above them.
    ("dzjni", "bridge/Host.cpp", "engine/core/Trace.h", True),
    ("dzjni", "bridge/Host.cpp", "app/Globals.h", False),
    ("dzjni", "bridge/android/JniHost.cpp", "bridge/Host.h", True),
    ("dzjni", "bridge/android/JniHost.cpp", "bridge/android/JniHelper.h", True),
    ("dzjni", "bridge/android/JniHost.cpp", "app/Globals.h", False),
    ("dzjni", "bridge/Host.cpp", "common/SettingPanal.h", False),
    ("dzjni", "bridge/Host.cpp", "bridge/desktop/DesktopHost.h", False),
]

# A source can be compiled by several targets (the JNI library, test programs):
# each compilation is told apart by its target's object folder,
# CMakeFiles/<target>.dir/, whatever the generator (Ninja writes the object's
# path from the top of the build, Make from the target's own folder).
OBJECT_DIR = re.compile(r"CMakeFiles/([^/\s]+)\.dir/")
with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
    entries = json.load(f)
commands = {}
for e in entries:
    text = e.get("output") or e.get("command") or " ".join(e.get("arguments", []))
    m = OBJECT_DIR.search(text)
    if m:
        commands[(m.group(1), os.path.realpath(e["file"]))] = e


def flags_of(target, src):
    e = commands.get((target, os.path.realpath(os.path.join(source, src))))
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
    for target, src, header, allowed in TABLE:
        flags = flags_of(target, src)
        if flags is None:
            failures.append(f"{src}: no compilation of it for {target} in the build")
            continue
        # The stub sits outside the source tree, so only the include roots can find the header.
        stub = os.path.join(tmp, "stub.cpp")
        with open(stub, "w", encoding="utf-8") as f:
            f.write(f'#include "{header}"\n')
        p = subprocess.run(flags + ["-fsyntax-only", stub], capture_output=True, text=True)
        if (p.returncode == 0) != allowed:
            failures.append(f"{src} ({target}) {'should' if allowed else 'must not'} see {header}: {p.stderr[-400:]}")
if failures:
    sys.exit("\n".join(failures))
print(f"layering: {len(TABLE)} includes checked")
