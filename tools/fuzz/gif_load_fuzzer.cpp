// libFuzzer target: any bytes opened as a GIF file and read row by row, and frame by frame.
#include <cstdlib>

#include "codecs/format_registry.h"
#include "tools/fuzz/decode_budget.h"
#include "tools/fuzz/stream_contract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const talvik::FormatDescription* gif = talvik::FormatNamed("GIF");
  if (gif == nullptr) std::abort();
  if (talvik::OverDecodeBudget(*gif, data, size)) return 0;
  talvik::StreamOrAbort(*gif, data, size, 1);
  talvik::FramesOrAbort(*gif, data, size);
  return 0;
}
