#!/usr/bin/env bash
# Runs another build of talvik-batch (the Windows one, under wine) and the
# native one with the same options on the same BMP, PNG and JPEG files (and
# TIFF, WebP, GIF, HEIF, AVIF and JPEG XL files where both builds read them,
# and results in every format both write), in
# folders and under file and base names with Hungarian letters, resizing as
# the window does and making thumbnails, and fails unless both write the
# same files with the same bytes:
#   compare_native.sh NATIVE_PROGRAM OTHER_PROGRAM WORK_FOLDER [EMULATOR...]
# The other program is started through the emulator command, if one is
# given, and gets its paths in the emulator's Windows form.
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 NATIVE_PROGRAM OTHER_PROGRAM WORK_FOLDER [EMULATOR...]" >&2
  exit 2
fi
native=$1
other=$2
work=$3
shift 3
emulator=("$@")
seeds=$(cd "$(dirname "$0")/../fuzz/seeds" && pwd)

# The other program's name for a path inside the work folder.
other_path() {
  local inside=${1#"$work"/}
  if [ ${#emulator[@]} -eq 0 ]; then
    echo "$work/$inside"
  else
    echo "$other_work\\${inside//\//\\}"
  fi
}

rm -rf "$work"
sources="$work/források ÁÉÍÓÖŐÚÜŰ"
mkdir -p "$sources"

# The other program's name for the work folder.
if [ ${#emulator[@]} -eq 0 ]; then
  other_work=$work
else
  other_work=$("${emulator[@]}" winepath -w "$work" | tr -d '\r')
fi

# Writes a copy of a JPEG file whose EXIF block says its picture is stored
# turned (orientation 6: the top row is the right side).
turned_jpeg() {
  # An APP1 segment of 34 bytes: "Exif", a big-endian TIFF header, and one
  # directory of one entry (tag 0x112, a short of 1, value 6) and no next.
  local segment='\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08\x00\x01'
  local entry='\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00\x00\x00\x00\x00'
  { head -c 2 "$1"; printf '%b' "$segment$entry"; tail -c +3 "$1"; } >"$2"
}

# Every committed BMP, PNG and JPEG seed: each layout the readers know.
for seed in "$seeds"/bmp/*.bmp "$seeds"/png/*.png "$seeds"/jpeg/*.jpg; do
  cp "$seed" "$sources/tükörfúrógép $(basename "$seed")"
done
# The formats a build reads, as its help's first paragraph lists them (over
# lines, which are joined).
formats_read() {
  "$@" --help | tr -d '\r' | tr '\n' ' ' | sed -n 's/.*Resizes and converts pictures (\([^)]*\)).*/\1/p'
}
native_formats=", $(formats_read "$native"), "
other_formats=", $(formats_read "${emulator[@]}" "$other"), "
both_read() {
  [[ $native_formats == *", $1, "* && $other_formats == *", $1, "* ]]
}
# The seeds of the other formats both builds read.
for format in "TIFF|tiff|tif" "WebP|webp|webp" "GIF|gif|gif" "HEIF|heif|heic" "AVIF|heif|avif" "JPEG XL|jxl|jxl"; do
  IFS='|' read -r name folder extension <<<"$format"
  both_read "$name" || continue
  for seed in "$seeds/$folder"/*."$extension"; do
    cp "$seed" "$sources/tükörfúrógép $(basename "$seed")"
  done
done
# Pictures larger than the seeds, from ImageMagick's built-in images: large
# enough for JPEG files to be shrunk while they are decoded.
if command -v convert >/dev/null; then
  convert rose: "$sources/rózsa ő 12.bmp"
  convert logo: -resize 40% "$sources/logó ű.png"
  convert rose: -resize 400% -quality 90 "$sources/rózsa nagy ő.jpg"
  turned_jpeg "$sources/rózsa nagy ő.jpg" "$sources/fekvő rózsa ű.jpg"
  # A photo-like HEIC file with a stored thumbnail, which the thumbnail
  # runs take where it is large enough.
  if both_read HEIF && command -v heif-enc >/dev/null; then
    heif-enc --quality 80 --thumb 96 --output "$sources/rózsa ű.heic" "$sources/rózsa nagy ő.jpg" >/dev/null
  fi
fi

# name|options. The folder runs leave the names to the sources, since the
# order in which the systems list a folder may differ; the run with a new
# base name, where the order decides the numbers, names every file on the
# command line.
runs=(
  "saját|--as-window"
  "kicsi|--as-window --width 37 --height 23 --depth 24"
  "nagy|--as-window --width 120 --height 0 --depth 32 --to png --jobs 2"
  "magas|--as-window --width 9 --height 71 --depth auto --to bmp"
  "eredeti|"
  "széles|--width 37 --fit fill --height 23"
  "bélyeg|--size 40x30"
  "fél|--size 50% --filter mitchell --to png"
  "fedő|--size 24x24^ --filter catrom --depth 24 --to bmp --no-rotate"
  "kisebb|--size 64x48> --filter triangle --to jpg --quality 80"
)
# Thumbnails into each format beyond BMP, PNG and JPEG that both builds
# write, as the one-line refusal of an unknown --to lists them (16-bit where
# the format keeps them).
formats_written() {
  { "$@" --to none 2>&1 || true; } | tr -d '\r' | sed -n 's/.*--to takes \(.*\), not "none".*/\1/p' | sed 's/ or /, /'
}
native_written=", $(formats_written "$native"), "
other_written=", $(formats_written "${emulator[@]}" "$other"), "
for extension in tif gif webp avif jxl; do
  [[ $native_written == *", $extension, "* && $other_written == *", $extension, "* ]] || continue
  depth=auto
  [[ $extension == tif || $extension == jxl ]] && depth=16
  runs+=("in-$extension|--size 36x28 --to $extension --depth $depth --effort 3")
done

failed=0
run_both() {
  local name=$1 options=$2
  shift 2
  local native_status=0 other_status=0
  # shellcheck disable=SC2086 # the options are words
  "$native" $options --out "$work/native/$name" "$@" 2>"$work/native-$name.log" || native_status=$?
  local other_inputs=()
  for input in "$@"; do other_inputs+=("$(other_path "$input")"); done
  # shellcheck disable=SC2086
  "${emulator[@]}" "$other" $options --out "$(other_path "$work/other/$name")" "${other_inputs[@]}" \
    2>"$work/other-$name.log" || other_status=$?
  if [ "$native_status" -ne 0 ] || [ "$other_status" -ne 0 ]; then
    echo "run $name: exit status $native_status (native) and $other_status (other)"
    cat "$work/native-$name.log" "$work/other-$name.log"
    failed=1
  fi
}
for run in "${runs[@]}"; do
  run_both "${run%%|*}" "${run#*|}" "$sources"
done
files=("$sources"/*)
run_both "őszi" "--as-window --to png --width 50 --name őszi-kép" "${files[@]}"

count=$(find "$work/native" -type f | wc -l)
if ! diff -r "$work/native" "$work/other"; then
  echo "the two builds wrote different files"
  failed=1
elif [ "$count" -eq 0 ]; then
  echo "no files were written"
  failed=1
fi
[ "$failed" -eq 0 ] || exit 1
echo "$count files from $((${#runs[@]} + 1)) runs: the same names and bytes from both builds"
