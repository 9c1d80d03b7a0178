// The colour step of the thumbnail road, between a source's rows and the
// resampler: the rows converted into sRGB as they pass (or into grey of
// sRGB's curve), so that what comes after (linear light among it) works on
// sRGB levels. Untagged and sRGB sources pass unchanged, byte for byte.
// Nothing but one row is held besides the transform.
#pragma once

#include <memory>
#include <vector>

#include "imaging/colour/row_colour_transform.h"
#include "imaging/colour/row_colours.h"
#include "imaging/image_source.h"

namespace talvik {

enum class ColourMode {
  AsStored,     // the rows as the source gives them, untouched
  ToSrgb,       // converted into sRGB
  KeepProfile,  // an embedded profile kept for the result; others converted
};

// What the step holds at most for a source of the description and rows:
// nothing for untagged and sRGB sources; otherwise the profile twice (the
// file's bytes and the library's reading of them), the transform's tables
// and one row.
uint64_t ColourStepBytes(const ColourDescription& colour, const RowLayout& rows);

class ColourStep : public RowSource {
public:
  // After the source's choice of scale and before its first row. Profile
  // problems are added to the source's warnings.
  ColourStep(ImageSource& source, ColourMode mode);
  ~ColourStep() override;

  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override;

  // The description of the profile the result is to embed: the source's,
  // when KeepProfile kept it; null when the rows are sRGB.
  const ColourDescription* KeptProfile() const { return kept_; }
  // Whether the rows are converted (for the memory the step holds).
  bool Converts() const { return transform_ != nullptr || inkRule_; }

private:
  bool KeepsEmbeddedProfile(RowColours colours);

  ImageSource& source_;
  RowLayout layout_;
  std::unique_ptr<RowColourTransform> transform_;
  bool inkRule_ = false;
  const ColourDescription* kept_ = nullptr;
  std::vector<uint8_t> stored_;
};

}  // namespace talvik
