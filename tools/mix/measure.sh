#!/bin/sh
# Records what the real program sends to its sound card over a walk through
# every activity, and measures it: integrated loudness (EBU R128), true peak,
# the highest sample and the number of clipped samples, for each walk and for
# all of them played one after the other.
#
#   tools/mix/measure.sh PROGRAM [WORKDIR [SCRIPT...]]
#
# The program runs in a real window under Xvfb (a virtual display) with SDL's
# disk audio driver, which writes the mixed output, in real time, to a raw
# file (signed 16-bit, stereo, 44.1 kHz as the game opens it). The walks
# default to the mother's salon with every tool, the whole spa, the make-up
# and the wardrobe (tests/driver/salon_mother.script, tests/spa/spa_walk.script,
# tests/makeup/data/makeup.script, tools/mix/dressup.script). Needs Xvfb, sox,
# ffmpeg, python3-numpy (tools/packages.txt). It plays in real time (about
# four and a half minutes): a measurement, not a test.
set -eu
# Debian's Python, which has numpy (a python3 earlier in PATH may not).
python=/usr/bin/python3
[ -x "$python" ] || python=python3
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
top=$(dirname "$(dirname "$here")")
work=${2:-$(mktemp -d /tmp/dazzle-mix.XXXXXX)}
mkdir -p "$work"
work=$(realpath "$work")
[ $# -ge 2 ] && shift 2 || shift $#
[ $# -gt 0 ] || set -- "$top/tests/driver/salon_mother.script" "$top/tests/spa/spa_walk.script" \
    "$top/tests/makeup/data/makeup.script" "$here/dressup.script"

# A display of our own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT INT TERM
i=0
while [ ! -e "/tmp/.X11-unix/X$display" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done

measure() {  # RAW: prints the figures of one recording
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" "${1%.raw}.wav"
    ffmpeg -hide_banner -nostats -i "${1%.raw}.wav" -af ebur128=peak=true -f null - 2>"${1%.raw}.ebur128.txt"
    "$python" - "$1" "${1%.raw}.ebur128.txt" <<'PY'
import re, sys
import numpy as np
x = np.fromfile(sys.argv[1], dtype="<i2")
text = open(sys.argv[2]).read().split("Summary:")[-1]
loud = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", text).group(1)
peak = re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", text).group(1)
top = int(np.abs(x.astype(np.int32)).max()) if len(x) else 0
clipped = int(np.count_nonzero((x >= 32767) | (x <= -32768)))
print(f"  {len(x) / 2 / 44100:.1f} s, integrated loudness {loud} LUFS, true peak {peak} dBFS, "
      f"highest sample {20 * np.log10(max(top, 1) / 32768):.2f} dBFS, clipped samples {clipped}")
PY
}

n=0
: >"$work/all.raw"
for script in "$@"; do
    n=$((n + 1))
    name=$(basename "$script" .script)
    # Pictures and dumps are left out: they only slow the frames down.
    grep -v -E '^[0-9.]+[[:space:]]+(screenshot|dump)' "$script" >"$work/$n-$name.script"
    rm -f "$work/$n-$name.raw"
    DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$n-$name.raw" \
        "$program" --script "$work/$n-$name.script" --trace "$work/$n-$name.trace.json" \
        --data-dir "$work/data-$n" --analytics-endpoint none --seed 1 >"$work/$n-$name.log" 2>&1
    echo "$name:"
    measure "$work/$n-$name.raw"
    cat "$work/$n-$name.raw" >>"$work/all.raw"
done
echo "all walks:"
measure "$work/all.raw"
echo "recordings: $work"
