// libFuzzer target: any bytes loaded as a JPEG picture, and read row by row
// through the streaming decoder at a scale the input's size picks.
#include <iterator>

#include "codecs/jpeg/jpeg_row_decoder.h"
#include "platform/graphic.h"
#include "tools/fuzz/decode_budget.h"
#include "tools/fuzz/load_contract.h"
#include "tools/fuzz/stream_contract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const talvik::FormatDescription& jpeg = talvik::BuiltFormat("JPEG");
  if (talvik::OverDecodeBudget(jpeg, data, size)) return 0;
  talvik::Graphic picture(jpeg);
  talvik::LoadOrAbort(picture, data, size);
  const auto& scales = talvik::JpegRowDecoder::kScaleDenominators;
  talvik::StreamOrAbort(jpeg, data, size, scales[size % std::size(scales)]);
  return 0;
}
