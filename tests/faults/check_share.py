"""Share pictures that cannot be saved, in every activity: one run of the whole
chain per fault, the settings panel sharing a picture in the salon, the spa,
the make-up and the dress-up before and after done.

    check_share.py PROGRAM WORKDIR

Faults: a full disk (the process may write no file past 64 KiB: the program
ignores the signal of a too-large write itself, so write() fails with EFBIG in
the middle of the picture; the run is started with the signal as the machine
has it), "Image_Save.png" being a folder, a data folder that
cannot exist (a plain file in its path: that stops root too), and, when not
run as root, a read-only data folder. Each failed share is logged once as
"Image Capture Failed: ..." in its own scene, asks for no share sheet and
leaves no partial file; the previous picture stays as it was; the chain goes
on to the activity selection; the stored language is kept. A run without a
fault (its data folder given relative to the working folder) shares five
pictures. And on a disk too full even for the stored settings, the saves the
host's callbacks ask for fail, are logged, and leave the stored language as
it was.
"""
import os
import resource
import shutil
import sys

import faultrun as fr

exe, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
problems = []
LIMIT = 64 * 1024
PREVIOUS = b"the picture shared last time"
SHARES = 5
# Less than the stored settings take: their saves fail too.
SETTINGS_LIMIT = 128


def full_disk(limit=LIMIT):
    resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))


def disk_full_to_the_brim():
    full_disk(SETTINGS_LIMIT)


def data_with_previous(tag, picture_folder=False):
    d = os.path.join(work, tag, "data")
    fr.seed_language(d)
    if picture_folder:
        os.makedirs(os.path.join(d, "Image_Save.png"))
    else:
        with open(os.path.join(d, "Image_Save.png"), "wb") as f:
            f.write(PREVIOUS)
    return d


blocker = os.path.join(work, "unwritable", "plain-file")
os.makedirs(os.path.dirname(blocker))
with open(blocker, "w") as f:
    f.write("a file where the data folder should be")

# (tag, salon, data folder, launch options, previous picture kept?)
cases = [("full-disk", "mother", data_with_previous("full-disk"), {"preexec": full_disk}),
         ("picture-is-a-folder", "baby", data_with_previous("picture-is-a-folder", True), {}),
         ("no-data-folder", "mother", os.path.join(blocker, "data"), {})]
if os.geteuid() != 0:  # root writes into a read-only folder all the same
    cases.append(("read-only", "baby", data_with_previous("read-only"), {}))
    os.chmod(cases[-1][2], 0o555)
else:
    print("as root: the read-only folder case is left out (the other three do not need it)")

ok_data = data_with_previous("ok")
launches = [fr.Launch(exe, "ok", os.path.join(work, "ok"), fr.chain("baby")[0], "data", cwd=os.path.join(work, "ok"))]
for tag, salon, data, opts in cases:
    launches.append(fr.Launch(exe, tag, os.path.join(work, tag), fr.chain(salon)[0], data, **opts))
# The stored settings on a disk too full for them: the host's advert
# callbacks each write a key.
brim_data = os.path.join(work, "brim", "data")
fr.seed_language(brim_data)
brim = fr.Launch(exe, "brim", os.path.join(work, "brim"),
                 "1.0 host isAdColonyAdAvailable\n1.5 host AdColonyVideoShown\n3.0 quit\n", brim_data,
                 preexec=disk_full_to_the_brim)
runs = [l.finish() for l in launches]
for tag, *_ in cases:
    if tag == "read-only":
        os.chmod(os.path.join(work, tag, "data"), 0o755)


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(r, f), folder) for r, _, fs in os.walk(folder) for f in fs)


def chain_problems(run, salon):
    """The scenes of the chain in order, ending in the activity selection."""
    _, stops = fr.chain(salon)
    want = [cls for cls, _, _ in stops]
    want = [c for i, c in enumerate(want) if i == 0 or c != want[i - 1]] + ["level_screen"]
    got = [n for t, n in run.scenes() if t >= stops[0][1] - 0.5]
    return [] if got == want else [f"{run.tag}: scenes {got}, expected {want}"]


def share_times(salon):
    return [(cls, at) for cls, _, at in fr.chain(salon)[1] if at is not None]


# ---------------------------------------------------------------- no fault
ok = runs[0]
problems += fr.common_problems(ok) + chain_problems(ok, "baby")
saved = ok.logs("Image Captured Successfully")
problems += [] if len(saved) == SHARES else [f"ok: {len(saved)} pictures saved of {SHARES}"]
sheets = ok.host_calls("SaveImageAndroidJNI")
problems += [] if len(sheets) == SHARES else [f"ok: {len(sheets)} share sheets of {SHARES}"]
picture = os.path.join(work, "ok", "data", "Image_Save.png")
with open(picture, "rb") as f:
    head = f.read(8)
size = os.path.getsize(picture)
if head != b"\x89PNG\r\n\x1a\n" or size <= LIMIT:
    problems.append(f"ok: the saved picture is not a PNG past the full disk's limit ({size} bytes)")
problems += [f"ok: left behind: {f}" for f in files_under(os.path.join(work, "ok", "data"))
             if f.endswith((".part", ".tmp"))]
problems += fr.language_problems(ok, os.path.join(work, "ok", "data"))

# ---------------------------------------------------------------- each fault
for (tag, salon, data, _), run in zip(cases, runs[1:]):
    problems += fr.common_problems(run) + chain_problems(run, salon)
    failed = run.logs("Image Capture Failed: ")
    where = [(run.scene_at(e["t"]), round(e["t"], 1)) for e in failed]
    want = [(cls, round(at, 1)) for cls, at in share_times(salon)]
    if where != want:
        problems.append(f"{tag}: failures logged at {where}, expected one at each press {want}")
    if run.logs("Image Captured Successfully"):
        problems.append(f"{tag}: a share reported as saved")
    if run.host_calls("SaveImageAndroidJNI"):
        problems.append(f"{tag}: a share sheet asked for a picture that was not saved")
    if tag == "no-data-folder":
        left = files_under(os.path.dirname(blocker))
        if left != ["plain-file"]:
            problems.append(f"{tag}: files left behind: {left}")
        continue
    left = files_under(data)
    want_left = sorted(["Settings.plist"] + ([] if tag == "picture-is-a-folder" else ["Image_Save.png"]))
    if left != want_left:
        problems.append(f"{tag}: data folder holds {left}, expected {want_left}")
    if tag == "picture-is-a-folder":
        if not os.path.isdir(os.path.join(data, "Image_Save.png")):
            problems.append(f"{tag}: the folder in the picture's place is gone")
    else:
        with open(os.path.join(data, "Image_Save.png"), "rb") as f:
            if f.read() != PREVIOUS:
                problems.append(f"{tag}: the previous picture was changed")
    problems += fr.language_problems(run, data)

# ---------------------------------------------------------------- settings that cannot be saved
brim = brim.finish()
problems += fr.common_problems(brim) + fr.language_problems(brim, brim_data)
if len(brim.logs("Settings: cannot write")) != 2:
    problems.append(f"brim: {len(brim.logs('Settings: cannot write'))} failed saves logged of 2")
if files_under(brim_data) != ["Settings.plist"]:
    problems.append(f"brim: data folder holds {files_under(brim_data)}")

if problems:
    sys.exit("\n".join(problems))
print(f"share: {SHARES} pictures saved without a fault; {len(cases)} faults x {SHARES} shares failed cleanly "
      f"(walls: {', '.join(f'{r.tag} {r.wall:.1f} s' for r in runs)})")
