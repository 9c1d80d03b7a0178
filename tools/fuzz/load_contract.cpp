/*
 * Loads bytes into a graphic and sorts the ending into loaded, refused or fault. LoadBytes catches
 * what the load throws and lets IsReaderRefusal tell an expected refusal from a fault; LoadOrAbort
 * turns a fault alone into an abort, which libFuzzer records as a crash.
 */
#include "tools/fuzz/load_contract.h"

#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "codecs/png/zlib_streams.h"
#include "imaging/exception.h"

namespace talvik {

namespace {

constexpr const char* kJpegLibraryError = "JPEG error";

void ReadEveryRow(RasterImage& raster) {
  // Without this test a negative width would become an enormous vector size.
  if (raster.Width() <= 0 || raster.Height() <= 0) return;
  std::vector<Rgba16> row(static_cast<size_t>(raster.Width()));
  for (int y = 0; y < raster.Height(); ++y) raster.GetRow(y, row.data());
}

}  // namespace

bool IsReaderRefusal(const std::exception& failure) {
  if (dynamic_cast<const ImageException*>(&failure) != nullptr) return true;
  if (dynamic_cast<const EDecompressionError*>(&failure) != nullptr) return true;
  const auto* own = dynamic_cast<const Exception*>(&failure);
  // Matches the exact class as well as the text: a class derived from Exception is no refusal,
  // even with the same message.
  return own != nullptr && typeid(*own) == typeid(Exception) && own->Message() == kJpegLibraryError;
}

LoadOutcome LoadBytes(Graphic& graphic, const uint8_t* data, size_t size) {
  MemoryStream stream;
  stream.Assign(data, size);
  try {
    graphic.LoadFromStream(stream);
  } catch (const std::exception& failure) {
    return {IsReaderRefusal(failure) ? LoadResult::Refused : LoadResult::Fault, failure.what()};
  } catch (...) {
    return {LoadResult::Fault, "an exception of no known class"};
  }
  // Stands after the try block, so an exception from reading back leaves this function instead of
  // becoming an outcome.
  ReadEveryRow(graphic.Raster());
  return {};
}

void LoadOrAbort(Graphic& graphic, const uint8_t* data, size_t size) {
  const LoadOutcome outcome = LoadBytes(graphic, data, size);
  if (outcome.result != LoadResult::Fault) return;
  std::fprintf(stderr, "load failed with an exception readers must not raise: %s\n", outcome.message.c_str());
  std::abort();
}

}  // namespace talvik
