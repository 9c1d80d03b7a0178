// libFuzzer target: any bytes opened as a JPEG XL file (its header, profile
// and boxes read) and read row by row (its first frame decoded whole).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "codecs/format_registry.h"
#include "imaging/memory_stream.h"
#include "tools/fuzz/decode_budget.h"
#include "tools/fuzz/load_contract.h"

namespace {

void ReadRows(const uint8_t* data, size_t size) {
  talvik::MemoryStream stream;
  stream.Assign(data, size);
  const std::unique_ptr<talvik::ImageSource> source = talvik::FormatNamed("JPEG XL")->openSource(stream);
  const uint64_t pixels = uint64_t{source->StoredWidth()} * source->StoredHeight();
  if (pixels > talvik::kFuzzMaxDecodedPixels && pixels <= talvik::kMaxPixelsAnyReaderAdmits) return;
  std::vector<uint8_t> row(source->Layout().RowBytes());
  for (uint32_t y = 0; y < source->Layout().height; ++y) source->ReadRow(row.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ReadRows(data, size);
  } catch (const std::exception& failure) {
    if (!talvik::IsReaderRefusal(failure)) {
      std::fprintf(stderr, "reading failed with an exception readers must not raise: %s\n", failure.what());
      std::abort();
    }
  }
  return 0;
}
