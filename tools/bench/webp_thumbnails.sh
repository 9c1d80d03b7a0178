# The WebP part of compare.sh (sourced by it, after the thumbnail part, with
# its corpus, build and helpers): the JPEG corpus made into lossy WebP files
# (cwebp -q 80), fitted to 800 x 600 by talvik-batch --size and by
# vipsthumbnail side by side in one run, one job and one thread; and the
# peak memory of an 8,000 x 8,000 WebP made into an 800 x 800 thumbnail.

scripts/ensure-packages webp >&2
webpCorpus=$corpus/webp
mkdir -p "$webpCorpus"
for source in "$corpus"/jpg/*.jpg; do
  stem=$(basename "${source%.jpg}")
  [ -f "$webpCorpus/$stem.webp" ] && continue
  echo "Making WebP corpus image $stem" >&2
  "$convert" "$source" "$work/$stem.png"
  cwebp -quiet -q 80 "$work/$stem.png" -o "$webpCorpus/$stem.webp"
  rm -f "$work/$stem.png"
done
[ -f "$large/large.webp" ] || {
  "$build/tools/bench/make_test_image" 8000 8000 "$work/large8000.png"
  cwebp -quiet -q 80 "$work/large8000.png" -o "$large/large.webp"
  rm -f "$work/large8000.png"
}

out=$work/thumb-webp
echo "Timing thumbnails of webp ($count files to fit 800x600), $runs runs each" >&2
hyperfine --style basic --warmup 1 --runs "$runs" --prepare "rm -rf $out && mkdir -p $out/t $out/v" \
  --export-csv "$work/thumb-webp.csv" \
  -n talvik-size "$batch --jobs 1 --size 800x600 --out $out/t $webpCorpus/*" \
  -n vipsthumbnail "VIPS_CONCURRENCY=1 vipsthumbnail -s 800x600 -o $out/v/%s.webp $webpCorpus/*" >&2
webpT=$(mean thumb-webp talvik-size)
webpV=$(mean thumb-webp vipsthumbnail)
webpRatio=$(ratio "$webpT" "$webpV")
rm -rf "$work/large" && mkdir -p "$work/large"
memWebpT=$(peak "$batch" --jobs 1 --size 800x800 --out "$work/large" "$large/large.webp")
memWebpV=$(peak env VIPS_CONCURRENCY=1 vipsthumbnail -s 800x800 -o "$work/large/v_%s.webp" "$large/large.webp")

cat <<EOF

## WebP thumbnails

The $count JPEG corpus pictures (2400 x 1600) as lossy WebP files
(\`cwebp -q 80\`), fitted to 800 x 600 and written as WebP: mean wall time
of $runs runs over all files, one job and one thread. Peak resident memory
of one 8,000 x 8,000 lossy WebP made into an 800 x 800 thumbnail.

| set | talvik --size | vipsthumbnail | talvik / vipsthumbnail |
|---|---|---|---|
| webp | $(printf '%.3f' "$webpT") s | $(printf '%.3f' "$webpV") s | $webpRatio |

| target | measured | |
|---|---|---|
| WebP set at most 0.6 x vipsthumbnail | $webpRatio | $(verdict "$webpRatio" 0.6 "<=") |
| 8,000 x 8,000 WebP to 800 x 800 within 64 MiB | $memWebpT MiB (vipsthumbnail $memWebpV MiB) | $(verdict "$memWebpT" 64 "<=") |
EOF
