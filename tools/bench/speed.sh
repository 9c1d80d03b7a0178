# The speed part of compare.sh (sourced by it, with its corpus, build and
# helpers): talvik-batch's thumbnail mode side by side with vipsthumbnail and
# sharp (installed from npm into build/bench-peers, a test-only peer that
# only this script runs), on one core and on four, pinned with taskset so
# that other work on the machine stays off them:
# - the JPEG and PNG sets on one core (CORE, default 12): each tool's runs
#   interleaved, round after round, and the median of each tool's rounds;
#   --linear beside --size;
# - the zone plate's PSNR over results 1.1 to 16 times smaller, and the
#   photo set's, at the scale the road decodes and at full size;
# - the 12,000 x 12,000 JPEG made 6,000 x 6,000 on one core and on four
#   (CORES, default 10-13), and the JPEG set on four;
# - the start-up: one tiny file against an empty C++ program.

core=${CORE:-12}
cores=${CORES:-10-13}
rounds=${ROUNDS:-$runs}
peers=$root/build/bench-peers
# Debian's Node.js and npm where the machine has none of its own.
command -v node >/dev/null || scripts/ensure-packages nodejs >&2
command -v npm >/dev/null || scripts/ensure-packages npm >&2
[ -d "$peers/node_modules/sharp" ] || {
  mkdir -p "$peers"
  (cd "$peers" && npm init -y >/dev/null && npm install --no-audit --no-fund sharp >&2)
}
sharpVersion=$(node -p "require('$peers/node_modules/sharp/package.json').version")
vipsVersion=$(vips --version 2>/dev/null || vipsthumbnail --vips-version 2>/dev/null || echo "libvips")
sharpScript=$root/tools/bench/sharp_thumbnails.js
export SHARP_PREFIX=$peers

# Median seconds of a command over the rounds of interleave.
declare -A roundTimes
# interleave NAME=COMMAND...: every command once a round, in the given
# order, $rounds rounds; each run's output folder emptied first.
interleave() {
  local spec name command start end
  for ((round = 0; round < rounds; ++round)); do
    for spec in "$@"; do
      name=${spec%%=*}
      command=${spec#*=}
      rm -rf "$work/speed-out" && mkdir -p "$work/speed-out"
      start=$(date +%s%N)
      bash -c "$command" >/dev/null 2>&1 || { echo "failed: $command" >&2; exit 1; }
      end=$(date +%s%N)
      roundTimes[$name]+="$(((end - start) / 1000)) "
    done
  done
}
median() {
  tr ' ' '\n' <<<"${roundTimes[$1]}" | grep . | sort -n |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m / 1e6 }'
}

one="taskset -c $core"
four="taskset -c $cores"
o=$work/speed-out
echo "Timing the JPEG and PNG sets on core $core, $rounds interleaved rounds" >&2
interleave \
  "jpgT=$one $batch --jobs 1 --size 800x600 --strip --out $o $corpus/jpg" \
  "jpgL=$one $batch --jobs 1 --size 800x600 --strip --linear --out $o $corpus/jpg" \
  "jpgV=$one env VIPS_CONCURRENCY=1 vipsthumbnail -s 800x600 -o '$o/%s.jpg[Q=75,strip]' $corpus/jpg/*" \
  "jpgS=$one node $sharpScript 1 800x600 jpg $o $corpus/jpg/*" \
  "pngT=$one $batch --jobs 1 --size 640x480 --strip --out $o $corpus/png" \
  "pngV=$one env VIPS_CONCURRENCY=1 vipsthumbnail -s 640x480 -o '$o/%s.png[strip]' $corpus/png/*" \
  "pngS=$one node $sharpScript 1 640x480 png $o $corpus/png/*" \
  "jpg4T=$four $batch --jobs 4 --size 800x600 --strip --out $o $corpus/jpg" \
  "jpg4V=$four env VIPS_CONCURRENCY=4 vipsthumbnail -s 800x600 -o '$o/%s.jpg[Q=75,strip]' $corpus/jpg/*" \
  "jpg4S=$four node $sharpScript 4 800x600 jpg $o $corpus/jpg/*"

[ -f "$large/large.jpg" ] || "$build/tools/bench/make_test_image" 12000 12000 "$large/large.jpg"
echo "Timing the 12,000 x 12,000 JPEG to 6,000 x 6,000, $rounds interleaved rounds" >&2
interleave \
  "bigT1=$one $batch --jobs 1 --size 6000x6000 --strip --out $o $large/large.jpg" \
  "bigT4=$four $batch --jobs 4 --size 6000x6000 --strip --out $o $large/large.jpg" \
  "bigV4=$four env VIPS_CONCURRENCY=4 vipsthumbnail -s 6000x6000 -o '$o/%s.jpg[Q=75,strip]' $large/large.jpg" \
  "bigS4=$four node $sharpScript 4 6000x6000 jpg $o $large/large.jpg"

