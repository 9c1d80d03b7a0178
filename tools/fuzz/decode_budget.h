// Fuzzing explores how readers treat damaged bytes, not how long a large but
// permitted image takes to decode. A file of a few hundred bytes may declare
// 200 million pixels that the readers fill with zeros: well within the size
// limits and a second or two in a release build, but minutes under the
// sanitizers, where libFuzzer would report it as a hang. Such inputs are
// skipped. Declarations beyond what any reader admits (2^30 pixels) are still
// run, so the refusal of oversized images stays under the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codecs/format_description.h"

namespace talvik {

// 256 x 256: room for every structure a file can have. libFuzzer counts how
// often loops run as coverage, so without a tight bound it breeds ever larger
// images and slows to a few runs a second.
constexpr uint64_t kFuzzMaxDecodedPixels = uint64_t{1} << 16;
constexpr uint64_t kMaxPixelsAnyReaderAdmits = uint64_t{1} << 30;

// Width times height as a file of the format declares it in its header (as
// the window's picture codec reads it, or, for a format the window does not
// open, as its source of rows tells it once opened); 0 when the bytes
// declare no size.
uint64_t DeclaredPixels(const FormatDescription& format, const uint8_t* data, size_t size);

// True when the bytes declare an image that every limit admits but that is
// larger than the fuzzing budget.
bool OverDecodeBudget(const FormatDescription& format, const uint8_t* data, size_t size);

}  // namespace talvik
