// libFuzzer target: any bytes opened as a JPEG XL file (its header, profile
// and boxes read) and read row by row (its first frame decoded whole).
#include <cstdlib>

#include "codecs/format_registry.h"
#include "tools/fuzz/decode_budget.h"
#include "tools/fuzz/stream_contract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const talvik::FormatDescription* jxl = talvik::FormatNamed("JPEG XL");
  if (jxl == nullptr) std::abort();
  if (talvik::OverDecodeBudget(*jxl, data, size)) return 0;
  talvik::StreamOrAbort(*jxl, data, size, 1);
  return 0;
}
