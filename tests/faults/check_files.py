"""Files the game does not expect, played through the real program, every run
started with the signals and limits as the machine has them.

    check_files.py PROGRAM WORKDIR RESOURCES

- links: links planted in the data folder where the game writes (the old
  fixed temporary "Image_Save.png.part", "Image_Save.png" itself, the host's
  "Pictures" folder, "Settings.plist"), each leading outside it: nothing out
  there is written or changed, the game's files replace the links, the host
  saves no picture through the linked folder and says so.
- fifo: "Settings.plist", a picture ("Hairsaloon_shampoo.png") and a particle
  file ("TapPartical.plist") as FIFOs: the run plays to its end, each FIFO is
  named once with the reason, the settings FIFO is kept aside at the save.
- endless / sparse: the same files as links to /dev/zero, or as 2 GiB sparse
  files: refused unread, peak memory that of a plain run.
- instances: three runs sharing pictures at once on one data folder (two
  salons and the spa): every share saves, and each run's host saves exactly
  the pictures that run saves alone on a folder of its own.
- umask: under umask 000 the game's files and folders are not writable by
  others.
"""
import os
import shutil
import stat
import struct
import sys

import faultrun as fr

exe, work, resources = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
problems = []
PNG = b"\x89PNG\r\n\x1a\n"
# A run that blocks or reads forever is ended before the test's own limit;
# a healthy run takes well under a minute, and a sanitizer build on a loaded
# two-core machine several times that, which this must not mistake for a hang.
HUNG = 480


def salon_shares(salon="mother", shares=2, first=19.5, every=1.0, save_settings=True):
    """To a salon, the panel opened, `shares` shares one after another, then
    (with `save_settings`) a host callback that saves the settings."""
    _, who = fr.SALONS[salon]
    lines = ["4.0 tap 280 280", "7.5 tap 512 384", f"12.0 tap {who[0]} {who[1]}", f"18.0 tap {fr.SETTINGS} {fr.PANEL_Y}"]
    lines += [f"{first + i * every:.2f} tap {fr.SHARE} {fr.PANEL_Y}" for i in range(shares)]
    end = first + shares * every
    if save_settings:
        lines.append(f"{end:.2f} host isAdColonyAdAvailable")
    lines.append(f"{end + 1.0:.2f} quit")
    return "\n".join(lines) + "\n"


def spa_shares(shares, first=28.0, every=1.0):
    lines = ["4.0 tap 280 280", "7.5 tap 512 384", "12.0 tap 282 450", f"22.0 tap {fr.NEXT[0]} {fr.NEXT[1]}",
             f"26.5 tap {fr.SETTINGS} {fr.PANEL_Y}"]
    lines += [f"{first + i * every:.2f} tap {fr.SHARE} {fr.PANEL_Y}" for i in range(shares)]
    lines.append(f"{first + shares * every + 1.0:.2f} quit")
    return "\n".join(lines) + "\n"


def resources_with(tag, make):
    """A copy of the resources (links to each file) with `make(path)` in the
    place of the picture and the particle file under test."""
    d = os.path.join(work, tag, "res")
    os.makedirs(d)
    for name in os.listdir(resources):
        target = os.path.join(d, name)
        if name in ("Hairsaloon_shampoo.png", "TapPartical.plist"):
            make(target)
        else:
            os.symlink(os.path.join(os.path.abspath(resources), name), target)
    return d


def sparse(path):
    with open(path, "wb") as f:
        f.truncate(2 << 30)


def endless(path):
    os.symlink("/dev/zero", path)


def data_folder(tag):
    d = os.path.join(work, tag, "data")
    os.makedirs(d)
    return d


def saved_pictures(run):
    """The files the host says it saved, in order."""
    out = []
    for e in run.logs("Share: picture saved to "):
        out.append(e["text"].split('"')[1])
    return out


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(r, f), folder) for r, ds, fs in os.walk(folder) for f in fs + [
        d for d in ds if os.path.islink(os.path.join(r, d))])


def read(path):
    with open(path, "rb") as f:
        return f.read()


launches = {}

