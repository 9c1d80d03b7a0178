#!/usr/bin/env bash
# Peak memory and time of talvik-batch making 6,000 x 6,000 results of
# 12,000 x 12,000 sources: the rows road's targets. Prints a Markdown table.
#
#   tools/bench/stream_memory.sh                      # 3 runs per case
#   RUNS=1 tools/bench/stream_memory.sh               # a quicker look
#   BASELINE=/path/to/older/talvik-batch tools/bench/stream_memory.sh
#
# The sources are made once with tools/bench/make_test_image (smooth
# gradients with grain, 8-bit RGB; a baseline JPEG of quality 90 and a PNG)
# in build/bench-corpus/large, as the thumbnail benchmark makes them; a copy
# of the JPEG gets an EXIF orientation of 6, so that its result is turned.
# Memory is the largest resident set of the runs (/usr/bin/time -f %M), time
# the shortest wall time. With BASELINE, that program is measured beside.
#
# Targets: without a turn, within 64 MiB plus the result file's bytes; with
# a turn, within one 8-bit copy of the result plus 32 MiB.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${RUNS:-3}
root=$PWD
build=$root/build/release
large=$root/build/bench-corpus/large
work=$root/build/bench-run/stream
side=6000

scripts/ensure-packages cmake make g++ zlib1g-dev libjpeg62-turbo-dev liblcms2-dev libbenchmark-dev time >&2

echo "Building talvik-batch and make_test_image (release) in build/release" >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVIK_BUILD_APP=OFF -DTALVIK_BUILD_TESTS=OFF \
  -DTALVIK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 2 --target talvik-batch make_test_image >/dev/null
batch=$build/tools/batch/talvik-batch

mkdir -p "$large"
for format in jpg png; do
  [ -f "$large/large.$format" ] && continue
  echo "Making the 12,000 x 12,000 $format source" >&2
  "$build/tools/bench/make_test_image" 12000 12000 "$large/large.$format"
done
# An APP1 marker right after the start of image: EXIF, big-endian, one IFD
# entry, Orientation (0x0112) = 6, turned 90 degrees clockwise.
if [ ! -f "$large/large_turned.jpg" ]; then
  {
    head -c 2 "$large/large.jpg"
    printf '\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00\x00\x00\x00\x00'
    tail -c +3 "$large/large.jpg"
  } >"$large/large_turned.jpg"
fi

# Runs one case $runs times; prints "peak-KiB seconds result-bytes".
measure() {
  local program=$1 source=$2
  shift 2
  local peak=0 best="" bytes=0 line kib seconds
  for _ in $(seq "$runs"); do
    rm -rf "$work" && mkdir -p "$work"
    line=$(/usr/bin/time -f '%M %e' "$program" --jobs 1 --size "${side}x$side" "$@" --out "$work" "$source" 2>&1 >/dev/null |
      tail -n 1)
    kib=${line% *}
    seconds=${line#* }
    ((kib > peak)) && peak=$kib
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
    bytes=$(stat -c %s "$work"/*)
  done
  echo "$peak $best $bytes"
}

mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
verdict() { awk -v m="$1" -v t="$2" 'BEGIN { print (m <= t ? "met" : "NOT met") }'; }

header="| case | result file | peak memory | target | | time |"
rule="|---|---|---|---|---|---|"
if [ -n "${BASELINE:-}" ]; then
  header="$header baseline memory | baseline time |"
  rule="$rule---|---|"
fi
echo "$header"
echo "$rule"
copy=$((side * side * 3))
for source_case in "JPEG, no turn|large.jpg|--no-rotate" "PNG|large.png|" "JPEG turned by EXIF 6|large_turned.jpg|"; do
  IFS='|' read -r name file options <<<"$source_case"
  # shellcheck disable=SC2086
  read -r kib seconds bytes <<<"$(measure "$batch" "$large/$file" $options)"
  if [ "$file" = large_turned.jpg ]; then
    target=$(mib $((copy + (32 << 20))))
    what="8-bit copy + 32 MiB"
  else
    target=$(mib $(((64 << 20) + bytes)))
    what="64 MiB + file"
  fi
  memory=$(mib $((kib * 1024)))
  row="| $name | $(mib "$bytes") MiB | $memory MiB | $target MiB ($what) | $(verdict "$memory" "$target") | $seconds s |"
  if [ -n "${BASELINE:-}" ]; then
    # shellcheck disable=SC2086
    read -r baseKib baseSeconds _ <<<"$(measure "$BASELINE" "$large/$file" $options)"
    row="$row $(mib $((baseKib * 1024))) MiB | $baseSeconds s |"
  fi
  echo "$row"
done
