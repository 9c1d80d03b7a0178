#!/usr/bin/env bash
# Fuzzes one target for a given time:
#   tools/fuzz/run.sh TARGET SECONDS [WORK_FOLDER]
# TARGET is bmp, png, jpeg or road (build them first with tools/fuzz/build.sh).
# The run starts from the committed seeds and regression inputs; what it
# learns grows WORK_FOLDER/corpus/TARGET (default build/fuzz/work), and a
# crash, leak, hang or out-of-memory input lands in WORK_FOLDER/findings/TARGET.
# A finding that is fixed belongs in tools/fuzz/regressions/TARGET.
set -euo pipefail
source "$(dirname "$0")/settings.sh"

if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [WORK_FOLDER]" >&2
  exit 2
fi
target=$1
seconds=$2
work=${3:-$fuzz_build/work}
binary=$(fuzzer_binary "$target")
corpus=$work/corpus/$target
findings=$work/findings/$target
mkdir -p "$corpus" "$findings"

seed_folders=()
for folder in "$fuzz_sources/seeds/$target" "$fuzz_sources/regressions/$target"; do
  [ -d "$folder" ] && seed_folders+=("$folder")
done

# The first folder receives new inputs; the committed ones are only read.
exec "$binary" "${fuzz_limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$findings/" "$corpus" "${seed_folders[@]}"