# ---------------------------------------------------------------- links
outside = os.path.join(work, "links", "outside")
os.makedirs(os.path.join(outside, "pictures"))
VICTIMS = {"part": b"someone else's file", "picture": b"someone else's picture",
           "settings": b"<plist><dict><key>IsLocalAppLanguage</key><true/></dict></plist>"}
for name, text in VICTIMS.items():
    with open(os.path.join(outside, name), "wb") as f:
        f.write(text)
    os.chmod(os.path.join(outside, name), 0o600)
links_data = data_folder("links")
os.symlink(os.path.join(outside, "part"), os.path.join(links_data, "Image_Save.png.part"))
os.symlink(os.path.join(outside, "picture"), os.path.join(links_data, "Image_Save.png"))
os.symlink(os.path.join(outside, "settings"), os.path.join(links_data, "Settings.plist"))
os.symlink(os.path.join(outside, "pictures"), os.path.join(links_data, "Pictures"))
launches["links"] = fr.Launch(exe, "links", os.path.join(work, "links"), salon_shares(), links_data, timeout=HUNG)

# ---------------------------------------------------------------- FIFOs, endless and sparse files
NOT_FILES = {"fifo": (os.mkfifo, "a FIFO, not a regular file", "a FIFO, not a regular file"),
             "endless": (endless, "a character device, not a regular file", "a link"),
             "sparse": (sparse, "2147483648 bytes, more than the", "2147483648 bytes, more than the")}
for tag, (make, why, settings_why) in NOT_FILES.items():
    d = data_folder(tag)
    make(os.path.join(d, "Settings.plist"))
    res = resources_with(tag, make)
    # The mother's salon shows the shampoo; its hint hand's sparkles are the particle file.
    launches[tag] = fr.Launch(exe, tag, os.path.join(work, tag), salon_shares(shares=1, first=30.0), d,
                              args=["--resources", res], timeout=HUNG)

# ---------------------------------------------------------------- several instances on one folder
SHARES = 10
INSTANCES = {"mother": salon_shares("mother", SHARES, every=0.9, save_settings=False),
             "baby": salon_shares("baby", SHARES, first=19.7, every=0.95, save_settings=False),
             "spa": spa_shares(SHARES, every=0.85)}
shared = data_folder("instances")
for tag, script in INSTANCES.items():
    launches["alone-" + tag] = fr.Launch(exe, "alone-" + tag, os.path.join(work, "alone-" + tag), script,
                                         data_folder("alone-" + tag), timeout=HUNG)
    launches["shared-" + tag] = fr.Launch(exe, "shared-" + tag, os.path.join(work, "instances"), script, shared,
                                          timeout=HUNG)

# ---------------------------------------------------------------- umask 000
umask_data = os.path.join(work, "umask", "data", "made by the game")
launches["umask"] = fr.Launch(exe, "umask", os.path.join(work, "umask"), salon_shares(shares=1), umask_data,
                              preexec=lambda: os.umask(0), timeout=HUNG)

runs = {tag: l.finish() for tag, l in launches.items()}
for run in runs.values():
    problems += fr.common_problems(run)

# ---------------------------------------------------------------- links
run = runs["links"]
for name, text in VICTIMS.items():
    p = os.path.join(outside, name)
    if read(p) != text or stat.S_IMODE(os.stat(p).st_mode) != 0o600:
        problems.append(f"links: the file outside the data folder ({name}) was changed")
if os.listdir(os.path.join(outside, "pictures")):
    problems.append(f"links: pictures saved through the linked folder: {os.listdir(os.path.join(outside, 'pictures'))}")
if len(run.logs("Image Captured Successfully")) != 2:
    problems.append(f"links: {len(run.logs('Image Captured Successfully'))} shares saved of 2")
if len(run.logs("is a link, not the program's folder")) != 2:
    problems.append("links: the host did not refuse the linked Pictures folder at each share")
for name in ("Image_Save.png", "Settings.plist"):
    p = os.path.join(links_data, name)
    if os.path.islink(p) or not os.path.isfile(p):
        problems.append(f"links: {name} is still not a file of the game's")
if os.path.isfile(os.path.join(links_data, "Image_Save.png")) and read(os.path.join(links_data, "Image_Save.png"))[:8] != PNG:
    problems.append("links: Image_Save.png is no picture")
