#!/usr/bin/env bash
# Fuzzes every target in turn, one at a time, each for the given time:
#   tools/fuzz/run_all.sh SECONDS [WORK_FOLDER]
set -euo pipefail
source "$(dirname "$0")/settings.sh"

if [ $# -lt 1 ]; then
  echo "usage: $0 SECONDS [WORK_FOLDER]" >&2
  exit 2
fi
for target in "${fuzz_targets[@]}"; do
  echo "== fuzzing $target for $1 s"
  "$fuzz_sources/run.sh" "$target" "$@"
done
