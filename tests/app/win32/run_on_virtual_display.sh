#!/usr/bin/env bash
# Runs a Windows test program under wine on the virtual display that
# scripts/test-windows started (TALVIK_WINE_DISPLAY), in a wine desktop of
# its own, so that the display-less wine server of the other tests serves it
# too; skips (status 77) when there is no display:
#   run_on_virtual_display.sh PROGRAM EMULATOR...
# A wine desktop does not hand on its program's exit status, so the result
# is read from the test program's summary lines, which go to a file: wine's
# services, if this starts them, keep a pipe open for long.
set -uo pipefail
program=$1
shift
if [ -z "${TALVIK_WINE_DISPLAY:-}" ]; then
  echo "Skipped: no virtual display (scripts/test-windows starts one with Xvfb; TALVIK_WINE_DISPLAY is not set)"
  exit 77
fi
# The emulator's last word is wine; the display is set just before it.
emulator=("$@")
last=$((${#emulator[@]} - 1))
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"${emulator[@]:0:last}" DISPLAY="$TALVIK_WINE_DISPLAY" "${emulator[last]}" \
  explorer /desktop=talvik-tests,1400x800 "$program" >"$output" 2>&1
cat "$output"
grep -q '^\[  PASSED  \]' "$output" && ! grep -q '^\[  FAILED  \]' "$output"
