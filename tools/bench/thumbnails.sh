# The thumbnail part of compare.sh (sourced by it, after the window road's
# part, with its corpus, build and helpers): talvik-batch --size against
# vipsthumbnail (one process for all files, one thread) and ImageMagick's
# quality resize (mogrify -resize), side by side in one run, in time and in
# the bytes of their stripped files, on the photo sets and on a screenshot
# set (text, interface and flat colour, made by make_screenshots) shrunk to
# half size; what --linear costs over --size; the zone-plate PSNR of each
# against an exact double-precision Lanczos-3 resize; and the peak memory of
# 12,000 x 12,000 sources made into 800 x 800 thumbnails.

zone=$build/tools/bench/zone_plate
shots=$corpus/shots

cmake --build "$build" -j 2 --target make_screenshots >/dev/null
[ -f "$shots/chat.png" ] || { mkdir -p "$shots" && "$build/tools/bench/make_screenshots" "$shots"; }

# Times the thumbnail commands for one set; hyperfine's CSV goes to $work,
# and each tool's files of an untimed run after them stay in $work/thumb-SET. size:
# talvik's and ImageMagick's geometry; vipsSize: vipsthumbnail's box. The
# window road is timed where the geometry is a width and height.
time_thumbnails() {
  local set=$1 format=$2 size=$3 vipsSize=$4
  local sources=$corpus/$set out=$work/thumb-$set
  local fresh="rm -rf $out && mkdir -p $out/t $out/l $out/w $out/v $out/m"
  echo "Timing thumbnails of $set ($(ls "$sources" | wc -l) files to fit $size), $runs runs each" >&2
  local commands=(
    -n talvik-size "$batch --jobs 1 --size $size --strip --out $out/t $sources/*"
    -n talvik-linear "$batch --jobs 1 --size $size --strip --linear --out $out/l $sources/*"
    -n vipsthumbnail "VIPS_CONCURRENCY=1 vipsthumbnail -s $vipsSize -o '$out/v/%s.$format[strip]' $sources/*"
    -n imagemagick-resize "mogrify -limit thread 1 -path $out/m -strip -resize $size -quality 75 $sources/*")
  [ "$size" = "$vipsSize" ] &&
    commands+=(-n talvik-window "$batch --jobs 1 --as-window --width ${size%x*} --height ${size#*x} --out $out/w $sources/*")
  hyperfine --style basic --warmup 1 --runs "$runs" --prepare "$fresh" --export-csv "$work/thumb-$set.csv" \
    "${commands[@]}" >&2
  # hyperfine empties the folders before each command's runs: one more
  # untimed run of every command leaves all the tools' files side by side.
  bash -c "$fresh"
  for ((i = 2; i < ${#commands[@]}; i += 3)); do bash -c "${commands[i]}" >/dev/null 2>&1; done
}

time_thumbnails jpg jpg 800x600 800x600
time_thumbnails png png 640x480 640x480
time_thumbnails shots png 50% 800x500

# The bytes of the files a tool wrote for a set in the last timed run.
set_bytes() { find "$work/thumb-$1/$2" -type f -printf '%s\n' | awk '{ sum += $1 } END { print sum + 0 }'; }

# The screenshots shrunk with the box filter instead, which adds no levels
# around edges (most results then fit a palette): bytes only.
rm -rf "$work/thumb-shots/b" && mkdir -p "$work/thumb-shots/b"
"$batch" --jobs 1 --size 50% --strip --filter box --out "$work/thumb-shots/b" "$shots"/* >&2
shotsBoxBytes=$(set_bytes shots b)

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
  "$batch" --jobs 1 --as-window --width 800 --height 533 --to png --out "$out/w" "$plate/$source" >&2
  VIPS_CONCURRENCY=1 vipsthumbnail -s 800x600 -o "$out/v/%s.png" "$plate/$source" >&2
  mogrify -limit thread 1 -path "$out/m" -format png -resize 800x600 "$plate/$source" >&2
  for tool in t w v m; do printf '%s ' "$("$zone" psnr "$plate/$source" "$out/$tool/$stem.png")"; done
}
read -r psnrPngT psnrPngW psnrPngV psnrPngM <<<"$(zone_psnr zoneplate.png)"
read -r psnrJpgT psnrJpgW psnrJpgV psnrJpgM <<<"$(zone_psnr zoneplate_q95.jpg)"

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
(\`--linear\`), the window road (\`--as-window --width W --height H\`),
\`vipsthumbnail -s WxH\` (one process for all files, \`VIPS_CONCURRENCY=1\`)
and \`mogrify -resize WxH\`.

| set | talvik --size | talvik --size --linear | talvik window road | vipsthumbnail | ImageMagick -resize | talvik / vipsthumbnail | --linear / --size |
|---|---|---|---|---|---|---|---|
EOF
declare -A thumbRatio linearRatio bytesRatio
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
shotsTime=$(printf '%.3f s' "$(mean thumb-shots talvik-size)")
shotsVipsTime=$(printf '%.3f s' "$(mean thumb-shots vipsthumbnail)")

cat <<EOF

Bytes of the same runs' files, all stripped of metadata (\`--strip\`,
vipsthumbnail's \`[strip]\`, \`mogrify -strip\`), at quality 75; the
screenshot set is six 1600 x 1000 pictures of text, interface and flat
colour (\`make_screenshots\`) shrunk to half size as PNG ($shotsTime for
talvik, $shotsVipsTime for vipsthumbnail).

| set | talvik --size | vipsthumbnail | ImageMagick -resize | talvik / vipsthumbnail |
|---|---|---|---|---|
EOF
for set in jpg png shots; do
  t=$(set_bytes "$set" t)
  v=$(set_bytes "$set" v)
  m=$(set_bytes "$set" m)
  bytesRatio[$set]=$(ratio "$t" "$v")
  printf '| %s | %s | %s | %s | %s |\n' "$set" "$t" "$v" "$m" "${bytesRatio[$set]}"
done
cat <<EOF

With \`--filter box\` the screenshots take $shotsBoxBytes bytes
($(ratio "$shotsBoxBytes" "$(set_bytes shots v)") x vipsthumbnail's).
EOF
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
| JPEG set's bytes at most 0.95 x vipsthumbnail's | ${bytesRatio[jpg]} | $(verdict "${bytesRatio[jpg]}" 0.95 "<=") |
| PNG set's bytes at most 0.6 x vipsthumbnail's | ${bytesRatio[png]} | $(verdict "${bytesRatio[png]}" 0.6 "<=") |
| screenshot set's bytes at most 0.8 x vipsthumbnail's | ${bytesRatio[shots]} | $(verdict "${bytesRatio[shots]}" 0.8 "<=") |
| 12,000 x 12,000 JPEG to 800 x 800 within 40 MiB | $memJpgT MiB | $(verdict "$memJpgT" 40 "<=") |
| 12,000 x 12,000 PNG to 800 x 800 within 64 MiB | $memPngT MiB | $(verdict "$memPngT" 64 "<=") |
EOF
