// libFuzzer target: any bytes opened as a WebP file and read row by row, and frame by frame,
// shrunk while decoding at a scale the input's size picks.
#include <cstdlib>

#include "codecs/format_registry.h"
#include "tools/fuzz/decode_budget.h"
#include "tools/fuzz/stream_contract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const talvik::FormatDescription* webp = talvik::FormatNamed("WebP");
  if (webp == nullptr) std::abort();
  if (talvik::OverDecodeBudget(*webp, data, size)) return 0;
  const auto& scales = webp->shrinkDenominators;
  talvik::StreamOrAbort(*webp, data, size, scales[size % scales.size()]);
  talvik::FramesOrAbort(*webp, data, size);
  return 0;
}
