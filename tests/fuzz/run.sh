#!/bin/sh
# Builds the property-list fuzz target with clang and runs it.
#   tests/fuzz/run.sh [seconds]   (default 600)
# Runs on a scratch copy of corpus/, so the committed seeds stay as they are;
# copy interesting new inputs into corpus/ by hand.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${FUZZ_OUT:-$root/build-fuzz}
secs=${1:-600}
mkdir -p "$out/work"
cp "$here"/corpus/* "$out/work/"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I"$root" \
  "$here/plist_fuzz.cpp" "$root/engine/platform/Plist.cpp" "$root/engine/platform/Files.cpp" "$root/engine/platform/Memory.cpp" "$root/engine/core/Log.cpp" \
  "$root/engine/core/Trace.cpp" "$root/engine/core/Json.cpp" \
  $(pkg-config --cflags --libs pugixml) -o "$out/plist_fuzz"
cd "$out"
exec ./plist_fuzz -max_total_time="$secs" -max_len=4096 -dict="$here/plist.dict" \
  -artifact_prefix="$out/" work
