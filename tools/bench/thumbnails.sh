# The thumbnail part of compare.sh (sourced by it, after the window road's
# part, with its corpus, build and helpers): talvik-batch --size against
# vipsthumbnail (one process for all files, one thread) and ImageMagick's
# quality resize (mogrify -resize), side by side in one run, and what
# --linear costs over --size; the zone-plate PSNR of each against an exact
# double-precision Lanczos-3 resize; and the peak memory of 12,000 x 12,000
# sources made into 800 x 800 thumbnails.

zone=$build/tools/bench/zone_plate
large=$corpus/large

# Times the five thumbnail commands for one format; hyperfine's CSV goes to $work.
time_thumbnails() {
  local format=$1 size=$2
  local sources=$corpus/$format out=$work/thumb-$format
  local fresh="rm -rf $out && mkdir -p $out/t $out/l $out/w $out/v $out/m"
  echo "Timing thumbnails of $format ($count files to fit $size), $runs runs each" >&2
  hyperfine --style basic --warmup 1 --runs "$runs" --prepare "$fresh" --export-csv "$work/thumb-$format.csv" \
    -n talvik-size "$batch --jobs 1 --size $size --out $out/t $sources/*" \
    -n talvik-linear "$batch --jobs 1 --size $size --linear --out $out/l $sources/*" \
    -n talvik-window "$batch --jobs 1 --width ${size%x*} --height ${size#*x} --out $out/w $sources/*" \
    -n vipsthumbnail "VIPS_CONCURRENCY=1 vipsthumbnail -s $size -o $out/v/%s.$format $sources/*" \
    -n imagemagick-resize "mogrify -limit thread 1 -path $out/m -resize $size -quality 75 $sources/*" \
    >&2
}

time_thumbnails jpg 800x600
time_thumbnails png 640x480

# The zone plate fitted to 800 x 600 by each tool, written as PNG; prints the
# PSNR of each, in the order talvik --size, window road, vipsthumbnail,
# ImageMagick.
plate=$work/zoneplate
"$zone" make "$plate"
zone_psnr() {
  local source=$1 stem=${1%.*}
  local out=$plate/out-$stem
  rm -rf "$out" && mkdir -p "$out"/t "$out"/w "$out"/v "$out"/m
  "$batch" --jobs 1 --size 800x600 --to png --out "$out/t" "$plate/$source" >&2
  "$batch" --jobs 1 --width 800 --height 533 --to png --out "$out/w" "$plate/$source" >&2
  VIPS_CONCURRENCY=1 vipsthumbnail -s 800x600 -o "$out/v/%s.png" "$plate/$source" >&2
  mogrify -limit thread 1 -path "$out/m" -format png -resize 800x600 "$plate/$source" >&2
  for tool in t w v m; do printf '%s ' "$("$zone" psnr "$plate/$source" "$out/$tool/$stem.png")"; done
}
read -r psnrPngT psnrPngW psnrPngV psnrPngM <<<"$(zone_psnr zoneplate.png)"
read -r psnrJpgT psnrJpgW psnrJpgV psnrJpgM <<<"$(zone_psnr zoneplate_q95.jpg)"

# Peak resident memory, in MiB, of a command.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'; }
mkdir -p "$large"
[ -f "$large/large.jpg" ] || "$build/tools/bench/make_test_image" 12000 12000 "$large/large.jpg"
[ -f "$large/large.png" ] || "$build/tools/bench/make_test_image" 12000 12000 "$large/large.png"
rm -rf "$work/large" && mkdir -p "$work/large"
memJpgT=$(peak "$batch" --jobs 1 --size 800x800 --out "$work/large" "$large/large.jpg")
memPngT=$(peak "$batch" --jobs 1 --size 800x800 --out "$work/large" "$large/large.png")
memJpgV=$(peak env VIPS_CONCURRENCY=1 vipsthumbnail -s 800x800 -o "$work/large/v_%s.jpg" "$large/large.jpg")
memPngV=$(peak env VIPS_CONCURRENCY=1 vipsthumbnail -s 800x800 -o "$work/large/v_%s.png" "$large/large.png")