# Start-up: an empty program of the C++ run-time, and one tiny PNG file.
printf '#include <string>\nint main(int argc, char**) { std::string s(argc, 32); return s.size() == 99; }\n' >"$work/empty.cpp"
g++ -O2 "$work/empty.cpp" -o "$work/empty"
"$convert" -size 4x4 xc:red "$work/tiny.png"
hyperfine -N --style basic --warmup 20 --runs 300 --prepare "rm -rf $work/tiny-out" --export-csv "$work/start.csv" \
  -n empty "$one $work/empty" -n talvik "$one $batch --size 2x2 --out $work/tiny-out $work/tiny.png" >&2
startEmpty=$(awk -F, '$1 == "empty" { printf "%.2f", $2 * 1000 }' "$work/start.csv")
startTalvik=$(awk -F, '$1 == "talvik" { printf "%.2f", $2 * 1000 }' "$work/start.csv")
startCost=$(awk -v a="$startTalvik" -v b="$startEmpty" 'BEGIN { printf "%.2f", a - b }')

# Quality: the zone plate at every ratio, through the road; the sweep's rows
# at the scale the road decodes and at full size, for the plate and a photo.
zone=$build/tools/bench/zone_plate
plate=$work/zoneplate
"$zone" make "$plate"
sweep() { "$zone" sweep "$1" 1.1 1.25 1.5 2 2.5 3 4 5 6 7 8 9 10 12 14 16; }
sweep "$plate/zoneplate_q95.jpg" >"$work/sweep-plate.txt"
sweep "$corpus/jpg/photo01.jpg" >"$work/sweep-photo.txt"
mkdir -p "$plate/road"
roadPsnr() {
  local ratio=$1 width height
  width=$(awk -v r="$ratio" 'BEGIN { printf "%d", 2400 / r + 0.5 }')
  height=$(awk -v r="$ratio" 'BEGIN { printf "%d", 1600 / r + 0.5 }')
  rm -f "$plate/road/zoneplate_q95.png"
  "$batch" --jobs 1 --size "${width}x${height}!" --to png --out "$plate/road" "$plate/zoneplate_q95.jpg" >&2
  "$zone" psnr "$plate/zoneplate_q95.jpg" "$plate/road/zoneplate_q95.png"
}

# The denominator the road's rule picks for a row of the sweep: 1/2 and 1/4
# with a margin of 4.5, 1/8 with 9 (codecs/jpeg/jpeg_description.cpp).
chosenRows() {
  awk 'NR > 1 { need = $4 == 8 ? 9 : $4 == 1 ? 0 : 4.5; if ($5 >= need) best[$1] = $0; if ($4 == 1) full[$1] = $6 }
       END { for (r in best) { split(best[r], f, " "); printf "%s %s %s %s %s\n", r, f[4], f[6], full[r], f[6] - full[r] } }' "$1" |
    sort -n
}

cat <<EOF

## Speed: one core, four cores, quality at every scale

