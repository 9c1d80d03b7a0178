#include "codecs/gif/gif_palette.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include <libimagequant.h>

#include "codecs/late/late_library.h"
#include "imaging/exception.h"

#if defined(_WIN32)
// The library sorts with the C library's qsort, and which of two equal
// entries comes first decides its palette. The GNU C library's qsort is a
// merge sort, which keeps equal entries in their order, so the Windows
// build gets one too (in place of msvcrt's, for the whole program: every
// stable order is one that qsort may give), and both builds give the same
// files.
extern "C" void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  if (count < 2 || size == 0) return;
  auto* bytes = static_cast<unsigned char*>(base);
  std::vector<unsigned char> merged(count * size);
  for (size_t width = 1; width < count; width *= 2) {
    for (size_t start = 0; start < count; start += 2 * width) {
      const size_t middle = std::min(start + width, count);
      const size_t end = std::min(start + 2 * width, count);
      size_t left = start, right = middle, out = start;
      while (left < middle || right < end) {
        const bool takeLeft =
            right >= end || (left < middle && compare(bytes + left * size, bytes + right * size) <= 0);
        const size_t from = takeLeft ? left++ : right++;
        std::memcpy(merged.data() + out++ * size, bytes + from * size, size);
      }
    }
    std::memcpy(bytes, merged.data(), count * size);
  }
}
#endif

namespace talvik {

namespace {

// libimagequant's functions, through a table filled when a palette is first
// chosen: linking the library (and the OpenMP run-time it links) would load
// them at every start. The Windows build links it statically.
#define TALVIK_QUANTISER_FUNCTIONS(X) \
  X(liq_attr_create)                  \
  X(liq_attr_destroy)                 \
  X(liq_get_palette)                  \
  X(liq_image_create_rgba)            \
  X(liq_image_destroy)                \
  X(liq_image_quantize)               \
  X(liq_result_destroy)               \
  X(liq_set_dithering_level)          \
  X(liq_set_max_colors)               \
  X(liq_set_speed)                    \
  X(liq_write_remapped_image)

struct QuantiserApi {
  TALVIK_QUANTISER_FUNCTIONS(TALVIK_LATE_MEMBER)
  // The library spreads its work over OpenMP's threads where it was built
  // with it, and the palette it finds then depends on how many there are:
  // the OpenMP run-time's setting, found among the libraries it links (null
  // where it links none).
  void (*setOpenMpThreads)(int threads) = nullptr;
};

#if defined(_WIN32)
TALVIK_LATE_FILL(FillQuantiserApi, QuantiserApi, TALVIK_QUANTISER_FUNCTIONS, TALVIK_IMAGEQUANT_LIBRARY)
#else
TALVIK_LATE_FILL(FillQuantiserFunctions, QuantiserApi, TALVIK_QUANTISER_FUNCTIONS, TALVIK_IMAGEQUANT_LIBRARY)

bool FillQuantiserApi(QuantiserApi& table) {
  if (!FillQuantiserFunctions(table)) return false;
  table.setOpenMpThreads =
      reinterpret_cast<void (*)(int)>(LateSymbol(OpenLateLibrary(TALVIK_IMAGEQUANT_LIBRARY), "omp_set_num_threads"));
  return true;
}
#endif

const QuantiserApi& Quantiser() {
  return LateTable<QuantiserApi>(FillQuantiserApi, "GIF error: the palette library could not be opened");
}

constexpr uint8_t kHalfOpacity = 128;
constexpr uint8_t kOpaque = 255;
constexpr size_t kRgbaBytes = 4;
constexpr int kMostColours = 256;
// Dithering at the library's full level, as its own tools default to.
constexpr float kDitheringLevel = 1.0F;

struct AttrRelease {
  void operator()(liq_attr* attr) const { Quantiser().liq_attr_destroy(attr); }
};
struct ImageRelease {
  void operator()(liq_image* image) const { Quantiser().liq_image_destroy(image); }
};
struct ResultRelease {
  void operator()(liq_result* result) const { Quantiser().liq_result_destroy(result); }
};

[[noreturn]] void RaiseQuantiserError(liq_error error) {
  if (error == LIQ_OUT_OF_MEMORY) throw std::bad_alloc();
  throw ImageException("GIF encoder error: the palette could not be made (" + std::to_string(error) + ")");
}

void Check(liq_error error) {
  if (error != LIQ_OK) RaiseQuantiserError(error);
}

// One transparent colour, and every other pixel opaque.
void ApplyAlphaRule(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i < rgba.size(); i += kRgbaBytes) {
    if (rgba[i + 3] < kHalfOpacity) {
      rgba[i] = rgba[i + 1] = rgba[i + 2] = rgba[i + 3] = 0;
    } else {
      rgba[i + 3] = kOpaque;
    }
  }
}

// The library orders its palette with the C library's sort, whose order
// of equal keys differs between systems: the entries are put in an order of
// their own (the transparent one first, then by red, green and blue), so
// that the same picture gives the same file everywhere.
GifPalette InCanonicalOrder(const liq_palette& entries, std::vector<uint8_t> indices) {
  std::vector<unsigned> order(entries.count);
  std::iota(order.begin(), order.end(), 0u);
  const auto key = [&](unsigned i) {
    const liq_color& c = entries.entries[i];
    return std::make_tuple(c.a >= kHalfOpacity, c.r, c.g, c.b, c.a, i);
  };
  std::sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return key(a) < key(b); });
  std::array<uint8_t, kMostColours> newIndex{};
  GifPalette palette;
  for (unsigned i = 0; i < order.size(); ++i) {
    const liq_color& c = entries.entries[order[i]];
    newIndex[order[i]] = static_cast<uint8_t>(i);
    palette.colours.push_back({c.r, c.g, c.b});
    if (c.a < kHalfOpacity && palette.transparent < 0) palette.transparent = static_cast<int>(i);
  }
  for (uint8_t& index : indices) index = newIndex[index];
  palette.indices = std::move(indices);
  return palette;
}

}  // namespace

GifPalette QuantisePicture(std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, int speed) {
  // Each file is quantised in one thread, so that the same picture gives
  // the same file on every machine, and talvik-batch's jobs share the cores.
  if (Quantiser().setOpenMpThreads != nullptr) Quantiser().setOpenMpThreads(1);
  ApplyAlphaRule(rgba);
  const std::unique_ptr<liq_attr, AttrRelease> attr(Quantiser().liq_attr_create());
  if (!attr) throw std::bad_alloc();
  Check(Quantiser().liq_set_max_colors(attr.get(), kMostColours));
  if (speed != 0) Check(Quantiser().liq_set_speed(attr.get(), speed));
  const std::unique_ptr<liq_image, ImageRelease> image(
      Quantiser().liq_image_create_rgba(attr.get(), rgba.data(), static_cast<int>(width), static_cast<int>(height), 0));
  if (!image) RaiseQuantiserError(LIQ_INVALID_POINTER);
  liq_result* quantised = nullptr;
  Check(Quantiser().liq_image_quantize(image.get(), attr.get(), &quantised));
  const std::unique_ptr<liq_result, ResultRelease> result(quantised);
  Check(Quantiser().liq_set_dithering_level(result.get(), kDitheringLevel));

  GifPalette palette;
  palette.indices.resize(size_t{width} * height);
  Check(Quantiser().liq_write_remapped_image(result.get(), image.get(), palette.indices.data(), palette.indices.size()));
  // The palette is final once the image is remapped.
  const liq_palette* entries = Quantiser().liq_get_palette(result.get());
  return InCanonicalOrder(*entries, std::move(palette.indices));
}

}  // namespace talvik