if len(run.logs("Settings.plist\": a link")) != 1:
    problems.append("links: the linked settings were not refused as a link, once")

# ---------------------------------------------------------------- FIFOs, endless and sparse files
plain_rss = max(runs["alone-" + t].max_rss_kb for t in INSTANCES)
for tag, (make, why, settings_why) in NOT_FILES.items():
    run = runs[tag]
    d = os.path.join(work, tag, "data")
    for name in ("Hairsaloon_shampoo.png", "TapPartical.plist"):
        told = [e for e in run.events if e["ev"] == "log" and name in e["text"] and why in e["text"]]
        if len(told) != 1:
            problems.append(f"{tag}: {name} named with its reason {len(told)} times, expected once")
    told = [e for e in run.logs("Settings.plist") if settings_why in e["text"]]
    if len(told) != 1:
        problems.append(f"{tag}: Settings.plist refused {len(told)} times with \"{settings_why}\", expected once")
    if not run.logs("Image Captured Successfully"):
        problems.append(f"{tag}: the run did not play to its share")
    kept = [f for f in os.listdir(d) if f.startswith("Settings.plist.unreadable-")]
    if len(kept) != 1:
        problems.append(f"{tag}: {kept} kept aside, expected the refused settings")
    p = os.path.join(d, "Settings.plist")
    if os.path.islink(p) or not os.path.isfile(p) or os.path.getsize(p) > 4096:
        problems.append(f"{tag}: Settings.plist was not replaced by the game's own")
    # Refused unread: the run takes what a plain one takes (well under the
    # gigabytes a read of the whole would).
    if run.max_rss_kb > 2 * plain_rss + 100_000:
        problems.append(f"{tag}: peak memory {run.max_rss_kb} kB against {plain_rss} kB of a plain run")

# ---------------------------------------------------------------- several instances
for tag in INSTANCES:
    alone, together = runs["alone-" + tag], runs["shared-" + tag]
    for run in (alone, together):
        n = len(run.logs("Image Captured Successfully"))
        if n != SHARES or run.logs("Image Capture Failed"):
            problems.append(f"{run.tag}: {n} shares saved of {SHARES}; failures: "
                            f"{[e['text'] for e in run.logs('Image Capture Failed')]}")
    # (The data folders are given whole, so the host names whole paths.)
    mine = [read(p) for p in saved_pictures(alone)]
    got = [read(p) for p in saved_pictures(together)]
    if len(mine) != SHARES or len(got) != SHARES:
        problems.append(f"{tag}: {len(mine)} pictures saved alone, {len(got)} together, of {SHARES}")
    wrong = [i for i, (a, b) in enumerate(zip(mine, got)) if a != b]
    if wrong:
        problems.append(f"{tag}: shares {wrong} handed the host another picture than the share saved")
left = [f for f in files_under(shared) if f.endswith((".tmp", ".part"))]
if left:
    problems.append(f"instances: temporaries left behind: {left}")

# ---------------------------------------------------------------- umask 000
run = runs["umask"]
want = {"": 0o755, "Pictures": 0o755, "Image_Save.png": 0o644, "Settings.plist": 0o644}
saved = saved_pictures(run)
if len(saved) != 1:
    problems.append(f"umask: {len(saved)} pictures saved of 1")
else:
    want[os.path.relpath(saved[0], umask_data)] = 0o644
for name, mode in want.items():
    p = os.path.join(umask_data, name)
    got = stat.S_IMODE(os.stat(p).st_mode) if os.path.exists(p) else None
    if got != mode:
        problems.append(f"umask: {name or 'the data folder'} has mode {oct(got) if got is not None else 'none'}, "
                        f"expected {oct(mode)}")

if problems:
    sys.exit("\n".join(problems))
print(f"files: links, FIFOs, endless and sparse files refused; {len(INSTANCES)} instances x {SHARES} shares each "
      f"handed their own picture; umask 000 leaves nothing writable by others (peak memory: plain "
      f"{plain_rss // 1024} MB, " + ", ".join(f"{t} {runs[t].max_rss_kb // 1024} MB" for t in NOT_FILES) +
      f"; walls: {', '.join(f'{r.tag} {r.wall:.1f} s' for r in runs.values())})")
