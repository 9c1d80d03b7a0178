# The HEIC and AVIF part of compare.sh (sourced by it after thumbnails.sh,
# with its corpus, build and helpers): talvik-batch --size against
# vipsthumbnail on 12-file sets made from the JPEG corpus (2400 x 1600, fit
# 800 x 600, one job, both writing JPEG), and how long an 800 x 600 AVIF
# result takes to encode at the default effort and at efforts 0 and 9.

make_heif_sets() {
  mkdir -p "$corpus/heic" "$corpus/avif"
  for i in $(seq -w 1 "$count"); do
    [ -f "$corpus/avif/photo$i.avif" ] && continue
    echo "Making HEIC and AVIF corpus image $i of $count" >&2
    heif-enc -q 90 -o "$corpus/heic/photo$i.heic" "$corpus/jpg/photo$i.jpg" >/dev/null
    heif-enc -A -q 90 -o "$corpus/avif/photo$i.avif" "$corpus/jpg/photo$i.jpg" >/dev/null
  done
}
make_heif_sets

time_heif_thumbnails() {
  local format=$1 size=800x600
  local sources=$corpus/$format out=$work/thumb-$format
  local fresh="rm -rf $out && mkdir -p $out/t $out/v"
  echo "Timing thumbnails of $format ($count files to fit $size), $runs runs each" >&2
  hyperfine --style basic --warmup 1 --runs "$runs" --prepare "$fresh" --export-csv "$work/thumb-$format.csv" \
    -n talvik-size "$batch --jobs 1 --size $size --to jpg --out $out/t $sources/*" \
    -n vipsthumbnail "VIPS_CONCURRENCY=1 vipsthumbnail -s $size -o $out/v/%s.jpg $sources/*" \
    >&2
}
time_heif_thumbnails heic
time_heif_thumbnails avif

# One 800 x 600 picture made into AVIF and into PNG at its own size: the
# difference is the AV1 encode.
encodeSource=$work/avif-encode/source.png
encodeOut=$work/avif-encode/out
mkdir -p "$work/avif-encode"
"$convert" "$corpus/jpg/photo01.jpg" -resize 800x600 "png24:$encodeSource"
hyperfine --style basic --warmup 1 --runs "$runs" --prepare "rm -rf $encodeOut && mkdir -p $encodeOut" \
  --export-csv "$work/avif-encode.csv" \
  -n png "$batch --jobs 1 --size 100% --to png --out $encodeOut $encodeSource" \
  -n avif "$batch --jobs 1 --size 100% --to avif --out $encodeOut $encodeSource" \
  -n avif-effort0 "$batch --jobs 1 --size 100% --to avif --effort 0 --out $encodeOut $encodeSource" \
  -n avif-effort9 "$batch --jobs 1 --size 100% --to avif --effort 9 --out $encodeOut $encodeSource" >&2
encodeMs() { awk -v a="$(mean avif-encode "$1")" -v b="$(mean avif-encode png)" 'BEGIN { printf "%.0f", (a - b) * 1000 }'; }

cat <<EOF

## HEIC and AVIF thumbnails

Mean wall time of $runs runs over the $count JPEG corpus pictures made into
HEIC and AVIF at quality 90 (\`heif-enc\`), fitted to 800 x 600 and written
as JPEG, one job and one thread.

| set | talvik --size | vipsthumbnail | talvik / vipsthumbnail |
|---|---|---|---|
EOF
declare -A heifRatio
for format in heic avif; do
  t=$(mean "thumb-$format" talvik-size)
  v=$(mean "thumb-$format" vipsthumbnail)
  heifRatio[$format]=$(ratio "$t" "$v")
  printf '| %s | %.3f s | %.3f s | %s |\n' "$format" "$t" "$v" "${heifRatio[$format]}"
done

cat <<EOF

AV1 encode of one 800 x 600 picture (\`--to avif\` less \`--to png\` of the
same picture): $(encodeMs avif) ms at the default effort, $(encodeMs avif-effort0) ms
at \`--effort 0\`, $(encodeMs avif-effort9) ms at \`--effort 9\`.

| target | measured | |
|---|---|---|
| HEIC set at most 0.9 x vipsthumbnail | ${heifRatio[heic]} | $(verdict "${heifRatio[heic]}" 0.9 "<=") |
| AVIF set at most 0.9 x vipsthumbnail | ${heifRatio[avif]} | $(verdict "${heifRatio[avif]}" 0.9 "<=") |
EOF
