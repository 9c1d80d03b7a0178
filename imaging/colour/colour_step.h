// The colour step of the thumbnail road: a source's rows converted into
// sRGB as they pass (or into grey of sRGB's curve). Placed between the
// source and the resampler, what comes after (linear light among it) works
// on sRGB levels. A shrinking road that filters the stored levels may leave
// the conversion to the result's rows instead (ColourSink), which are
// fewer; ink rows are always converted first, as they change their layout.
// Untagged and sRGB sources pass unchanged, byte for byte. Nothing but one
// row is held besides the transform.
#pragma once

#include <memory>
#include <vector>

#include "imaging/colour/row_colour_transform.h"
#include "imaging/colour/row_colours.h"
#include "imaging/image_source.h"

namespace talvik {

// Where the conversion happens: on the source's rows, or on the result's.
enum class ColourPlace {
  SourceRows,
  ResultRows,
};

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
  // problems are added to the source's warnings. With ResultRows, rows that
  // keep their layout pass unchanged and ResultTransform() converts them
  // once filtered.
  ColourStep(ImageSource& source, ColourMode mode, ColourPlace place = ColourPlace::SourceRows);
  ~ColourStep() override;

  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override;

  // The description of the profile the result is to embed: the source's,
  // when KeepProfile kept it; null when the rows are sRGB.
  const ColourDescription* KeptProfile() const { return kept_; }
  // Whether the source's rows are converted as they pass.
  bool Converts() const { return !late_ && (transform_ != nullptr || inkRule_); }
  // The transform left to the result's rows; null when there is none.
  const RowColourTransform* ResultTransform() const { return late_ ? transform_.get() : nullptr; }

private:
  bool KeepsEmbeddedProfile(RowColours colours);

  ImageSource& source_;
  RowLayout layout_;
  std::unique_ptr<RowColourTransform> transform_;
  bool inkRule_ = false;
  bool late_ = false;
  const ColourDescription* kept_ = nullptr;
  std::vector<uint8_t> stored_;
};

}  // namespace talvik
