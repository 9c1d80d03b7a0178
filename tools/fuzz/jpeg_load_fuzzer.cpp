// libFuzzer target: any bytes loaded as a JPEG picture.
#include "platform/jpeg_graphic.h"
#include "tools/fuzz/load_contract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talvik::JpegGraphic picture;
  talvik::LoadOrAbort(picture, data, size);
  return 0;
}
