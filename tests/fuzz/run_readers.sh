#!/bin/sh
# Builds one of the readers' fuzz targets with clang and runs it.
#   tests/fuzz/run_readers.sh settings|script [seconds]   (default 600)
# Runs on a scratch copy of corpus_<name>_fuzz/, so the committed seeds stay
# as they are; copy interesting new inputs into that folder by hand.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
name=${1:?settings or script}_fuzz
secs=${2:-600}
out=${FUZZ_OUT:-$root/build-fuzz}/$name
case $name in
settings_fuzz) extra="engine/platform/Settings.cpp engine/platform/Plist.cpp engine/platform/Files.cpp engine/platform/Memory.cpp engine/core/Platform.cpp"; dict=$here/plist.dict ;;
script_fuzz) extra="engine/driver/Script.cpp engine/driver/Monkey.cpp"; dict=$here/script.dict ;;
*) echo "unknown target $name" >&2; exit 2 ;;
esac
mkdir -p "$out/work"
cp "$here/corpus_$name"/* "$out/work/"
srcs=""
for f in $extra engine/core/Log.cpp engine/core/Trace.cpp engine/core/Json.cpp; do srcs="$srcs $root/$f"; done
# shellcheck disable=SC2086
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I"$root" "$here/$name.cpp" $srcs \
  $(pkg-config --cflags --libs pugixml) -o "$out/$name"
cd "$out"
exec ./"$name" -max_total_time="$secs" -max_len=4096 -dict="$dict" -artifact_prefix="$out/" work
