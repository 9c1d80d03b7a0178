# The TIFF part of compare.sh (sourced by it after thumbnails.sh, with its
# corpus, build and helpers): the 12 JPEG corpus pictures stored as deflate
# TIFF made into 800 x 600 JPEG thumbnails by talvik-batch --size and by
# vipsthumbnail side by side in one run, and the peak memory of an
# 8,000 x 8,000 tiled TIFF made into an 800 x 800 thumbnail.

tiffCorpus=$corpus/tif
mkdir -p "$tiffCorpus"
for i in $(seq -w 1 "$count"); do
  [ -f "$tiffCorpus/photo$i.tif" ] ||
    "$convert" "$corpus/jpg/photo$i.jpg" -compress zip "$tiffCorpus/photo$i.tif"
done
[ -f "$large/large_tiled.tif" ] || {
  [ -f "$large/large8000.png" ] || "$build/tools/bench/make_test_image" 8000 8000 "$large/large8000.png"
  "$convert" "$large/large8000.png" -define tiff:tile-geometry=256x256 -compress zip "$large/large_tiled.tif"
}

out=$work/thumb-tif
echo "Timing thumbnails of tif ($count files to fit 800x600), $runs runs each" >&2
hyperfine --style basic --warmup 1 --runs "$runs" --prepare "rm -rf $out && mkdir -p $out/t $out/v" \
  --export-csv "$work/thumb-tif.csv" \
  -n talvik-size "$batch --jobs 1 --size 800x600 --to jpg --out $out/t $tiffCorpus/*" \
  -n vipsthumbnail "VIPS_CONCURRENCY=1 vipsthumbnail -s 800x600 -o $out/v/%s.jpg $tiffCorpus/*" >&2
tifT=$(mean thumb-tif talvik-size)
tifV=$(mean thumb-tif vipsthumbnail)
tifRatio=$(ratio "$tifT" "$tifV")
rm -rf "$work/large-tif" && mkdir -p "$work/large-tif"
memTifT=$(peak "$batch" --jobs 1 --size 800x800 --to jpg --out "$work/large-tif" "$large/large_tiled.tif")
memTifV=$(peak env VIPS_CONCURRENCY=1 vipsthumbnail -s 800x800 -o "$work/large-tif/v_%s.jpg" "$large/large_tiled.tif")

cat <<EOF

## TIFF thumbnails

The 12 JPEG corpus pictures (2400 x 1600) stored as deflate TIFF (ImageMagick,
strips), fitted to 800 x 600 and written as JPEG; mean wall time of $runs
runs, one job and one thread. Peak resident memory of an 8,000 x 8,000 tiled
TIFF (256 x 256 deflate tiles) made into an 800 x 800 thumbnail.

| set | talvik --size | vipsthumbnail | talvik / vipsthumbnail |
|---|---|---|---|
| TIFF (deflate) | $(printf '%.3f s' "$tifT") | $(printf '%.3f s' "$tifV") | $tifRatio |

| source | talvik --size 800x800 | vipsthumbnail -s 800x800 |
|---|---|---|
| 8,000 x 8,000 tiled TIFF | $memTifT MiB | $memTifV MiB |

| target | measured | |
|---|---|---|
| TIFF set at most 0.6 x vipsthumbnail | $tifRatio | $(verdict "$tifRatio" 0.6 "<=") |
| 8,000 x 8,000 tiled TIFF to 800 x 800 within 64 MiB | $memTifT MiB | $(verdict "$memTifT" 64 "<=") |
EOF
