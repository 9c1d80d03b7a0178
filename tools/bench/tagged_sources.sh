#!/usr/bin/env bash
# What converting colours costs thumbnail mode: the same pictures untagged
# and tagged with a wide-gamut profile (assigned, not converted, by
# ImageMagick), each set made into 800 x 600 thumbnails by one job.
#   tools/bench/tagged_sources.sh BUILD SOURCES [RUNS]
# BUILD is a build folder with talvik-batch and make_profile (benchmarks
# on); SOURCES a folder of JPEG and PNG files. Prints a table row for
# docs/benchmark.md. Run it on an otherwise idle machine.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD SOURCES [RUNS]" >&2
  exit 2
fi
build=$(realpath "$1") sources=$(realpath "$2") runs=${3:-10}
"$(dirname "$0")/../../scripts/ensure-packages" imagemagick hyperfine liblcms2-dev >&2
batch=$build/tools/batch/talvik-batch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tools/bench/make_profile" "$work/wide.icc"
mkdir -p "$work/untagged" "$work/tagged"
for file in "$sources"/*.jpg "$sources"/*.png; do
  [ -f "$file" ] || continue
  name=$(basename "$file")
  convert "$file" -strip "$work/untagged/$name"
  convert "$work/untagged/$name" -profile "$work/wide.icc" "$work/tagged/$name"
done
count=$(find "$work/untagged" -type f | wc -l)

fresh="rm -rf $work/out && mkdir -p $work/out"
hyperfine --style basic --warmup 1 --runs "$runs" --prepare "$fresh" --export-csv "$work/times.csv" \
  -n untagged "$batch --jobs 1 --size 800x600 --out $work/out $work/untagged/*" \
  -n tagged "$batch --jobs 1 --size 800x600 --out $work/out $work/tagged/*" >&2

mean() { awk -F, -v n="$1" '$1 == n { print $2 }' "$work/times.csv"; }
untagged=$(mean untagged)
tagged=$(mean tagged)
awk -v u="$untagged" -v t="$tagged" -v c="$count" \
  'BEGIN { printf "| %d files | %.3f s | %.3f s | %+.1f %% |\n", c, u, t, (t / u - 1) * 100 }'
