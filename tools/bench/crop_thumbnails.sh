#!/usr/bin/env bash
# What framing a thumbnail costs: talvik-batch making 300 x 300 thumbnails
# of 2,400 x 1,600 photo-like JPEG files (and 1,600 x 1,200 PNG files) by
# --fit outside (the fit a crop starts from), --fit cover by the centre, by
# entropy and by attention, and --fit contain, one job, with
# vipsthumbnail's --smartcrop attention beside them; hyperfine's means,
# and each against the centred cover.
#   tools/bench/crop_thumbnails.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
batch=$build/tools/batch/talvik-batch
corpus=$root/build/bench-corpus/crop
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=12
runs=${RUNS:-5}
convert=$(command -v magick || command -v convert)

mkdir -p "$corpus/jpg" "$corpus/png"
for ((i = 1; i <= count; i++)); do
  [ -f "$corpus/png/photo$i.png" ] && continue
  "$convert" -seed "$i" -size 2400x1600 plasma:fractal -quality 90 "$corpus/jpg/photo$i.jpg"
  "$convert" -seed "$i" -size 1600x1200 plasma:fractal -type TrueColor "png24:$corpus/png/photo$i.png"
done

for set in jpg png; do
  sources=$corpus/$set
  out=$work/$set
  fresh="rm -rf $out && mkdir -p $out"
  hyperfine --style basic --warmup 1 --runs "$runs" --prepare "$fresh" --export-csv "$work/$set.csv" \
    -n outside "$batch -q --jobs 1 --width 300 --height 300 --fit outside --strip --out $out $sources/*" \
    -n cover-centre "$batch -q --jobs 1 --width 300 --height 300 --fit cover --strip --out $out $sources/*" \
    -n cover-entropy "$batch -q --jobs 1 --width 300 --height 300 --fit cover --gravity entropy --strip --out $out $sources/*" \
    -n cover-attention "$batch -q --jobs 1 --width 300 --height 300 --fit cover --gravity attention --strip --out $out $sources/*" \
    -n contain "$batch -q --jobs 1 --width 300 --height 300 --fit contain --strip --out $out $sources/*" \
    -n vips-attention "VIPS_CONCURRENCY=1 vipsthumbnail -s 300x300 --smartcrop attention -o '$out/%s.$set[strip]' $sources/*" \
    >/dev/null
  echo "$set ($count files, 300 x 300): mean seconds, and against cover-centre"
  awk -F, 'NR > 1 { name[NR] = $1; mean[NR] = $2; if ($1 == "cover-centre") base = $2 }
           END { for (i = 2; i <= NR; i++) printf "  %-16s %7.3f s  %5.2f\n", name[i], mean[i], mean[i] / base }' \
    "$work/$set.csv"
done
