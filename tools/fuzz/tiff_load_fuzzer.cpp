// libFuzzer target: any bytes read row by row through the TIFF source.
// Images larger than the fuzzing budget are skipped once their size is
// known (see decode_budget.h): opening them, and their refusal, still runs.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "codecs/tiff/tiff_description.h"
#include "imaging/memory_stream.h"
#include "tools/fuzz/decode_budget.h"
#include "tools/fuzz/load_contract.h"

namespace {

void ReadEveryRow(talvik::ImageSource& source) {
  std::vector<uint8_t> row(source.Layout().RowBytes());
  for (uint32_t y = 0; y < source.Layout().height; ++y) source.ReadRow(row.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talvik::MemoryStream stream;
  stream.Assign(data, size);
  try {
    const std::unique_ptr<talvik::ImageSource> source = talvik::TiffDescription().openSource(stream);
    const uint64_t pixels = uint64_t{source->StoredWidth()} * source->StoredHeight();
    if (pixels > talvik::kFuzzMaxDecodedPixels) return 0;
    ReadEveryRow(*source);
  } catch (const std::exception& failure) {
    if (!talvik::IsReaderRefusal(failure)) {
      std::fprintf(stderr, "the TIFF source failed with an exception readers must not raise: %s\n", failure.what());
      std::abort();
    }
  }
  return 0;
}
