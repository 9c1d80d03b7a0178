# Shared by the fuzz scripts (sourced): folders, target names and the limits
# every fuzzing run and replay uses.

fuzz_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fuzz_sources=$fuzz_root/tools/fuzz
fuzz_build=${TALVIK_FUZZ_BUILD:-$fuzz_root/build/fuzz}
fuzz_targets=(bmp png jpeg road webp gif tiff heif jxl colour metadata)

# A raster may take 1 GiB (the store's limit); no single allocation may pass
# it by more than a little, and the process as a whole stays within 3 GiB
# (the decoded source, the library's working memory and the sanitizer's own).
# An input that runs longer than the timeout counts as a hang.
fuzz_limits=(-rss_limit_mb=3072 -malloc_limit_mb=1100 -timeout=25)

fuzzer_binary() {
  case $1 in
    road) echo "$fuzz_build/tools/fuzz/road_fuzzer" ;;
    colour) echo "$fuzz_build/tools/fuzz/colour_profile_fuzzer" ;;
    metadata) echo "$fuzz_build/tools/fuzz/metadata_fuzzer" ;;
    bmp | png | jpeg | webp | gif | tiff | heif | jxl) echo "$fuzz_build/tools/fuzz/${1}_load_fuzzer" ;;
    *) echo "unknown fuzz target '$1' (one of: ${fuzz_targets[*]})" >&2; return 1 ;;
  esac
}

# The committed inputs of a target: its seeds and the inputs of past findings.
committed_inputs() {
  find "$fuzz_sources/seeds/$1" "$fuzz_sources/regressions/$1" -type f ! -name '.*' 2>/dev/null | sort
}
