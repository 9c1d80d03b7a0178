// libFuzzer target: any bytes loaded as a PNG picture, and read row by row
// through the streaming decoder.
#include "platform/graphic.h"
#include "tools/fuzz/decode_budget.h"
#include "tools/fuzz/load_contract.h"
#include "tools/fuzz/png_crc_repair.h"
#include "tools/fuzz/stream_contract.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Half of the mutants get their chunk CRCs repaired so that they reach the
// decoder; the other half keep exercising the CRC check itself.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  if (seed % 2 == 0) talvik::RepairPngCrcs(data, size);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const talvik::FormatDescription& png = talvik::BuiltFormat("PNG");
  if (talvik::OverDecodeBudget(png, data, size)) return 0;
  talvik::Graphic picture(png);
  talvik::LoadOrAbort(picture, data, size);
  talvik::StreamOrAbort(png, data, size, 1);
  return 0;
}
