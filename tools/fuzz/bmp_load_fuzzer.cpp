// libFuzzer target: any bytes loaded as a BMP picture.
#include "platform/bitmap.h"
#include "tools/fuzz/load_contract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talvik::Bitmap picture;
  talvik::LoadOrAbort(picture, data, size);
  return 0;
}
