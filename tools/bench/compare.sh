#!/usr/bin/env bash
# Times talvik-batch against ImageMagick's and GraphicsMagick's mogrify on a
# photo-like corpus that the script makes itself, and prints the machine, a
# table of times and ratios, and the targets met, as Markdown. A second part
# (tools/bench/thumbnails.sh) compares the thumbnail mode with vipsthumbnail
# and ImageMagick's quality resize in speed, memory and quality.
#
#   tools/bench/compare.sh            # 10 timed runs per command
#   RUNS=3 tools/bench/compare.sh     # a quicker look
#   PARTS="thumbnails heif" tools/bench/compare.sh   # some parts (window thumbnails tiff webp heif speed)
#   BUILD=build/bench PARTS=speed tools/bench/compare.sh   # another build folder
#
# Every command gets the same inputs, one job and one thread (ImageMagick and
# GraphicsMagick: -limit thread(s) 1, OMP_NUM_THREADS=1), and writes into an
# output folder emptied before every run. Installs hyperfine, ImageMagick,
# GraphicsMagick and libvips-tools from Debian when they are missing; nothing
# else needs them.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${RUNS:-10}
root=$PWD
build=${BUILD:-$root/build/release}
corpus=$root/build/bench-corpus
work=$root/build/bench-run
count=12

scripts/ensure-packages cmake make g++ pkg-config zlib1g-dev libisal-dev libjpeg62-turbo-dev liblcms2-dev libbenchmark-dev libwebp-dev \
  libgif-dev libtiff-dev libtiff-tools libheif-dev libheif-examples hyperfine imagemagick graphicsmagick libvips-tools time >&2

echo "Building talvik-batch and the quality tool (release) in build/release" >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVIK_BUILD_APP=OFF -DTALVIK_BUILD_TESTS=OFF \
  -DTALVIK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 2 --target talvik-batch zone_plate make_test_image >/dev/null
batch=$build/tools/batch/talvik-batch

# The corpus: ImageMagick's plasma fractal, seeded so every run sees the same
# pictures. Made once; delete build/bench-corpus to make it again. The
# package's own convert, whatever else PATH may offer under that name.
convert=/usr/bin/convert
make_corpus() {
  mkdir -p "$corpus/jpg" "$corpus/png" "$corpus/bmp"
  for i in $(seq -w 1 "$count"); do
    [ -f "$corpus/bmp/photo$i.bmp" ] && continue
    echo "Making corpus image $i of $count" >&2
    "$convert" -seed "$i" -size 2400x1600 plasma:fractal -quality 90 "$corpus/jpg/photo$i.jpg"
    "$convert" -seed "$i" -size 1600x1200 plasma:fractal -type TrueColor "png24:$corpus/png/photo$i.png"
    "$convert" -seed "$i" -size 1600x1200 plasma:fractal -type TrueColor "bmp3:$corpus/bmp/photo$i.bmp"
  done
}
make_corpus

export OMP_NUM_THREADS=1
rm -rf "$work"
mkdir -p "$work"

# Mean seconds of a command from a format's CSV.
mean() { awk -F, -v name="$2" '$1 == name { print $2 }' "$work/$1.csv"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v limit="$2" -v op="$3" 'BEGIN { ok = op == "<=" ? v <= limit : v >= limit; print ok ? "met" : "NOT met" }'; }
# Peak resident memory, in MiB, of a command.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'; }
# The large sources of the memory rows.
large=$corpus/large
mkdir -p "$large"

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
memory=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
os=$(. /etc/os-release && echo "$PRETTY_NAME")

echo "Machine: $cpu, $(getconf _NPROCESSORS_ONLN) cores, $memory memory, $os (Linux $(uname -r))."

