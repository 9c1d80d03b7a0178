// The streaming resampler: pulls source rows in small groups, filters each
// group horizontally (HorizontalPass), and weights the filtered rows into
// target rows (VerticalPass), pushing each target row as soon as it is
// complete. The source is never held whole, and the working memory depends
// on the target's width and the filter, not on how strongly it shrinks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/resample/horizontal_pass.h"
#include "imaging/resample/resample_filter.h"
#include "imaging/resample/resample_kernels.h"
#include "imaging/resample/resample_options.h"
#include "imaging/resample/vertical_pass.h"
#include "imaging/row_source.h"

namespace talvik {

// The source's layout at the target's size.
RowLayout ResampledLayout(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight);

class RowResampler {
 public:
  // Computes the weights and allocates the working rows. Raises
  // ImageException as CheckResampleRequest does.
  RowResampler(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight, ResampleFilter filter,
               ResampleOptions options = {});

  const RowLayout& SourceLayout() const { return source_; }
  const RowLayout& TargetLayout() const { return target_; }

  // Reads source rows top to bottom, each at most once, and writes every
  // target row to the sink, top to bottom. Colours are weighted by alpha
  // while filtering, in linear light if the options say so (except with
  // Nearest, which copies samples unchanged).
  // The source must give SourceLayout(); the source's exceptions pass
  // through. May be called again with another source.
  void Run(RowSource& source, RowSink& sink);

  // The same for rows held in memory: `pixels` holds the source's rows and
  // `target` receives the target's, each packed (RowBytes() apart).
  void Run(const uint8_t* pixels, uint8_t* target);

 private:
  // nextRow(r) gives the next source row, to be held as row r of a group;
  // targetRow(y) where to store target row y; rowDone(row) is called once it
  // is there.
  template <typename NextRow, typename TargetRow, typename RowDone>
  void Resample(NextRow nextRow, TargetRow targetRow, RowDone rowDone);

  RowLayout source_;
  RowLayout target_;
  ResampleKernels kernels_{};
  uint32_t groupRows_ = 0;  // source rows filtered at a time
  std::optional<HorizontalPass> horizontal_;
  std::optional<VerticalPass> vertical_;
  std::vector<const uint8_t*> groupSources_;  // the source rows of a group
  std::vector<uint8_t> sourceRows_;           // a group's rows, for sources that copy them
  std::vector<uint8_t> targetRow_;            // for sinks that take rows
};

}  // namespace talvik