Pinned with \`taskset\` (one core: $core; four cores: $cores) while other
work ran on the machine's other cores; each tool's runs interleaved round
after round ($rounds rounds), the median of each. vipsthumbnail ($vipsVersion,
Debian) with \`VIPS_CONCURRENCY\` 1 or 4; sharp $sharpVersion (npm) with
\`sharp.concurrency\` 1 or 4, one file after another
(\`tools/bench/sharp_thumbnails.js\`); every result stripped, JPEG at
quality 75.

| set | talvik --size | --linear | vipsthumbnail | sharp | talvik / vips | talvik / sharp | --linear / --size |
|---|---|---|---|---|---|---|---|
EOF
jT=$(median jpgT); jL=$(median jpgL); jV=$(median jpgV); jS=$(median jpgS)
pT=$(median pngT); pV=$(median pngV); pS=$(median pngS)
printf '| JPEG, one core | %s s | %s s | %s s | %s s | %s | %s | %s |\n' "$jT" "$jL" "$jV" "$jS" "$(ratio "$jT" "$jV")" \
  "$(ratio "$jT" "$jS")" "$(ratio "$jL" "$jT")"
printf '| PNG, one core | %s s | | %s s | %s s | %s | %s | |\n' "$pT" "$pV" "$pS" "$(ratio "$pT" "$pV")" "$(ratio "$pT" "$pS")"
j4T=$(median jpg4T); j4V=$(median jpg4V); j4S=$(median jpg4S)
printf '| JPEG, four cores (--jobs 4) | %s s | | %s s | %s s | %s | %s | |\n' "$j4T" "$j4V" "$j4S" "$(ratio "$j4T" "$j4V")" \
  "$(ratio "$j4T" "$j4S")"
b1=$(median bigT1); b4=$(median bigT4); bV=$(median bigV4); bS=$(median bigS4)
cat <<EOF

One 12,000 x 12,000 JPEG (quality 90) made 6,000 x 6,000:

| talvik, one core | talvik --jobs 4, four cores | vipsthumbnail, four threads | sharp, four threads | four cores / one core |
|---|---|---|---|---|
| $b1 s | $b4 s | $bV s | $bS s | $(ratio "$b4" "$b1") |

Start-up, mean of 300 runs on core $core: an empty C++ program $startEmpty ms,
\`talvik-batch --size 2x2\` of one 4 x 4 PNG file $startTalvik ms: $startCost ms more.

Quality: PSNR in dB against an exact double-precision Lanczos-3 resize of
the full decode, the result's sides each the source's divided by the ratio
and rounded: the zone plate (2,400 x 1,600, JPEG quality 95) through
\`talvik-batch --size WxH!\`, and through \`zone_plate sweep\` (the decode at
the scale the road picks, then the filter) beside the full decode's; a
photo of the JPEG set the same way (every channel).

| ratio | result | zone plate, talvik-batch | sweep: scale | dB | full decode | photo: scale | dB | full decode | photo: loss |
|---|---|---|---|---|---|---|---|---|---|
EOF
minPlate=100
worstLoss=0
while read -r ratio denominator psnr full loss; do
  read -r _ pd pp pf pl < <(chosenRows "$work/sweep-photo.txt" | awk -v r="$ratio" '$1 == r')
  width=$(awk -v r="$ratio" 'BEGIN { printf "%d", 2400 / r + 0.5 }')
  height=$(awk -v r="$ratio" 'BEGIN { printf "%d", 1600 / r + 0.5 }')
  road=$(roadPsnr "$ratio")
  minPlate=$(awk -v a="$minPlate" -v b="$road" 'BEGIN { print (b < a ? b : a) }')
  worstLoss=$(awk -v a="$worstLoss" -v b="$pl" 'BEGIN { print (b < a ? b : a) }')
  printf '| %s | %s x %s | %s | 1/%s | %s | %s | 1/%s | %s | %s | %.2f |\n' "$ratio" "$width" "$height" "$road" \
    "$denominator" "$psnr" "$full" "$pd" "$pp" "$pf" "$pl"
done < <(chosenRows "$work/sweep-plate.txt")

cat <<EOF

| target | measured | |
|---|---|---|
| zone plate 1.1 to 16 x smaller, each at least 45 dB | lowest $minPlate dB | $(verdict "$minPlate" 45 ">=") |
| photo within 1 dB of the full decode's thumbnail | largest loss $(awk -v l="$worstLoss" 'BEGIN { printf "%.2f", -l }') dB | $(verdict "$worstLoss" -1 ">=") |
| JPEG set at most 0.5 x vipsthumbnail, one core | $(ratio "$jT" "$jV") | $(verdict "$(ratio "$jT" "$jV")" 0.5 "<=") |
| JPEG set with --linear at most 1.3 x --size | $(ratio "$jL" "$jT") | $(verdict "$(ratio "$jL" "$jT")" 1.3 "<=") |
| PNG set at most 0.6 x sharp, one core | $(ratio "$pT" "$pS") | $(verdict "$(ratio "$pT" "$pS")" 0.6 "<=") |
| 12,000 x 12,000 JPEG on four cores at most 0.55 x one core | $(ratio "$b4" "$b1") | $(verdict "$(ratio "$b4" "$b1")" 0.55 "<=") |
| the same faster than vipsthumbnail / sharp on four threads | $(ratio "$b4" "$bV") / $(ratio "$b4" "$bS") | $(verdict "$(ratio "$b4" "$bV")" 1 "<=") / $(verdict "$(ratio "$b4" "$bS")" 1 "<=") |
| JPEG set on four cores ahead of vipsthumbnail / sharp | $(ratio "$j4T" "$j4V") / $(ratio "$j4T" "$j4S") | $(verdict "$(ratio "$j4T" "$j4V")" 1 "<=") / $(verdict "$(ratio "$j4T" "$j4S")" 1 "<=") |
| start-up at most 1 ms over an empty C++ program | $startCost ms | $(verdict "$startCost" 1 "<=") |
EOF