cat <<EOF

## Thumbnails

Mean wall time of $runs runs, each command over all $count files of a format,
one job and one thread: \`talvik-batch --size WxH\`, the same in linear light
(\`--linear\`), the window road (\`--width W --height H\`),
\`vipsthumbnail -s WxH\` (one process for all files, \`VIPS_CONCURRENCY=1\`)
and \`mogrify -resize WxH\`.

| set | talvik --size | talvik --size --linear | talvik window road | vipsthumbnail | ImageMagick -resize | talvik / vipsthumbnail | --linear / --size |
|---|---|---|---|---|---|---|---|
EOF
declare -A thumbRatio linearRatio
for format in jpg png; do
  t=$(mean "thumb-$format" talvik-size)
  l=$(mean "thumb-$format" talvik-linear)
  w=$(mean "thumb-$format" talvik-window)
  v=$(mean "thumb-$format" vipsthumbnail)
  m=$(mean "thumb-$format" imagemagick-resize)
  thumbRatio[$format]=$(ratio "$t" "$v")
  linearRatio[$format]=$(ratio "$l" "$t")
  printf '| %s | %.3f s | %.3f s | %.3f s | %.3f s | %.3f s | %s | %s |\n' "$format" "$t" "$l" "$w" "$v" "$m" \
    "${thumbRatio[$format]}" "${linearRatio[$format]}"
done
windowRatio=$(ratio "$(mean thumb-jpg talvik-size)" "$(mean thumb-jpg talvik-window)")
jpgGain=$(awk -v a="$psnrJpgT" -v b="$psnrJpgV" 'BEGIN { printf "%.2f", a - b }')

cat <<EOF

Quality: PSNR in dB of the 2400 x 1600 grey zone plate fitted to 800 x 600
(800 x 533), each result written as PNG, against an exact double-precision
Lanczos-3 resize of the source's full decode (\`zone_plate psnr\`).

| source | talvik --size (Lanczos-3) | talvik window road (nearest) | vipsthumbnail | ImageMagick -resize |
|---|---|---|---|---|
| PNG | $psnrPngT | $psnrPngW | $psnrPngV | $psnrPngM |
| JPEG, quality 95 | $psnrJpgT | $psnrJpgW | $psnrJpgV | $psnrJpgM |

Peak resident memory of one 12,000 x 12,000 source made into an 800 x 800
thumbnail (\`/usr/bin/time -f %M\`):

| source | talvik --size 800x800 | vipsthumbnail -s 800x800 |
|---|---|---|
| baseline JPEG, quality 90 | $memJpgT MiB | $memJpgV MiB |
| RGB PNG | $memPngT MiB | $memPngV MiB |

| target | measured | |
|---|---|---|
| zone plate from PNG at least 45 dB | $psnrPngT dB | $(verdict "$psnrPngT" 45 ">=") |
| zone plate from JPEG at least 3 dB above vipsthumbnail | +$jpgGain dB | $(verdict "$jpgGain" 3 ">=") |
| JPEG set at most 0.3 x vipsthumbnail | ${thumbRatio[jpg]} | $(verdict "${thumbRatio[jpg]}" 0.3 "<=") |
| JPEG set no slower than the window road | $windowRatio | $(verdict "$windowRatio" 1 "<=") |
| JPEG set with --linear at most 1.3 x --size | ${linearRatio[jpg]} | $(verdict "${linearRatio[jpg]}" 1.3 "<=") |
| PNG set at most 0.75 x vipsthumbnail | ${thumbRatio[png]} | $(verdict "${thumbRatio[png]}" 0.75 "<=") |
| 12,000 x 12,000 JPEG to 800 x 800 within 40 MiB | $memJpgT MiB | $(verdict "$memJpgT" 40 "<=") |
| 12,000 x 12,000 PNG to 800 x 800 within 64 MiB | $memPngT MiB | $(verdict "$memPngT" 64 "<=") |
EOF
