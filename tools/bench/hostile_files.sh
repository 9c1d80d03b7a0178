#!/usr/bin/env bash
# Times talvik-batch's thumbnail mode on hand-made files, as an attacker or
# a demanding user would make them, and prints a Markdown table of each
# command's time, peak resident memory and outcome:
#
#   tools/bench/hostile_files.sh
#
# Many small PNG chunks (their walk should cost what reading the file
# costs), sources past the raster limit that stream, strong reductions,
# results larger than a format holds, jobs that would share more memory
# than there is, and tiny GIF, TIFF and WebP files that declare vast
# pictures, as thumbnails and as plain conversions at their own size. The files are made once into build/bench-hostile
# (delete it to make them again); results go to build/bench-hostile/out.
set -euo pipefail
cd "$(dirname "$0")/../.."

root=$PWD
build=$root/build/release
files=$root/build/bench-hostile
out=$files/out

scripts/ensure-packages cmake make g++ pkg-config zlib1g-dev libjpeg62-turbo-dev liblcms2-dev libbenchmark-dev time \
  libwebp-dev libgif-dev libtiff-dev >&2

echo "Building talvik-batch and the file makers (release) in build/release" >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALVIK_BUILD_APP=OFF -DTALVIK_BUILD_TESTS=OFF \
  -DTALVIK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j 2 --target talvik-batch make_test_image make_hostile_png make_hostile_picture >/dev/null
batch=$build/tools/batch/talvik-batch
photo=$build/tools/bench/make_test_image
png=$build/tools/bench/make_hostile_png
picture=$build/tools/bench/make_hostile_picture

mkdir -p "$files"
make_once() {  # FILE COMMAND...: makes the file unless it is there
  local file=$1
  shift
  [ -f "$files/$file" ] || { echo "Making $file" >&2; "$@"; }
}
make_once empty-idat.png "$png" "$files/empty-idat.png" 1 1 8 0 empty-idat 5000000
make_once unknown.png "$png" "$files/unknown.png" 1 1 8 0 unknown 1000000
make_once byte-chunks.png "$png" "$files/byte-chunks.png" 600 450 8 2 byte-chunks
make_once wide.png "$photo" 2000000 50 "$files/wide.png"
make_once large.jpg "$photo" 30000 10000 "$files/large.jpg"
make_once photo.jpg "$photo" 8000 6000 "$files/photo.jpg"
make_once short.jpg "$photo" 10 1000 "$files/short.jpg"
make_once sliver.png "$png" "$files/sliver.png" 1 5000 8 2
make_once narrow.png "$png" "$files/narrow.png" 1 167 8 2
for n in 1 2 3 4; do make_once "sliver16-$n.png" "$png" "$files/sliver16-$n.png" 1 167 16 6; done
for n in 1 2 3; do make_once "dot-$n.png" "$png" "$files/dot-$n.png" 1 1 8 2; done
make_once screen.gif "$picture" "$files/screen.gif" gif-dot 16383 16383
make_once shared-tiles.tif "$picture" "$files/shared-tiles.tif" tiff-shared 32768 32768 1024
make_once lossless.webp "$picture" "$files/lossless.webp" webp-lossless 16383 16383
make_once canvas.webp "$picture" "$files/canvas.webp" webp-dot 11585 11585
make_once deflate.tif "$picture" "$files/deflate.tif" tiff-deflate 66000 66000 1000
make_once deflate-1g.tif "$picture" "$files/deflate-1g.tif" tiff-deflate 32768 32768 1000

# One row of the table: what, the options and inputs.
run() {
  local what=$1
  shift
  rm -rf "$out" && mkdir -p "$out"
  local report status
  report=$( { /usr/bin/time -f '%e %M' "$batch" --out "$out" "$@" 2>&1 1>/dev/null; } 2>&1) && status=0 || status=$?
  local measured message
  measured=$(tail -n 1 <<<"$report")
  message=$(head -n -1 <<<"$report" | sed 's/^.*: //' | head -n 1)
  read -r seconds kilobytes <<<"$measured"
  printf '| %s | `%s` | %s | %.0f | %s |\n' "$what" "$*" "$seconds" "$((kilobytes / 1024))" \
    "$([ "$status" = 0 ] && echo "$(ls "$out" | wc -l) written" || echo "exit $status: $message")"
}

cd "$files"
echo "| file | options and inputs | seconds | peak MiB | outcome |"
echo "|---|---|---|---|---|"
run "1 x 1 after 5,000,000 empty IDAT chunks" --size 800 empty-idat.png
run "1 x 1 after 1,000,000 unknown chunks" --size 800 unknown.png
run "600 x 450 in one-byte IDAT chunks" --size 800 byte-chunks.png
run "30,000 x 10,000 JPEG" --size 800 large.jpg
run "2,000,000 x 50 PNG" --size 800 wide.png
run "8000 x 6000 JPEG flattened" --size '8000x10!' photo.jpg
run "1 x 5000 PNG widened" --size '9999x2!' sliver.png
run "1 x 167 PNG" --size 800 narrow.png
run "1 x 167 16-bit PNG" --size '800x800^' sliver16-1.png
run "four 1 x 167 16-bit PNG" --jobs 4 --size '800x800^' sliver16-1.png sliver16-2.png sliver16-3.png sliver16-4.png
run "three 1 x 1 to BMP" --jobs 3 --size '11585x11585!' --to bmp dot-1.png dot-2.png dot-3.png
run "10 x 1000 JPEG to 800 x 80,000" --size 800 short.jpg
for hostile in "screen.gif:1 x 1 frame on a 16,383 x 16,383 GIF screen" \
  "shared-tiles.tif:32,768 x 32,768 TIFF whose tiles share one tile's bytes" \
  "lossless.webp:16,383 x 16,383 flat lossless WebP" \
  "canvas.webp:1 x 1 frame on an 11,585 x 11,585 WebP canvas" \
  "deflate.tif:66,000 x 66,000 1-bit TIFF at deflate's best" \
  "deflate-1g.tif:32,768 x 32,768 1-bit TIFF at deflate's best"; do
  file=${hostile%%:*}
  what=${hostile#*:}
  run "$what ($(stat -c %s "$file") bytes)" --size 800 "$file"
  run "$what ($(stat -c %s "$file") bytes)" --to png "$file"
done
