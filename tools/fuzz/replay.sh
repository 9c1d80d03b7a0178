#!/usr/bin/env bash
# Runs a fuzz target once over each of its committed inputs (seeds and
# regression inputs) and fails on the first fault:
#   tools/fuzz/replay.sh TARGET
set -euo pipefail
source "$(dirname "$0")/settings.sh"

if [ $# -ne 1 ]; then
  echo "usage: $0 TARGET" >&2
  exit 2
fi
binary=$(fuzzer_binary "$1")
mapfile -t inputs < <(committed_inputs "$1")
if [ ${#inputs[@]} -eq 0 ]; then
  echo "no committed inputs for $1" >&2
  exit 1
fi
"$binary" "${fuzz_limits[@]}" "${inputs[@]}"
echo "$1: ${#inputs[@]} committed inputs replayed"
