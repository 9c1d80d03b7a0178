// libFuzzer target: any bytes loaded as a JPEG picture.
#include "road/file_type.h"
#include "platform/jpeg_graphic.h"
#include "tools/fuzz/decode_budget.h"
#include "tools/fuzz/load_contract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (talvik::OverDecodeBudget(talvik::FileType::Jpeg, data, size)) return 0;
  talvik::JpegGraphic picture;
  talvik::LoadOrAbort(picture, data, size);
  return 0;
}
