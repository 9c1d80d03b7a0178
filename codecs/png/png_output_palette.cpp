#include "codecs/png/png_output_palette.h"

#include "codecs/png/png_exception.h"

namespace talvik::png {

namespace {

constexpr int kInitialCapacity = 16;

[[noreturn]] void RaiseTooManyColors() { throw PNGImageException("Too many colors to use indexed PNG color type"); }

// A palette that refuses its 257th entry, so building it from a many-coloured
// image stops early instead of growing without bound.
class BoundedPalette : public Palette {
public:
  BoundedPalette() : Palette(kInitialCapacity) {}

  int Add(const Rgba16& color) override {
    if (Count() >= kMaxPaletteEntries) RaiseTooManyColors();
    return Palette::Add(color);
  }
};

uint64_t ColorKey(const Rgba16& c) {
  return uint64_t{c.red} | (uint64_t{c.green} << 16) | (uint64_t{c.blue} << 32) | (uint64_t{c.alpha} << 48);
}

}  // namespace

// The finalizer of MurmurHash3: every input bit affects every output bit.
size_t PaletteLookup::KeyHash::operator()(uint64_t key) const {
  constexpr uint64_t kMultiplier1 = 0xFF51AFD7ED558CCDull;
  constexpr uint64_t kMultiplier2 = 0xC4CEB9FE1A85EC53ull;
  constexpr int kShift = 33;
  key ^= key >> kShift;
  key *= kMultiplier1;
  key ^= key >> kShift;
  key *= kMultiplier2;
  key ^= key >> kShift;
  return static_cast<size_t>(key);
}

std::unique_ptr<Palette> BuildOutputPalette(AbstractImage& image) {
  auto palette = std::make_unique<BoundedPalette>();
  palette->Build(image);
  return palette;
}

void CheckPaletteSize(const Palette& palette) {
  if (palette.Count() > kMaxPaletteEntries) RaiseTooManyColors();
}

PaletteLookup::PaletteLookup(Palette& palette) : palette_(palette) {
  // Later entries overwrite earlier ones: IndexOf finds the last equal entry.
  for (int i = 0; i < palette.Count(); ++i) indexes_[ColorKey(palette.GetColor(i))] = i;
}

int PaletteLookup::IndexOf(const Rgba16& color) {
  const uint64_t key = ColorKey(color);
  const auto found = indexes_.find(key);
  if (found != indexes_.end()) return found->second;
  const int index = palette_.IndexOf(color);
  indexes_[key] = index;
  return index;
}

}  // namespace talvik::png