# Times the four commands for one format; leaves hyperfine's CSV in $work.
time_format() {
  local format=$1 width=$2 height=$3
  local sources=$corpus/$format out=$work/$format
  local fresh="rm -rf $out && mkdir -p $out/t1 $out/t2 $out/im $out/gm"
  echo "Timing $format ($count files to ${width}x$height), $runs runs each" >&2
  hyperfine --style basic --warmup 1 --runs "$runs" --prepare "$fresh" --export-csv "$work/$format.csv" \
    -n talvik "$batch --jobs 1 --as-window --width $width --height $height --out $out/t1 $sources/*" \
    -n talvik-jobs2 "$batch --jobs 2 --as-window --width $width --height $height --out $out/t2 $sources/*" \
    -n imagemagick "mogrify -limit thread 1 -path $out/im -sample ${width}x$height! -quality 75 $sources/*" \
    -n graphicsmagick "cd $sources && gm mogrify -limit threads 1 -output-directory $out/gm -sample ${width}x$height! -quality 75 *" \
    >&2
}

# The window road (--width/--height) against both mogrify commands.
window_part() {
time_format jpg 800 600
time_format png 640 480
time_format bmp 640 480

# Peak resident memory of a one-job run over the JPEG set.
mkdir -p "$work/memory"
peak_kib=$(/usr/bin/time -f %M "$batch" --jobs 1 --as-window --width 800 --height 600 --out "$work/memory" "$corpus"/jpg/* 2>&1 >/dev/null | tail -n 1)
peak_mib=$(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')

cat <<EOF
Corpus: $count plasma images per format: JPEG 2400 x 1600 (quality 90) to 800 x 600; RGB PNG and 24-bit BMP 1600 x 1200 to 640 x 480.
Mean wall time of $runs runs (hyperfine, one warm-up), each command over all $count files.

| format | talvik-batch | talvik-batch --jobs 2 | ImageMagick | GraphicsMagick | talvik / ImageMagick | talvik / GraphicsMagick | speed-up of --jobs 2 |
|---|---|---|---|---|---|---|---|
EOF
declare -A ratioIm ratioGm speedup
for format in jpg png bmp; do
  t1=$(mean "$format" talvik)
  t2=$(mean "$format" talvik-jobs2)
  im=$(mean "$format" imagemagick)
  gm=$(mean "$format" graphicsmagick)
  ratioIm[$format]=$(ratio "$t1" "$im")
  ratioGm[$format]=$(ratio "$t1" "$gm")
  speedup[$format]=$(ratio "$t1" "$t2")
  printf '| %s | %.3f s | %.3f s | %.3f s | %.3f s | %s | %s | %s x |\n' "$format" "$t1" "$t2" "$im" "$gm" \
    "${ratioIm[$format]}" "${ratioGm[$format]}" "${speedup[$format]}"
done

cat <<EOF

| target | measured | |
|---|---|---|
| JPEG at most 0.5 x ImageMagick | ${ratioIm[jpg]} | $(verdict "${ratioIm[jpg]}" 0.5 "<=") |
| PNG at most 0.6 x ImageMagick | ${ratioIm[png]} | $(verdict "${ratioIm[png]}" 0.6 "<=") |
| BMP at most 0.5 x GraphicsMagick | ${ratioGm[bmp]} | $(verdict "${ratioGm[bmp]}" 0.5 "<=") |
| --jobs 2 at least 1.7 x faster (JPEG / PNG / BMP) | ${speedup[jpg]} / ${speedup[png]} / ${speedup[bmp]} | $(verdict "${speedup[jpg]}" 1.7 ">=") / $(verdict "${speedup[png]}" 1.7 ">=") / $(verdict "${speedup[bmp]}" 1.7 ">=") |
| peak memory of one job over the JPEG set under 64 MiB | $peak_mib MiB | $(verdict "$peak_mib" 64 "<=") |
EOF
}

# The parts to run, all by default; e.g. PARTS="thumbnails heif" for a few.
parts=${PARTS:-window thumbnails tiff webp heif}
for part in $parts; do
  case $part in
    window) window_part ;;
    thumbnails) . tools/bench/thumbnails.sh ;;
    tiff | webp | heif) . "tools/bench/${part}_thumbnails.sh" ;;
    speed) . tools/bench/speed.sh ;;
    *) echo "unknown part: $part" >&2; exit 2 ;;
  esac
done
